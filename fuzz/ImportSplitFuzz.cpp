// Splits any line as the import splits its data lines, under each
// delimiter. A TAB line always splits, into exactly its tab-separated
// pieces less their blanks; a comma line splits into no more values than it
// has commas and one; no value begins or ends with a blank, and the values
// never hold more than the line. The first byte chooses the delimiter and
// whether the rest is read as UTF-8 (letters the tables cannot hold among
// them) or as Windows-1252.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "import/LineSplit.h"
#include "runtime/Ansi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  using import::Delimiter;
  const Delimiter delimiter = data[0] % 3 == 0 ? Delimiter::CsvQuotes : data[0] % 3 == 1 ? Delimiter::Csv : Delimiter::Tab;
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const int n = int(size - 1);
  const QString line = (data[0] & 4) ? QString::fromUtf8(rest, n) : ansi::Decode(rest, n);
  const QChar separator = delimiter == Delimiter::Tab ? QLatin1Char('\t') : QLatin1Char(',');

  QStringList values;
  const bool ok = import::SplitLine(line, delimiter, &values);
  if (!ok) {
    if (delimiter == Delimiter::Tab) std::abort();
    return 0;
  }
  if (values.isEmpty() || values.size() > line.count(separator) + 1) std::abort();
  qsizetype held = 0;
  for (const QString& v : values) {
    if (!v.isEmpty() && (v.front() == QLatin1Char(' ') || v.back() == QLatin1Char(' '))) std::abort();
    held += v.size();
  }
  if (held > line.size()) std::abort();
  if (delimiter == Delimiter::Tab) {
    const QStringList pieces = line.split(separator);
    if (pieces.size() != values.size()) std::abort();
    for (qsizetype k = 0; k < pieces.size(); ++k) {
      qsizetype b = 0, e = pieces[k].size();
      while (b < e && pieces[k][b] == QLatin1Char(' ')) ++b;
      while (e > b && pieces[k][e - 1] == QLatin1Char(' ')) --e;
      if (pieces[k].mid(b, e - b) != values[k]) std::abort();
    }
  }
  return 0;
}
