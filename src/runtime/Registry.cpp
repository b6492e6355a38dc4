/*
 * Keeps registry values as entries of one INI file in the per-user store. Reading and writing
 * build the entry name through the same helper and open the file afresh on each call, so nothing
 * is held here between calls.
 */
#include "Registry.h"

#include <QFileInfo>
#include <QSettings>

#include "UserStore.h"

namespace registry {

namespace {

QString SettingsKey(const QString& key, const QString& valueName) {
  QString k = key;
  // QSettings splits groups at '/', so "Software\X\" with the value "Path" becomes
  // "Software/X/Path".
  k.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (k.endsWith(QLatin1Char('/'))) k.chop(1);
  while (k.startsWith(QLatin1Char('/'))) k.remove(0, 1);
  return k + QLatin1Char('/') + valueName;
}

}  // namespace

QString GetString(const QString& key, const QString& valueName) {
  if (valueName.isEmpty()) return QString();
  QSettings s(userstore::File(QStringLiteral("Registry")), QSettings::IniFormat);
  if (s.status() != QSettings::NoError) return QString();
  const QVariant v = s.value(SettingsKey(key, valueName));
  if (!v.isValid()) return QString();
  // QSettings reads an INI entry with unquoted commas as a list, which is not a single text.
  if (v.typeId() == QMetaType::QStringList) return QString();
  return v.toString();
}

bool SetString(const QString& key, const QString& valueName, const QString& value, QString* error) {
  const QString file = userstore::File(QStringLiteral("Registry"));
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (valueName.isEmpty()) return fail(QStringLiteral("registry: empty value name"));
  QSettings s(file, QSettings::IniFormat);
  if (s.status() != QSettings::NoError)
    return fail(QStringLiteral("registry: %1 cannot be read; nothing written").arg(file));
  if (QFileInfo::exists(file) && !QFileInfo(file).isWritable())
    return fail(QStringLiteral("registry: %1 is not writable").arg(file));
  s.setValue(SettingsKey(key, valueName), value);
  // setValue changes only memory; the status tells of a failed write only after sync.
  s.sync();
  if (s.status() != QSettings::NoError)
    return fail(QStringLiteral("registry: %1 could not be written").arg(file));
  return true;
}

}  // namespace registry
