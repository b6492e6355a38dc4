#include "tableprep/TablePrep.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Arena.h"
#include "platform/Ansi.h"
#include "platform/DbfBlocks.h"
#include "platform/DbfHeader.h"
#include "platform/DbfSort.h"
#include "platform/Files.h"
#include "platform/ReadMapping.h"
#include "platform/ResStrings.h"
#include "platform/SafeRewrite.h"
#include "platform/VB.h"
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

// A table as the engine lays it out: the bytes before record 1 (with a
// record count of 0), where each field sits in a record, and the records'
// bytes as the file holds them.
struct TableBytes {
  struct Field {
    QString name;
    qsizetype at = 0;  // from the record's first data byte
    qsizetype length = 0;
    int decimals = 0;
    char type = ' ';  // upper case; ' ' when not one letter
  };
  QByteArray header;
  QList<Field> fields;
  std::unique_ptr<QFile> handle;  // open for reading
  QByteArray head;                // the file's first bytes, the header among them
  quint32 storedCount = 0;        // the record count as the file states it
  qint64 recordLength = 0;  // deletion flag included
  qint64 records = 0;       // as the engine counts them
  std::unique_ptr<Arena> memory;
  const char* file = nullptr;  // when read whole, from the start; a last record cut short is padded with blanks
  qint64 fileSize = 0;         // as read
  const char* Record(qint64 r) const { return file + header.size() + r * recordLength; }
  // When read through a mapping: nothing read from it is used once Cut().
  std::unique_ptr<dbf::ReadMapping> mapping;
  bool Cut() const { return mapping && mapping->Cut(); }
};

// Opens a table and reads its header: the table object checks it first
// (its messages tell what is wrong) and, closing, writes whatever any table
// object of this program still gathers for the file, so that the bytes
// read are the table as the program sees it. The records are read after,
// whole (ReadRecords) or a block at a time.
bool OpenTable(const QString& real, TableBytes* out, QString* why) {
  DBFEdit t;
  if (!t.FileOpen(real)) {
    *why = t.LastError();
    return false;
  }
  out->fields.clear();
  qsizetype at = 0;
  for (int k = 1; k <= t.NoFields(); ++k) {
    TableBytes::Field f;
    f.name = t.FieldName(k);
    f.at = at;
    f.length = t.FieldLength(k).toInt();
    f.decimals = t.FieldDecimals(k);
    const QString type = t.GetFieldType(k);
    if (type.size() == 1 && type[0].toUpper().unicode() < 0x80) f.type = char(type[0].toUpper().unicode());
    at += f.length;
    out->fields.append(f);
  }
  const qint64 rl = t.Recordlength;
  out->recordLength = rl;
  t.FileClose();
  if (!t.LastError().isEmpty()) {
    *why = t.LastError();
    return false;
  }

  out->handle = std::make_unique<QFile>(real);
  QFile& f = *out->handle;
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    *why = f.errorString();
    return false;
  }
  const qint64 size = f.size();
  // Any header: the field list and a stated length of up to 65535 bytes.
  out->head = QByteArray(std::min<qint64>(size, 65536 + dbf::kMaxPlainHeader), Qt::Uninitialized);
  const qint64 got = dbf::ReadAt(f.handle(), 0, out->head.data(), out->head.size(), why);
  if (got < 0) return false;
  // Another program may have changed the table since the table object read it.
  if (got != out->head.size() || size < 12 || dbf::GetLE(out->head.constData() + 10, 2) != rl) {
    *why = QStringLiteral("the table changed while it was read");
    return false;
  }
  out->fileSize = size;
  // A stated header longer than the field list (another program's extra
  // bytes) is kept whole, as the engine reads it.
  dbf::Header h;
  if (dbf::Parse(out->head.constData(), out->head.size(), &h) != dbf::Damage::None || h.headerLength > size) {
    *why = QStringLiteral("the table header cannot be read");
    return false;
  }
  out->header = out->head.left(h.FlagStart());
  out->storedCount = quint32(h.count);
  const quint32 count = quint32(h.count);
  const qint64 start = out->header.size();
  // Whole records past the count would be lost by the rewrite: refused.
  if (const QString refused = dbf::UncountedRecords(size, start, rl, count, real); !refused.isEmpty()) {
    *why = refused;
    return false;
  }
  dbf::PutCount(out->header.data(), 0);
  // The records the file holds, a last one cut short reading as blanks
  // where it is cut.
  out->records = std::min<qint64>(count, h.Held(size));
  return true;
}

// Reads the opened table whole, with memory with room, when sortRoom, for
// the records' order. The memory is zero bytes where nothing was put. A
// table that holds every record whole is read through a mapping of the
// file (no copy of it is made); any other in one read into the memory.
bool ReadRecords(bool sortRoom, TableBytes* out, QString* why) {
  const qint64 size = out->fileSize, rl = out->recordLength;
  const qint64 most = size / rl + 1;
  const qint64 perRecord = sortRoom ? qint64(sizeof(quint32)) : 0;
  if (size >= out->header.size() + out->records * rl) {
    auto mapping = std::make_unique<dbf::ReadMapping>();
    if (mapping->Map(out->handle->handle(), size)) {
      if (std::memcmp(mapping->data(), out->head.constData(), size_t(out->head.size())) != 0 || mapping->Cut()) {
        *why = QStringLiteral("the table changed while it was read");
        return false;
      }
      out->memory = std::make_unique<Arena>(size_t(most * perRecord + 64));
      out->mapping = std::move(mapping);
      out->file = out->mapping->data();
      out->handle.reset();
      return true;
    }
  }
  out->memory = std::make_unique<Arena>(size_t(size + rl + 16 + most * perRecord + 64));
  char* file = out->memory->Take<char>(size_t(size + rl + 1));
  if (!file) {
    *why = QStringLiteral("there is not enough memory to read it");
    return false;
  }
  const qint64 got = dbf::ReadAt(out->handle->handle(), 0, file, size, why);
  if (got < 0) return false;
  if (got != size || std::memcmp(file, out->head.constData(), size_t(out->head.size())) != 0) {
    *why = QStringLiteral("the table changed while it was read");
    return false;
  }
  out->file = file;
  out->handle.reset();
  const qint64 end = out->header.size() + out->records * rl + 1;
  if (size < end) std::memset(file + size, ' ', size_t(end - size));
  return true;
}

bool ReadTable(const QString& real, bool sortRoom, TableBytes* out, QString* why) {
  return OpenTable(real, out, why) && ReadRecords(sortRoom, out, why);
}

// Blanks (and only blanks) off both ends of n bytes at p.
void Trim(const char*& p, qsizetype& n) {
  while (n > 0 && *p == ' ') ++p, --n;
  while (n > 0 && p[n - 1] == ' ') --n;
}

// Puts a cell's text into field f of a record's data bytes as the table
// object stores a text: dates as yyyymmdd in D fields, numbers as the
// table object takes them into N fields (a blank stays blank),
// left-aligned, cut or padded with blanks to the width. False, with *why
// set, for a value an N field refuses.
bool PutText(const TableBytes::Field& f, const QString& text, char* data, QString* why) {
  QString s = text;
  if (f.type == 'D') {
    const QVariant v = text;
    if (!text.isEmpty() && vb::IsDate(v)) {
      const QDateTime d = vb::CDate(v);
      if (d.isValid()) s = d.date().toString(QStringLiteral("yyyyMMdd"));
    }
  } else if (f.type == 'N') {
    switch (DBFEdit::FitNumberText(text, int(f.length), f.decimals, &s)) {
      case DBFEdit::NumberFit::Blank:
        s.clear();
        break;
      case DBFEdit::NumberFit::Fits:
        break;
      case DBFEdit::NumberFit::NoNumber:
        *why = LoadResString(160).arg(text.trimmed(), TrimBlanks(f.name.left(f.name.indexOf(QChar(0)))));
        return false;
      case DBFEdit::NumberFit::DoesNotFit:
        *why = LoadResString(161)
                   .arg(text.trimmed(), TrimBlanks(f.name.left(f.name.indexOf(QChar(0)))))
                   .arg(f.length);
        return false;
    }
  }
  char* at = data + f.at;
  const qsizetype n = std::min<qsizetype>(s.size(), f.length);
  for (qsizetype i = 0; i < n; ++i) at[i] = ansi::EncodeChar(s[i]);
  std::fill(at + n, at + f.length, ' ');
  return true;
}

// The same for a cell given as the trimmed bytes of the field it goes back
// into: a byte of a text field stays the byte it is, and so does a number
// field's, since a sort changes no value (a blank stays blank, and a price
// that is no number stays for the item check to name); dates go through
// their text.
void PutBytes(const TableBytes::Field& f, const char* p, qsizetype n, char* data) {
  if (f.type == 'D') {
    QString unused;
    PutText(f, ansi::Decode(p, int(n)), data, &unused);
    return;
  }
  char* at = data + f.at;
  n = std::min(n, f.length);
  std::memcpy(at, p, size_t(n));
  std::fill(at + n, at + f.length, ' ');
}

// Writes records into a new table with the header of the table read and
// puts it in its place. fill(j, data, why) makes the data bytes of record
// j (from 0), which are blank when it is called; false (and *why) stops
// the rewrite with the table as it was. Each record is made in the
// writer's block itself.
template <class Fill>
bool ReplaceTable(const QString& real, TableBytes& table, qint64 count, const Fill& fill, const PrepHost& host,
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
  QByteArray header = table.header;
  dbf::PutCount(header.data(), quint32(count));
  out.Add(header.constData(), header.size());
  // Every record is live; the end mark follows the last.
  const qint64 rl = table.recordLength;
  // A record (its length two header bytes) always fits a block.
  static_assert(dbf::kBlock > 0xFFFF);
  for (qint64 j = 0; j < count && out.ok(); ++j) {
    char* rec = out.Room(rl);
    std::memset(rec, ' ', size_t(rl));
    QString refused;
    if (!fill(j, rec + 1, &refused)) {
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
bool AsWritten(const TableBytes& table, qint64 count, const quint32* order,
               const std::function<bool(qint64, char*, QString*)>& fill, const PrepHost& host,
               PrepProgress* progress, const std::function<bool(qint64, const char*)>& kept = {}) {
  if (host.storeCheck) return false;
  const qint64 rl = table.recordLength;
  const qint64 start = table.header.size();
  const qint64 size = start + count * rl + (count > 0 ? 1 : 0);
  if (table.memory == nullptr || qint64(table.fileSize) != size) return false;
  if (qint64(dbf::GetLE(table.file + dbf::kCountAt, 4)) != count) return false;
  if (count > 0 && table.file[size - 1] != dbf::kEndMark) return false;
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
    if (!fill(j, rec + 1, &refused) || std::memcmp(rec, table.Record(j), size_t(rl)) != 0) return false;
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

PrepResult SortTable(const QString& path, const PrepHost& host, const QString& routine, int textId,
                     bool normalise, const QList<int>& wanted = {}, FieldColumns* out = nullptr) {
  basCommon::TraceProc(PrepTraceText(host.window, routine));
  ProgressScope progress(host.progress, LoadResString(textId));
  QString real, why;
  if (!ExistingTable(path, &real, &why)) return Failed(path, why);

  TableBytes table;
  if (!OpenTable(real, &table, &why)) return Failed(path, why);
  const qint64 n = table.records;
  const qint64 rl = table.recordLength;
  progress->SetMax(2.0 * double(n) + 4);

  // Field 1 of each record, trimmed (and cleaned when it is a search key),
  // is the text it is written back with and sorts by the ranks of its
  // characters' upper-case codes.
  const ByteRules& rules = ByteRulesOf();
  const bool keyed = !table.fields.isEmpty();
  const qsizetype width = keyed ? table.fields[0].length : 0;
  const auto rankAt = [&](const char* rec, unsigned char* key) {
    qsizetype m = 0;
    if (keyed) {
      const char* p = rec + 1;
      qsizetype len = width;
      Trim(p, len);
      if (normalise) {
        m = rules.Clean(p, len, reinterpret_cast<char*>(key));
        for (qsizetype i = 0; i < m; ++i) key[i] = rules.rank[key[i]];
      } else {
        for (qsizetype i = 0; i < len; ++i) key[i] = rules.rank[static_cast<unsigned char>(p[i])];
        m = len;
      }
    }
    return m;
  };
  char cleaned[256];
  // Without a date field, a field's bytes go over as they stand unless
  // they begin with a blank (trimming the blanks at its end and padding it
  // again changes nothing) or it is a search key; fieldsEnd and quick
  // below.
  qsizetype fieldsEnd = 1;
  bool dated = false;
  for (const TableBytes::Field& f : table.fields) {
    fieldsEnd += f.length;
    dated = dated || f.type == 'D';
  }
  const bool quick = !dated && fieldsEnd <= rl;
  const auto fillFrom = [&](const char* src, char* data) {
    ++src;
    if (quick) {
      std::memcpy(data, src, size_t(fieldsEnd - 1));
      for (qsizetype c = 0; c < table.fields.size(); ++c) {
        const TableBytes::Field& f = table.fields[c];
        const char* p = src + f.at;
        char* at = data + f.at;
        if (c == 0 && normalise) {
          // Cleaning drops the blanks wherever they stand.
          std::fill(at + rules.Clean(p, f.length, at), at + f.length, ' ');
        } else if (f.length > 0 && p[0] == ' ') {
          qsizetype i = 1;
          while (i < f.length && p[i] == ' ') ++i;
          std::memcpy(at, p + i, size_t(f.length - i));
          std::fill(at + f.length - i, at + f.length, ' ');
        }
      }
      return;
    }
    for (qsizetype c = 0; c < table.fields.size(); ++c) {
      const TableBytes::Field& f = table.fields[c];
      const char* p = src + f.at;
      qsizetype len = f.length;
      Trim(p, len);
      if (c == 0 && normalise) {
        len = rules.Clean(p, len, cleaned);
        p = cleaned;
      }
      PutBytes(f, p, len, data);
    }
  };
  // Without a date field a record is as the rewrite writes it when every
  // field is blank or starts with no blank (a search key then holds only
  // what cleaning keeps), and the bytes after the fields are blank.
  const auto blank = [](const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
      if (p[i] != ' ') return false;
    return true;
  };
  const auto same = [&](const char* rec) {
    if (rec[0] != ' ' || !blank(rec + fieldsEnd, rl - fieldsEnd)) return false;
    for (qsizetype c = 0; c < table.fields.size(); ++c) {
      const TableBytes::Field& f = table.fields[c];
      const char* p = rec + 1 + f.at;
      if (f.length == 0) continue;
      if (p[0] == ' ') {
        if (!blank(p, f.length)) return false;
      } else if (c == 0 && normalise) {
        qsizetype e = f.length;
        while (e > 0 && p[e - 1] == ' ') --e;
        for (qsizetype i = 0; i < e; ++i)
          if (rules.key[static_cast<unsigned char>(p[i])] != p[i]) return false;
      }
    }
    return true;
  };

  // The fields asked for are kept from each record as it is written, or as
  // it stands in a table left as it is.
  // They are made only when needed, after a sort has given back its
  // memory.
  FieldColumns columns;
  QList<const TableBytes::Field*> from;
  QList<char*> into;
  const auto makeColumns = [&] {
    columns = {};
    columns.records = n;
    from.clear();
    into.clear();
    for (int k : wanted) {
      FieldColumn c;
      const TableBytes::Field* f = k >= 1 && k <= table.fields.size() ? &table.fields[k - 1] : nullptr;
      if (f) {
        c.width = f->length;
        c.bytes.resize(qsizetype(n) * c.width);
      }
      columns.columns.append(std::move(c));
      from.append(f);
    }
    for (FieldColumn& c : columns.columns) into.append(c.bytes.data());
  };
  const auto copy = [&](qint64 j, const char* data) {
    for (qsizetype c = 0; c < from.size(); ++c)
      if (from[c]) std::memcpy(into[c] + j * from[c]->length, data + from[c]->at, size_t(from[c]->length));
  };

  // A table already as the rewrite would write it, its records in order
  // (the usual case after its first check), is found so reading a block at
  // a time, and left as it is without ever being held whole. Anything else
  // is read whole below, from the start.
  const qint64 start = table.header.size();
  if (!host.storeCheck && table.fileSize == start + n * rl + (n > 0 ? 1 : 0) && table.storedCount == quint64(n)) {
    const qint64 per = std::max<qint64>(1, dbf::kBlock / rl);
    std::vector<char> block(size_t(per * rl + 1));
    QByteArray record(rl, ' ');
    OrderCheck inOrder(width);
    bool asWritten = true;
    QString unused;
    if (out) makeColumns();
    for (qint64 j0 = 0; j0 < n && asWritten; j0 += per) {
      const qint64 m = std::min(per, n - j0);
      const qint64 want = m * rl + (j0 + m == n ? 1 : 0);
      asWritten = dbf::ReadAt(table.handle->handle(), start + j0 * rl, block.data(), want, &unused) == want &&
                  (j0 + m < n || block[size_t(m * rl)] == dbf::kEndMark);
      for (qint64 i = 0; i < m && asWritten; ++i) {
        const char* rec = block.data() + i * rl;
        if (!inOrder.Next(rankAt, rec)) {
          asWritten = false;
        } else if (quick) {
          asWritten = same(rec);
        } else {
          std::memset(record.data(), ' ', size_t(rl));
          fillFrom(rec, record.data() + 1);
          asWritten = std::memcmp(record.constData(), rec, size_t(rl)) == 0;
        }
        if (asWritten && out) copy(j0 + i, rec + 1);
      }
    }
    if (asWritten) {
      for (qint64 j = 0; j < 2 * n; ++j) progress->Step();
      if (out) *out = std::move(columns);
      return {};
    }
    columns = {};
  }

  if (!ReadRecords(true, &table, &why)) return Failed(path, why);
  auto* order = table.memory->Take<quint32>(size_t(n));
  // The sorter ranks the records one after the other: field 1 of a record
  // some steps ahead is fetched meanwhile, since records of a table some
  // hundred bytes long are read too far apart for the hardware to foresee.
  constexpr qint64 kRankAhead = 16;
  const auto ranks = [&](qint64 r, unsigned char* key) {
    progress->Step();
    if (r + kRankAhead < n) {
      const char* next = table.Record(r + kRankAhead) + 1;
      __builtin_prefetch(next);
      __builtin_prefetch(next + width - 1);
    }
    return rankAt(table.Record(r), key);
  };
  if (!order) return Failed(path, QStringLiteral("there is not enough memory to sort it"));
  // A table found in order needs no sort.
  bool sorted = true;
  {
    OrderCheck inOrder(width);
    for (qint64 r = 0; r < n && sorted; ++r) sorted = inOrder.Next(rankAt, table.Record(r));
  }
  if (sorted) {
    for (qint64 r = 0; r < n; ++r) {
      order[r] = quint32(r);
      progress->Step();
    }
  } else if (!dbf::SortRecords(n, width, ranks, false, order)) {
    return Failed(path, QStringLiteral("there is not enough memory to sort it"));
  }

  // Records taken far apart (from a table being sorted) are fetched some
  // steps ahead.
  constexpr qint64 kAhead = 8;
  const QString changed = QStringLiteral("the table changed while it was read");
  const auto fill = [&](qint64 j, char* data, QString* refused) {
    if (j + kAhead < n) {
      const char* next = table.Record(order[j + kAhead]);
      for (qint64 at = 0; at < rl; at += 64) __builtin_prefetch(next + at);
    }
    fillFrom(table.Record(order[j]), data);
    if (!table.Cut()) return true;
    *refused = changed;
    return false;
  };
  std::function<bool(qint64, const char*)> kept;
  if (quick) kept = [&same](qint64, const char* rec) { return same(rec); };

  if (!out) {
    if (AsWritten(table, n, order, fill, host, progress.operator->(), kept))
      return table.Cut() ? Failed(path, changed) : PrepResult{};
    if (!ReplaceTable(real, table, n, fill, host, progress.operator->(), &why)) return Failed(path, why);
    return {};
  }

  makeColumns();
  const auto keep = [&](qint64 j, char* data, QString* refused) {
    if (!fill(j, data, refused)) return false;
    copy(j, data);
    return true;
  };
  // A record found as written is kept while it is at hand.
  std::function<bool(qint64, const char*)> keptAndCopied;
  if (quick)
    keptAndCopied = [&](qint64 j, const char* rec) {
      if (!same(rec)) return false;
      copy(j, rec + 1);
      return true;
    };
  const bool aw = AsWritten(table, n, order, fill, host, progress.operator->(), keptAndCopied);
  if (aw && !quick) {
    for (qint64 j = 0; j < n; ++j) copy(j, table.Record(j) + 1);
  } else if (!aw && !ReplaceTable(real, table, n, keep, host, progress.operator->(), &why)) {
    return Failed(path, why);
  }
  if (table.Cut()) return Failed(path, changed);
  *out = std::move(columns);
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

PrepResult SortCustFile(const QString& path, const PrepHost& host, const QList<int>& fields, FieldColumns* out) {
  return SortTable(path, host, QStringLiteral("SortCustFile"), kResSortCust, true, fields, out);
}

PrepResult SortSTaxFile(const QString& path, const PrepHost& host, const QList<int>& fields, FieldColumns* out) {
  return SortTable(path, host, QStringLiteral("SortSTaxFile"), kResSortSTax, false, fields, out);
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

  TableBytes index;
  if (!ReadTable(real, false, &index, &why)) return Failed(indexPath, why);
  // Cell c goes to the field that the name of field c + 1 selects, as the
  // table object finds a field by name: the first whose name begins so.
  QList<qsizetype> target;
  for (const TableBytes::Field& f : index.fields) {
    const QString name = TrimBlanks(f.name).toUpper();
    qsizetype k = 0;
    while (!index.fields[k].name.startsWith(name, Qt::CaseInsensitive)) ++k;
    target.append(k);
  }
  const QList<QStringList> rows = BarcodeIndexRows(barcodes);
  const auto fill = [&](qint64 j, char* data, QString* refused) {
    const QStringList& row = rows[j];
    for (qsizetype c = 0; c < std::min(row.size(), target.size()); ++c)
      if (!PutText(index.fields[target[c]], row[c], data, refused)) return false;
    return true;
  };
  if (!ReplaceTable(real, index, rows.size(), fill, host, progress.operator->(), &why)) return Failed(indexPath, why);
  return {};
}

}  // namespace tableprep
