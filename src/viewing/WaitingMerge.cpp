#include "WaitingMerge.h"

#include <QFileInfo>
#include <optional>

#include "dbf/DbfFile.h"
#include "hotsync/PendingMerge.h"
#include "runtime/Files.h"
#include "runtime/MergeJournal.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace viewing {

namespace {

constexpr int kResNotWhole = 2155;   // %1 the table, %2 what is not shown
constexpr int kResAppend = 2156;     // %1 the copy's records, %2 the copy, %3 the table's
constexpr int kResPutBack = 2157;    // %1 the copy's records, %2 the copy, %3 the table's
constexpr int kResElsewhere = 2158;  // %1 the copy
constexpr int kResUncounted = 2165;  // %1 the uploads, %2 the record
constexpr int kResUpload = 2166;     // %1 the HotSync user, %2 orders, %3 lines, %4 the amount
constexpr int kResUploadOf = 2167;   // %1 the HotSync user

// The records a table's header counts; -1 when it cannot be read.
qint32 Counted(const QString& path) {
  QByteArray head;
  dbf::Header h;
  qint64 size = 0;
  QString why;
  return dbf::ReadTableStart(path, &head, &h, &size, &why) ? h.count : -1;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool IsTotals(const QString& table) { return Same(table, QLatin1String(tableset::KEMTOTALPC)); }

// The uploads whose counts wait in the record, each with its own figures
// where its orders are in; empty when none waits.
QString Uncounted(const QString& folder) {
  mergejournal::Record record;
  QString why;
  if (mergejournal::ReadRecord(folder, &record, &why) != mergejournal::Read::Whole || record.counts.isEmpty())
    return QString();
  QStringList uploads;
  for (const mergejournal::Count& c : record.counts) {
    if (c.after)
      uploads << LoadResString(kResUpload)
                     .arg(c.user.trimmed(), QString::number(c.after->headers - c.headers),
                          QString::number(c.after->lines - c.lines), QString::number(c.after->total - c.total, 'f', 2));
    else
      uploads << LoadResString(kResUploadOf).arg(c.user.trimmed());
  }
  return LoadResString(kResUncounted).arg(uploads.join(QStringLiteral(", ")), QLatin1String(mergejournal::kRecordName));
}

}  // namespace

QString NotShownYet(const QString& table) {
  const QString folder = files::Find(storage::Folders().DBFPath);
  if (IsTotals(table)) return Uncounted(folder);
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
  if (!pendingmerge::Pending()) return {};
  QString refusal;
  if (IsTotals(table)) {
    // A count that waits holds no table, so that no writer is stopped by
    // it; the PC totals lack its row all the same until it is recorded.
    if (NotShownYet(table).isEmpty()) return {};
    const pendingmerge::Result r = pendingmerge::Finish();
    if (tell) tell(r);
    if (r.outcome == pendingmerge::Outcome::Refused) refusal = r.message;
  } else {
    // A merge that holds none of the table is left to the next writer: the
    // table is whole as it stands.
    if (!pendingmerge::Holds({table})) return {};
    if (pendingmerge::FinishFirst({table}, tell, &refusal)) return {};
  }
  NotWhole out;
  out.notShown = NotShownYet(table);
  if (out.notShown.isEmpty()) return {};
  out.message = LoadResString(kResNotWhole).arg(table, out.notShown);
  if (!refusal.isEmpty()) out.message += QStringLiteral("\r\n\r\n") + refusal;
  return out;
}

}  // namespace viewing
