#pragma once
// The machine-wide registry hives (local machine, classes root), kept like
// the per-user one in the per-user store folder: userstore::File(
// "LocalMachine") and userstore::File("ClassesRoot"), INI format. Keys are
// written with backslashes; the unnamed value of a key is "@".
#include <QList>
#include <QPair>
#include <QString>

namespace machinereg {

enum class Hive { LocalMachine, ClassesRoot };

bool KeyExists(Hive hive, const QString& key);
// The key's text values in store order (name, text).
QList<QPair<QString, QString>> Values(Hive hive, const QString& key);
QString Value(Hive hive, const QString& key, const QString& name);
// Creates the key as needed; false when the store cannot be written.
bool SetValue(Hive hive, const QString& key, const QString& name, const QString& text);
bool DeleteValue(Hive hive, const QString& key, const QString& name);

}  // namespace machinereg
