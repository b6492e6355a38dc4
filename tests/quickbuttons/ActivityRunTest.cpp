// The Export and Clear PC QuickButtons: an activity's two saved settings
// run one after the other, each row ending with its picture, and a line
// counting the errors.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "RunnerFixture.h"
#include "runtime/ResStrings.h"
#include "quickbuttons/ClearPCActivity.h"
#include "quickbuttons/frmQBClearPC.h"
#include "quickbuttons/frmQBExport.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

namespace {

class ActivityRun : public Runners {
 protected:
  // Writes an activity file in the layout the screens read: two labelled lines, each closed by a
  // semicolon. The file's base name is the activity's name in the list. The export tests use the
  // extension .xpm and the Clear PC tests .ctm.
  void Master(const char* file, const QString& one, const QString& two) {
    Write(storage::Folders().QuickButtonsPath + file,
          ("Saved Setting 1:    " + one + ";\r\nSaved Setting 2:    " + two + ";\r\n").toLatin1());
  }
  template <class T>
  T* OpenWith(const QString& activity) {
    // Choosing the entry in code is followed by a direct call of the click handler, which fills
    // the rows. findText gives -1 for a name not in the list, which would leave nothing selected.
    T* w = Open<T>();
    w->cboMaster->setCurrentIndex(w->cboMaster->findText(activity));
    w->cboMaster_Click();
    return w;
  }
  static QString Bytes(const QString& path) { return QString::fromLatin1(ReadAll(path)); }
};

TEST_F(ActivityRun, TheActivityShowsItsRowsAndTheBlankEntryClosesThem) {
  Master("Daily.xpm", "orders.xor", "");
  frmQBExport* w = OpenWith<frmQBExport>("Daily");
  EXPECT_EQ(w->lblSST[0]->text(), "orders.xor");
  // A setting left empty in the activity file is shown as "None".
  EXPECT_EQ(w->lblSST[1]->text(), "None");
  EXPECT_EQ(w->lblSS[0]->text(), "Saved Setting 1:");
  EXPECT_EQ(w->Height(), 3135);
  EXPECT_TRUE(w->cmdOK->isEnabled());
  EXPECT_FALSE(w->cmdSetup->isVisible());
  // Entry 0 is the blank one. Choosing it brings back the small window, disables OK and shows
  // Setup again.
  w->cboMaster->setCurrentIndex(0);
  w->cboMaster_Click();
  EXPECT_EQ(w->Height(), 2025);
  EXPECT_FALSE(w->cmdOK->isEnabled());
  EXPECT_TRUE(w->cmdSetup->isVisible());
}

TEST_F(ActivityRun, EachSettingExportsIntoDataOutAndAnOldTemplateIsACross) {
  AddPCOrders({QStringLiteral("A1"), QStringLiteral("B2")});
  Write(storage::Folders().ExportTemplatePath + "orders.xor", "Filename=C:\\Exports\\orders\r\nCSV\r\nH_ORDCODE\r\n");
  // This template has the same kinds of line as orders.xor, but CSV stands before Filename. That
  // order alone makes it count as an old template.
  Write(storage::Folders().ExportTemplatePath + "bad.xor", "CSV\r\nFilename=x\r\nH_ORDCODE\r\n");
  Master("Daily.xpm", "orders.xor", "bad.xor");
  // Deletion is refused and everything else is answered Yes, so the run goes on with the orders
  // still in the tables.
  Answer([](const QString& p) { return !p.startsWith("Delete Exported Tables"); });
  frmQBExport* w = OpenWith<frmQBExport>("Daily");
  w->cmdOK->click();

  // Only the last part of the template's "C:\Exports\orders" is used: the file goes to the DataOut
  // folder and gets its extension from the CSV format.
  EXPECT_EQ(ReadAll(storage::Folders().DataOutPath + "orders.csv"), QByteArray("A1\r\nB2\r\n"));
  const QStringList p = Prompts();
  // Deletion is offered once, for the export that worked. The refused template brings its error
  // message and no offer.
  ASSERT_EQ(p.size(), 3);
  EXPECT_EQ(p[0], "Perform Daily - Is that correct?");
  EXPECT_EQ(p[1], "Delete Exported Tables on PC?\n\rNote: If 'Yes' is selected, a backup copy of the existing tables "
                  "will be saved in the folder " + QDir::cleanPath(storage::Folders().BackupPath) + ".");
  EXPECT_EQ(p[2], "Error opening Export file defined in bad.xor! Please make sure the file exists or that this is "
                  "not an old template file.");
  // During the run the labels change their use: the left one now holds the setting's name and the
  // right one the count of records done.
  EXPECT_EQ(w->lblSS[0]->text(), "orders.xor");
  EXPECT_EQ(w->lblSST[0]->text(), "2 of 2");
  EXPECT_EQ(w->RowIcon(0), 102);
  EXPECT_EQ(w->RowIcon(1), 103);
  EXPECT_TRUE(w->imgSuccess[1]->isVisible());
  EXPECT_EQ(w->lblProgress->text(), "Process completed with 1 error!");
  EXPECT_EQ(w->cmdCancel->text(), "Done");
  EXPECT_TRUE(w->cmdCancel->isEnabled());
  EXPECT_FALSE(w->cmdOK->isVisible());
  // The run's totals are recorded, kind "EXPORT".
  EXPECT_TRUE(Column(Data(tableset::KEMTOTALPC), "TP_EVENT").contains("EXPORT"));
}

TEST_F(ActivityRun, DeletingAfterTheFirstLeavesTheSecondNothingAndNoSettingCarriesOver) {
  AddPCOrders({QStringLiteral("A1")});
  AddRecords(Data(tableset::KEMORHDR), {{{"H_ORDCODE", "P1"}, {"H_CHG3TYP", "P"}}});
  // The filter lets through P1, whose H_CHG3TYP is "P", and leaves out A1. Quotes and the heading
  // line are set here and not in second.xor, so either of them in the second file would have been
  // carried over.
  Write(storage::Folders().ExportTemplatePath + "first.xor",
        "Filename=one\r\nCSV Quotes\r\nHDR=1\r\nFilter:Payments\r\nH_ORDCODE\r\n");
  Write(storage::Folders().ExportTemplatePath + "second.xor", "Filename=two\r\nTAB\r\nH_ORDCODE\r\nH_ORDCODE\r\n");
  Master("Both.xpm", "first.xor", "second.xor");
  int offers = 0;
  Answer([&](const QString& p) {
    // The first offer is answered Yes and any later one No, while the count shows how many were
    // made.
    if (p.startsWith("Delete Exported Tables")) return ++offers == 1;
    return true;
  });
  // The second file is written before any deletion: the tables hold their
  // orders for it only when the first offer was answered No.
  frmQBExport* w = OpenWith<frmQBExport>("Both");
  w->cmdOK->click();

  EXPECT_EQ(ReadAll(storage::Folders().DataOutPath + "one.csv"), QByteArray("\"H_ORDCODE\"\r\n\"P1\"\r\n"));
  EXPECT_EQ(ReadAll(storage::Folders().DataOutPath + "two.txt"), QByteArray());
  // The second export wrote no records and is still offered deletion, because it did not fail.
  EXPECT_EQ(offers, 2);
  EXPECT_EQ(w->lblSST[1]->text(), "0 of 0");
  // The deletion empties the order tables completely: A1 is gone as well, although the filter kept
  // it out of the exported file.
  for (const QString& t : {QString(tableset::KEMORHDR), QString(tableset::KEMORLIN)})
    EXPECT_EQ(ReadAll(Data(t)), ReadAll(storage::Folders().DBFEmptyPath + t)) << t.toStdString();
  const QStringList backups = QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // The one backup belongs to the offer answered Yes; the refused offer makes none.
  ASSERT_EQ(backups.size(), 1);
  QStringList lines;
  ASSERT_TRUE(textfile::ReadLines(storage::Folders().BackupPath + backups[0] + "/Backup.txt", &lines));
  EXPECT_EQ(lines.value(0), "EXPORT");
  EXPECT_EQ(w->lblProgress->text(), "Process completed with no errors!");
}

TEST_F(ActivityRun, AFailedExportIsOfferedNoDeletion) {
  AddPCOrders({QStringLiteral("A1")});
  Write(storage::Folders().ExportTemplatePath + "q.xor", "Filename=q\r\nTAB\r\nH_ORDCODE\r\n");
  // A folder with the export file's name keeps the file from being opened for writing, so the
  // export fails on any platform without changing access rights.
  ASSERT_TRUE(QDir().mkpath(storage::Folders().DataOutPath + "q.txt"));  // a folder in the file's place
  Master("Fail.xpm", "None", "q.xor");
  frmQBExport* w = OpenWith<frmQBExport>("Fail");
  w->cmdOK->click();
  for (const QString& p : Prompts()) EXPECT_FALSE(p.startsWith("Delete Exported Tables")) << p.toStdString();
  // A row of "None" is passed over: it gets no picture and is not counted among the errors.
  EXPECT_EQ(w->RowIcon(0), 0);  // "None": no picture
  EXPECT_EQ(w->RowIcon(1), 103);
  EXPECT_TRUE(w->lblSST[1]->text().startsWith("0 of ")) << w->lblSST[1]->text().toStdString();
  EXPECT_EQ(Column(Data(tableset::KEMORHDR), "H_ORDCODE"), QStringList{"A1"});
  EXPECT_EQ(w->lblProgress->text(), "Process completed with 1 error!");
}

class ClearPCRun : public ActivityRun {
 protected:
  void SetUp() override {
    ActivityRun::SetUp();
    // The Clear Tables on PC screen's run: it clears when its warning is
    // answered Yes and reports so.
    qbclearpc::SetClearRun([this](const QString& fileName) {
      // The setting is noted before the warning is asked, so runs also lists clears that the user
      // then refused.
      runs << fileName;
      return basCommon::MsgBox(QStringLiteral("WARNING %1").arg(fileName), vbmsg::vbYesNo + vbmsg::vbExclamation) ==
             vbmsg::vbYes;
    });
  }
  void TearDown() override {
    // The installed function holds a pointer to this fixture, so it must be taken out before the
    // fixture is destroyed. A later run would otherwise call into a dead object.
    qbclearpc::SetClearRun({});
    ActivityRun::TearDown();
  }
  QStringList runs;  // the settings run, in order
};

TEST_F(ClearPCRun, AMissingSettingIsACrossAndTheOtherIsCarriedOut) {
  // Only orders.pct is written. The missing gone.pct is reported by the screen and not handed to
  // the clear run, so runs holds a single name, and the second row is still carried out after the
  // error.
  Write(storage::Folders().ClearPCTemplatePath + "orders.pct", "Order Tables=1\r\n");
  Master("Night.ctm", "gone.pct", "orders.pct");
  frmQBClearPC* w = OpenWith<frmQBClearPC>("Night");
  EXPECT_EQ(w->Height(), 3135);
  w->cmdOK->click();
  const QStringList p = Prompts();
  ASSERT_EQ(p.size(), 3);
  EXPECT_EQ(p[0], "Perform Night - Is that correct?");
  EXPECT_EQ(p[1], "Error opening gone.pct. Please make sure the file exists.");
  EXPECT_EQ(p[2], "WARNING orders.pct");
  EXPECT_EQ(runs, QStringList{"orders.pct"});
  EXPECT_EQ(w->RowIcon(0), 103);
  EXPECT_EQ(w->RowIcon(1), 102);
  EXPECT_EQ(w->lblProgress->text(), "Process completed with 1 error!");
  EXPECT_EQ(w->cmdCancel->text(), "Done");
  EXPECT_FALSE(forms::IsLoaded("frmTableSelectPC"));
}

TEST_F(ClearPCRun, AClearRefusedAtTheScreensWarningIsACrossAndTheScreenIsClosed) {
  Write(storage::Folders().ClearPCTemplatePath + "orders.pct", "Order Tables=1\r\n");
  Master("Twice.ctm", "orders.pct", "orders.pct");
  // The activity itself is confirmed, but each clear is refused at its own warning. A refusal
  // counts as an error, and the first one does not stop the second row.
  Answer([](const QString& p) { return !p.startsWith("WARNING") ; });
  frmQBClearPC* w = OpenWith<frmQBClearPC>("Twice");
  w->cmdOK->click();
  EXPECT_EQ(runs, QStringList({"orders.pct", "orders.pct"}));  // the same setting carried out twice
  EXPECT_EQ(w->RowIcon(0), 103);
  EXPECT_EQ(w->RowIcon(1), 103);
  EXPECT_EQ(w->lblProgress->text(), "Process completed with 2 errors!");
  EXPECT_FALSE(forms::IsLoaded("frmTableSelectPC"));
}

TEST_F(ClearPCRun, BothRowsNoneClearNothingAndSetupResetsItsModes) {
  Master("Empty.ctm", "", "");
  // The double for the options screen unloads itself from a zero timer, once the event loop runs,
  // so the click on Setup can return without a user closing the screen.
  Double("frmOptions", [](ScreenDouble* s) { QTimer::singleShot(0, s, [s] { s->Unload(); }); });
  frmQBClearPC* w = Open<frmQBClearPC>();
  w->cmdSetup->click();
  ASSERT_EQ(seen.size(), 1);
  // Setup must open the options screen with all three modes at -1, so that none is left set from
  // earlier use.
  EXPECT_EQ(seen[0].editTemplateMode, -1);
  EXPECT_EQ(seen[0].selectClearMode, -1);
  EXPECT_EQ(seen[0].selectPCMode, -1);

  w->cboMaster->setCurrentIndex(w->cboMaster->findText("Empty"));
  w->cboMaster_Click();
  w->cmdOK->click();
  // The count is still the one from Setup, so running an activity with two empty rows opened no
  // further screen.
  EXPECT_EQ(seen.size(), 1);
  EXPECT_TRUE(runs.isEmpty());
  EXPECT_EQ(w->RowIcon(0), 0);
  EXPECT_EQ(w->lblProgress->text(), "Process completed with no errors!");
}

}  // namespace
