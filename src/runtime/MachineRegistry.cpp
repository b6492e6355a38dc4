/*
 * Stores registry-style keys and values in one INI settings file per hive. Group turns a key path
 * into the slash-separated form QSettings uses, and each access opens the store afresh, so no
 * state is kept here between calls. Looking up and deleting a value ignore the case of its name.
 */
#include "MachineRegistry.h"

#include <QSettings>

#include "UserStore.h"

namespace machinereg {

namespace {
QString StoreFile(Hive h) {
  return userstore::File(h == Hive::LocalMachine ? QStringLiteral("LocalMachine") : QStringLiteral("ClassesRoot"));
}
QString Group(QString key) {
  key.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (key.endsWith(QLatin1Char('/'))) key.chop(1);
  while (key.startsWith(QLatin1Char('/'))) key.remove(0, 1);
  return key;
}
}  // namespace

bool KeyExists(Hive hive, const QString& key) {
  QSettings s(StoreFile(hive), QSettings::IniFormat);
  // The slash added to the group below keeps Software/App from matching Software/AppX.
  const QString g = Group(key);
  // A key exists when it holds values or sub-keys.
  for (const QString& k : s.allKeys())
    if (k.compare(g, Qt::CaseInsensitive) != 0 && k.startsWith(g + QLatin1Char('/'), Qt::CaseInsensitive)) return true;
  return false;
}

QList<QPair<QString, QString>> Values(Hive hive, const QString& key) {
  QSettings s(StoreFile(hive), QSettings::IniFormat);
  s.beginGroup(Group(key));
  QList<QPair<QString, QString>> out;
  for (const QString& name : s.childKeys()) {
    const QVariant v = s.value(name);
    // QSettings reads an INI value with unquoted commas as a list, which toString would not give
    // back as one text.
    if (v.typeId() == QMetaType::QStringList) continue;
    out << qMakePair(name, v.toString());
  }
  return out;
}

QString Value(Hive hive, const QString& key, const QString& name) {
  for (const auto& v : Values(hive, key))
    if (v.first.compare(name, Qt::CaseInsensitive) == 0) return v.second;
  return QString();
}

bool SetValue(Hive hive, const QString& key, const QString& name, const QString& text) {
  QSettings s(StoreFile(hive), QSettings::IniFormat);
  if (s.status() != QSettings::NoError) return false;
  s.setValue(Group(key) + QLatin1Char('/') + name, text);
  // Writes the change out now, so that the status returned covers the write itself.
  s.sync();
  return s.status() == QSettings::NoError;
}

bool DeleteValue(Hive hive, const QString& key, const QString& name) {
  QSettings s(StoreFile(hive), QSettings::IniFormat);
  if (s.status() != QSettings::NoError) return false;
  s.beginGroup(Group(key));
  // A name that is not there removes nothing and still counts as success.
  for (const QString& k : s.childKeys())
    if (k.compare(name, Qt::CaseInsensitive) == 0) s.remove(k);
  s.endGroup();
  s.sync();
  return s.status() == QSettings::NoError;
}

}  // namespace machinereg
