// The import reads its data file a block at a time. These runs import
// generated files many blocks long, whose line ends fall on every side of
// the block ends, and compare everything the run leaves (the table's bytes,
// the counts, the messages, the progress) with what the import made when it
// read the whole file at once: the SHA-256 of those results.
#include <QCryptographicHash>
#include <QFile>

#include "ImportFixture.h"
#include "PinnedOutput.h"
#include "import/ImportEngine.h"
#include "runtime/Ansi.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

using import::Delimiter;
using import::ImportEngine;
using import::ImportSettings;

namespace {

constexpr qsizetype kBlock = textfile::LineReader::kBlock;

// A repeatable stream of numbers.
struct Numbers {
  quint32 x = 12345;
  quint32 operator()(quint32 n) {
    x = x * 1103515245u + 12345u;
    return (x >> 8) % n;
  }
};

// About size bytes of item lines: CR LF, LF and CR ends, blank lines,
// quoted values with commas, and failing lines (a price that is no number
// or too long for its field, a NUL byte, under UTF-8 a letter the tables
// cannot hold). At each block end a line is cut to end just before it, so
// that the block ends between CR and LF, after a lone CR or after an LF.
QByteArray Generated(bool utf8, qsizetype size) {
  Numbers pick;
  const char* ends[] = {"\r\n", "\n", "\r"};
  const QByteArray accent = utf8 ? QByteArray("\xC3\xA9") : QByteArray("\xE9");
  QByteArray out = "Code,Description,Price\r\n";
  qsizetype blockEnd = kBlock;
  for (int n = 0, cut = 0; out.size() < size; ++n) {
    QByteArray line = "I" + QByteArray::number(n) + ",";
    switch (pick(6)) {
      case 0: line += "\"Box, " + QByteArray::number(pick(1000)) + " pcs\""; break;
      case 1: line += "Caf" + accent + " au lait"; break;
      default: line += "Item " + QByteArray::number(n);
    }
    line += ",";
    switch (pick(40)) {
      case 0: line += "abc"; break;
      case 1: line += "99999999999999.99"; break;
      case 2: line += "\"1,234.50\""; break;
      default: line += QByteArray::number(pick(100000) / 100.0, 'f', 2);
    }
    if (pick(97) == 0) line.insert(2, '\0');
    if (utf8 && pick(89) == 0) line += " \xC5\x81";
    if (pick(50) == 0) line.clear();
    if (utf8 && pick(300) == 0) line = "\xEF\xBB\xBF";
    const char* end = ends[pick(3)];
    if (out.size() + line.size() + qsizetype(strlen(end)) > blockEnd) {
      const qsizetype room = blockEnd - 1 - out.size();
      if (room >= 12) {
        line = "S" + QByteArray::number(n) + ",Cut,";
        line += QByteArray(room - line.size(), '1');
        end = ends[cut++ % 3];
      }
      blockEnd += kBlock;
    }
    out += line + end;
  }
  return out;
}

class Streaming : public ImportTest {
 protected:
  // Whether what an import of the file leaves (its counts, messages and
  // unstorable lines, and the table) is what the pinned digest holds.
  ::testing::AssertionResult Run(const QString& name, const QByteArray& bytes, Delimiter d, const QString& startLine,
                                 const std::string& pinnedDigest) {
    DataFile(QStringLiteral("items.csv"), bytes);
    ImportSettings s;
    s.tablePath = Table("KEMITEM.DBF");
    s.dataFilePath = storage::Folders().DataInPath + QStringLiteral("items.csv");
    s.delimiter = d;
    s.startLine = startLine;
    s.fields = QStringList{"I_SEARCH; I_ITEMCODE", "I_DESC1", "I_PRICE"};
    s.literals = QStringList{"I_UM = EA"};
    qint64 progressSum = 0;
    int progressCalls = 0;
    s.progress = [&](int p) {
      progressSum += p;
      ++progressCalls;
    };
    messages.clear();
    EXPECT_TRUE(ImportEngine::CountLines(s.dataFilePath, &s.lineTotal));
    ImportEngine e(s);
    frmImport1::ShowReport(e.ImportDataFile());
    const QByteArray results = QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                                   .arg(e.ImportMismatch ? -1 : 0)
                                   .arg(e.LinesRead)
                                   .arg(e.LinesFailed)
                                   .arg(s.lineTotal)
                                   .arg(progressSum)
                                   .arg(progressCalls)
                                   .toUtf8() +
                               messages.join(QStringLiteral("\n")).toUtf8() + "\n" +
                               e.UnstorableLines.join(QStringLiteral("\n")).toUtf8() + "\n";
    EXPECT_TRUE(e.LinesFailed > 0 && e.LinesRead > 10000) << results.left(200).toStdString();
    const QByteArray table = ReadAll(Table("KEMITEM.DBF"));
    const std::string digest =
        QCryptographicHash::hash(results + table, QCryptographicHash::Sha256).toHex().toStdString();
    return pinned::Matches(QStringLiteral("ImportStreaming ") + name, digest, pinnedDigest, [&] {
      pinned::Output out = pinned::Lines(results, ' ', QStringLiteral("report line"));
      out.Append(pinned::Table(table, QStringLiteral("KEMITEM.DBF")));
      return out;
    });
  }
};

TEST_F(Streaming, ImportsOfFilesManyBlocksLongEqualThoseOfTheWholeFileReadAtOnce) {
  const QByteArray ansi = Generated(false, 5 * kBlock + 1000);
  const QByteArray utf8 = Generated(true, 5 * kBlock + 1000);
  const struct {
    const char* name;
    QByteArray bytes;
    Delimiter d;
    const char* startLine;
    const char* sha256;
  } cases[] = {
      {"Windows-1252", ansi, Delimiter::CsvQuotes, "2",
       "bb86a05b537efdb12589ba3e12f12ece915e82bd2837ddb079754ddd88a39af0"},
      {"Windows-1252 CSV", ansi, Delimiter::Csv, "1",
       "561b8ac800f0e200dfbb5f9c04084c6eef0f68373ec06b244ec126d68a5d8995"},
      {"UTF-8", utf8, Delimiter::CsvQuotes, "2",
       "aaeb2bf74703213c7e70d63351fc74f568d38483bce67c50ee6cceb16c767e04"},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8, Delimiter::CsvQuotes, "3",
       "ea0a757774beb7ed68368737fc82a110e392158089763bdce33d510d0ac72717"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Run(QLatin1String(c.name), c.bytes, c.d, QLatin1String(c.startLine), c.sha256));
  }
}

// The reader's lines and count against the whole file split at once, on
// files whose ends, byte order marks and encodings are the edge cases.
TEST_F(Streaming, TheReaderGivesTheLinesAndTheCountOfTheWholeFileSplitAtOnce) {
  const QByteArray longLine = QByteArray(kBlock - 1, 'a') + "\r\n" + QByteArray(2 * kBlock, '\xE9') + "\r";
  const QByteArray longUtf8 = QByteArray(kBlock - 2, 'b') + "\xC5\x81\xC5\x81" + QByteArray(kBlock, 'c') + "\n";
  // The first byte above 127 two blocks on: the choice reads from its line.
  const QByteArray asciiRun = QByteArray("ab\r\n").repeated(kBlock / 2);
  const QByteArray files[] = {
      "", "a", "a\r", "a\r\n", "a\r\r\n", "\n\r", "\r\n\r\n", "\xEF\xBB\xBF", "\xEF\xBB\xBF\r\nx",
      "\xEF\xBB\xBF\xEF\xBB\xBF\nx\n\xEF\xBB\xBF\n",  // byte order marks alone on a line of a UTF-8 file
      "x\n\xEF\xBB\xBF\n\xC3\xA9\n",                  // the same without a leading one
      "x\n\xEF\xBB\xBF\n\xE9\n",                      // and in a Windows-1252 file
      "\xC3\xA9\r\xC3",                                // cut in the last letter: Windows-1252
      "a\0b\nc", QByteArray(kBlock, 'a') + "\r\nb",  // a line end first in a block
      longLine, longUtf8, longUtf8 + "\xC5", longLine + longUtf8,
      asciiRun + "\xC3\xA9\r\nx\r\n", asciiRun + "\xE9\r\n\xC3\xA9\r\n", asciiRun + "\xC3\xA9\r\n\xE9",
  };
  for (const QByteArray& bytes : files) {
    SCOPED_TRACE(bytes.left(20).toHex().toStdString() + " " + std::to_string(bytes.size()));
    const QString path = storage::Folders().DataInPath + QStringLiteral("lines.txt");
    DataFile(QStringLiteral("lines.txt"), bytes);
    const QStringList whole = textfile::SplitLines(bytes, true);
    textfile::DataLineReader in(path);
    ASSERT_TRUE(in.Open());
    QStringList read;
    for (QString line; in.Next(&line);) read << line;
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(read, whole);
    // The same lines as the bytes a table stores for them.
    textfile::DataLineReader ansiIn(path);
    ASSERT_TRUE(ansiIn.Open());
    QStringList texts;
    QByteArrayView bytes;
    QString wide;
    for (bool decoded = false; ansiIn.NextAnsi(&bytes, &wide, &decoded);) {
      const QString text = decoded ? wide : ansi::Decode(bytes.toByteArray());
      EXPECT_EQ(bytes, ansi::Encode(text)) << texts.size();
      EXPECT_TRUE(!decoded || ansiIn.Utf8());
      texts << text;
    }
    EXPECT_FALSE(ansiIn.Failed());
    EXPECT_EQ(texts, whole);
    qint32 count = -1;
    ASSERT_TRUE(textfile::CountDataLines(path, &count));
    EXPECT_EQ(count, whole.size() - whole.count(QString()));
  }
}

}  // namespace
