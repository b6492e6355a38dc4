#include "PreUploadCopy.h"

#include <QFile>
#include <QFileInfo>

#include "runtime/MergeJournal.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "runtime/TwinCopy.h"
#include "storage/Backup.h"
#include "storage/ColumnSum.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace PreUploadCopy {

namespace {

QString Data(const QString& name) { return files::Join(storage::Folders().DBFPath, name); }

// Copies from over to through a work file in to's folder.
bool CopyReplacing(const QString& from, const QString& to, QString* error) {
  return saferewrite::CopyOver(files::Find(from), files::Find(to), error);
}

// The same for a copy of a table into its .DAP: where the backup just made
// holds that table as it stands now, or the .DAP holds it already, the
// .DAP is a second name of that file (platform/TwinCopy); neither is ever
// written in place.
bool CopyAside(const QString& table, QString* error) {
  const QString copy = files::Find(Data(CopyName(table)));
  QStringList twins{copy};
  const QString backup = basCommon::LastBackupFolder();
  if (!backup.isEmpty()) twins.prepend(files::Find(backup + table));
  return twincopy::CopyOver(files::Find(Data(table)), copy, twins, error);
}

}  // namespace

const QList<QLatin1String>& UnattendedTables() {
  static const QList<QLatin1String> tables{tableset::KEMORHDR, tableset::KEMORLIN, tableset::KEMAUDTH,
                                           tableset::KEMAUDTL, tableset::KEMAUDHH, tableset::KEMBARIN};
  return tables;
}

QString CopyName(const QString& table) { return mergejournal::SavedCopyOf(table); }

bool Make(const QList<QLatin1String>& tables, QStringList* failed) {
  // A record that cannot be read holds every table whose copy lies beside
  // it: a copy made now would be held as one it may need, and nothing
  // could name it in the record.
  if (mergejournal::ReadNow(files::Find(storage::Folders().DBFPath)) == mergejournal::Read::Damaged) {
    basCommon::TraceProc(QStringLiteral("PreUploadCopy:Make none beside a damaged record"));
    if (failed)
      for (const QLatin1String& table : tables) failed->append(table);
    return tables.isEmpty();
  }
  bool all = true;
  for (const QLatin1String& table : tables) {
    QString error;
    // The copy holds the PC's earlier records until a pending merge has
    // added them back: it is not overwritten, nor removed.
    if (mergejournal::Ask(Data(CopyName(table)))) {
      all = false;
      basCommon::TraceProc(QStringLiteral("PreUploadCopy:Make kept for the pending merge ") + CopyName(table));
      if (failed) failed->append(table);
      continue;
    }
    if (CopyAside(table, &error)) continue;
    all = false;
    basCommon::TraceProc(QStringLiteral("PreUploadCopy:Make failed ") + error);
    QFile::remove(files::Find(Data(CopyName(table))));
    if (failed) failed->append(table);
  }
  return all;
}

bool Exists(const QString& table) { return QFileInfo(files::Find(Data(CopyName(table)))).isFile(); }

bool Remove(const QList<QLatin1String>& tables, QStringList* failed) {
  bool all = true;
  for (const QLatin1String& table : tables) {
    const QString path = files::Find(Data(CopyName(table)));
    if (mergejournal::Ask(path)) continue;  // goes once its records are back
    if (!QFileInfo::exists(path) || QFile::remove(path)) continue;
    all = false;
    if (failed) failed->append(CopyName(table));
  }
  return all;
}

bool Restore(const QString& table, QString* error) {
  // The upload's own work: what arrived of a table the record names as
  // under way goes back to what the PC held.
  const mergejournal::OwnWork own({Data(table), Data(CopyName(table))});
  if (!Exists(table)) {
    *error = QStringLiteral("%1: no saved copy").arg(CopyName(table));
    return false;
  }
  return CopyReplacing(Data(CopyName(table)), Data(table), error);
}

void CalcOldPCTotals(const QString& traceName) {
  basCommon::TraceProc(traceName);
  DBFEdit t;
  qint32 headers = 0;
  if (t.FileOpen(files::Find(Data(tableset::KEMORHDR)))) headers = t.NoRecords;
  t.FileClose();
  columnsum::Totals lines;
  if (!columnsum::Sum(Data(tableset::KEMORLIN), QStringLiteral("L_TOTPRICE"), &lines, nullptr)) lines = {};
  storage::SetPreviousTotals(headers, lines.records, lines.sum);
}

}  // namespace PreUploadCopy
