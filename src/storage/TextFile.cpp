#include "storage/TextFile.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/Ansi.h"
#include "platform/FileNumbers.h"
#include "platform/SafeRewrite.h"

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

bool WriteLines(const QString& path, const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) {
    out += ansi::Encode(l);
    out += "\r\n";
  }
  return saferewrite::WriteWhole(path, out);
}

}  // namespace textfile
