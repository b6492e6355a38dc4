/*
 * Gives a test its own program folder and reads or builds dBase tables for it. The constructor
 * fills the folder, resets the module's variables and only then points them at it; the destructor
 * resets them again, so no later test inherits a folder that is gone.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

#include "dbf/DbfStructure.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

namespace {
// A temporary folder's name pattern (Qt's own by default) whose path is at
// least length long.
QString FolderPattern(int length) {
  const QString app = QCoreApplication::applicationName();
  QString pattern = QDir::tempPath() + QLatin1Char('/') + (app.isEmpty() ? QStringLiteral("qt_temp") : app);
  const int room = length - int(pattern.size()) - 7;  // "-XXXXXX"
  // For a length of 60 and a pattern of 20, room is 33: three repeats of the 14 letters make 42,
  // cut to 33, and the suffix of 7 completes the 60.
  if (room > 0) pattern += QStringLiteral("-of-the-office").repeated(room / 14 + 1).left(room);
  return pattern + QStringLiteral("-XXXXXX");
}
}  // namespace

ProgramFolder::ProgramFolder(bool withInstall, int pathLength) : dir_(FolderPattern(pathLength)) {
  if (withInstall) CopyTree(BuildAppDir() + QStringLiteral("/Install"), dir_.path() + QStringLiteral("/Install"));
  basCommon::ResetModuleVariables();
  storage::SetFolders(path());
}

// This body runs before dir_ is destroyed, so the variables are reset while the folder still
// exists.
ProgramFolder::~ProgramFolder() { basCommon::ResetModuleVariables(); }

QString ProgramFolder::path() const { return dir_.path() + QLatin1Char('/'); }

QString ProgramFolder::file(const QString& relative) const { return path() + relative; }

QStringList TableColumn(const QString& path, const char* field) {
  DBFEdit t;
  if (!t.FileOpen(path)) return {QStringLiteral("unreadable: ") + t.LastError()};
  QStringList out;
  t.Go(-1);
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    out << t.GetData(QLatin1String(field)).toString().trimmed();
    t.Go(-4);
  }
  t.FileClose();
  return out;
}

QByteArray TableWithRecords(QByteArray emptyTable, const QList<QStringList>& records) {
  dbf::Header h;
  if (!ReadDbfHeader(emptyTable, &h, nullptr)) return emptyTable;
  for (const QStringList& r : records) {
    // The deletion flag: a blank marks a record that is not deleted.
    emptyTable += ' ';
    for (int k = 0; k < h.fields.size(); ++k)
      emptyTable += r.value(k).toLatin1().leftJustified(h.fields[k].length, ' ', true);
  }
  const qint32 n = qint32(records.size());
  // The header's count, lowest byte first: 300 gives 2C 01 00 00. It is replaced, not added to,
  // hence the need for an empty table.
  for (int i = 0; i < 4; ++i) emptyTable[4 + i] = char((n >> (8 * i)) & 0xFF);
  return emptyTable + char(0x1A);
}
