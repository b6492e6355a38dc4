#pragma once
// A fresh program folder in a temporary directory, with Install/ copied from
// the build, removed again when the test ends.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "FileBytes.h"

class ProgramFolder {
 public:
  // Copies the built Install/ unless withInstall is false. Points the
  // module's folder variables at the new folder. A pathLength makes the
  // folder's path at least that long, as a deep home folder's would be.
  explicit ProgramFolder(bool withInstall = true, int pathLength = 0);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // The folder, ending in "/".
  QString path() const;
  QString file(const QString& relative) const;

 private:
  QTemporaryDir dir_;
};

// One trimmed field of every record of a table, in record order; a table
// that cannot be opened gives {"unreadable: <why>"}.
QStringList TableColumn(const QString& path, const char* field);

// An empty table's bytes with records added, each a field's value by
// position from the first field, cut or padded to its width; the count
// set and the end-of-file mark after them.
QByteArray TableWithRecords(QByteArray emptyTable, const QList<QStringList>& records);
