#include "import/LineSplit.h"

#include "runtime/Ansi.h"
#include "runtime/ByteKernels.h"
#include "runtime/ByteScan.h"

namespace import {

namespace {

qsizetype FindIn(const char* d, qsizetype from, qsizetype n, char c) { return bytescan::Find(d, from, n, c); }

// d[b, e) less the blanks at both ends.
Piece Trimmed(const char* d, qsizetype b, qsizetype e) {
  bytekernels::TrimBlanks(d, &b, &e);
  return {b, e - b};
}

// Under CSV Quotes a quoted value is closed by a quote that is not half of
// a doubled one: its text after the opening quote (at b, the text ending at
// e) ends in an odd number of quotes. Under CSV any closing quote closes it.
bool ClosesQuoted(const char* d, qsizetype b, qsizetype e, Delimiter delimiter) {
  if (delimiter != Delimiter::CsvQuotes) return e - b > 1 && d[e - 1] == '"';
  qsizetype q = 0;
  while (e - q > b + 1 && d[e - 1 - q] == '"') ++q;
  return q % 2 == 1;
}

}  // namespace

// A value that opens with a quote is read as basCommon::UnquotePath reads
// it. A doubled quote does not close its value.
bool SplitPieces(const char* d, qsizetype n, Delimiter delimiter, std::vector<Piece>* values,
                 std::vector<qsizetype>* doubled) {
  values->clear();
  doubled->clear();
  if (delimiter == Delimiter::Tab) {
    for (qsizetype pos = 0;;) {
      const qsizetype end = FindIn(d, pos, n, '\t');
      values->push_back(Trimmed(d, pos, end));
      if (end >= n) return true;
      pos = end + 1;
    }
  }
  for (qsizetype pos = 0;;) {
    qsizetype end = FindIn(d, pos, n, ',');
    qsizetype b = pos;
    bytekernels::TrimBlanksStart(d, &b, end);
    if (b < end && d[b] == '"') {
      for (;;) {
        qsizetype e = end;
        bytekernels::TrimBlanksEnd(d, b, &e);
        if (ClosesQuoted(d, b, e, delimiter)) {
          const Piece inner = Trimmed(d, b + 1, e - 1);
          if (delimiter == Delimiter::CsvQuotes && FindIn(d, inner.at, inner.at + inner.size, '"') < inner.at + inner.size)
            doubled->push_back(qsizetype(values->size()));
          values->push_back(inner);
          break;
        }
        if (end >= n) return false;
        end = FindIn(d, end + 1, n, ',');
      }
    } else {
      values->push_back(Trimmed(d, b, end));
    }
    if (end >= n) return true;
    pos = end + 1;
  }
}

bool SplitLine(const QString& line, Delimiter delimiter, QStringList* values) {
  values->clear();
  // One byte for each unit of the line, at its place: the separators,
  // quotes and blanks are ASCII, and nothing else encodes to them.
  const QByteArray bytes = ansi::Encode(line);
  std::vector<Piece> pieces;
  std::vector<qsizetype> doubled;
  const bool ok = SplitPieces(bytes.constData(), bytes.size(), delimiter, &pieces, &doubled);
  if (!ok) return false;
  QString text = line;
  for (qsizetype k : doubled) pieces[k].size = UndoubleAt(text.data(), pieces[k]);
  for (const Piece& p : pieces) values->append(text.mid(p.at, p.size));
  return true;
}

}  // namespace import
