// Check All from the Configurator, and the quality-check gate as its
// requesters use it.
#include <QPushButton>
#include <QTimer>

#include "ConfiguratorFixture.h"
#include "configurator/CheckAll.h"
#include "configurator/ConfiguratorState.h"
#include "configurator/QualityGate.h"
#include "configurator/frmConfig.h"
#include "quality/CheckFrame.h"
#include "quality/QualityState.h"

using configurator::GateCaller;
using configurator::QualityCheckGate;

namespace {

// Like the download window before it asks: the requester's own window.
Form* OpenRequester() {
  Form* f = forms::Load(QStringLiteral("frmTableSelectDL"));
  f->Show();
  return f;
}

}  // namespace

class CheckAllTest : public ConfigTest {
 protected:
  frmConfig* OpenConfigurator() {
    forms::Show(QStringLiteral("frmConfig"));
    return forms::Find<frmConfig>();
  }
  // Two items whose search values differ only in case: one Warn row.
  void WarnOnly() { Items({{"ab1", "X1", "1.00"}, {"AB1", "X2", "2.00"}}); }
  // A blank item code besides the warning: a Fatal row.
  void FatalAndWarn() { Items({{"ab1", "", "1.00"}, {"AB1", "X2", "2.00"}}); }
};

TEST_F(CheckAllTest, WarnRowsOnlyPassByHandAndAtTheGate) {
  WarnOnly();
  frmConfig* f = OpenConfigurator();
  f->cmdCheckAll->click();
  EXPECT_EQ(boxes.prompts(), QStringList{Res(50017)});
  EXPECT_FALSE(results.IsLoaded());
  EXPECT_FALSE(quality::State().QCWaiting);
  EXPECT_FALSE(configurator::State().QCOnLoad);
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmConfig")));
  f->cmdCancel->click();

  Form* requester = OpenRequester();
  EXPECT_TRUE(QualityCheckGate(GateCaller::Download));
  EXPECT_EQ(boxes.prompts().last(), Res(50017));
  EXPECT_EQ(boxes.prompts().size(), 2);
  EXPECT_FALSE(results.IsShown());
  EXPECT_FALSE(quality::State().QCWaiting);
  EXPECT_FALSE(configurator::State().QCOnLoad);
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_TRUE(requester->IsLoaded());
  // The Configurator stays loaded and unseen after a passed gate.
  Form* config = forms::Find(QStringLiteral("frmConfig"));
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->isVisible());
  // KEMITEM.DBF was prepared: both keys upper-cased and sorted.
  EXPECT_EQ(Column("KEMITEM.DBF", "I_ITEMCODE"), QStringList({QString("X1").leftJustified(20), QString("X2").leftJustified(20)}));
}

TEST_F(CheckAllTest, AFatalRowStopsTheRequesterWithEveryRowShown) {
  FatalAndWarn();
  Form* requester = OpenRequester();
  EXPECT_FALSE(QualityCheckGate(GateCaller::Download));
  EXPECT_EQ(boxes.prompts(), QStringList{Res(136)});
  EXPECT_EQ(boxes.calls()[0].buttons, vbmsg::vbExclamation);
  EXPECT_EQ(boxes.calls()[0].title, Res(101));
  EXPECT_TRUE(results.IsShown());
  EXPECT_EQ(Severities(), QStringList({Res(50015), Res(50016)}));
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_FALSE(quality::State().QCWaiting);
  // The results window's OK ends the run and unloads the unseen Configurator.
  EXPECT_TRUE(configurator::State().QCOnLoad);
  Form* config = forms::Find(QStringLiteral("frmConfig"));
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->isVisible());
  EXPECT_TRUE(requester->IsLoaded());
}

TEST_F(CheckAllTest, AFatalRowWhileTheUnattendedWindowCameFromTheMainWindowTells142) {
  FatalAndWarn();
  // At the unattended start: 142, and the flag is gone whatever follows.
  configurator::State().UAFromMain = true;
  EXPECT_FALSE(QualityCheckGate(GateCaller::UnattendedStart));
  EXPECT_EQ(boxes.prompts(), QStringList{Res(142)});
  EXPECT_FALSE(configurator::State().UAFromMain);
  EXPECT_FALSE(quality::State().QCFatalFound);
  forms::UnloadAllExcept({});
  results.Unload();

  // By hand, with no requester: 142, and QCFatalFound stays set.
  configurator::State().QCOnLoad = false;
  configurator::State().UAFromMain = true;
  frmConfig* f = OpenConfigurator();
  f->cmdCheckAll->click();
  EXPECT_EQ(boxes.prompts().last(), Res(142));
  EXPECT_FALSE(configurator::State().UAFromMain);
  EXPECT_TRUE(quality::State().QCFatalFound);
  EXPECT_TRUE(results.IsShown());

  // A passed unattended gate clears UAFromMain as well.
  forms::UnloadAllExcept({});
  results.Unload();
  WarnOnly();
  configurator::State().UAFromMain = true;
  EXPECT_TRUE(QualityCheckGate(GateCaller::UnattendedStart));
  EXPECT_FALSE(configurator::State().UAFromMain);
}

TEST_F(CheckAllTest, AFatalRowByHandTells136AndLeavesTheConfiguratorOpen) {
  FatalAndWarn();
  frmConfig* f = OpenConfigurator();
  Form* other = forms::Load(QStringLiteral("frmAbout"));
  f->cmdCheckAll->click();
  EXPECT_EQ(boxes.prompts(), QStringList{Res(136)});
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_FALSE(configurator::State().QCOnLoad);
  EXPECT_TRUE(results.IsShown());
  EXPECT_TRUE(f->isVisible());
  // No requester waited: the checks unloaded the other windows.
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmAbout")));
  Q_UNUSED(other);
}

TEST_F(CheckAllTest, AFatalRowOfAnEarlierCheckAloneDoesNotDecideCheckAll) {
  FatalAndWarn();
  frmConfig* f = OpenConfigurator();
  f->cmdItems2->click();
  EXPECT_TRUE(quality::State().QCFatalFound);
  results.Unload();
  WarnOnly();
  f->cmdCheckAll->click();
  EXPECT_EQ(boxes.prompts().last(), Res(50017));
  EXPECT_FALSE(quality::State().QCFatalFound);
}

TEST_F(CheckAllTest, LinksTemplatesAndBarCodesNeverStopADownload) {
  // The links table is empty (as supplied); two items share a bar code.
  Put("KEMITEM.DBF", {{"A1", "A1", "B#1", "", "", "1.00"}, {"A2", "A2", "B#1", "", "", "2.00"}});
  QList<configurator::TemplateCheck> asked;
  configurator::SetTemplateChecks([&](configurator::TemplateCheck t, quality::CheckHost& host) {
    asked << t;
    EXPECT_TRUE(quality::State().QCCheckAll);
    quality::AddResultRow(host, Res(50016), "PC: Basic Setup: Download", "Blank Template", "issue", "fix", "DST",
                          "Route1.dst", "");
  });
  EXPECT_TRUE(QualityCheckGate(GateCaller::Download));
  configurator::SetTemplateChecks({});
  using T = configurator::TemplateCheck;
  EXPECT_EQ(asked, QList<T>({T::Download, T::Upload, T::Import, T::Export, T::QuickButtons, T::Unattended}));
  EXPECT_EQ(boxes.prompts(), QStringList{Res(50017)});
  EXPECT_FALSE(results.IsLoaded());
}

TEST_F(CheckAllTest, BackupAndPrintingHaveNothingToCheck) {
  frmConfig* f = OpenConfigurator();
  for (QPushButton* b : {f->cmdBackup2, f->cmdPrinter2}) {
    b->click();
    EXPECT_EQ(boxes.prompts().last(), Res(50005));
    EXPECT_FALSE(results.IsLoaded());
  }
  EXPECT_EQ(boxes.prompts().size(), 2);
}

TEST_F(CheckAllTest, AConfigureButtonWhileARequesterWaitsUnloadsNothing) {
  frmConfig* f = OpenConfigurator();
  forms::Load(QStringLiteral("frmAbout"));
  quality::State().QCWaiting = true;
  f->cmdPrinter1->click();
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmAbout")));
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmConfigPrint")));
  quality::State().QCWaiting = false;
  f->cmdPrinter1->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmAbout")));
  EXPECT_TRUE(f->IsLoaded());
}

TEST_F(CheckAllTest, TheOptionsButtonsLeaveNoPageAndNoFlagBehind) {
  frmConfig* f = OpenConfigurator();
  QString seen;
  // The setup window closes itself at once; it sees its page while open.
  for (auto [b, mode] : {std::pair{f->cmdQB1, "QB"}, {f->cmdUA1, "UA"}, {f->cmdBackup1, "Backup"}}) {
    QObject scope;  // a timer that did not fire dies with the test
    QTimer::singleShot(0, &scope, [&] {
      const auto* r = HandedTo<forms::OptionsRequest>("frmOptions");
      ASSERT_NE(r, nullptr);
      seen = r->OpenMode;
      EXPECT_TRUE(r->FromConfigurator);
      forms::Unload(QStringLiteral("frmOptions"));
    });
    b->click();
    EXPECT_EQ(seen, QLatin1String(mode));
  }
  // The download row hands its flag to the download window.
  f->cmdDownload1->click();
  ASSERT_NE(HandedTo<forms::TemplateRequest>("frmTableSelectDL"), nullptr);
  EXPECT_TRUE(HandedTo<forms::TemplateRequest>("frmTableSelectDL")->FromConfigurator);
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmTableSelectDL")));
}

TEST_F(CheckAllTest, AGateThatCannotRunRefusesAndLeavesNothingWaiting) {
  // A Configurator whose load runs nothing.
  forms::Register(QStringLiteral("frmConfig"), [] { return new OtherWindow(QStringLiteral("frmConfig")); });
  EXPECT_FALSE(QualityCheckGate(GateCaller::LiveInstall));
  RegisterConfiguratorWindows();
  EXPECT_EQ(boxes.prompts(), QStringList{Res(50150)});
  EXPECT_FALSE(quality::State().QCWaiting);
  EXPECT_FALSE(configurator::State().QCOnLoad);
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConfig")));

  // Asked while a check runs (here: from inside a template check).
  bool inner = true;
  configurator::SetTemplateChecks([&](configurator::TemplateCheck t, quality::CheckHost&) {
    if (t == configurator::TemplateCheck::Download) inner = QualityCheckGate(GateCaller::Download);
  });
  frmConfig* f = OpenConfigurator();
  f->cmdCheckAll->click();
  configurator::SetTemplateChecks({});
  EXPECT_FALSE(inner);
  EXPECT_EQ(boxes.prompts(), QStringList({Res(50150), Res(50123), Res(50017)}));
}

TEST_F(CheckAllTest, TheGuideCheckListsCustomersThenItemsAndAlwaysTells136) {
  Put("KEMCUST.DBF", {{"", "C1"}, {"S2", ""}});
  Items({{"A1", "", "1.00"}});
  configurator::WindowHost page(quality::HostKind::GuidePage4, QStringLiteral("frmQuickStart4"));
  configurator::State().UAFromMain = true;
  EXPECT_EQ(configurator::QuickStartCheck(page), configurator::Verdict::Fatal);
  EXPECT_EQ(configurator::State().ReturnForm, QStringLiteral("frmQuickStart4"));
  ASSERT_EQ(results.Rows(), 3);
  EXPECT_TRUE(results.Cell(1, 2).endsWith(Res(50030)));
  EXPECT_TRUE(results.Cell(3, 2).endsWith(Res(50033)));
  EXPECT_EQ(boxes.prompts(), QStringList{Res(136)});
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_TRUE(configurator::State().UAFromMain);
  EXPECT_TRUE(results.IsShown());

  // An empty item table: the customer rows alone; nothing at all: 50017.
  results.Unload();
  Items({});
  configurator::QuickStartCheck(page);
  EXPECT_EQ(results.Rows(), 2);
  results.Unload();
  Put("KEMCUST.DBF", {});
  configurator::State().QCOnLoad = true;
  EXPECT_EQ(configurator::QuickStartCheck(page), configurator::Verdict::NoFatal);
  EXPECT_EQ(boxes.prompts().last(), Res(50017));
  EXPECT_FALSE(configurator::State().QCOnLoad);
  EXPECT_FALSE(results.IsLoaded());
}
