#include "tableprep/TablePrep.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/Ansi.h"
#include "runtime/ByteKernels.h"
#include "dbf/DbfBlocks.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfRecordBlock.h"
#include "dbf/DbfRecordFile.h"
#include "dbf/DbfRecordView.h"
#include "dbf/DbfSort.h"
#include "hotsync/PendingMerge.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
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

// Opens a table and reads its header, laid out by the view the table
// object read: the table object checks it first (its messages tell what is
// wrong) and, closing, writes whatever any table object of this program
// still gathers for the file, so that the bytes read are the table as the
// program sees it. The records are read after, whole (ReadWhole) or a run
// at a time.
bool OpenTable(const QString& real, dbf::RecordFile* out, QString* why) {
  DBFEdit t;
  if (!t.FileOpen(real)) {
    *why = t.LastError();
    return false;
  }
  t.FileClose();
  if (!t.LastError().isEmpty()) {
    *why = t.LastError();
    return false;
  }
  return out->Open(real, t.View(), why);
}

// Field k's name as the table object gives it, for a message or a look-up
// by name.
QString NameOf(const dbf::RecordView& view, int k) { return ansi::Decode(view.Name(k)); }

// Blanks (and only blanks) off both ends of n bytes at p.
void Trim(const char*& p, qsizetype& n) {
  const QByteArrayView v = bytekernels::TrimBlanks(QByteArrayView(p, n));
  p = v.data();
  n = v.size();
}

// Puts a cell's text into field k of a record's data bytes as the table
// object stores a text: dates as yyyymmdd in D fields, numbers as the
// table object takes them into N fields (a blank stays blank),
// left-aligned, cut or padded with blanks to the width. False, with *why
// set, for a value an N field refuses.
bool PutText(const dbf::RecordView& view, int k, const QString& text, char* data, QString* why) {
  QString s = text;
  const qsizetype width = view.Width(k);
  if (view.Type(k) == 'D') {
    const QVariant v = text;
    if (!text.isEmpty() && vb::IsDate(v)) {
      const QDateTime d = vb::CDate(v);
      if (d.isValid()) s = d.date().toString(QStringLiteral("yyyyMMdd"));
    }
  } else if (view.Type(k) == 'N') {
    // The name as a message shows it: up to its first zero byte, trimmed.
    const auto shown = [&] {
      const QString name = NameOf(view, k);
      return TrimBlanks(name.left(name.indexOf(QChar(0))));
    };
    switch (DBFEdit::FitNumberText(text, int(width), view.Decimals(k), &s)) {
      case DBFEdit::NumberFit::Blank:
        s.clear();
        break;
      case DBFEdit::NumberFit::Fits:
        break;
      case DBFEdit::NumberFit::NoNumber:
        *why = LoadResString(160).arg(text.trimmed(), shown());
        return false;
      case DBFEdit::NumberFit::DoesNotFit:
        *why = LoadResString(161)
                   .arg(text.trimmed(), shown())
                   .arg(width);
        return false;
    }
  }
  char* at = data + view.DataAt(k);
  const qsizetype n = std::min<qsizetype>(s.size(), width);
  for (qsizetype i = 0; i < n; ++i) at[i] = ansi::EncodeChar(s[i]);
  std::fill(at + n, at + width, ' ');
  return true;
}

// The same for a cell given as the trimmed bytes of the field it goes back
// into: a byte of a text field stays the byte it is, and so does a number
// field's, since a sort changes no value (a blank stays blank, and a price
// that is no number stays for the item check to name); dates go through
// their text.
void PutBytes(const dbf::RecordView& view, int k, const char* p, qsizetype n, char* data) {
  if (view.Type(k) == 'D') {
    QString unused;
    PutText(view, k, ansi::Decode(p, int(n)), data, &unused);
    return;
  }
  char* at = data + view.DataAt(k);
  const qsizetype width = view.Width(k);
  n = std::min(n, width);
  std::memcpy(at, p, size_t(n));
  std::fill(at + n, at + width, ' ');
}

// Writes records into a new table with the header of the table read and
// puts it in its place. fill(j, data, why) makes the data bytes of record
// j (from 0), which are blank when it is called; false (and *why) stops
// the rewrite with the table as it was. Each record is made in the
// writer's block itself.
template <class Fill>
bool ReplaceTable(const QString& real, dbf::RecordFile& table, qint64 count, const Fill& fill, const PrepHost& host,
                  PrepProgress* progress, QString* why) {
  saferewrite::Rewrite tmp(real);
  if (!tmp.Open()) {
    *why = QStringLiteral("no temporary table can be written beside it (%1)").arg(tmp.ErrorString());
    return false;
  }
  dbf::BlockWriter out(tmp.File().handle());
  auto failed = [&] {
    *why = QStringLiteral("cannot write %1: %2").arg(tmp.WorkPath(), out.error());
    return false;
  };
  QByteArray header = table.Head();
  dbf::PutCount(header.data(), quint32(count));
  out.Add(header.constData(), header.size());
  // Every record is live; the end mark follows the last.
  const qint64 rl = table.RecordLength();
  // A record (its length two header bytes) always fits a block.
  static_assert(dbf::kBlock > 0xFFFF);
  for (qint64 j = 0; j < count && out.ok(); ++j) {
    char* rec = out.Room(rl);
    std::memset(rec, ' ', size_t(rl));
    QString refused;
    if (!fill(j, dbf::RecordView::DataOf(rec), &refused)) {
      *why = QStringLiteral("record %1: %2").arg(j + 1).arg(refused);
      return false;
    }
    if (host.storeCheck && !host.storeCheck(qint32(j + 1))) {
      *why = QStringLiteral("record %1 could not be written").arg(j + 1);
      return false;
    }
    progress->Step();
  }
  if (count > 0) out.EndMark();
  // The rewrite syncs it to the disk before it replaces the table.
  if (!out.Finish(false)) return failed();
  if (!tmp.Commit()) {
    *why = tmp.ErrorString();
    return false;
  }
  return true;
}

// True when the table's bytes are already those the rewrite would write:
// the records in order, each as fill makes it, the count and the end mark
// where the rewrite puts them. Such a table is left as it is. kept, when
// given, tells of record j's bytes whether fill would make them again, in
// fewer steps. A store check stands for writes that fail, so with one the
// rewrite is always made.
bool AsWritten(const dbf::RecordFile& table, qint64 count, const quint32* order,
               const std::function<bool(qint64, char*, QString*)>& fill, const PrepHost& host,
               PrepProgress* progress, const std::function<bool(qint64, const char*)>& kept = {}) {
  if (host.storeCheck || !table.PlainLength() || table.Records() != count) return false;
  if (count > 0 && *table.Record(count) != dbf::kEndMark) return false;
  const qint64 rl = table.RecordLength();
  for (qint64 j = 0; j < count; ++j)
    if (order[j] != quint32(j)) return false;
  QByteArray record(rl, ' ');
  char* rec = record.data();
  for (qint64 j = 0; j < count; ++j) {
    if (kept) {
      if (!kept(j, table.Record(j))) return false;
      continue;
    }
    std::memset(rec, ' ', size_t(rl));
    QString refused;
    if (!fill(j, dbf::RecordView::DataOf(rec), &refused) || std::memcmp(rec, table.Record(j), size_t(rl)) != 0)
      return false;
  }
  for (qint64 j = 0; j < count; ++j) progress->Step();
  return true;
}

// Whether records come in ascending key order, fed one after the other: a
// key before every longer key it begins.
class OrderCheck {
 public:
  explicit OrderCheck(qsizetype width) : keys_(size_t(2 * width + 2)), width_(width) {}
  template <class Rank>
  bool Next(const Rank& rankAt, const char* rec) {
    std::memset(next_, 0, size_t(width_ + 1));
    const qsizetype m = rankAt(rec, next_);
    const int c = std::memcmp(prev_, next_, size_t(std::min(had_, m)));
    const bool ok = first_ || c < 0 || (c == 0 && had_ <= m);
    first_ = false;
    std::swap(prev_, next_);
    had_ = m;
    return ok;
  }

 private:
  std::vector<unsigned char> keys_;
  qsizetype width_;
  unsigned char* prev_ = keys_.data();
  unsigned char* next_ = keys_.data() + width_ + 1;
  qsizetype had_ = 0;
  bool first_ = true;
};

// How a master table is sorted: by field 1 of each record, trimmed (and
// cleaned when it is a search key), which is the text it is written back
// with and sorts by its characters' case-folded ranks (the grids' order);
// and the bytes the rewrite makes of each record.
class KeyedTable {
 public:
  KeyedTable(const dbf::RecordFile& table, bool normalise)
      : table_(table), view_(table.View()), rules_(ByteRulesOf()), normalise_(normalise) {
    if (view_.Fields() > 0) {
      keyAt_ = view_.At(1);
      width_ = view_.Width(1);
    }
    bool dated = false;
    for (int k = 1; k <= view_.Fields(); ++k) dated = dated || view_.Type(k) == 'D';
    quick_ = !dated;
  }
  qsizetype Width() const { return width_; }
  // Without a date field, a record's bytes go over as they stand, save the
  // fields that begin with a blank and a search key: Fill takes the quick
  // way, and AsWritten can tell from the bytes alone. The sort of 100 000
  // scrambled customers so runs 55 % fewer instructions (callgrind,
  // bench/TablePrepBench.cpp: 245 M to 109 M).
  bool Quick() const { return quick_; }

  // Record rec's key ranks into key (room for Width(), zero bytes); how many.
  qsizetype Rank(const char* rec, unsigned char* key) const {
    if (view_.Fields() == 0) return 0;
    const char* p = rec + keyAt_;
    qsizetype len = width_;
    Trim(p, len);
    if (!normalise_) {
      for (qsizetype i = 0; i < len; ++i) key[i] = rules_.rank[static_cast<unsigned char>(p[i])];
      return len;
    }
    const qsizetype m = rules_.Clean(p, len, reinterpret_cast<char*>(key));
    for (qsizetype i = 0; i < m; ++i) key[i] = rules_.rank[key[i]];
    return m;
  }

  // The data bytes the rewrite makes of record src, into data (blank).
  void Fill(const char* record, char* data) const {
    const char* const src = dbf::RecordView::DataOf(record);
    const int fields = view_.Fields();
    const dbf::RecordView::Place* const places = view_.Places();
    if (!quick_) {
      char cleaned[256];
      for (int k = 1; k <= fields; ++k) {
        const char* p = src + places[k].dataAt;
        qsizetype len = places[k].width;
        Trim(p, len);
        if (k == 1 && normalise_) {
          len = rules_.Clean(p, len, cleaned);
          p = cleaned;
        }
        PutBytes(view_, k, p, len, data);
      }
      return;
    }
    // Trimming the blanks at a field's end and padding it again changes
    // nothing: only the fields that begin with a blank move.
    std::memcpy(data, src, size_t(view_.DataLength()));
    for (int k = 1; k <= fields; ++k) {
      const qsizetype width = places[k].width;
      const char* p = src + places[k].dataAt;
      char* at = data + places[k].dataAt;
      if (k == 1 && normalise_) {
        // Cleaning drops the blanks wherever they stand.
        std::fill(at + rules_.Clean(p, width, at), at + width, ' ');
      } else if (width > 0 && p[0] == ' ') {
        const QByteArrayView rest = bytekernels::TrimBlanksStart(QByteArrayView(p, width));
        std::memcpy(at, rest.data(), size_t(rest.size()));
        std::fill(at + rest.size(), at + width, ' ');
      }
    }
  }

  // Whether record rec is as the rewrite writes it: live, and every field
  // blank or starting with no blank (a search key then holds only what
  // cleaning keeps).
  bool AsWritten(const char* rec) const {
    if (!quick_) {
      std::memset(scratch_.data(), ' ', size_t(scratch_.size()));
      Fill(rec, dbf::RecordView::DataOf(scratch_.data()));
      return std::memcmp(scratch_.constData(), rec, size_t(scratch_.size())) == 0;
    }
    if (!dbf::RecordView::MarkedLive(rec)) return false;
    const int fields = view_.Fields();
    const dbf::RecordView::Place* const places = view_.Places();
    for (int k = 1; k <= fields; ++k) {
      const qsizetype width = places[k].width;
      const char* p = rec + places[k].at;
      if (width == 0) continue;
      if (p[0] == ' ') {
        if (!bytekernels::TrimBlanksEnd(QByteArrayView(p, width)).isEmpty()) return false;
      } else if (k == 1 && normalise_) {
        const qsizetype e = bytekernels::TrimBlanksEnd(QByteArrayView(p, width)).size();
        for (qsizetype i = 0; i < e; ++i)
          if (rules_.key[static_cast<unsigned char>(p[i])] != p[i]) return false;
      }
    }
    return true;
  }

 private:
  const dbf::RecordFile& table_;
  const dbf::RecordView& view_;
  const ByteRules& rules_;
  bool normalise_;
  qsizetype keyAt_ = 0, width_ = 0;  // field 1's, the key's
  bool quick_ = false;
  mutable QByteArray scratch_ = QByteArray(qsizetype(table_.RecordLength()), ' ');
};

// The fields the caller asked for, kept from each record as it is written,
// or as it stands in a table left as it is; none when no one asked.
class KeptColumns {
 public:
  KeptColumns(const dbf::RecordFile& table, const QList<int>& wanted, bool asked) : view_(table.View()) {
    if (!asked) return;
    columns_.records = table.Records();
    for (int k : wanted) {
      FieldColumn c;
      const bool field = k >= 1 && k <= view_.Fields();
      if (field) {
        c.width = view_.Width(k);
        c.bytes.resize(qsizetype(table.Records()) * c.width);
      }
      columns_.columns.append(std::move(c));
      from_.append(field ? k : 0);
    }
    for (FieldColumn& c : columns_.columns) into_.append(c.bytes.data());
  }
  // Record j's fields from its data bytes.
  void Copy(qint64 j, const char* data) {
    const dbf::RecordView::Place* const places = view_.Places();
    for (qsizetype c = 0; c < from_.size(); ++c)
      if (const int k = from_[c]) {
        const qsizetype width = places[k].width;
        std::memcpy(into_[c] + j * width, data + places[k].dataAt, size_t(width));
      }
  }
  FieldColumns Take() { return std::move(columns_); }

 private:
  const dbf::RecordView& view_;
  FieldColumns columns_;
  QList<int> from_;  // each column's field; 0 for none
  QList<char*> into_;
};

// A table already as the rewrite would write it, its records in order (the
// usual case after its first check), is found so reading a run at a time,
// without ever being held whole. For 100 000 customers in order this takes
// a seventh of the CPU time of reading the table whole and checking it
// there (bench/TablePrepBench.cpp, interleaved medians: 10 ms to 72 ms).
bool FoundAsWritten(dbf::RecordFile& table, const KeyedTable& keyed, KeptColumns& columns) {
  const qint64 n = table.Records();
  dbf::RecordBlock block(table.View(), dbf::kBlock);
  const qint64 per = block.Capacity();
  OrderCheck inOrder(keyed.Width());
  const auto rank = [&keyed](const char* rec, unsigned char* key) { return keyed.Rank(rec, key); };
  QString unused;
  for (qint64 j0 = 0; j0 < n; j0 += per) {
    const qint64 m = std::min(per, n - j0);
    const bool last = j0 + m == n;
    if (!table.ReadRun(j0, m, last, block.Bytes(), &unused)) return false;
    if (last && *block.End(m) != dbf::kEndMark) return false;
    for (qint64 i = 0; i < m; ++i) {
      const char* rec = block.Record(i);
      if (!inOrder.Next(rank, rec) || !keyed.AsWritten(rec)) return false;
      columns.Copy(j0 + i, block.Data(i));
    }
  }
  return true;
}

// order[0..n) becomes the records in key order; a table found in order
// needs no sort, which spares 21 % of the instructions of one read whole
// (100 000 customers, callgrind, bench/TablePrepBench.cpp: 77 M to 61 M).
// The check stops at the first record out of order, so a table that needs
// the sort pays next to nothing for it. False when the memory for the sort
// cannot be had.
bool OrderRecords(const dbf::RecordFile& table, const KeyedTable& keyed, PrepProgress* progress, quint32* order) {
  const qint64 n = table.Records();
  const auto rank = [&keyed](const char* rec, unsigned char* key) { return keyed.Rank(rec, key); };
  bool sorted = true;
  {
    OrderCheck inOrder(keyed.Width());
    for (qint64 r = 0; r < n && sorted; ++r) sorted = inOrder.Next(rank, table.Record(r));
  }
  if (sorted) {
    for (qint64 r = 0; r < n; ++r) {
      order[r] = quint32(r);
      progress->Step();
    }
    return true;
  }
  // The sorter ranks the records one after the other: field 1 of a record
  // some steps ahead is fetched meanwhile, since records of a table some
  // hundred bytes long are read too far apart for the hardware to foresee.
  // With the fetches ahead of WriteInOrder, the sort of 100 000 scrambled
  // customers takes about a third less time (bench/TablePrepBench.cpp,
  // interleaved medians of CPU time: 165 ms to 100 ms).
  constexpr qint64 kRankAhead = 16;
  const qsizetype width = keyed.Width();
  const auto ranks = [&](qint64 r, unsigned char* key) {
    progress->Step();
    if (r + kRankAhead < n) {
      const char* next = dbf::RecordView::DataOf(table.Record(r + kRankAhead));
      __builtin_prefetch(next);
      __builtin_prefetch(next + width - 1);
    }
    return keyed.Rank(table.Record(r), key);
  };
  return dbf::SortRecords(n, width, ranks, false, order);
}

// Writes the records in order, unless the table already holds them so.
PrepResult WriteInOrder(const QString& path, const QString& real, dbf::RecordFile& table, const KeyedTable& keyed,
                        const quint32* order, KeptColumns& columns, const PrepHost& host, PrepProgress* progress) {
  const qint64 n = table.Records(), rl = table.RecordLength();
  // Records taken far apart (from a table being sorted) are fetched some
  // steps ahead (see OrderRecords for what the fetches gain).
  constexpr qint64 kAhead = 8;
  const QString changed = QStringLiteral("the table changed while it was read");
  const auto fill = [&](qint64 j, char* data, QString* refused) {
    if (j + kAhead < n) {
      const char* next = table.Record(order[j + kAhead]);
      for (qint64 at = 0; at < rl; at += 64) __builtin_prefetch(next + at);
    }
    keyed.Fill(table.Record(order[j]), data);
    columns.Copy(j, data);
    if (!table.Cut()) return true;
    *refused = changed;
    return false;
  };
  // A record found as written is kept while it is at hand.
  std::function<bool(qint64, const char*)> kept;
  if (keyed.Quick())
    kept = [&](qint64 j, const char* rec) {
      if (!keyed.AsWritten(rec)) return false;
      columns.Copy(j, dbf::RecordView::DataOf(rec));
      return true;
    };
  QString why;
  if (!AsWritten(table, n, order, fill, host, progress, kept) &&
      !ReplaceTable(real, table, n, fill, host, progress, &why))
    return Failed(path, why);
  if (table.Cut()) return Failed(path, changed);
  return {};
}

PrepResult SortTable(const QString& path, const PrepHost& host, const QString& routine, int textId,
                     bool normalise, const QList<int>& wanted = {}, FieldColumns* out = nullptr) {
  basCommon::TraceProc(PrepTraceText(host.window, routine));
  // A merge that waits for the table is finished first: its put-back would
  // otherwise undo the sort, and the check would read half an upload.
  if (QString waits; !pendingmerge::FinishFirst({QFileInfo(path).fileName()}, host.merged, &waits)) return {false, waits};
  ProgressScope progress(host.progress, LoadResString(textId));
  QString real, why;
  if (!ExistingTable(path, &real, &why)) return Failed(path, why);
  dbf::RecordFile table;
  if (!OpenTable(real, &table, &why)) return Failed(path, why);
  const qint64 n = table.Records();
  progress->SetMax(2.0 * double(n) + 4);
  const KeyedTable keyed(table, normalise);

  if (!host.storeCheck && table.PlainLength()) {
    KeptColumns columns(table, wanted, out != nullptr);
    if (FoundAsWritten(table, keyed, columns)) {
      for (qint64 j = 0; j < 2 * n; ++j) progress->Step();
      if (out) *out = columns.Take();
      return {};
    }
  }
  // Anything else is read whole, from the start.
  const size_t orderRoom = size_t(table.FileSize() / table.RecordLength() + 1) * sizeof(quint32);
  if (!table.ReadWhole(orderRoom, &why)) return Failed(path, why);
  auto* order = table.Room().Take<quint32>(size_t(n));
  if (!order || !OrderRecords(table, keyed, progress.operator->(), order))
    return Failed(path, QStringLiteral("there is not enough memory to sort it"));
  // The columns are made only now, after the sort has given back its memory.
  KeptColumns columns(table, wanted, out != nullptr);
  const PrepResult written = WriteInOrder(path, real, table, keyed, order, columns, host, progress.operator->());
  if (written.ok && out) *out = columns.Take();
  return written;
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

PrepResult SortCustFile(const QString& path, const PrepHost& host, const QList<int>& fields, FieldColumns* out) {
  return SortTable(path, host, QStringLiteral("SortCustFile"), kResSortCust, true, fields, out);
}

PrepResult SortSTaxFile(const QString& path, const PrepHost& host, const QList<int>& fields, FieldColumns* out) {
  return SortTable(path, host, QStringLiteral("SortSTaxFile"), kResSortSTax, false, fields, out);
}

PrepResult RebuildItemIndex(const PrepHost& host) {
  basCommon::TraceProc(PrepTraceText(host.window, QStringLiteral("RebuildItemIndex")));
  // The index is made from the items: not from half an upload of them.
  if (QString waits; !pendingmerge::FinishFirst({tableset::KEMITEM}, host.merged, &waits)) return {false, waits};
  ProgressScope progress(host.progress, LoadResString(kResRebuildIndex));
  const QString itemPath = storage::Folders().DBFPath + tableset::KEMITEM;
  const QString indexPath = storage::Folders().DBFPath + tableset::KEMBARIN;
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

  dbf::RecordFile index;
  if (!OpenTable(real, &index, &why) || !index.ReadWhole(0, &why)) return Failed(indexPath, why);
  // Cell c goes to the field that the name of field c + 1 selects, as the
  // table object finds a field by name: the first whose name begins so.
  QStringList names;
  for (int k = 1; k <= index.View().Fields(); ++k) names.append(NameOf(index.View(), k));
  QList<int> target;
  for (const QString& own : std::as_const(names)) {
    const QString name = TrimBlanks(own).toUpper();
    int k = 0;
    while (!names.at(k).startsWith(name, Qt::CaseInsensitive)) ++k;
    target.append(k + 1);
  }
  const QList<QStringList> rows = BarcodeIndexRows(barcodes);
  const auto fill = [&](qint64 j, char* data, QString* refused) {
    const QStringList& row = rows[j];
    for (qsizetype c = 0; c < std::min(row.size(), target.size()); ++c)
      if (!PutText(index.View(), target[c], row[c], data, refused)) return false;
    return true;
  };
  if (!ReplaceTable(real, index, rows.size(), fill, host, progress.operator->(), &why)) return Failed(indexPath, why);
  return {};
}

}  // namespace tableprep
