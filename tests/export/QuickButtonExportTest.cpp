/*
 * Drives exports as the QuickButton window does, with a state object in place of the window. A
 * template is opened into the state, DisplayData loads the order tables into its grids, and
 * ExportOrders writes the file and reports through the state's labels and a list of notices. The
 * labels carry the result of a good run, while a failed one gives a notice that the fixture turns
 * into a message box. OpenTemplate and DisplayData must both come before the export, since it
 * works on what they put into the state.
 */
#include "ExportFixture.h"
#include "export/QuickButtonExport.h"
#include "platform/MsgBox.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"

namespace {

class QuickButtonExportTest : public ExportTest {
 protected:
  // Runs a template text as saved setting row 0 of a fresh state.
  exportrun::Result RunTemplate(const QByteArray& text, qbexport::State& s) {
    EXPECT_TRUE(WriteAll(storage::Folders().ExportTemplatePath + "QB.xor", text));
    bool first = false;
    EXPECT_TRUE(qbexport::OpenTemplate(s, exporttemplate::PathOf(storage::Folders().ExportTemplatePath, "QB"), &first));
    EXPECT_TRUE(qbexport::DisplayData(s));
    // A good run moves this name to lblSS and puts its count here, so the tests can tell from the
    // two labels whether the run finished.
    s.lblSST[0] = QStringLiteral("QB.xor");
    exportrun::Hooks h;
    // Without this the run would wait between its steps and slow each test.
    h.pauseSeconds = 0;
    return Export(s, h);
  }
  // The run on the template's settings, its messages shown as the
  // QuickButton window shows them.
  static exportrun::Result Export(qbexport::State& s, const exportrun::Hooks& h) {
    exportrun::Settings settings;
    // Settings are built from the template as it stands now, so a test may change s.Template
    // between loading and exporting.
    EXPECT_TRUE(exporttemplate::ToRunSettings(s.Template, storage::Folders().DataOutPath, &settings));
    QList<exportrun::Notice> notices;
    const exportrun::Result r = qbexport::ExportOrders(s, settings, h, &notices);
    // Shown through the message box so that a test's responder can count them.
    for (const exportrun::Notice& n : notices) basCommon::ShowMessage(n.text, n.icon);
    return r;
  }
};

}  // namespace

TEST_F(QuickButtonExportTest, TheFilterLetsThroughOnlyOrdersWithItsLetter) {
  // Each filter has a near miss: "p" in H_CHG3TYP passes payments although it is lower case, but
  // "P" in H_CHG1TYP does not. For SalesTax the code "T" passes and "TX" does not.
  WriteOrders({Values{{"H_ORDCODE", "A"}, {"H_CHG3TYP", "p"}}, Values{{"H_ORDCODE", "B"}, {"H_CHG1TYP", "P"}},
               Values{{"H_ORDCODE", "C"}, {"H_STCODE", "T"}}, Values{{"H_ORDCODE", "D"}, {"H_STCODE", "TX"}}},
              LineKeys({"A:1", "B:2", "C:3", "C:4"}));
  // An H_ field alone gives one row per order. Adding an L_ field gives one row per line, and then
  // D, which has no lines, is missing from the file even with Filter:None.
  const struct {
    const char* filter;
    const char* header;  // file at header level
    const char* lines;   // file at line level, blank lines on
    const char* report;
  } cases[] = {
      {"Filter:payments", "A\r\n", "\r\nA\t1\r\n", "1 of 4"},
      {"Filter:SalesTax", "C\r\n", "\r\nC\t3\r\nC\t4\r\n", "1 of 4"},
      {"Filter:None", "A\r\nB\r\nC\r\nD\r\n", "\r\nA\t1\r\n\r\nB\t2\r\n\r\nC\t3\r\nC\t4\r\n", "4 of 4"},
      {"Filter:Discount", "", "", "0 of 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    vbmsg::ScopedResponder answers;
    qbexport::State s;
    const QByteArray common = QByteArray("Filename=Q\r\nTAB\r\nHDR=0\r\n") + c.filter + "\r\n";
    EXPECT_TRUE(RunTemplate(common + "H_ORDCODE\r\n", s).ok());
    EXPECT_EQ(ReadAll(storage::Folders().DataOutPath + "Q.txt"), QByteArray(c.header));
    EXPECT_EQ(s.lblSS[0], QStringLiteral("QB.xor"));
    EXPECT_EQ(s.lblSST[0], QLatin1String(c.report));

    // A fresh state keeps the labels and grids of the header run out of this one. The blank line
    // comes before each order, not each row, so C's two lines share one.
    qbexport::State l;
    EXPECT_TRUE(RunTemplate(common + "Add Blank Line between Orders1\r\nH_ORDCODE\r\nL_KEY\r\n", l).ok());
    EXPECT_EQ(ReadAll(storage::Folders().DataOutPath + "Q.txt"), QByteArray(c.lines));
    // Checks just the total, which is 4 for orders and for lines alike, as the fixture has four of
    // each.
    EXPECT_TRUE(l.lblSST[0].endsWith(" of 4"));
    EXPECT_TRUE(answers.calls().isEmpty());  // the result goes into the labels
  }
}

TEST_F(QuickButtonExportTest, AFilterMatchingNothingWritesTheHeadingAlone) {
  QStringList codes;
  for (int i = 1; i <= 20; ++i) codes << QStringLiteral("O%1").arg(i);
  WriteOrders(Codes(codes), {});
  qbexport::State s;
  // Finding no match is a success, not a failure: the file is still made, with the quoted field
  // name as its heading.
  EXPECT_TRUE(RunTemplate("Filename=Q.csv\r\nCSV Quotes\r\nHDR=1\r\nFilter:Charges\r\nH_ORDCODE\r\n", s).ok());
  EXPECT_EQ(ReadAll(storage::Folders().DataOutPath + "Q.csv"), QByteArray("\"H_ORDCODE\"\r\n"));
  EXPECT_EQ(s.lblSST[0], QStringLiteral("0 of 20"));
}

TEST_F(QuickButtonExportTest, AFileThatCannotBeCreatedRaisesExportFailedAndLeavesTheLabels) {
  WriteOrders(Codes({"A"}), {});
  // A folder already bearing the file's name makes opening it for writing fail.
  ASSERT_TRUE(QDir().mkpath(storage::Folders().DataOutPath + "Q.txt"));
  qbexport::State s;
  vbmsg::ScopedResponder answers;
  EXPECT_EQ(RunTemplate("Filename=Q\r\nTAB\r\nH_ORDCODE\r\n", s).outcome, exportrun::Result::Outcome::NotOpened);
  EXPECT_TRUE(s.ExportFailed);
  // Still the name that RunTemplate put there; a finished run would have replaced it with a count.
  EXPECT_EQ(s.lblSST[0], QStringLiteral("QB.xor"));
  EXPECT_EQ(s.lblSS[0], QString());
  ASSERT_EQ(answers.calls().size(), 1);
  EXPECT_TRUE(answers.prompts()[0].startsWith("The defined Export File cannot be opened!"));
}

TEST_F(QuickButtonExportTest, TheSecondSettingReloadsTheGridsFromEmpty) {
  WriteOrders(Codes({"A", "B"}), LineKeys({"A:1"}));
  qbexport::State s;
  // One line record is exported here, but both orders are now in the grids and would be counted
  // again if the next load added to them.
  EXPECT_TRUE(RunTemplate("Filename=Q\r\nTAB\r\nL_KEY\r\n", s).ok());
  s.SettingRow = 1;
  s.lblSST[1] = QStringLiteral("second.xor");
  ASSERT_TRUE(qbexport::DisplayData(s));
  // Loading on top of the old grids would double the columns to 112 and 34.
  EXPECT_EQ(s.Grids.FGHdr.Columns(), 56);
  EXPECT_EQ(s.Grids.FGLin.Columns(), 17);
  // A header field switches the second run to orders. Grids filled twice would report 4 instead of
  // 2.
  s.Template.entries = QStringList{"H_ORDCODE"};
  exportrun::Hooks h;
  h.pauseSeconds = 0;
  EXPECT_TRUE(Export(s, h).ok());
  EXPECT_EQ(s.lblSST[1], QStringLiteral("2 of 2"));
  EXPECT_EQ(s.lblSS[1], QStringLiteral("second.xor"));
  // The first setting's result stays on its own row.
  EXPECT_EQ(s.lblSST[0], QStringLiteral("1 of 1"));
}
