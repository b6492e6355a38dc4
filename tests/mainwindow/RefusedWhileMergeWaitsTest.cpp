// The office's writers refused while a merge waits for a table another
// program holds: Bob's unattended upload came in, but his merge waits (the
// PC's earlier orders are only in the saved copies) because another
// program took the order headers. An export or a restore run then is
// refused with what waits; it says that it was not done and may be run
// again, and records nothing of the work it did not do.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "OrderExports.h"
#include "OtherProgram.h"
#include "UnattendedFixture.h"
#include "export/frmExport1.h"
#include "forms/TableRequest.h"
#include "hhstatus/StatusDetails.h"
#include "hotsync/frmAppend.h"
#include "maintenance/MaintenanceWindows.h"
#include "platform/vbalGrid.h"
#include "quickbuttons/ActivityTemplate.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "quickbuttons/frmQBExport.h"
#include "runtime/ResStrings.h"
#include "storage/TableSet.h"
#include "viewing/ViewingWindows.h"
#include "viewing/frmViewGrid.h"

namespace {

namespace ts = tableset;

class RefusedWhileMergeWaits : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    RegisterUploadWindow();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    RegisterExportWindows();
    RegisterQuickButtonWindows();
    RegisterMaintenanceWindows();
    RegisterViewingWindows();
    for (const QString& dir : {storage::Folders().DataOutPath, storage::Folders().ExportTemplatePath,
                               storage::Folders().QuickButtonsPath})
      ASSERT_TRUE(QDir().mkpath(dir));

    // Bob's HotSync: his three orders come in, then another program takes
    // the order headers before the merge, which waits.
    AddHandheld(QStringLiteral("Bob"), "Bob", 3);
    AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
    Templates(kOrdersOnly, "", "");
    frmMainSync* engine = Start();
    other = PressWithTheHeadersTaken(engine, QStringLiteral("Bob"));
    ASSERT_TRUE(other && other->locked());
    ASSERT_TRUE(QFileInfo::exists(Data(ts::PendingMergeRecord)));
    UnattendedMode::cmdStopRemoteSync_Click();
    forms::UnloadAllExcept({});
    responder.reset();
    responder = std::make_unique<vbmsg::ScopedResponder>([](const vbmsg::Call& c) {
      return (c.buttons & 7) == vbmsg::vbYesNo ? vbmsg::vbYes : vbmsg::vbOK;
    });
    tables = Tables();
  }
  void TearDown() override {
    other.reset();
    Unattended::TearDown();
  }

  // Every table of the data folder and its bytes.
  static QMap<QString, QByteArray> Tables() {
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(storage::Folders().DBFPath).entryList(QDir::Files)) out.insert(f, ReadAll(Data(f)));
    return out;
  }
  // The tables as the refused HotSync left them.
  void ExpectTablesUnchanged() const {
    const QMap<QString, QByteArray> now = Tables();
    EXPECT_EQ(now.keys(), tables.keys());
    for (auto it = tables.begin(); it != tables.end(); ++it)
      EXPECT_TRUE(now.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
  }
  // The one box shown after the asked questions: it names what waits and
  // what holds the table, and says that the work was not done.
  void ExpectRefused(int notDone, int asked = 0) const {
    const QStringList said = responder->prompts();
    ASSERT_EQ(said.size(), asked + 1) << said.join("\n---\n").toStdString();
    const QString& box = said.last();
    EXPECT_TRUE(box.startsWith(LoadResString(2116).section('%', 0, 0))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("process %1)").arg(other->pid()))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("\r\n\r\n") + LoadResString(notDone))) << box.toStdString();
  }

  // The Export QuickButton's window with its activity "Daily" picked.
  static frmQBExport* Daily() {
    frmQBExport* w = forms::Find<frmQBExport>();
    if (w) return w;
    w = forms::Load<frmQBExport>();
    if (!w) return nullptr;
    w->Show();
    w->cboMaster->setCurrentIndex(w->cboMaster->findText(QStringLiteral("Daily")));
    w->cboMaster_Click();
    return w;
  }

  std::unique_ptr<OtherProgram> other;
  QMap<QString, QByteArray> tables;
};

// The Export QuickButton while the merge waits: refused, nothing exported,
// and no totals record, so Bob's Status Details still show no PC figures
// of his (a record of the half tables would stand there as his, in red).
TEST_F(RefusedWhileMergeWaits, TheExportQuickButtonRecordsNoExportItDidNotDo) {
  basCommon::StatusDetails before;
  ASSERT_EQ(basCommon::ReadStatusDetails(QStringLiteral("Bob"), &before), basCommon::DetailsOutcome::Shown);
  Write(storage::Folders().ExportTemplatePath + "orders.xor",
        "Filename=QBORDERS\r\nTAB\r\nSort Orders1\r\nQuality Check1\r\nH_ORDCODE\r\n");
  ASSERT_TRUE(ActivityTemplate::Write(ActivityTemplate::Kind::Export, QStringLiteral("Daily"),
                                      QStringLiteral("orders.xor"), QString()));
  frmQBExport* w = Daily();
  ASSERT_TRUE(w);
  w->cmdOK->click();

  ExpectRefused(11095, 1);  // after "Perform Daily - Is that correct?"
  EXPECT_FALSE(QFile::exists(storage::Folders().DataOutPath + "QBORDERS.txt"));
  EXPECT_TRUE(w->lblSST[0]->text().startsWith(QStringLiteral("0 of "))) << w->lblSST[0]->text().toStdString();
  ExpectTablesUnchanged();
  EXPECT_FALSE(Column(Data(ts::KEMTOTALPC), "TP_EVENT").contains(QStringLiteral("EXPORT")));
  basCommon::StatusDetails after;
  ASSERT_EQ(basCommon::ReadStatusDetails(QStringLiteral("Bob"), &after), basCommon::DetailsOutcome::Shown);
  EXPECT_EQ(after.pc.orders, before.pc.orders);
  EXPECT_EQ(after.pc.lines, before.pc.lines);
  EXPECT_EQ(after.pc.amount, before.pc.amount);

  // Once the table is free the same button exports every order once and
  // records the export.
  other.reset();
  forms::UnloadAllExcept({});
  ASSERT_TRUE(Daily());
  Daily()->cmdOK->click();
  EXPECT_TRUE(QFile::exists(storage::Folders().DataOutPath + "QBORDERS.txt"))
      << responder->prompts().join("\n---\n").toStdString();
  EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_EVENT").value(0), "EXPORT");
}

// File > Export while the merge waits: refused, the window closes, and the
// box says that nothing was exported and the export may be run again.
TEST_F(RefusedWhileMergeWaits, TheExportWindowSaysNothingWasExported) {
  orderexports::FromTheMenu();
  ExpectRefused(11095);
  EXPECT_FALSE(QFile::exists(storage::Folders().DataOutPath + "ORDERS.txt"));
  EXPECT_FALSE(forms::IsLoaded(QString::fromLatin1(frmExport1::kName)));
  ExpectTablesUnchanged();
}

// The restore of the HotSync's backup while the merge waits: refused, and
// the box says that nothing was restored and the restore may be run again.
TEST_F(RefusedWhileMergeWaits, TheRestoreSaysNothingWasRestored) {
  frmViewGrid* v = forms::Load<frmViewGrid>(forms::RequestFor(forms::Table::Restore));
  ASSERT_TRUE(v);
  v->FG1->SetSelectedRow(3);  // the one backup, under the two heading rows
  v->FG1_SelectionChange(3, 1);
  v->cmdEdit->click();
  ExpectRefused(34096, 1);  // after the question whether to overwrite
  ExpectTablesUnchanged();
}

}  // namespace
