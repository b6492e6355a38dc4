#include "tableprep/TablePrep.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/ModuleVars.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "tableprep/PrepProgress.h"
#include "tableprep/ProgressWindow.h"
#include "tableprep/TextOrder.h"

namespace tableprep {
namespace {

constexpr int kResFileError = 28042;
constexpr int kResNotPrepared = 28101;
constexpr int kResRebuildIndex = 28001;
constexpr int kResSortCust = 28003;
constexpr int kResSortItem = 28004;
constexpr int kResSortSTax = 28006;

PrepResult Failed(const QString& path, const QString& why) {
  return {false, LoadResString(kResFileError) + QStringLiteral("\r\n") +
                     LoadResString(kResNotPrepared).arg(QFileInfo(path).fileName(), why)};
}

// Begin and End around the work, whichever way it ends.
class ProgressScope {
 public:
  ProgressScope(PrepProgress* given, const QString& text) : p_(given ? given : &window_) { p_->Begin(text); }
  ~ProgressScope() { p_->End(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  PrepProgress* operator->() const { return p_; }

 private:
  ProgressWindow window_;
  PrepProgress* p_;
};

// The real name of an existing table we may replace, or why not.
bool ExistingTable(const QString& path, QString* real, QString* why) {
  const files::Resolved r = files::Resolve(path);
  if (!r.exists || r.ambiguous) {
    *why = r.ambiguous ? QStringLiteral("two files differ only in the case of their names")
                       : QStringLiteral("the table is missing");
    return false;
  }
  if (!QFileInfo(r.path).isWritable()) {
    *why = QStringLiteral("the table is read-only");
    return false;
  }
  *real = r.path;
  return true;
}

quint32 LE16(const QByteArray& b, int at) {
  return quint32(static_cast<unsigned char>(b[at])) | quint32(static_cast<unsigned char>(b[at + 1])) << 8;
}

// The bytes before record 1 of a table the engine has opened, with a record
// count of 0: the field list ends at the first block that begins below 32,
// and a stated header longer than that (another program's extra bytes) is
// kept whole, as the engine reads it.
bool EmptyHeader(const QString& path, QByteArray* out, QString* why) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *why = f.errorString();
    return false;
  }
  const QByteArray head = f.read(65536 + 32 * 256 + 33);
  qsizetype plain = 32;
  while (plain < head.size() && static_cast<unsigned char>(head[plain]) >= 32) plain += 32;
  ++plain;
  if (head.size() < 33 || plain > head.size()) {
    *why = QStringLiteral("the table header cannot be read");
    return false;
  }
  *out = head.left(std::max<qsizetype>(plain, LE16(head, 8)));
  // Whole records past the count would be lost by the rewrite: refused.
  const quint32 count = LE16(head, 4) | LE16(head, 6) << 16;
  const qint64 recordLength = LE16(head, 10);
  if (recordLength > 0) {
    const qint64 whole = (f.size() - out->size()) / recordLength;
    if (whole > qint64(count)) {
      *why = QStringLiteral("%1 holds %2 whole records but its header counts %3; it is left as it is so that "
                            "none is lost")
                 .arg(path).arg(whole).arg(count);
      return false;
    }
  }
  for (int i = 4; i < 8; ++i) (*out)[i] = '\0';
  return true;
}

// Writes rows into a new table with the header of real and puts it in
// real's place. Cell c of a row goes to field c + 1, by number or by the
// field's own name.
bool ReplaceTable(const QString& real, const QList<QStringList>& rows, bool byName, const PrepHost& host,
                  PrepProgress* progress, QString* why) {
  QByteArray header;
  if (!EmptyHeader(real, &header, why)) return false;
  const QFileInfo info(real);
  QTemporaryFile tmp(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                     QStringLiteral(".XXXXXX.tmp"));
  if (!tmp.open() || tmp.write(header) != header.size() || !tmp.flush()) {
    *why = QStringLiteral("no temporary table can be written beside it (%1)").arg(tmp.errorString());
    return false;
  }
  tmp.setPermissions(info.permissions());
  tmp.close();

  DBFEdit t;
  if (!t.FileOpen(tmp.fileName())) {
    *why = t.LastError();
    return false;
  }
  const int fields = t.NoFields();
  QList<QVariant> target;
  for (int c = 1; c <= fields; ++c) target.append(byName ? QVariant(t.FieldName(c)) : QVariant(c));
  QString err;
  if (!rows.isEmpty()) {
    t.Go(-2);
    t.KillEOFFlag();
  }
  for (qsizetype j = 0; j < rows.size() && err.isEmpty() && t.LastError().isEmpty(); ++j) {
    const QStringList& row = rows[j];
    if (!t.Go(-5)) break;
    const qsizetype cells = std::min<qsizetype>(row.size(), fields);
    for (qsizetype c = 0; c < cells; ++c) t.WriteData(target[c], row[c]);
    if (host.storeCheck && !host.storeCheck(qint32(j + 1))) {
      err = QStringLiteral("record %1 could not be written").arg(j + 1);
      break;
    }
    if (!t.UpDate()) break;
    progress->Step();
  }
  if (err.isEmpty()) err = t.LastError();
  if (err.isEmpty() && t.NoRecords != rows.size())
    err = QStringLiteral("%1 of %2 records were written").arg(t.NoRecords).arg(rows.size());
  t.FileClose();
  // Closing writes the last gathered records: its failure counts too.
  if (err.isEmpty()) err = t.LastError();
  if (!err.isEmpty()) {
    *why = err;
    return false;
  }
  // On the disk before it replaces the table.
  if (tmp.open()) {
    ::fsync(tmp.handle());
    tmp.close();
  }
  if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(real).constData()) != 0) {
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  tmp.setAutoRemove(false);
  return true;
}

PrepResult SortTable(const QString& path, const PrepHost& host, const QString& routine, int textId,
                     bool normalise) {
  basCommon::TraceProc(PrepTraceText(host.window, routine));
  ProgressScope progress(host.progress, LoadResString(textId));
  QString real, why;
  if (!ExistingTable(path, &real, &why)) return Failed(path, why);

  DBFEdit t;
  if (!t.FileOpen(real)) return Failed(path, t.LastError());
  const int fields = t.NoFields();
  const qint32 n = t.NoRecords;
  progress->SetMax(2.0 * n + 4);
  QList<QStringList> rows;
  rows.reserve(n);
  if (n > 0) t.Go(-1);
  for (qint32 r = 1; r <= n; ++r) {
    QStringList row;
    row.reserve(fields);
    for (int k = 1; k <= fields; ++k) row.append(TrimBlanks(t.GetData(k).toString()));
    if (normalise && fields > 0) row[0] = NormaliseKey(row[0]);
    rows.append(std::move(row));
    t.Go(-4);
    progress->Step();
  }
  why = t.LastError();
  t.FileClose();
  if (!why.isEmpty()) return Failed(path, why);

  SortRowsOnFirstCell(rows);
  if (!ReplaceTable(real, rows, false, host, progress.operator->(), &why)) return Failed(path, why);
  return {};
}

}  // namespace

QString PrepTraceText(const QString& window, const QString& routine) {
  // The sales tax configurator has always spelt itself so in the trace.
  const QString name = window == QLatin1String("frmConfigSTax") ? QStringLiteral("frmConfigStax") : window;
  return name + QLatin1Char(':') + routine;
}

PrepResult SortCustFile(const QString& path, const PrepHost& host) {
  return SortTable(path, host, QStringLiteral("SortCustFile"), kResSortCust, true);
}

PrepResult SortItemFile(const QString& path, const PrepHost& host) {
  return SortTable(path, host, QStringLiteral("SortItemFile"), kResSortItem, true);
}

PrepResult SortSTaxFile(const QString& path, const PrepHost& host) {
  return SortTable(path, host, QStringLiteral("SortSTaxFile"), kResSortSTax, false);
}

PrepResult RebuildItemIndex(const PrepHost& host) {
  basCommon::TraceProc(PrepTraceText(host.window, QStringLiteral("RebuildItemIndex")));
  ProgressScope progress(host.progress, LoadResString(kResRebuildIndex));
  const QString itemPath = basCommon::DBFPath + tableset::KEMITEM;
  const QString indexPath = basCommon::DBFPath + tableset::KEMBARIN;
  QString why;
  const files::Resolved item = files::Resolve(itemPath);
  if (!item.exists || item.ambiguous) return Failed(indexPath, QStringLiteral("the item table cannot be found"));
  QString real;
  if (!ExistingTable(indexPath, &real, &why)) return Failed(indexPath, why);

  DBFEdit t;
  if (!t.FileOpen(item.path)) return Failed(indexPath, t.LastError());
  const qint32 n = t.NoRecords;
  progress->SetMax(3.0 * n + 4);
  QStringList barcodes;
  barcodes.reserve(n);
  if (n > 0) t.Go(-1);
  for (qint32 i = 1; i <= n; ++i) {
    barcodes.append(t.GetData(QStringLiteral("I_BARCODE")).toString());
    t.Go(-4);
    progress->Step();
  }
  why = t.LastError();
  t.FileClose();
  if (!why.isEmpty()) return Failed(indexPath, why);

  if (!ReplaceTable(real, BarcodeIndexRows(barcodes), true, host, progress.operator->(), &why))
    return Failed(indexPath, why);
  return {};
}

}  // namespace tableprep
