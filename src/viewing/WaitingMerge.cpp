#include "WaitingMerge.h"

#include <QFileInfo>
#include <optional>

#include "dbf/DbfFile.h"
#include "hotsync/PendingMerge.h"
#include "runtime/Files.h"
#include "runtime/MergeJournal.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"

namespace viewing {

namespace {

constexpr int kResNotWhole = 2155;   // %1 the table, %2 what is not shown
constexpr int kResAppend = 2156;     // %1 the copy's records, %2 the copy, %3 the table's
constexpr int kResPutBack = 2157;    // %1 the copy's records, %2 the copy, %3 the table's
constexpr int kResElsewhere = 2158;  // %1 the copy

// The records a table's header counts; -1 when it cannot be read.
qint32 Counted(const QString& path) {
  QByteArray head;
  dbf::Header h;
  qint64 size = 0;
  QString why;
  return dbf::ReadTableStart(path, &head, &h, &size, &why) ? h.count : -1;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QString NotShownYet(const QString& table) {
  const QString folder = files::Find(storage::Folders().DBFPath);
  if (!mergejournal::Held(folder).contains(table, Qt::CaseInsensitive)) return QString();
  const QString copy = mergejournal::SavedCopyOf(table);
  // A record that cannot be read holds the table without telling its step.
  mergejournal::Record record;
  QString why;
  std::optional<mergejournal::Step> step;
  if (mergejournal::ReadRecord(folder, &record, &why) == mergejournal::Read::Whole)
    for (const mergejournal::Entry& e : record.entries)
      if (Same(e.table, table)) step = e.step;
  const QString copyPath = files::Find(files::Join(folder, copy));
  // A table held only with its group, without a copy of its own, keeps
  // nothing elsewhere: it is whole as it stands.
  if (!step && !QFileInfo(copyPath).isFile()) return QString();
  const qint32 kept = Counted(copyPath);
  const qint32 shown = Counted(files::Find(files::Join(folder, table)));
  if (kept < 0 || shown < 0 || !step || *step == mergejournal::Step::Upload)
    return LoadResString(kResElsewhere).arg(copy);
  return LoadResString(*step == mergejournal::Step::Append ? kResAppend : kResPutBack)
      .arg(QString::number(kept), copy, QString::number(shown));
}

NotWhole MergeFirst(const QString& table, const pendingmerge::Tell& tell) {
  // A merge that holds none of the table is left to the next writer: the
  // table is whole as it stands.
  if (!pendingmerge::Pending() || !pendingmerge::Holds({table})) return {};
  QString refusal;
  if (pendingmerge::FinishFirst({table}, tell, &refusal)) return {};
  NotWhole out;
  out.notShown = NotShownYet(table);
  if (out.notShown.isEmpty()) return {};
  out.message = LoadResString(kResNotWhole).arg(table, out.notShown);
  if (!refusal.isEmpty()) out.message += QStringLiteral("\r\n\r\n") + refusal;
  return out;
}

}  // namespace viewing
