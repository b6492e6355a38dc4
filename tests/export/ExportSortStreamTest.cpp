// The sort and the duplicate check of opened order tables stream the
// records to the rewritten tables and the export reads those tables: the
// export file and both rewritten tables are exactly what the same run
// writes from loaded grids, on tables that span more than one 1 MB block
// with order codes equal only with case ignored or once trimmed, repeated
// codes and keys, blank ones, accented letters, every byte of the code page
// in a text field, and dates that do and do not read as dates.
#include "ExportFixture.h"
#include "export/ExportRun.h"
#include "platform/MsgBox.h"
#include "storage/StorageState.h"

using namespace exportrun;

namespace {

QString Code(int i) {
  static const char16_t* const kCodes[] = {u"ORD",   u"ord",   u" ORD",  u"ORD\u00a0", u"\u00c9t\u00e9",
                                           u"\u00e9T\u00c9", u"\u0160k", u"\u0161K", u"\u00ffy", u"\u0178Y",
                                           u"\u00b5m", u"\u00dfs", u"ss",  u"",      u"  ",
                                           u"10",    u"9",     u"a\u00a0b", u"Z",   u"z"};
  const int k = i % 20;
  return QString::fromUtf16(kCodes[k]) + (k == 13 || k == 14 ? QString() : QString::number(i % 97));
}

// Every character of the code page, a different run of them in each row.
QString AllBytes(int i) {
  QString s;
  for (int b = 1; b < 256; ++b) s += QString::fromLatin1(QByteArray(1, char((b + i) % 255 + 1)));
  return s;
}

// With odd dates, some read as dates written another way, which the
// rewrite stores as yyyymmdd: the run then sorts its loaded grids.
QString Date(int i, bool odd) {
  static const char* const kDates[] = {"", "20240131", "20230229", "x", "  ", "20241301", "01/31/2024", "2024-02-03"};
  return QString::fromLatin1(kDates[i % (odd ? 8 : 6)]);
}

class ExportSortStreamTest : public ExportTest {
 protected:
  void WriteTables(bool oddDates) {
    QList<Values> headers, lines;
    for (int h = 0; h < 2400; ++h)
      headers.append(Values{{"H_ORDCODE", Code(h * 7)},
                            {"H_BILLNAME", AllBytes(h).left(40)},
                            {"H_CUST_PO", AllBytes(h * 3).mid(40, 20)},
                            {"H_ORDDATE", Date(h, oddDates)},
                            {"H_TOTTOTAL", h % 5 ? QStringLiteral("%1.5").arg(h) : QString()}});
    for (int l = 0; l < 6000; ++l)
      lines.append(Values{{"L_ORDCODE", Code((l / 3) * 7)},
                          {"L_KEY", l % 11 == 0 ? QString() : Code(l * 3)},
                          {"L_ITEMDES1", AllBytes(l).left(30)},
                          {"L_DATE", Date(l + 2, oddDates)},
                          {"L_QTY", l % 4 ? QString::number(l % 9) : QString()},
                          {"L_PRICE", QStringLiteral("%1.25").arg(l % 13)}});
    WriteOrders(headers, lines);
  }
};

TEST_F(ExportSortStreamTest, StreamedSortAndCheckWriteWhatLoadedGridsWrite) {
  const struct {
    const char* what;
    bool sort, check;
    int answer;
    bool oddDates;
  } cases[] = {{"sorted", true, false, vbmsg::vbYes, false},
               {"checked, duplicates removed", false, true, vbmsg::vbYes, false},
               {"sorted and checked", true, true, vbmsg::vbYes, false},
               {"checked, duplicates kept", false, true, vbmsg::vbNo, false},
               {"sorted, odd dates", true, false, vbmsg::vbYes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray out[2], hdr[2], lin[2];
    Result results[2];
    for (bool open : {false, true}) {
      WriteTables(c.oddDates);
      Settings s;
      s.entries = QStringList{"H_ORDCODE", "H_ORDDATE", "H_ORDDATE Format: mmddyyyy", "H_BILLNAME", "L_KEY",
                              "L_ITEMDES1", "L_DATE", "L_QTY * L_PRICE", "H_TOTTOTAL"};
      s.heading = true;
      s.blankLines = true;
      s.sort = c.sort;
      s.qualityCheck = c.check;
      s.filePath = storage::Folders().DataOutPath + QStringLiteral("OUT.csv");
      vbmsg::ScopedResponder answers([&](const vbmsg::Call&) { return c.answer; });
      ASSERT_GT(ReadAll(Live(tableset::KEMORHDR)).size(), 1 << 20);
      ASSERT_GT(ReadAll(Live(tableset::KEMORLIN)).size(), 1 << 20);
      OrderGrids g;
      ASSERT_TRUE(open ? OpenOrderTables(g) : LoadOrderTables(g));
      Hooks h;
      h.pauseSeconds = 0;
      h.ask = [&](const QString&) { return c.answer == vbmsg::vbYes; };
      results[open] = ExportOrders(g, s, h);
      ASSERT_TRUE(results[open].ok()) << results[open].error.toStdString();
      if (open) {
        EXPECT_EQ(g.deferred, !c.oddDates);  // whether no grid was loaded
      }
      out[open] = ReadAll(s.filePath);
      hdr[open] = ReadAll(Live(tableset::KEMORHDR));
      lin[open] = ReadAll(Live(tableset::KEMORLIN));
    }
    EXPECT_EQ(results[1].written, results[0].written);
    EXPECT_EQ(results[1].rows, results[0].rows);
    EXPECT_EQ(results[1].orphans, results[0].orphans);
    for (const auto& [name, files] : {std::pair{"export file", out}, std::pair{"headers", hdr}, std::pair{"lines", lin}}) {
      qsizetype at = 0;
      while (at < files[0].size() && at < files[1].size() && files[0][at] == files[1][at]) ++at;
      EXPECT_TRUE(files[1] == files[0]) << name << ": first difference at byte " << at << " of " << files[0].size()
                                        << "/" << files[1].size() << "\n"
                                        << files[0].mid(at - 80, 160).toPercentEncoding(" ,").toStdString() << "\n"
                                        << files[1].mid(at - 80, 160).toPercentEncoding(" ,").toStdString();
    }
  }
}

}  // namespace
