#include "storage/TextFile.h"

#include <QFile>
#include <QStringDecoder>
#include <array>
#include <cstring>
#include <utility>

#include "runtime/Ansi.h"
#include "runtime/ByteScan.h"
#include "runtime/FileNumbers.h"
#include "runtime/SafeRewrite.h"

namespace textfile {

namespace {

// Bytes above 127 that form valid UTF-8 throughout: what Linux programs
// write without a byte order mark. Windows-1252 text with accents almost
// never passes, since its high bytes rarely come in valid UTF-8 sequences.
bool IsUtf8Text(const QByteArray& all) {
  bool high = false;
  for (const char c : all) {
    if (uchar(c) >= 0x80) {
      high = true;
      break;
    }
  }
  if (!high) return false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(all);
  return !utf8.hasError();
}

}  // namespace

QStringList SplitLines(const QByteArray& all, bool utf8Bom) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype size = all.size();
  const bool bom = utf8Bom && all.startsWith("\xEF\xBB\xBF");
  const bool utf8 = bom || (utf8Bom && IsUtf8Text(all));
  if (bom) start = 3;
  while (start < size) {
    qsizetype i = start;
    while (i < size && all[i] != '\r' && all[i] != '\n') ++i;
    lines.append(utf8 ? QString::fromUtf8(all.constData() + start, i - start)
                      : ansi::Decode(all.constData() + start, int(i - start)));
    if (i < size && all[i] == '\r' && i + 1 < size && all[i + 1] == '\n') i += 2;
    else if (i < size) ++i;
    start = i;
  }
  return lines;
}

namespace {

bool ReadAllLines(const QString& path, QStringList* lines, bool utf8Bom) {
  lines->clear();
  const filenumbers::Handle h = filenumbers::Open(path, QIODevice::ReadOnly);
  QFile* f = filenumbers::File(h);
  if (!f) return false;
  const QByteArray all = f->readAll();
  const bool ok = f->error() == QFileDevice::NoError;
  filenumbers::Close(h);
  if (!ok) return false;
  *lines = SplitLines(all, utf8Bom);
  return true;
}

}  // namespace

bool ReadLines(const QString& path, QStringList* lines) { return ReadAllLines(path, lines, false); }

bool ReadDataLines(const QString& path, QStringList* lines) { return ReadAllLines(path, lines, true); }

namespace {
QByteArray LinesBytes(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) {
    out += ansi::Encode(l);
    out += "\r\n";
  }
  return out;
}
}  // namespace

bool WriteLines(const QString& path, const QStringList& lines) {
  return saferewrite::WriteWhole(path, LinesBytes(lines));
}

bool WriteLinesIfChanged(const QString& path, const QStringList& lines, saferewrite::Holders holders) {
  return saferewrite::WriteWholeIfChanged(path, LinesBytes(lines), nullptr, holders);
}

namespace {

const QByteArrayView kBom("\xEF\xBB\xBF");

// Whether the lines from here on are valid UTF-8. Lines end at bytes below
// 128, which no UTF-8 sequence holds, so a stretch of the file is valid
// UTF-8 exactly when each of its lines is. *high: whether any holds a byte
// above 127.
bool RestIsUtf8(LineReader& in, bool* high) {
  QByteArrayView line;
  bool valid = true;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString wide;
  while (valid && in.Next(&line)) {
    if (!in.High()) continue;
    *high = true;
    const qsizetype need = decoder.requiredSpace(line.size());
    if (wide.size() < need) wide.resize(need);
    decoder.appendToBuffer(wide.data(), line);
    valid = !decoder.hasError();
  }
  return valid;
}

// Whether the file is read as UTF-8 (see ReadDataLines), from a pass over
// its lines; the reader is left at the first line.
bool ChooseUtf8(LineReader& in, bool* utf8, bool* bom) {
  *utf8 = false;
  *bom = in.StartsWith(kBom);
  if (in.Failed()) return false;
  if (*bom) {
    *utf8 = true;
    return true;
  }
  bool high = false;
  const bool valid = RestIsUtf8(in, &high);
  if (in.Failed()) return false;
  *utf8 = high && valid;
  return in.Rewind();
}

}  // namespace

LineReader::LineReader(const QString& path) : handle_(filenumbers::Open(path, QIODevice::ReadOnly)) {}

LineReader::~LineReader() { filenumbers::Close(handle_); }

bool LineReader::Rewind() { return Seek(0); }

bool LineReader::Seek(qint64 offset) {
  QFile* f = filenumbers::File(handle_);
  failed_ = !f || !f->seek(offset);
  pos_ = scan_ = end_ = 0;
  eof_ = false;
  high_ = false;
  base_ = lineOffset_ = offset;
  return !failed_;
}

bool LineReader::StartsWith(QByteArrayView prefix) {
  while (end_ - pos_ < prefix.size() && !eof_)
    if (!Fill()) return false;
  return QByteArrayView(buffer_.constData() + pos_, end_ - pos_).startsWith(prefix);
}

// Keeps the current line's bytes, moved to the front, and reads the next
// block after them; the buffer grows only for a line longer than it.
bool LineReader::Fill() {
  QFile* f = filenumbers::File(handle_);
  if (!f) {
    failed_ = true;
    return false;
  }
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(end_ - pos_));
    base_ += pos_;
    end_ -= pos_;
    scan_ -= pos_;
    pos_ = 0;
  }
  if (buffer_.size() < end_ + kBlock) buffer_.resize(qMax(buffer_.size() * 2, end_ + kBlock));
  const qint64 got = f->read(buffer_.data() + end_, buffer_.size() - end_);
  if (got < 0) {
    failed_ = true;
    return false;
  }
  if (got == 0) eof_ = true;
  end_ += got;
  return true;
}

bool LineReader::Skip(qsizetype n) {
  while (end_ - pos_ < n && !eof_)
    if (!Fill()) return false;
  pos_ = scan_ = qMin(pos_ + n, end_);
  high_ = false;
  return true;
}

bool LineReader::Next(QByteArrayView* line) {
  if (failed_) return false;
  // A new line, none of it looked through yet.
  high_ = false;
  for (;;) {
    const char* d = buffer_.constData();
    qsizetype i = bytescan::FindEitherNotingHigh(d, scan_, end_, '\r', '\n', &high_);
    // A CR at the end of what is read yet may begin a CR LF.
    if (i < end_ && !(d[i] == '\r' && i + 1 == end_ && !eof_)) {
      *line = QByteArrayView(d + pos_, i - pos_);
      lineOffset_ = base_ + pos_;
      i += (d[i] == '\r' && i + 1 < end_ && d[i + 1] == '\n') ? 2 : 1;
      pos_ = scan_ = i;
      return true;
    }
    scan_ = i < end_ ? i : end_;
    if (eof_) {
      if (pos_ >= end_) return false;
      *line = QByteArrayView(d + pos_, end_ - pos_);
      lineOffset_ = base_ + pos_;
      pos_ = scan_ = end_;
      return true;
    }
    if (!Fill()) return false;
  }
}

bool DataLineReader::Open() {
  if (!raw_.IsOpen()) return false;
  const bool bom = raw_.StartsWith(kBom);
  if (raw_.Failed()) return false;
  utf8_ = chosen_ = bom;
  return !bom || raw_.Skip(kBom.size());
}

// The rest of the file from the line just read, its first with a byte
// above 127, decides: what came before is plain ASCII.
bool DataLineReader::Choose() {
  LineReader ahead(path_);
  bool high = false;
  const bool valid = ahead.IsOpen() && ahead.Seek(raw_.LineOffset()) && RestIsUtf8(ahead, &high);
  failed_ = !ahead.IsOpen() || ahead.Failed();
  utf8_ = high && valid;
  chosen_ = true;
  return !failed_;
}

bool DataLineReader::Next(QString* line) {
  QByteArrayView bytes;
  if (failed_ || !raw_.Next(&bytes)) return false;
  const bool high = raw_.High();
  if (!chosen_ && high && !Choose()) return false;
  if (utf8_ && high) {
    *line = QString::fromUtf8(bytes);
    return true;
  }
  // Plain ASCII, the same in either encoding, and Windows-1252 by a table,
  // into the room the line had.
  static const std::array<char16_t, 256> wide = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = ansi::DecodeChar(static_cast<unsigned char>(b)).unicode();
    return t;
  }();
  line->resize(bytes.size());
  char16_t* d = reinterpret_cast<char16_t*>(line->data());
  if (!high) {
    for (const char c : bytes) *d++ = char16_t(static_cast<unsigned char>(c));
    return true;
  }
  for (const char c : bytes) *d++ = wide[static_cast<unsigned char>(c)];
  return true;
}

bool DataLineReader::NextAnsi(QByteArrayView* bytes, QString* wide, bool* decoded) {
  *decoded = false;
  if (failed_ || !raw_.Next(bytes)) return false;
  // Once the file is known to be Windows-1252, every line is as it stands.
  if (chosen_ && !utf8_) return true;
  if (!raw_.High()) return true;
  if (!chosen_ && !Choose()) return false;
  if (!utf8_) return true;
  *wide = QString::fromUtf8(*bytes);
  encoded_.resize(wide->size());
  char* d = encoded_.data();
  for (const QChar c : std::as_const(*wide)) {
    const char16_t u = c.unicode();
    *d++ = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? char(u) : ansi::EncodeChar(c);
  }
  *bytes = encoded_;
  *decoded = true;
  return true;
}

namespace {

bool IsLineEnd(uchar c) { return c == '\r' || c == '\n'; }

// The non-empty lines of a file without a byte order mark's first byte
// (0xEF) anywhere, from its bytes a block at a time: a line with bytes ends
// where one that is no line end is followed by a line end or by the end of
// the file. *plain is false (and nothing counted) for a file that holds
// such a byte, where a line may be only a byte order mark.
bool CountPlainLines(const QString& path, qint32* total, bool* plain) {
  *plain = false;
  const filenumbers::Handle h = filenumbers::Open(path, QIODevice::ReadOnly);
  QFile* f = filenumbers::File(h);
  if (!f) return false;
  QByteArray block(LineReader::kBlock, Qt::Uninitialized);
  qint64 lines = 0;
  bool last = true;  // whether the byte before the block ends a line (or is none)
  bool ok = true;
  for (;;) {
    const qint64 got = f->read(block.data(), block.size());
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    const uchar* d = reinterpret_cast<const uchar*>(block.constData());
    if (std::memchr(d, 0xEF, size_t(got))) {
      filenumbers::Close(h);
      return true;
    }
    // Byte-wide flags and a 32-bit sum, which the compiler makes vector code.
    quint32 ends = !last && IsLineEnd(d[0]);
    for (qint64 i = 1; i < got; ++i) {
      const uchar at = d[i], before = d[i - 1];
      ends += uchar((at == '\r') | (at == '\n')) & uchar(((before == '\r') | (before == '\n')) ^ 1);
    }
    lines += ends;
    last = IsLineEnd(d[got - 1]);
  }
  filenumbers::Close(h);
  if (!ok) return false;
  *total = qint32(lines + !last);
  *plain = true;
  return true;
}

}  // namespace

bool CountDataLines(const QString& path, qint32* total) {
  *total = 0;
  bool plain = false;
  if (!CountPlainLines(path, total, &plain)) return false;
  if (plain) return true;
  LineReader in(path);
  if (!in.IsOpen()) return false;
  // A line that is only a byte order mark reads as empty in a UTF-8 file:
  // only then does the encoding matter to the count.
  qint32 bomLines = 0;
  QByteArrayView line;
  const bool bom = in.StartsWith(kBom);
  if (in.Failed() || (bom && !in.Skip(kBom.size()))) return false;
  while (in.Next(&line)) {
    if (line.isEmpty()) continue;
    ++*total;
    if (line == kBom) ++bomLines;
  }
  if (in.Failed() || !in.Rewind()) return false;
  if (bomLines > 0) {
    bool utf8 = false, marked = false;
    if (!ChooseUtf8(in, &utf8, &marked)) return false;
    if (utf8) *total -= bomLines;
  }
  return true;
}

}  // namespace textfile
