#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "ExportFixture.h"
#include "FileSizeLimit.h"
#include "export/ExportRun.h"
#include "runtime/Ansi.h"
#include "platform/MsgBox.h"
#include "handheldsim/HotSyncUsers.h"
#include "runtime/ResStrings.h"
#include "storage/Backup.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

using namespace exportrun;

namespace {

class ExportRunTest : public ExportTest {
 protected:
  Result Run(const Settings& s) {
    OrderGrids g;
    EXPECT_TRUE(LoadOrderTables(g));
    return ExportOrders(g, s, NoPause());
  }
  static Hooks NoPause() {
    Hooks h;
    h.pauseSeconds = 0;
    h.ask = AskBox;
    return h;
  }
  // The run's questions and messages as the export window puts them to
  // the operator, answered by the test's responder.
  static bool AskBox(const QString& question) {
    return basCommon::MsgBox(question, vbmsg::vbYesNo + vbmsg::vbQuestion) == vbmsg::vbYes;
  }
  static void ReportToOperator(const Result& r, const Settings& s) {
    for (const Notice& n : Notices(r, s)) basCommon::ShowMessage(n.text, n.icon);
  }
  static Settings At(const QString& name, const QStringList& entries) {
    Settings s;
    s.entries = entries;
    s.filePath = storage::Folders().DataOutPath + name;
    return s;
  }
  static QByteArray Out(const QString& name) { return ReadAll(storage::Folders().DataOutPath + name); }
};

// A strict RFC 4180 reader: records end CR LF; a field is either enclosed in
// double quotes with inner quotes doubled, or holds no quote, CR or LF at
// all. Anything else makes it fail (false) instead of guessing.
bool ReadRfc4180(const QString& text, QList<QStringList>* records) {
  records->clear();
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    QStringList record;
    for (;;) {
      QString field;
      if (i < n && text[i] == '"') {
        for (++i;; ++i) {
          if (i >= n) return false;
          if (text[i] != '"') {
            field += text[i];
          } else if (i + 1 < n && text[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        }
      } else {
        while (i < n && text[i] != ',' && text[i] != '\r') {
          if (text[i] == '"' || text[i] == '\n') return false;
          field += text[i++];
        }
      }
      record << field;
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n') {
        i += 2;
        break;
      }
      return false;  // a quote closed before text, or a bare CR, or no CR LF at the end
    }
    records->append(record);
  }
  return true;
}

}  // namespace

TEST_F(ExportRunTest, CsvQuotesWritesEveryTableValueAsOneFieldThatAStrictReaderReadsBack) {
  // Handheld text that begins and ends with quotes, holds commas, quotes and
  // line breaks; a literal the operator typed with its own quotes.
  WriteOrders({Values{{"H_ORDCODE", "A1"}, {"H_BILLNAME", "\"A\",\"B\""}},
               Values{{"H_ORDCODE", "B2"}, {"H_BILLNAME", "Smith, \"Jo\""}}},
              {Values{{"L_ORDCODE", "A1"}, {"L_ITEMDES1", "\"12\" pipe\""}, {"L_QTY", "2"}},
               Values{{"L_ORDCODE", "A1"}, {"L_ITEMDES1", "Bolts, 10 mm"}, {"L_QTY", "1.5"}},
               Values{{"L_ORDCODE", "B2"}, {"L_ITEMDES1", "two\r\nlines\n"}, {"L_QTY", "3"}},
               Values{{"L_ORDCODE", "B2"}, {"L_ITEMDES1", "\""}, {"L_QTY", ""}}});
  Settings s = At("Q.csv", {"L_ORDCODE", "H_BILLNAME", "L_ITEMDES1", "L_QTY", "Literal = \"NET30\""});
  s.heading = true;
  ASSERT_TRUE(Run(s).ok());
  QList<QStringList> records;
  ASSERT_TRUE(ReadRfc4180(ansi::Decode(Out("Q.csv")), &records)) << Out("Q.csv").toStdString();
  // One record per order line after the heading. A line break inside a
  // value is written as a blank (no value splits a row) and the value's
  // outer blanks go; everything else arrives as the table holds it. The
  // literal's own quotes are its quoting.
  const QList<QStringList> expected = {
      {"L_ORDCODE", "H_BILLNAME", "L_ITEMDES1", "L_QTY", "Literal = \"NET30\""},
      {"A1", "\"A\",\"B\"", "\"12\" pipe\"", "2", "NET30"},
      {"A1", "\"A\",\"B\"", "Bolts, 10 mm", "1.5", "NET30"},
      {"B2", "Smith, \"Jo\"", "two  lines", "3", "NET30"},
      {"B2", "Smith, \"Jo\"", "\"", "", "NET30"},
  };
  EXPECT_EQ(records, expected);
}

TEST_F(ExportRunTest, TheWorkedExampleWritesExactlyTheseBytes) {
  WriteOrders({Values{{"H_ORDCODE", "A1001"}, {"H_ORDDATE", "20240131"}, {"H_TOTTOTAL", "125.50"}}}, {});
  Settings s = At("ORDERS.csv", {"H_ORDCODE", "H_ORDDATE Format: mmddyyyy", "Literal = NET30", "H_TOTTOTAL"});
  s.heading = true;
  vbmsg::ScopedResponder answers;
  const Result r = Run(s);
  ReportToOperator(r, s);
  EXPECT_EQ(Out("ORDERS.csv"),
            QByteArray("\"H_ORDCODE\",\"H_ORDDATE Format: mmddyyyy\",\"Literal = NET30\",\"H_TOTTOTAL\"\r\n"
                       "\"A1001\",01312024,\"NET30\",125.50\r\n"));
  EXPECT_EQ(answers.prompts(), QStringList({"1 of 1 records successfully exported!"}));
  EXPECT_EQ(answers.calls()[0].buttons, vbmsg::vbOKOnly);
}

TEST_F(ExportRunTest, LineLevelGroupsOrdersAndCountsLinesWithoutAHeader) {
  WriteOrders(Codes({"A1", "B2"}),
              LineKeys({"A1:1", "a1:2", "X9:3", "B2:4", "X9:5", "B2:6", "Y8:7"}));
  Settings s = At("L.txt", {"L_ORDCODE", "L_KEY"});
  s.delimiter = Delimiter::Tab;
  s.blankLines = true;
  vbmsg::ScopedResponder answers;
  const Result r = Run(s);
  ReportToOperator(r, s);
  // a1 belongs to A1 and starts no group; a line without a header is not
  // written and so starts none either.
  EXPECT_EQ(Out("L.txt"), QByteArray("\r\nA1\t1\r\na1\t2\r\n\r\nB2\t4\r\nB2\t6\r\n"));
  EXPECT_EQ(answers.prompts(), QStringList({"4 of 7 records successfully exported!",
                                            "3 records in the Order Lines table appear to have no corresponding "
                                            "Header records!"}));
  EXPECT_EQ(answers.calls()[1].buttons, vbmsg::vbInformation);
}

TEST_F(ExportRunTest, ALineTakesTheFirstHeaderOfItsCodeWhicheverHeaderCameBefore) {
  // a1 repeats A1 right after B2: the line of A1 that follows B2's line
  // still takes A1's first header, from opened tables as from grids.
  WriteOrders({Values{{"H_ORDCODE", "A1"}, {"H_BILLNAME", "first"}}, Values{{"H_ORDCODE", "B2"}, {"H_BILLNAME", "bee"}},
               Values{{"H_ORDCODE", "a1"}, {"H_BILLNAME", "second"}}, Values{{"H_ORDCODE", "C3"}, {"H_BILLNAME", "sea"}}},
              LineKeys({"B2:1", "A1:2", "C3:3", "a1:4"}));
  Settings s = At("F.txt", {"L_KEY", "H_BILLNAME"});
  s.delimiter = Delimiter::Tab;
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "opened" : "loaded");
    OrderGrids g;
    ASSERT_TRUE(open ? OpenOrderTables(g) : LoadOrderTables(g));
    ASSERT_TRUE(ExportOrders(g, s, NoPause()).ok());
    EXPECT_EQ(Out("F.txt"), QByteArray("1\tbee\r\n2\tfirst\r\n3\tsea\r\n4\tfirst\r\n"));
  }
}

TEST_F(ExportRunTest, HeaderLevelPutsABlankLineAfterEveryOrder) {
  WriteOrders(Codes({"A1", "B2"}), LineKeys({"A1:1"}));
  Settings s = At("H.txt", {"H_ORDCODE", "[7]", "Literal = x"});
  s.delimiter = Delimiter::Tab;
  s.heading = true;
  s.blankLines = true;
  const Result r = Run(s);
  EXPECT_TRUE(r.ok());
  // The bare number yields no value: an empty field, never another row's.
  EXPECT_EQ(Out("H.txt"), QByteArray("H_ORDCODE\t[7]\tLiteral = x\r\nA1\t\tx\r\n\r\nB2\t\tx\r\n\r\n"));
}

TEST_F(ExportRunTest, EmptyTablesGiveTheHeadingAloneAndZeroOfZero) {
  Settings s = At("E.csv", {"L_QTY"});
  s.heading = true;
  vbmsg::ScopedResponder answers;
  const Result r = Run(s);
  ReportToOperator(r, s);
  EXPECT_EQ(Out("E.csv"), QByteArray("\"L_QTY\"\r\n"));
  EXPECT_EQ(answers.prompts(), QStringList({"0 of 0 records successfully exported!"}));
}

TEST_F(ExportRunTest, AnExistingFileIsReplacedAndAFailedWriteLeavesItAsItWas) {
  WriteOrders(Codes({"A1", "B2", "C3"}), {});
  ASSERT_TRUE(WriteAll(storage::Folders().DataOutPath + "R.csv", "old contents, longer than the new ones\r\n"));
  Settings s = At("r.CSV", {"H_ORDCODE"});  // the existing file, in any case
  EXPECT_TRUE(Run(s).ok());
  EXPECT_EQ(Out("R.csv"), QByteArray("\"A1\"\r\n\"B2\"\r\n\"C3\"\r\n"));
  EXPECT_FALSE(QFile::exists(storage::Folders().DataOutPath + "r.CSV"));

  OrderGrids g;
  ASSERT_TRUE(LoadOrderTables(g));
  Hooks h = NoPause();
  h.writeCheck = [](qint32 line) { return line < 3; };
  s.entries = QStringList{"H_ORDCODE", "Literal = new"};
  const Result r = ExportOrders(g, s, h);
  EXPECT_EQ(r.outcome, Result::Outcome::WriteFailed);
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(Out("R.csv"), QByteArray("\"A1\"\r\n\"B2\"\r\n\"C3\"\r\n"));
  EXPECT_EQ(QDir(storage::Folders().DataOutPath).entryList(QDir::Files), QStringList({"R.csv"}));
  vbmsg::ScopedResponder answers;
  ReportToOperator(r, s);
  ASSERT_EQ(answers.calls().size(), 1);
  EXPECT_TRUE(answers.prompts()[0].contains("2 of 3 records had been written")) << answers.prompts()[0].toStdString();
  EXPECT_TRUE(answers.prompts()[0].endsWith("The orders are still on the PC."));
}

// A disk that takes only part of a block of lines: the write's own error
// is named, not "Unknown error", and nothing is left in DataOut.
TEST_F(ExportRunTest, AFileTheDiskCutsShortNamesTheWritesError) {
  QStringList codes;
  for (int i = 0; i < 8000; ++i) codes << QStringLiteral("A%1").arg(i);
  WriteOrders(Codes(codes), {});
  OrderGrids g;
  ASSERT_TRUE(LoadOrderTables(g));
  const Settings s = At("cut.csv", {"H_ORDCODE", "Literal = a value long enough to fill blocks"});
  Result r;
  {
    const FileSizeLimit limit(1000);  // less than the first block of lines
    r = ExportOrders(g, s, NoPause());
  }
  EXPECT_EQ(r.outcome, Result::Outcome::WriteFailed);
  EXPECT_TRUE(r.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << r.error.toStdString();
  EXPECT_EQ(QDir(storage::Folders().DataOutPath).entryList(QDir::Files), QStringList());
  vbmsg::ScopedResponder answers;
  ReportToOperator(r, s);
  ASSERT_EQ(answers.calls().size(), 1);
  EXPECT_FALSE(answers.prompts()[0].contains("Unknown error")) << answers.prompts()[0].toStdString();
  EXPECT_TRUE(answers.prompts()[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))));
}

TEST_F(ExportRunTest, AFolderThatDoesNotExistGives11049AndNoOutput) {
  WriteOrders(Codes({"A1"}), {});
  const Settings s = At("missing/ORDERS.csv", {"H_ORDCODE"});
  vbmsg::ScopedResponder answers;
  const Result r = Run(s);
  ReportToOperator(r, s);
  EXPECT_EQ(r.outcome, Result::Outcome::NotOpened);
  EXPECT_FALSE(QDir(storage::Folders().DataOutPath + "missing").exists());
  ASSERT_EQ(answers.calls().size(), 1);
  EXPECT_TRUE(answers.prompts()[0].startsWith("The defined Export File cannot be opened!"));
  EXPECT_EQ(answers.calls()[0].buttons, vbmsg::vbCritical);
}

TEST_F(ExportRunTest, DuplicateOrdersGoAfterYesWithABackupAndATotalsRecord) {
  WriteOrders(Codes({"A1", "a1", "A1"}), LineKeys({"A1:1", "A1:1", "A1:2"}));
  Settings s = At("Q.csv", {"H_ORDCODE"});
  s.qualityCheck = true;
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbYes; });
  OrderGrids g;
  ASSERT_TRUE(LoadOrderTables(g));
  const Result r = ExportOrders(g, s, NoPause());
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(answers.calls().size(), 1);  // asked once, for headers and lines
  EXPECT_EQ(Column(tableset::KEMORHDR, "H_ORDCODE").size(), 1);
  EXPECT_EQ(Column(tableset::KEMORLIN, "L_KEY"), QStringList({"1", "2"}));
  EXPECT_EQ(g.FGHdr.Rows(), 1);
  EXPECT_EQ(g.FGLin.Rows(), 2);
  const QStringList backups = Backups();
  ASSERT_EQ(backups.size(), 1);
  QStringList summary;
  ASSERT_TRUE(textfile::ReadLines(storage::Folders().BackupPath + backups[0] + "/Backup.txt", &summary));
  EXPECT_EQ(summary.value(0), QStringLiteral("QUALCHECK"));
  const QStringList rec = PcTotalsRecord1();
  ASSERT_EQ(rec.size(), 11);
  EXPECT_EQ(rec[0], QStringLiteral("3"));
  EXPECT_EQ(rec[1], QStringLiteral("3"));
  EXPECT_EQ(rec[6], QString());
  EXPECT_EQ(rec[7], QStringLiteral("QUALCHECK"));
  EXPECT_EQ(Out("Q.csv").count("\r\n"), 1);
  EXPECT_EQ(storage::State().CurHdrCount, 0);
}

// The run asks through the window and shows nothing itself: a backup that
// fails stops it with the refusal as its message, for the window to show.
TEST_F(ExportRunTest, ADuplicateCheckWhoseBackupFailsStopsAndLeavesItsMessageToTheWindow) {
  WriteOrders(Codes({"A1", "A1"}), LineKeys({"A1:1"}));
  ASSERT_TRUE(QFile::remove(Live("KEMLINK.DBF")));  // the backup fails after its copies
  const QByteArray hdr = ReadAll(Live(tableset::KEMORHDR));
  Settings s = At("D.csv", {"H_ORDCODE"});
  s.qualityCheck = true;
  Hooks h = NoPause();
  QStringList asked;
  h.ask = [&](const QString& question) {
    asked << question;
    return true;
  };
  vbmsg::ScopedResponder answers;
  OrderGrids g;
  ASSERT_TRUE(LoadOrderTables(g));
  const Result r = ExportOrders(g, s, h);
  EXPECT_EQ(r.outcome, Result::Outcome::Stopped);
  EXPECT_EQ(asked, QStringList({LoadResString(11086)}));
  EXPECT_TRUE(answers.calls().isEmpty());
  const QList<Notice> notices = Notices(r, s);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0], (Notice{basCommon::BackupRefusedMessage(), basCommon::MsgIcon::Critical}));
  EXPECT_TRUE(notices[0].text.startsWith(LoadResString(143)));
  EXPECT_EQ(ReadAll(Live(tableset::KEMORHDR)), hdr);
  EXPECT_FALSE(QFile::exists(s.filePath));
}

TEST_F(ExportRunTest, TheDuplicateCheckKeepsTheFirstOfEveryRunAndAsksAgainAfterNo) {
  const struct {
    const char* what;
    QStringList codes;
    QList<int> answers;  // vbYes / vbNo in asking order
    QStringList left;
    int backups;
  } cases[] = {
      {"no to every question", {"B", "B", "C", "C"}, {vbmsg::vbNo, vbmsg::vbNo}, {"B", "B", "C", "C"}, 0},
      {"no first, yes later", {"B", "B", "C", "C", "C"}, {vbmsg::vbNo, vbmsg::vbYes}, {"B", "B", "C"}, 1},
      {"blank codes keep their first", {"", "", "A"}, {vbmsg::vbYes}, {"", "A"}, 1},
      {"an order coded * is an order", {"*", "A"}, {}, {"*", "A"}, 0},
  };
  for (const auto& c : cases) {
    QDir(storage::Folders().BackupPath).removeRecursively();
    QDir().mkpath(storage::Folders().BackupPath);
    WriteOrders(Codes(c.codes), {});
    QList<int> replies = c.answers;
    vbmsg::ScopedResponder answers([&](const vbmsg::Call&) { return replies.isEmpty() ? vbmsg::vbNo : replies.takeFirst(); });
    OrderGrids g;
    ASSERT_TRUE(LoadOrderTables(g));
    EXPECT_EQ(QualityCheckOrders(g, AskBox), CheckOutcome::Done) << c.what;
    EXPECT_EQ(answers.calls().size(), c.answers.size()) << c.what;
    EXPECT_EQ(Column(tableset::KEMORHDR, "H_ORDCODE"), c.left) << c.what;
    EXPECT_EQ(Backups().size(), c.backups) << c.what;
  }
}

// The sort and the duplicate check rewrite the order tables from their own
// values: a number left blank on the handheld stays blank, and every other
// stored number stays as it was.
TEST_F(ExportRunTest, TheSortAndTheDuplicateCheckKeepBlankNumbersBlank) {
  WriteOrders({Values{{"H_ORDCODE", "B"}, {"H_DISCOUNT", ""}, {"H_TOTTOTAL", "12.50"}},
               Values{{"H_ORDCODE", "A"}, {"H_DISCOUNT", "5.00"}, {"H_TOTTOTAL", ""}},
               Values{{"H_ORDCODE", "A"}, {"H_DISCOUNT", "5.00"}, {"H_TOTTOTAL", ""}},
               Values{{"H_ORDCODE", "C"}, {"H_DISCOUNT", "n/a"}}},
              {Values{{"L_ORDCODE", "B"}, {"L_KEY", "2"}, {"L_STRATE", ""}, {"L_QTY", "2"}},
               Values{{"L_ORDCODE", "A"}, {"L_KEY", "1"}, {"L_STRATE", "0.0825"}, {"L_QTY", ""}}});
  Settings s = At("B.csv", {"H_ORDCODE"});
  s.qualityCheck = true;
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbYes; });
  const Result r = Run(s);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Column(tableset::KEMORHDR, "H_ORDCODE"), QStringList({"A", "B", "C"}));
  EXPECT_EQ(Column(tableset::KEMORHDR, "H_DISCOUNT"), QStringList({"5.00", "", "n/a"}));
  EXPECT_EQ(Column(tableset::KEMORHDR, "H_TOTTOTAL"), QStringList({"", "12.50", ""}));
  EXPECT_EQ(Column(tableset::KEMORLIN, "L_STRATE"), QStringList({"0.0825", ""}));
  EXPECT_EQ(Column(tableset::KEMORLIN, "L_QTY"), QStringList({"", "2"}));
}

// An office's day: orders of twelve simulated handhelds on the PC, those of
// one of them uploaded a second time. The duplicate check removes that
// second upload and nothing else: handheld 1's order 21 and handheld 12's
// order 1 are two orders, as are handheld 1's order 11 and handheld 11's 1.
TEST_F(ExportRunTest, TheDuplicateCheckOverTwelveHandheldsDeletesOnlyARepeatedUpload) {
  QTemporaryDir palm;
  palmdb::Table hdr, lin;
  hdr.fields = handheldsim::SuppliedFields(QStringLiteral("KEMORHDR"));
  lin.fields = handheldsim::SuppliedFields(QStringLiteral("KEMORLIN"));
  auto upload = [&](const QString& handheld) {
    for (const auto& [table, into] : {std::pair{"KEMORHDR", &hdr}, std::pair{"KEMORLIN", &lin}}) {
      palmdb::Table t;
      QString error;
      ASSERT_TRUE(handheldsim::ReadHandheldTable(handheld, QLatin1String(table), &t, &error)) << error.toStdString();
      ASSERT_EQ(t.fields.size(), into->fields.size());
      into->records += t.records;
    }
  };
  QSet<QString> codes;
  QString again;
  qsizetype lines = 0;
  for (int k = 1; k <= 12; ++k) {
    handheldsim::HotSyncUser u;
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm.path(), QStringLiteral("Sales %1").arg(k), &u, &error)) << error.toStdString();
    ASSERT_EQ(u.id, k);
    handheldsim::OrdersAdded added;
    const QString handheld = handheldsim::HandheldDir(palm.path(), u);
    ASSERT_TRUE(handheldsim::AddSampleOrders(handheld, u, 1 + (k * 37) % 60, 2 + k % 3, &added, &error))
        << error.toStdString();
    upload(handheld);
    if (k == 5) again = handheld;
  }
  for (int h = 0; h < hdr.records.size(); ++h) codes.insert(hdr.Value(h, 0).trimmed());
  lines = lin.records.size();
  ASSERT_EQ(codes.size(), hdr.records.size());
  ASSERT_GT(codes.size(), 300);
  const qsizetype repeated = hdr.records.size();
  upload(again);  // uploaded again before its orders were cleared
  ASSERT_GT(hdr.records.size(), repeated);
  Write(tableset::KEMORHDR, hdr);
  Write(tableset::KEMORLIN, lin);

  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbYes; });
  OrderGrids g;
  ASSERT_TRUE(LoadOrderTables(g));
  EXPECT_EQ(QualityCheckOrders(g, AskBox), CheckOutcome::Done);
  EXPECT_EQ(answers.calls().size(), 1);
  const QStringList left = Column(tableset::KEMORHDR, "H_ORDCODE");
  EXPECT_EQ(left.size(), codes.size());
  EXPECT_EQ(QSet<QString>(left.begin(), left.end()), codes);
  const QStringList keys = Column(tableset::KEMORLIN, "L_KEY");
  EXPECT_EQ(keys.size(), lines);
  // Every line still belongs to the order it was taken for.
  const QStringList owners = Column(tableset::KEMORLIN, "L_ORDCODE");
  for (qsizetype l = 0; l < keys.size(); ++l)
    EXPECT_TRUE(keys[l].startsWith(owners[l] + QLatin1Char('-'))) << keys[l].toStdString();
}

TEST_F(ExportRunTest, DuplicateLinesAloneStillAsk) {
  WriteOrders(Codes({"A"}), LineKeys({"A:7", "A:7"}));
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbYes; });
  OrderGrids g;
  ASSERT_TRUE(LoadOrderTables(g));
  EXPECT_EQ(QualityCheckOrders(g, AskBox), CheckOutcome::Done);
  EXPECT_EQ(answers.calls().size(), 1);
  EXPECT_EQ(Column(tableset::KEMORLIN, "L_KEY"), QStringList({"7"}));
  EXPECT_EQ(PcTotalsCount(), 1);
}

TEST_F(ExportRunTest, SortingRewritesBothTablesInOrderAndAHeldTableIsLeftAlone) {
  WriteOrders(Codes({"C", "a", "B"}), LineKeys({"C:3", "a:1", "B:2"}));
  Settings s = At("S.csv", {"H_ORDCODE"});
  s.qualityCheck = true;  // sorts as well
  vbmsg::ScopedResponder answers;
  EXPECT_TRUE(Run(s).ok());
  EXPECT_TRUE(answers.calls().isEmpty());
  EXPECT_EQ(Column(tableset::KEMORHDR, "H_ORDCODE"), QStringList({"a", "B", "C"}));
  EXPECT_EQ(Column(tableset::KEMORLIN, "L_ORDCODE"), QStringList({"a", "B", "C"}));
  EXPECT_EQ(Out("S.csv"), QByteArray("\"a\"\r\n\"B\"\r\n\"C\"\r\n"));
  EXPECT_TRUE(Backups().isEmpty());

  WriteOrders(Codes({"C", "a"}), LineKeys({"C:3", "a:1"}));
  const QByteArray hdr = ReadAll(Live(tableset::KEMORHDR)), lin = ReadAll(Live(tableset::KEMORLIN));
  const int fd = ::open(QFile::encodeName(Live(tableset::KEMORLIN)).constData(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_SH), 0);
  s.sort = true;
  s.filePath = storage::Folders().DataOutPath + "T.csv";
  const Result r = Run(s);
  ::close(fd);
  EXPECT_EQ(r.outcome, Result::Outcome::TablesFailed);
  EXPECT_FALSE(QFile::exists(s.filePath));
  EXPECT_EQ(ReadAll(Live(tableset::KEMORLIN)), lin);
  // The header table was sorted before the line table was found held.
  EXPECT_EQ(Column(tableset::KEMORHDR, "H_ORDCODE"), QStringList({"a", "C"}));
  EXPECT_NE(ReadAll(Live(tableset::KEMORHDR)), hdr);
}
