#include "tableprep/TablePrep.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>
#include <unistd.h>

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/VB.h"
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

quint32 LE16(const char* b) {
  return quint32(static_cast<unsigned char>(b[0])) | quint32(static_cast<unsigned char>(b[1])) << 8;
}

// A table as the engine lays it out: the bytes before record 1 (with a
// record count of 0), where each field sits in a record, and the file's
// bytes as they stand.
struct TableBytes {
  struct Field {
    QString name;
    qsizetype at = 0;  // from the record's first data byte
    qsizetype length = 0;
    char type = ' ';  // upper case; ' ' when not one letter
  };
  QByteArray header;
  QList<Field> fields;
  qint64 recordLength = 0;  // deletion flag included
  qint64 records = 0;       // as the engine counts them
  QByteArray file;          // from the start; blanks added up to the end mark
  const char* Record(qint64 r) const { return file.constData() + header.size() + r * recordLength; }
};

// Reads a table whole. The table object checks the header first (its
// messages tell what is wrong) and, closing, writes whatever any table
// object of this program still gathers for the file, so that the bytes
// read are the table as the program sees it.
bool ReadTable(const QString& real, TableBytes* out, QString* why) {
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
    const QString type = t.GetFieldType(k);
    if (type.size() == 1 && type[0].toUpper().unicode() < 0x80) f.type = char(type[0].toUpper().unicode());
    at += f.length;
    out->fields.append(f);
  }
  out->recordLength = t.Recordlength;
  t.FileClose();
  if (!t.LastError().isEmpty()) {
    *why = t.LastError();
    return false;
  }

  QFile f(real);
  if (!f.open(QIODevice::ReadOnly)) {
    *why = f.errorString();
    return false;
  }
  out->file = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    *why = f.errorString();
    return false;
  }
  const QByteArray& b = out->file;
  // The field list ends at the first block that begins below 32; a stated
  // header longer than that (another program's extra bytes) is kept whole,
  // as the engine reads it.
  qsizetype plain = 32;
  while (plain < b.size() && static_cast<unsigned char>(b[plain]) >= 32) plain += 32;
  ++plain;
  if (b.size() < 33 || plain > b.size()) {
    *why = QStringLiteral("the table header cannot be read");
    return false;
  }
  out->header = b.left(std::max<qsizetype>(plain, LE16(b.constData() + 8)));
  const quint32 count = LE16(b.constData() + 4) | LE16(b.constData() + 6) << 16;
  const qint64 rl = out->recordLength;
  const qint64 size = b.size();
  const qint64 start = out->header.size();
  // Whole records past the count would be lost by the rewrite: refused.
  if (rl > 0 && (size - start) / rl > qint64(count)) {
    *why = QStringLiteral("%1 holds %2 whole records but its header counts %3; it is left as it is so that "
                          "none is lost")
               .arg(real).arg((size - start) / rl).arg(count);
    return false;
  }
  for (int i = 4; i < 8; ++i) out->header[i] = '\0';
  // The records the file holds, a last one cut short reading as blanks
  // where it is cut.
  const qint64 past = size - start - 1;
  const qint64 held = past > 0 && rl > 0 ? (past + rl - 1) / rl : 0;
  out->records = std::min<qint64>(count, held);
  const qint64 end = start + out->records * rl + 1;
  if (size < end) out->file.append(QByteArray(end - size, ' '));
  return true;
}

// Blanks (and only blanks) off both ends of n bytes at p.
void Trim(const char*& p, qsizetype& n) {
  while (n > 0 && *p == ' ') ++p, --n;
  while (n > 0 && p[n - 1] == ' ') --n;
}

// Puts a cell's text into field f of a record's data bytes as the table
// object stores a text: dates as yyyymmdd in D fields, non-numbers as 0 in
// N fields, left-aligned, cut or padded with blanks to the width.
void PutText(const TableBytes::Field& f, const QString& text, char* data) {
  QVariant v = text;
  if (f.type == 'D') {
    if (!vb::CStr(v).isEmpty() && vb::IsDate(v)) {
      const QDateTime d = vb::CDate(v);
      if (d.isValid()) v = d.date().toString(QStringLiteral("yyyyMMdd"));
    }
  } else if (f.type == 'N') {
    if (!vb::IsNumeric(v)) v = 0;
  }
  const QString s = f.type == 'D' || f.type == 'N' ? vb::CStr(v) : text;
  char* at = data + f.at;
  const qsizetype n = std::min<qsizetype>(s.size(), f.length);
  for (qsizetype i = 0; i < n; ++i) at[i] = ansi::EncodeChar(s[i]);
  std::fill(at + n, at + f.length, ' ');
}

// The same for a cell given as the bytes of a field: a byte of a text
// field stays the byte it is; dates and numbers go through their text.
void PutBytes(const TableBytes::Field& f, const char* p, qsizetype n, char* data) {
  if (f.type == 'D' || f.type == 'N') return PutText(f, ansi::Decode(p, int(n)), data);
  char* at = data + f.at;
  n = std::min(n, f.length);
  std::memcpy(at, p, size_t(n));
  std::fill(at + n, at + f.length, ' ');
}

// Writes records into a new table with the header of the table read and
// puts it in its place. fill(j, data) makes the data bytes of record j
// (from 0), which are blank when it is called.
bool ReplaceTable(const QString& real, const TableBytes& table, qint64 count,
                  const std::function<void(qint64, char*)>& fill, const PrepHost& host, PrepProgress* progress,
                  QString* why) {
  const QFileInfo info(real);
  QTemporaryFile tmp(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                     QStringLiteral(".XXXXXX.tmp"));
  if (!tmp.open()) {
    *why = QStringLiteral("no temporary table can be written beside it (%1)").arg(tmp.errorString());
    return false;
  }
  tmp.setPermissions(info.permissions());
  QByteArray header = table.header;
  for (int i = 0; i < 4; ++i) header[4 + i] = char((quint64(count) >> (8 * i)) & 0xFF);
  const qint64 rl = table.recordLength;
  // Records go out in blocks of about 1 MB; every record is live, and the
  // end mark follows the last.
  constexpr qint64 kBlock = 1 << 20;
  QByteArray block;
  block.reserve(std::max(kBlock, qint64(header.size())) + rl + 1);
  block = header;
  auto write = [&] {
    if (tmp.write(block) != block.size()) {
      *why = QStringLiteral("cannot write %1: %2").arg(tmp.fileName(), tmp.errorString());
      return false;
    }
    block.resize(0);
    return true;
  };
  for (qint64 j = 0; j < count; ++j) {
    const qsizetype at = block.size();
    block.resize(at + rl);
    char* rec = block.data() + at;
    std::memset(rec, ' ', size_t(rl));
    fill(j, rec + 1);
    if (host.storeCheck && !host.storeCheck(qint32(j + 1))) {
      *why = QStringLiteral("record %1 could not be written").arg(j + 1);
      return false;
    }
    progress->Step();
    if (block.size() >= kBlock && !write()) return false;
  }
  if (count > 0) block.append('\x1a');
  // On the disk before it replaces the table.
  if (!write() || !tmp.flush() || ::fsync(tmp.handle()) != 0) {
    if (why->isEmpty()) *why = QStringLiteral("cannot write %1: %2").arg(tmp.fileName(), tmp.errorString());
    return false;
  }
  tmp.close();
  if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(real).constData()) != 0) {
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  tmp.setAutoRemove(false);
  return true;
}

// Per byte of a field: the character the search key keeps (upper case,
// "0"-"9" and "A"-"Z" only) or 0, and the character's upper-case code, by
// which keys sort.
struct ByteRules {
  std::array<char, 256> key{};
  std::array<char16_t, 256> upper{};
  ByteRules() {
    for (int b = 0; b < 256; ++b) {
      const char16_t u = ansi::DecodeChar(static_cast<unsigned char>(b)).toUpper().unicode();
      upper[size_t(b)] = u;
      if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')) key[size_t(b)] = char(u);
    }
  }
};

const ByteRules& Rules() {
  static const ByteRules rules;
  return rules;
}

PrepResult SortTable(const QString& path, const PrepHost& host, const QString& routine, int textId,
                     bool normalise) {
  basCommon::TraceProc(PrepTraceText(host.window, routine));
  ProgressScope progress(host.progress, LoadResString(textId));
  QString real, why;
  if (!ExistingTable(path, &real, &why)) return Failed(path, why);

  TableBytes table;
  if (!ReadTable(real, &table, &why)) return Failed(path, why);
  const qint64 n = table.records;
  progress->SetMax(2.0 * double(n) + 4);

  // Field 1 of each record, trimmed (and cleaned when it is a search key):
  // the text it is written back with, and the upper-case codes it sorts by.
  const ByteRules& rules = Rules();
  const bool keyed = !table.fields.isEmpty();
  const qsizetype width = keyed ? table.fields[0].length : 0;
  QByteArray firsts(n * width, ' ');
  std::vector<char16_t> keys(static_cast<size_t>(n * width));
  std::vector<qsizetype> sizes(static_cast<size_t>(n), 0);
  for (qint64 r = 0; r < n && keyed; ++r) {
    const char* p = table.Record(r) + 1;
    qsizetype len = width;
    Trim(p, len);
    char* text = firsts.data() + r * width;
    qsizetype m = 0;
    if (normalise) {
      for (qsizetype i = 0; i < len; ++i)
        if (const char c = rules.key[static_cast<unsigned char>(p[i])]) text[m++] = c;
    } else {
      std::memcpy(text, p, size_t(len));
      m = len;
    }
    sizes[size_t(r)] = m;
    char16_t* key = keys.data() + r * width;
    for (qsizetype i = 0; i < m; ++i) key[i] = rules.upper[static_cast<unsigned char>(text[i])];
    progress->Step();
  }
  if (!keyed)
    for (qint64 r = 0; r < n; ++r) progress->Step();

  // Stable: records with equal keys keep their order, so sorting sorted
  // records changes nothing. A key sorts before every longer key it begins.
  std::vector<qint64> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), qint64(0));
  std::stable_sort(order.begin(), order.end(), [&](qint64 x, qint64 y) {
    const char16_t* a = keys.data() + x * width;
    const char16_t* b = keys.data() + y * width;
    return std::lexicographical_compare(a, a + sizes[size_t(x)], b, b + sizes[size_t(y)]);
  });

  const auto fill = [&](qint64 j, char* data) {
    const qint64 r = order[size_t(j)];
    const char* src = table.Record(r) + 1;
    for (qsizetype c = 0; c < table.fields.size(); ++c) {
      const TableBytes::Field& f = table.fields[c];
      if (c == 0) {
        PutBytes(f, firsts.constData() + r * width, sizes[size_t(r)], data);
        continue;
      }
      const char* p = src + f.at;
      qsizetype len = f.length;
      Trim(p, len);
      PutBytes(f, p, len, data);
    }
  };
  if (!ReplaceTable(real, table, n, fill, host, progress.operator->(), &why)) return Failed(path, why);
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

  TableBytes index;
  if (!ReadTable(real, &index, &why)) return Failed(indexPath, why);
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
  const auto fill = [&](qint64 j, char* data) {
    const QStringList& row = rows[j];
    for (qsizetype c = 0; c < std::min(row.size(), target.size()); ++c)
      PutText(index.fields[target[c]], row[c], data);
  };
  if (!ReplaceTable(real, index, rows.size(), fill, host, progress.operator->(), &why)) return Failed(indexPath, why);
  return {};
}

}  // namespace tableprep
