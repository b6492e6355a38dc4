/*
 * Keeps at most one private temporary folder at a time, with the names of the files the program
 * put there, so that removal touches only those names and a later request for the path starts with
 * a new folder and an empty list.
 */
#include "mainwindow/TempSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace {

struct TempSetup {
  std::unique_ptr<QTemporaryDir> dir;
  QStringList files;
};
TempSetup& Temp() {
  static TempSetup t;
  return t;
}

}  // namespace

namespace basCommon {

QString TempSetupPath() {
  TempSetup& t = Temp();
  if (!t.dir || !t.dir->isValid()) {
    t.dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/KEMTemp-XXXXXX"));
    // Only what this program put there is ever removed.
    t.dir->setAutoRemove(false);
    t.files.clear();
  }
  return t.dir->path() + QLatin1Char('/');
}

void RecordTempSetupFile(const QString& name) {
  if (!Temp().files.contains(name)) Temp().files << name;
}

void RemoveTempSetupFolder() {
  TempSetup& t = Temp();
  if (!t.dir) return;
  const QString folder = t.dir->path();
  for (const QString& name : t.files) {
    const QString path = folder + QLatin1Char('/') + name;
    // A name holding a slash would lead out of the folder's top level, so it is passed over.
    if (!name.contains(QLatin1Char('/')) && QFileInfo(path).isFile()) QFile::remove(path);
  }
  QDir().rmdir(folder);  // only when empty
  t.dir.reset();
  t.files.clear();
}

}  // namespace basCommon
