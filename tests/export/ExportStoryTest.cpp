// From the handheld to the accounting system's file: orders uploaded from
// a simulated handheld are exported with a saved template and emptied.
#include <QComboBox>
#include <QPushButton>

#include "UploadFixture.h"
#include "export/frmExport1.h"
#include "hotsync/frmAppend.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmUploadSelect.h"
#include "platform/MsgBox.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/frmTotalsMsg.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

namespace {

// Runs upload and export in one process on the same folders, so what the upload leaves in the PC
// tables is exactly what the export reads.
class ExportStory : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    using namespace basCommon;
    for (const QString& dir :
         {storage::Folders().UploadTemplatePath, storage::Folders().BackupPath, storage::Folders().DataOutPath,
          storage::Folders().ExportTemplatePath, storage::Folders().DBFEmptyPath})
      ASSERT_TRUE(QDir().mkpath(dir));
    const QString install = pf.file(QStringLiteral("Install/"));
    // QFile::copy does not overwrite and returns false when the target exists, so DBFEmptyPath
    // must not hold these tables yet.
    for (const QString& name : QDir(install).entryList({QStringLiteral("*.DBF")}, QDir::Files))
      ASSERT_TRUE(QFile::copy(install + name, storage::Folders().DBFEmptyPath + name));
    GetHHStatus();
    RegisterUploadWindow();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    RegisterExportWindows();
    forms::Load(QStringLiteral("frmMainSync"));
  }
  void TearDown() override {
    // Windows go before the base class clears up, while the folders and state they were opened on
    // still stand.
    forms::UnloadAllExcept({});
    UploadTest::TearDown();
  }
};

}  // namespace

TEST_F(ExportStory, UploadedOrdersAreExportedThenBackedUpAndEmptied) {
  {
    // The block ends this responder and the timer before the export installs a responder of its
    // own.
    vbmsg::ScopedResponder answers;
    QTimer totals;  // the operator closes the Summary of Totals
    totals.setInterval(10);
    QObject::connect(&totals, &QTimer::timeout, [] {
      // The click on OK below does not return until the upload is over, so the summary has to be
      // closed from a timer, which fires while an event loop runs inside that click.
      if (frmTotalsMsg* t = forms::Find<frmTotalsMsg>(); t && t->isVisible()) t->cmdOK->click();
    });
    totals.start();
    frmUploadSelect* up = forms::Load<frmUploadSelect>();
    ASSERT_TRUE(up);
    up->SetBoxes({1, 0, 0, 0, 0, 0});
    PressLater();
    up->cmdOK->click();
  }
  // Asserted, not expected: the seven lines exported and the seven backed up below both rest on
  // this count.
  ASSERT_EQ(Column(Pc(tableset::KEMORLIN), "L_ORDCODE").size(), 7);

  // HDR=0 leaves out the heading, and an L_ field makes the export write one row per line record,
  // so seven lines give seven rows, orders 711, P1 and others repeating as often as they have
  // lines.
  ASSERT_TRUE(WriteAll(storage::Folders().ExportTemplatePath + "Nightly.xor",
                       "Filename=orders.csv\r\nCSV\r\nSort Orders0\r\nAdd Blank Line between Orders0\r\n"
                       "Quality Check0\r\nHDR=0\r\nL_ORDCODE\r\nL_TOTPRICE\r\n"));
  frmExport1* f = forms::Load<frmExport1>();
  ASSERT_TRUE(f);
  f->cboSettings->setCurrentIndex(f->cboSettings->findText(QStringLiteral("Nightly")));
  // The handler is called directly, because choosing an index in code is not the user's click that
  // loads the template.
  f->cboSettings_Click();
  // Yes also answers the offer to delete the exported tables, which is why both are empty further
  // down.
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbYes; });
  f->cmdOK->click();
  EXPECT_EQ(answers.prompts().value(0), QStringLiteral("7 of 7 records successfully exported!"));
  QStringList lines;
  ASSERT_TRUE(textfile::ReadLines(storage::Folders().DataOutPath + "orders.csv", &lines));
  EXPECT_EQ(lines, QStringList({"710,1.00", "711,2.00", "711,3.00", "712,4.00", "P1,1.50", "P1,2.25", "P2,10.00"}));
  EXPECT_TRUE(Column(Pc(tableset::KEMORHDR), "H_ORDCODE").isEmpty());
  EXPECT_TRUE(Column(Pc(tableset::KEMORLIN), "L_ORDCODE").isEmpty());

  QString exportBackup;
  // The export's backup is recognised by the first line of its Backup.txt, not by folder name, so
  // a folder made for another reason is passed over.
  for (const QString& b : QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QStringList summary;
    if (textfile::ReadLines(storage::Folders().BackupPath + b + "/Backup.txt", &summary) &&
        summary.value(0) == "EXPORT")
      exportBackup = storage::Folders().BackupPath + b + "/";
  }
  ASSERT_FALSE(exportBackup.isEmpty());
  // Orders and lines missing from the live tables must all be here, or the deletion has lost data.
  EXPECT_EQ(Column(exportBackup + "KEMORHDR.DBF", "H_ORDCODE"), QStringList({"710", "711", "712", "P1", "P2"}));
  EXPECT_EQ(Column(exportBackup + "KEMORLIN.DBF", "L_ORDCODE").size(), 7);
}
