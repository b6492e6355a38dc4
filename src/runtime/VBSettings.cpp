/*
 * Reads and changes single settings in an application's .ini store. Each call first has
 * StoreReadable check the file's text and then QSettings' own status, and only then opens the
 * store for its work. On a store that fails the check, readers return the default or an empty
 * list, and writers return false without touching the file.
 */
#include "VBSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "UserStore.h"

namespace vbsettings {

namespace {


QString KeyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

bool Refuse(QString* error, const QString& file) {
  if (error) *error = QStringLiteral("The settings store %1 cannot be read; it was left as it is.").arg(file);
  return false;
}

bool Written(QSettings& s, QString* error) {
  // sync writes the change now, so that status can tell whether it reached the file; otherwise
  // QSettings would write later, after the result had been given.
  s.sync();
  if (s.status() == QSettings::NoError) return true;
  if (error) *error = QStringLiteral("The settings store %1 could not be written.").arg(s.fileName());
  return false;
}

}  // namespace

bool StoreReadable(const QString& appName) {
  const QString file = userstore::File(appName);
  if (!userstore::WellFormed(file)) return false;
  QSettings s(file, QSettings::IniFormat);
  return s.status() == QSettings::NoError;
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
  if (!StoreReadable(appName)) return defaultValue;
  QSettings s(userstore::File(appName), QSettings::IniFormat);
  const QVariant v = s.value(KeyPath(section, key));
  // The default stands in only for a missing key; a key stored with an empty text gives that empty
  // text.
  return v.isValid() ? v.toString() : defaultValue;
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value,
                 QString* error) {
  const QString file = userstore::File(appName);
  if (!StoreReadable(appName)) return Refuse(error, file);
  QSettings s(file, QSettings::IniFormat);
  s.setValue(KeyPath(section, key), value);
  return Written(s, error);
}

bool DeleteSetting(const QString& appName, const QString& section, const QString& key, QString* error) {
  const QString file = userstore::File(appName);
  if (!StoreReadable(appName)) return Refuse(error, file);
  QSettings s(file, QSettings::IniFormat);
  s.remove(key.isEmpty() ? section : KeyPath(section, key));
  return Written(s, error);
}

QList<QPair<QString, QString>> GetAllSettings(const QString& appName, const QString& section) {
  QList<QPair<QString, QString>> out;
  if (!StoreReadable(appName)) return out;
  QSettings s(userstore::File(appName), QSettings::IniFormat);
  s.beginGroup(section);
  // childKeys lists the keys directly in the section, so a key whose name holds a slash counts as
  // a subgroup and is left out.
  for (const QString& k : s.childKeys()) out << qMakePair(k, s.value(k).toString());
  return out;
}

}  // namespace vbsettings
