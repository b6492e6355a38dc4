// A writer below the windows finishes a merge that waits without a window
// of its own; the window or QuickButton the operator started it from shows
// what the finish left. Here: an attended upload whose orders waited, so
// that the finish counts it, and its Summary of Totals is shown once, by
// the window, before the writer goes on.
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "OrderExports.h"
#include "TotalsWatcher.h"
#include "UnattendedFixture.h"
#include "configurator/ConfiguratorWindows.h"
#include "configurator/QualityGate.h"
#include "configurator/frmConfigMaster.h"
#include "editing/EditingWindows.h"
#include "editing/MasterEditors.h"
#include "forms/TemplateRequest.h"
#include "hotsync/PendingMerge.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/frmTableSelectPC.h"
#include "quickbuttons/ActivityTemplate.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "quickbuttons/frmQBImport.h"

namespace {

namespace ts = tableset;

struct Writer {
  const char* name;
  std::function<void()> run;  // as the operator starts it from its window
};

class MergeShown : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    for (const QString& dir : {storage::Folders().DataInPath, storage::Folders().DataOutPath,
                               storage::Folders().ImportTemplatePath, storage::Folders().QuickButtonsPath,
                               storage::Folders().ClearPCTemplatePath})
      ASSERT_TRUE(QDir().mkpath(dir));
    RegisterConfiguratorWindows();
    RegisterEditingWindows();
    RegisterExportWindows();
    RegisterMaintenanceWindows();
    RegisterQuickButtonWindows();
    RegisterQuickButtonRunners();
    configurator::SetQualityGateChecks([](configurator::GateCaller) { return false; });
    responder.reset();  // one answers at a time
    responder = std::make_unique<vbmsg::ScopedResponder>([](const vbmsg::Call& c) {
      return (c.buttons & 7) == vbmsg::vbYesNo ? vbmsg::vbYes : vbmsg::vbOK;
    });
  }
  void TearDown() override {
    configurator::SetQualityGateChecks({});
    Unattended::TearDown();
  }

  // What a refused attended upload leaves: the PC's order in the saved
  // copies, the handheld's in the tables, the upload's count waiting (of
  // an upload of its own, told by its last order).
  void Leave(const QString& lastOrder) {
    AddPCOrders({QStringLiteral("PC1")});
    ASSERT_TRUE(QFile::rename(Data(ts::KEMORHDR), Data(ts::KEMORHDR_DAP)));
    ASSERT_TRUE(QFile::rename(Data(ts::KEMORLIN), Data(ts::KEMORLIN_DAP)));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + ts::KEMORHDR, Data(ts::KEMORHDR)));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + ts::KEMORLIN, Data(ts::KEMORLIN)));
    AddPCOrders({QStringLiteral("H1")});
    mergejournal::Count count;
    count.headers = 1;
    count.lines = 2;
    count.total = 2;
    count.user = QStringLiteral("Bob");
    count.lastOrder = lastOrder;
    count.attended = true;
    QString why;
    ASSERT_TRUE(pendingmerge::Begin({{pendingmerge::Action::Append, QString(ts::KEMORHDR)},
                                     {pendingmerge::Action::Append, QString(ts::KEMORLIN)}},
                                    &why, count))
        << why.toStdString();
  }
};

template <class T>
T* Picked(T* w, const QString& activity) {
  w->Show();
  w->cboMaster->setCurrentIndex(w->cboMaster->findText(activity));
  w->cboMaster_Click();
  return w;
}

const Writer kWriters[] = {
    {"ExportWindow",
     [] {
       orderexports::FromTheMenu();
     }},
    {"ImportQuickButton",
     [] {
       ASSERT_TRUE(WriteAll(storage::Folders().DataInPath + "new.csv", "N1,New one\r\n"));
       ASSERT_TRUE(WriteAll(storage::Folders().ImportTemplatePath + "Cust.cst",
                            "new.csv\r\nCSV\r\nStartLine=1\r\n[FIELDS]\r\nC_CODE\r\nC_NAME\r\n[LITERALS]\r\n"));
       ASSERT_TRUE(ActivityTemplate::Write(ActivityTemplate::Kind::Import, QStringLiteral("Daily"),
                                           QStringLiteral("Cust.cst"), QString()));
       Picked(forms::Load<frmQBImport>(), QStringLiteral("Daily"))->cmdOK->click();
     }},
    {"CustomerCheck", [] { forms::Load<frmConfigCust>()->cmdQC->click(); }},
    {"SearchKeys",
     [] {
       frmConfigCust* f = forms::Load<frmConfigCust>();
       f->cmdSetup->click();
       f->cboSrch->setCurrentIndex(1);
       emit f->cboSrch->activated(1);
     }},
    {"CustomerEditor", [] { ASSERT_TRUE(forms::Load<frmEditCust>(forms::TableRequest{})); }},
    {"PCClearWindow",
     [] {
       forms::TemplateRequest r;
       r.FromMainMenu = r.SelectClearMode = r.SelectPCMode = true;
       frmTableSelectPC* f = forms::Load<frmTableSelectPC>(r);
       ASSERT_TRUE(f);
       QList<int> boxes(ClearPCTemplate::GroupCount, 0);
       boxes[ClearPCTemplate::Customers] = 1;
       f->SetBoxes(boxes);
       f->cmdOK->click();
     }},
};

TEST_F(MergeShown, TheWindowThatStartedTheWriterShowsTheSummaryOfTheUploadItsFinishCounted) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    forms::UnloadAllExcept({});
    Leave(QLatin1String(w.name));
    TotalsWatcher totals;
    w.run();
    EXPECT_FALSE(pendingmerge::Pending());
    EXPECT_EQ(totals.shown.size(), 1) << totals.shown.join('\n').toStdString();
    EXPECT_TRUE(totals.shown.value(0).endsWith(QStringLiteral("Bob"))) << totals.shown.value(0).toStdString();
    // The next writer finds the orders as this one left them, no merge.
    QFile::remove(Data(ts::KEMORHDR));
    QFile::remove(Data(ts::KEMORLIN));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + ts::KEMORHDR, Data(ts::KEMORHDR)));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + ts::KEMORLIN, Data(ts::KEMORLIN)));
  }
}

}  // namespace
