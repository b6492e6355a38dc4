// The template checks as the operator meets them: Check buttons of the
// Configurator run alone, the six checks inside Check All, and the guide's
// download check.
#include <sys/stat.h>
#include <unistd.h>

#include "ConfiguratorFixture.h"
#include "configurator/TemplateChecks.h"
#include "runtime/ResStrings.h"
#include "quality/CheckTexts.h"
#include "quality/QualityState.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

using configurator::RunTemplateCheck;
using configurator::TemplateCheck;

namespace {

// Builds a master with two settings. The label is padded to 20 characters, so the value starts at
// the 21st and ends at the semicolon: a second value of "Cust.cst" gives "Saved Setting 2:
// Cust.cst;".
QByteArray Master(const QString& first, const QString& second) {
  const QString a = QStringLiteral("Saved Setting 1:").leftJustified(20) + first + QStringLiteral(";\r\n");
  const QString b = QStringLiteral("Saved Setting 2:").leftJustified(20) + second + QStringLiteral(";\r\n");
  return (a + b).toLatin1();
}

// Writes the three actions and their template names as Key=value lines. The values go in
// unchanged, so a case can use an odd spelling or leave a name empty.
QByteArray Unattended(const char* download, const char* dlName, const char* upload, const char* ulName,
                      const char* clear, const char* clName) {
  return QByteArray("Download=") + download + "\r\nDownloadTemplate=" + dlName + "\r\nUpload=" + upload +
         "\r\nUploadTemplate=" + ulName + "\r\nClear=" + clear + "\r\nClearTemplate=" + clName + "\r\n";
}

// Compares whole entries, so the text must match the form and procedure name exactly.
bool Traced(const QString& text) {
  return std::find(basCommon::TraceRing.begin(), basCommon::TraceRing.end(), text) != basCommon::TraceRing.end();
}

}  // namespace

TEST_F(ConfiguratorTest, TemplatesWithoutTablesGiveOneDownloadRowNamingClearTemplatesFirst) {
  // The files are written out of name order, so the row below shows the check's own sorting. A
  // value of 2 does not count as a chosen table.
  Put(storage::Folders().DownloadTemplatePath, "Route2.dst", Lines({"Customers=0", "Items=0", "Setup Tables=2"}));
  Put(storage::Folders().DownloadTemplatePath, "Route1.dct",
      Lines({"Order Tables=0", "Audit Tables=2", "Handheld Totals=0"}));
  // One group set to 1 is enough to keep this template out of the row.
  Put(storage::Folders().DownloadTemplatePath, "Route3.dst", Lines({"Customers=0", "Items=1", "Setup Tables=0"}));

  RunTemplateCheck(host, TemplateCheck::Download);

  ASSERT_EQ(model.Rows(), 1);
  // One row covers both templates. Route1.dct comes first because clear-handheld templates precede
  // download templates, and the same list is repeated in column 7.
  EXPECT_EQ(Row(1), (QStringList{"Warn", "PC: Basic Setup: Download", "Blank Template",
                                 "No tables specified for download.\nTemplate name: Route1.dct, Route2.dst",
                                 "Select tables for download, or delete template.", "Download",
                                 "Route1.dct, Route2.dst", ""}));
  EXPECT_TRUE(model.IsShown());
  EXPECT_TRUE(boxes.calls().isEmpty());
  // The row is a warning, so the fatal flag stays down.
  EXPECT_FALSE(quality::State().QCFatalFound);
  // The print grid has a heading row above the results: one finding makes two rows.
  EXPECT_EQ(model.FGPrint().rows, 2);
  // The trace entry begins with the name of the host's form; the guide page's run further down
  // leaves its own name instead.
  EXPECT_TRUE(Traced("frmConfig:cmdDownload2_Click"));
  EXPECT_EQ(host.unloads, 1);
}

TEST_F(ConfiguratorTest, OnlyALineOfItsOwnKindEndingInOneChoosesATable) {
  // A true value in listed means the check finds no table chosen. The name is matched in any case
  // and trailing spaces are ignored, but a leading space spoils the line. A lone CR or LF ends a
  // line as CRLF does. Wrong.dct is listed although its lines end in 1, because Customers and
  // Items do not count in a clear-handheld template.
  struct Case {
    const char* name;
    QByteArray bytes;
    bool listed;
  } cases[] = {
      {"Greyed.dst", Lines({"Customers=0", "Items=0", "Setup Tables=2"}), true},
      {"OneGroup.dst", Lines({"Customers=0", "Items=1", "Setup Tables=0"}), false},
      {"OtherCase.dst", Lines({"cUSTOMERS=1"}), false},
      {"Trailing.dst", Lines({"Items=1   "}), false},
      {"Leading.dst", Lines({" Items=1"}), true},
      {"NoDigit.dst", Lines({"Items="}), true},
      {"Empty.dst", QByteArray(), true},
      {"LoneCR.dst", "Customers=0\rItems=1\r", false},
      {"LoneLF.dst", "Customers=0\nItems=0\nSetup Tables=1", false},
      {"Wrong.dct", Lines({"Customers=1", "Items=1"}), true},
      {"Orders.dct", Lines({"Order Tables=1"}), false},
  };
  // Built from the table, so a new case needs no second edit. At present it gives Wrong.dct, then
  // Empty.dst, Greyed.dst, Leading.dst and NoDigit.dst.
  QStringList expected;
  for (const Case& c : cases) Put(storage::Folders().DownloadTemplatePath, c.name, c.bytes);
  // The listing is in name order, clear-handheld templates first.
  for (const char* ext : {".dct", ".dst"}) {
    QStringList kind;
    for (const Case& c : cases)
      if (c.listed && QByteArray(c.name).endsWith(ext)) kind << c.name;
    // Sorted without regard to case, to agree with the order of the listing.
    kind.sort(Qt::CaseInsensitive);
    expected += kind;
  }
  RunTemplateCheck(host, TemplateCheck::Download);
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(model.Cell(1, 7), expected.join(", "));
}

TEST_F(ConfiguratorTest, NothingFoundShowsNoProblemsAndLeavesNoResultsWindow) {
  // A template folder that does not even exist finds nothing either.
  QDir(storage::Folders().UploadTemplatePath).removeRecursively();
  for (TemplateCheck c : {TemplateCheck::Download, TemplateCheck::Upload, TemplateCheck::Import,
                          TemplateCheck::Export, TemplateCheck::QuickButtons, TemplateCheck::Unattended}) {
    RunTemplateCheck(host, c);
    // Tested after each run, so a results window left by one check cannot be hidden by the next.
    EXPECT_FALSE(model.IsLoaded());
  }
  // Each of the six runs shows the box once.
  EXPECT_EQ(boxes.prompts(), QStringList(6, "No problems found!"));
}

TEST_F(ConfiguratorTest, UploadTemplatesWithoutGroupsGiveTheUploadRow) {
  // Six groups and none at 1: the 2 for Handheld Totals is no choice here either.
  Put(storage::Folders().UploadTemplatePath, "Night.ust",
      Lines({"Orders=0", "Audits=0", "Handheld Totals=2", "Print Spooler=0", "Customers=0", "Items=0"}));
  // A single line set to 1 is enough, even with the other groups absent, so Day.ust is not listed.
  Put(storage::Folders().UploadTemplatePath, "Day.ust", Lines({"Print Spooler=1"}));
  RunTemplateCheck(host, TemplateCheck::Upload);
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(Row(1), (QStringList{"Warn", "PC: Basic Setup: Upload", "Blank Template",
                                 "No tables specified for upload.\nTemplate name: Night.ust",
                                 "Select tables for upload, or delete template.", "Upload", "Night.ust", ""}));
}

TEST_F(ConfiguratorTest, ImportTemplatesWhoseDataFileIsNotInDataInAreListedCustomersFirst) {
  // The one data file that exists in DataIn; templates that lead to it must not be reported.
  ASSERT_TRUE(WriteAll(storage::Folders().DataInPath + "Cust.csv", "a,b\r\n"));
  Put(storage::Folders().ImportTemplatePath, "A.itm", Lines({"Items.csv", "CSV"}));
  // The spaces around the name are dropped before the file is looked for, so this template passes.
  Put(storage::Folders().ImportTemplatePath, "Good.cst", Lines({"  Cust.csv  ", "CSV"}));
  Put(storage::Folders().ImportTemplatePath, "Z.cst", Lines({"Items.csv", "CSV"}));
  // An empty first line counts as a missing file. It leaves an empty place in the list of file
  // names, seen below as two commas with a space between them.
  Put(storage::Folders().ImportTemplatePath, "Blank.itm", Lines({"", "CSV"}));
  // Only the file name of a line counts, as the import finds it: a folder
  // of DataIn's own is no way out of it.
  Put(storage::Folders().ImportTemplatePath, "Folder.itm", Lines({"sub/Cust.csv"}));
  ASSERT_TRUE(WriteAll(storage::Folders().AppPath + "Secret.csv", "a,b\r\n"));
  Put(storage::Folders().ImportTemplatePath, "Up.itm", Lines({"../Secret.csv"}));
  // The file it names is missing too, but the check does not cover this extension, so it must not
  // appear.
  Put(storage::Folders().ImportTemplatePath, "Other.orh", Lines({"Nothing.csv"}));

  RunTemplateCheck(host, TemplateCheck::Import);

  ASSERT_EQ(model.Rows(), 1);
  // Customer templates come before item templates, so Z.cst precedes A.itm. The two lists run in
  // step: the fourth template, Up.itm, belongs to the fourth name, which is shown as written in
  // the template and not cut down to the file name.
  EXPECT_EQ(Row(1), (QStringList{"Warn", "PC: Special Processes: Import", "Import file does not exist.",
                                 "Import file specified in template does not exist in DataIn directory.\n"
                                 "Template name: Z.cst, A.itm, Blank.itm, Up.itm\n"
                                 "Import filename: Items.csv, Items.csv, , ../Secret.csv",
                                 "Place the specified import file in DataIn directory, or update the import "
                                 "template.",
                                 "Import", "Z.cst, A.itm, Blank.itm, Up.itm", ""}));
}

TEST_F(ConfiguratorTest, ADataFileThatIsAFifoOrCannotBeReadCountsAsMissingAndNothingBlocks) {
  // Opening a FIFO for reading waits until something opens it for writing. A check that opened it
  // would hang here instead of failing.
  const QString fifo = storage::Folders().DataInPath + "Pipe.csv";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  Put(storage::Folders().ImportTemplatePath, "Pipe.cst", Lines({"Pipe.csv"}));
  // A FIFO among the templates is never listed, so never opened either.
  ASSERT_EQ(::mkfifo(QFile::encodeName(storage::Folders().ImportTemplatePath + "Stuck.itm").constData(), 0600), 0);
  QStringList expected{"Pipe.cst"};
  // Root can read a file whatever its mode, so the unreadable file is tried only under another
  // user.
  if (::geteuid() != 0) {
    ASSERT_TRUE(WriteAll(storage::Folders().DataInPath + "Locked.csv", "x\r\n"));
    ::chmod(QFile::encodeName(storage::Folders().DataInPath + "Locked.csv").constData(), 0);
    Put(storage::Folders().ImportTemplatePath, "Locked.cst", Lines({"Locked.csv"}));
    // Put in front because the listing is in name order and Locked.cst sorts before Pipe.cst.
    expected.prepend("Locked.cst");
  }
  RunTemplateCheck(host, TemplateCheck::Import);
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(model.Cell(1, 7), expected.join(", "));
}

TEST_F(ConfiguratorTest, ExportTemplatesWhoseFirstLineNamesNoFileAreListed) {
  // Only the first line counts, and only if it starts with "Filename=" in any case. Spaces after
  // the sign are a blank name, but a tab is not. A space before the word or before the sign makes
  // it some other line, so b2 and b3 are not listed. Neither is the empty file, nor b7, whose
  // extension the check does not cover.
  struct Case {
    const char* name;
    QByteArray bytes;
    bool listed;
  } cases[] = {
      {"a1.xor", Lines({"Filename=", "CSV"}), true},
      {"a2.xor", Lines({"Filename=   ", "CSV"}), true},
      {"a3.xor", Lines({"filename="}), true},
      {"b1.xor", Lines({"Filename=out.csv"}), false},
      {"b2.xor", Lines({" Filename="}), false},
      {"b3.xor", Lines({"Filename ="}), false},
      {"b4.xor", Lines({"Filename=\t"}), false},
      {"b5.xor", Lines({"CSV", "Filename="}), false},
      {"b6.xor", QByteArray(), false},
      {"b7.xah", Lines({"Filename="}), false},
  };
  for (const Case& c : cases) Put(storage::Folders().ExportTemplatePath, c.name, c.bytes);
  RunTemplateCheck(host, TemplateCheck::Export);
  ASSERT_EQ(model.Rows(), 1);
  // The three blank names share one row, in name order.
  EXPECT_EQ(Row(1), (QStringList{"Warn", "PC: Special Processes: Export", "No export filename specified in template.",
                                 "No export filename specified in template.\nTemplate name: a1.xor, a2.xor, a3.xor",
                                 "Enter a valid filename for export, or delete the export template.", "Export",
                                 "a1.xor, a2.xor, a3.xor", ""}));
}

TEST_F(ConfiguratorTest, QuickButtonMastersThatAreBlankOrNameMissingTemplates) {
  using namespace basCommon;
  // Orders.xor is put in both folders, because a master's kind decides which folder its names are
  // looked up in.
  Put(storage::Folders().ImportTemplatePath, "Cust.cst", Lines({"Cust.csv"}));
  Put(storage::Folders().ImportTemplatePath, "Orders.xor", Lines({"Filename=x"}));
  Put(storage::Folders().ExportTemplatePath, "Orders.xor", Lines({"Filename=x"}));
  Put(storage::Folders().QuickButtonsPath, "B.ipm", Master("", ""));
  // Named to sort before B.ipm, yet it is listed after it: import masters come first, then export
  // masters, then those ending in ctm.
  Put(storage::Folders().QuickButtonsPath, "A.xpm", Master("", ""));
  // A file with no bytes has no setting filled in and counts as blank.
  Put(storage::Folders().QuickButtonsPath, "Zero.ctm", QByteArray());
  // One filled setting is enough for a master not to be blank, and the template it names exists,
  // so it appears in neither row.
  Put(storage::Folders().QuickButtonsPath, "Half.ipm", Master("", "Cust.cst"));
  // The word None, in any case, fills a setting without naming a file. The master is therefore
  // neither blank nor missing a template.
  Put(storage::Folders().QuickButtonsPath, "None.xpm", Master("None", "nONE"));
  // Both names are missing, but the master is listed once.
  Put(storage::Folders().QuickButtonsPath, "Gone.ipm", Master("Lost.cst", "Also.itm"));
  Put(storage::Folders().QuickButtonsPath, "Kinds.ipm",
      Master("Orders.xor", ""));  // looked up where the master's kind keeps them
  // The value ends at the first semicolon, so this one reads as Orders.xor and is found.
  Put(storage::Folders().QuickButtonsPath, "Semi.xpm", Master("Orders.xor;Extra", ""));
  // Cut at the semicolon it reads as "Or", which does not exist, so the master goes into the
  // second row.
  Put(storage::Folders().QuickButtonsPath, "Cut.xpm", Master("Or;ders.xor", ""));
  // The first two settings are empty and the third names a file that is not there. The master
  // counts as missing a template and not as blank, so the check must read beyond the second
  // setting.
  Put(storage::Folders().QuickButtonsPath, "Third.ctm",
      Master("", "") + QByteArray("Saved Setting 3:    Day.pct;\r\n"));
  // Hand-edited lines without their ";" carry no value.
  Put(storage::Folders().QuickButtonsPath, "Hand.ctm", "Saved Setting 1:    Day.pct\r\n\r\n");

  RunTemplateCheck(host, TemplateCheck::QuickButtons);

  // One row for blank masters and one for missing templates; no master here is in both.
  ASSERT_EQ(model.Rows(), 2);
  EXPECT_EQ(Row(1), (QStringList{"Warn", "PC: Special Processes: Quick Buttons", "Blank Quick Button saved settings",
                                 "No templates specified in quick button saved settings.\nTemplate name: B.ipm, "
                                 "A.xpm, Hand.ctm, Zero.ctm",
                                 "Update or delete Quick Button saved settings.", "QuickButtons",
                                 "B.ipm, A.xpm, Hand.ctm, Zero.ctm", ""}));
  EXPECT_EQ(Row(2), (QStringList{"Warn", "PC: Special Processes: Quick Buttons", "Template does not exist",
                                 "Template specified in quick button saved settings cannot be found in templates "
                                 "directory.\nTemplate name: Gone.ipm, Cut.xpm, Third.ctm",
                                 "Update or delete Quick Button saved settings, or create the specified template.",
                                 "QuickButtons", "Gone.ipm, Cut.xpm, Third.ctm", ""}));
}

TEST_F(ConfiguratorTest, UnattendedTemplatesWithoutActionsTemplatesOrTheirFiles) {
  using namespace basCommon;
  // These four templates are the ones that exist. Wipe is present both as a clear-handheld and as
  // an upload template, Night as an upload template only.
  Put(storage::Folders().DownloadTemplatePath, "Cust.dst", Lines({"Customers=1"}));
  Put(storage::Folders().DownloadTemplatePath, "Wipe.dct", Lines({"Order Tables=1"}));
  Put(storage::Folders().UploadTemplatePath, "Wipe.ust", Lines({"Orders=1"}));
  Put(storage::Folders().UploadTemplatePath, "Night.ust", Lines({"Orders=1"}));
  // No action and no names, so it appears in the first two rows.
  Put(storage::Folders().UnattendedHotsyncPath, "Idle.uhs", Unattended("False", "", "False", "", "False", ""));
  // Actions and names are judged separately: Download is on without a template and Night belongs
  // to an action that is off, yet one action and one existing template are enough to pass.
  Put(storage::Folders().UnattendedHotsyncPath, "Fine.uhs", Unattended("True", "", "False", "Night", "False", ""));
  // Has an action but no name, so it is in the second row only.
  Put(storage::Folders().UnattendedHotsyncPath, "Bare.uhs", Unattended("True", "", "False", "", "False", ""));
  // No action is on, which gives the first row. The missing Gone gives the third, so a name is
  // looked up even when its action is off.
  Put(storage::Folders().UnattendedHotsyncPath, "Stale.uhs", Unattended("False", "Cust", "False", "Gone", "False", ""));
  // Keys and values are read in any case and the spaces around a value are dropped. The absent
  // keys count as off or empty, so this one passes.
  Put(storage::Folders().UnattendedHotsyncPath, "Small.uhs", "upload=  true  \r\nuploadtemplate=Night\r\n");
  // Neither Yes nor -1 counts as True, so no action is found. The template Cust exists, which
  // keeps it out of the other rows.
  Put(storage::Folders().UnattendedHotsyncPath, "Yes.uhs", "Download=Yes\r\nUpload=-1\r\nDownloadTemplate=Cust\r\n");
  // Names are kept without their extension: "Cust" finds Cust.dst, but "Cust.dst" counts as
  // missing.
  Put(storage::Folders().UnattendedHotsyncPath, "Ext.uhs", Unattended("True", "Cust.dst", "False", "", "False", ""));
  // A clear template is looked up among the download templates as a .dct file, and Wipe.dct is
  // there.
  Put(storage::Folders().UnattendedHotsyncPath, "Clear.uhs", Unattended("False", "", "False", "", "True", "Wipe"));
  // Night exists only in the upload folder, so as a clear template it is missing.
  Put(storage::Folders().UnattendedHotsyncPath, "WrongFolder.uhs",
      Unattended("False", "", "False", "", "True", "Night"));
  // Without any line there is neither an action nor a name, so it is in the first two rows, like
  // Idle.uhs.
  Put(storage::Folders().UnattendedHotsyncPath, "Zero.uhs", QByteArray());

  RunTemplateCheck(host, TemplateCheck::Unattended);

  // The rows come in a fixed order: no action, no templates, missing template. A file with two
  // faults is named in two of them.
  ASSERT_EQ(model.Rows(), 3);
  const QString group = "PC: Special Processes: Unattended Hotsync";
  EXPECT_EQ(Row(1), (QStringList{"Warn", group, "No action specified",
                                 "Unattended hotsync action not specified in saved settings.\nUnattended Hotsync "
                                 "saved setting: Idle.uhs, Stale.uhs, Yes.uhs, Zero.uhs",
                                 "Update or delete Unattended Hotsync saved settings.", "Unattended",
                                 "Idle.uhs, Stale.uhs, Yes.uhs, Zero.uhs", ""}));
  EXPECT_EQ(Row(2), (QStringList{"Warn", group, "No templates specified",
                                 "Unattended hotsync templates not specified in saved settings.\nUnattended "
                                 "Hotsync saved setting: Bare.uhs, Idle.uhs, Zero.uhs",
                                 "Update or delete Unattended Hotsync saved settings.", "Unattended",
                                 "Bare.uhs, Idle.uhs, Zero.uhs", ""}));
  EXPECT_EQ(Row(3), (QStringList{"Warn", group, "Template does not exist",
                                 "Template specified in unattended hotsync saved settings cannot be found in "
                                 "templates directory.\nUnattended Hotsync saved setting: Ext.uhs, Stale.uhs, "
                                 "WrongFolder.uhs",
                                 "Update or delete Unattended Hotsync saved settings, or create the specified "
                                 "template.",
                                 "Unattended", "Ext.uhs, Stale.uhs, WrongFolder.uhs", ""}));
  // Three rows of warnings still leave the fatal flag down.
  EXPECT_FALSE(quality::State().QCFatalFound);
}

TEST_F(ConfiguratorTest, UnderCheckAllTheRowsFollowOnAndNothingIsShown) {
  using namespace basCommon;
  Put(storage::Folders().DownloadTemplatePath, "Route1.dct", Lines({"Order Tables=0"}));
  Put(storage::Folders().UploadTemplatePath, "Night.ust", Lines({"Orders=0"}));
  Put(storage::Folders().ExportTemplatePath, "Out.xor", Lines({"Filename="}));
  Put(storage::Folders().UnattendedHotsyncPath, "Idle.uhs", Unattended("False", "", "False", "", "False", ""));
  // The series has to be open before rows are added, so that the template checks join it instead
  // of starting a run of their own.
  ASSERT_TRUE(quality::BeginSeries(host));
  // Plays the part of a check that ran before; its row must still be first when the template
  // checks are done.
  quality::AddResultRow(host, quality::Warn(), "earlier", "p", "i", "c", "s", "t", "f");
  configurator::RunTemplateChecks(host);
  quality::EndSeries(host);

  // The earlier row, one each for download, upload and export, and two for Idle.uhs, which lacks
  // both an action and a template. Import and quick buttons find nothing and add no row.
  ASSERT_EQ(model.Rows(), 6);
  EXPECT_EQ(host.ProblemCount, 6);
  QStringList sources;
  for (int r = 1; r <= 6; ++r) sources << model.Cell(r, 6);
  // Column 6 holds the source, so this pins the order in which the checks run.
  EXPECT_EQ(sources, (QStringList{"s", "Download", "Upload", "Export", "Unattended", "Unattended"}));
  EXPECT_FALSE(model.IsShown());
  // The two checks that found nothing would each show a box when run alone; within the series they
  // stay silent.
  EXPECT_TRUE(boxes.calls().isEmpty());
  // Six results and the heading row.
  EXPECT_EQ(model.FGPrint().rows, 7);
}

TEST_F(ConfiguratorTest, ARunAloneReplacesTheRowsOfAnEarlierRun) {
  model.Load();
  // Five rows of an earlier run in a window that is already shown. If they were kept, the count
  // below would be seven instead of two.
  for (int r = 1; r <= 5; ++r) quality::AddResultRow(host, quality::Warn(), "old", "p", "i", "c", "s", "t", "f");
  model.Show();
  Put(storage::Folders().QuickButtonsPath, "Blank.ipm", Master("", ""));
  Put(storage::Folders().QuickButtonsPath, "Lost.ipm", Master("Lost.cst", ""));
  RunTemplateCheck(host, TemplateCheck::QuickButtons);
  ASSERT_EQ(model.Rows(), 2);
  EXPECT_EQ(model.Cell(1, 7), "Blank.ipm");
  EXPECT_EQ(model.Cell(2, 7), "Lost.ipm");
}

TEST_F(ConfiguratorTest, TheGuidePageRunsTheDownloadCheckAsItsOwnHost) {
  // The page gets a model and host of its own, apart from the fixture's, so rows sent to the wrong
  // one would be noticed.
  quality::ResultModel pageModel;
  TestHost page(quality::HostKind::GuidePage5, QStringLiteral("frmQuickStart5"), &pageModel);
  quality::State().QCWaiting = true;  // the page unloads the others whatever a requester does
  configurator::QuickStart5Check(page);
  // Counted after the first run, which finds nothing: the unloading does not depend on there being
  // a result.
  EXPECT_EQ(page.unloads, 1);
  EXPECT_TRUE(Traced("frmQuickStart5:cmdQC_Click"));
  EXPECT_EQ(boxes.prompts(), QStringList{"No problems found!"});

  // One group at 0 and the others absent is still no choice, so the second run has something to
  // report.
  Put(storage::Folders().DownloadTemplatePath, "Route2.dst", Lines({"Customers=0"}));
  configurator::QuickStart5Check(page);
  ASSERT_EQ(pageModel.Rows(), 1);
  EXPECT_EQ(page.ProblemCount, 1);
  EXPECT_TRUE(pageModel.IsShown());
  // The fixture's model is untouched: the row went to the host that was passed in.
  EXPECT_EQ(model.Rows(), 0);
}
