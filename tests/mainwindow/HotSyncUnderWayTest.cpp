// While this program's own HotSync is under way, its uploads are its own: a
// viewer or an export the operator runs meanwhile does not take them for a
// stopped HotSync's. The viewer shows the table and says what waits, the
// export is refused and says to run it again once the HotSync has ended;
// the HotSync's end merges the PC's orders back and counts the upload once,
// and nothing is left that blocks the next HotSync or export.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "OrderExports.h"
#include "TotalsWatcher.h"
#include "UnattendedFixture.h"
#include "Waits.h"
#include "configurator/QualityGate.h"
#include "forms/TableRequest.h"
#include "hhstatus/StatusDetails.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/frmAppend.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "runtime/ResStrings.h"
#include "storage/TableSet.h"
#include "viewing/ViewingWindows.h"
#include "viewing/frmViewData.h"

namespace {

namespace ts = tableset;

QStringList Sorted(QStringList list) {
  std::sort(list.begin(), list.end());
  return list;
}
// The first words of a message, before its first argument.
QString Opening(int id) { return LoadResString(id).section(QLatin1Char('%'), 0, 0); }

class HotSyncUnderWay : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    for (const QString& dir : {storage::Folders().DataOutPath, storage::Folders().ExportTemplatePath,
                               storage::Folders().QuickButtonsPath})
      ASSERT_TRUE(QDir().mkpath(dir));
    RegisterUploadWindow();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    RegisterQuickButtonWindows();
    RegisterViewingWindows();
    RegisterExportWindows();
    configurator::SetQualityGateChecks([](configurator::GateCaller) { return false; });
    orderexports::WriteDayActivity();
  }
  void TearDown() override {
    configurator::SetQualityGateChecks({});
    Unattended::TearDown();
  }

  QStringList Export() { return orderexports::ByQuickButton(); }
  QStringList ExportFromTheMenu() { return orderexports::CodesFromTheMenu(); }

  // View > Orders > Headers: the headers it shows.
  int ViewHeaders() {
    forms::TableRequest orders = forms::RequestFor(forms::Table::OrHdr);
    orders.FromMainMenu = true;
    forms::Open<frmViewData>(orders);
    frmViewData* v = forms::Find<frmViewData>();
    EXPECT_NE(v, nullptr) << Said().toStdString();
    if (!v) return -1;
    const int shown = v->lblCount->text().section(QLatin1Char(' '), -1).toInt();
    v->Unload();
    return shown;
  }

  // What the operator does at the report of transfer `at` of the HotSync
  // the control raises, or at its start for 0 (after the HotSync's own
  // handler): opens the viewer of the headers, then runs an export.
  void AtReport(SFrmAX40* control, int at, QObject* scope) {
    QObject::connect(control, &SFrmAX40::HotSyncStatus, scope, [this, at](int status, int) {
      if (status == 3) ++reported_;
      if (status != (at == 0 ? 1 : 3) || reported_ != at) return;
      const qsizetype before = responder->prompts().size();
      viewed = ViewHeaders();
      exported = ExportFromTheMenu();
      toldThen = responder->prompts().mid(before).join(QStringLiteral("\n---\n"));
    });
  }

  int UploadCounts() const { return int(Column(Data(ts::KEMTOTALPC), "TP_EVENT").count("UPLOAD-ADD")); }
  QString Said() const { return responder->prompts().join(QStringLiteral("\n---\n")); }
  QString MachineOf(const handheldsim::HotSyncUser& user) const {
    QString machine, error;
    EXPECT_TRUE(handheldsim::MachineIdOf(user, &machine, &error)) << error.toStdString();
    return machine;
  }

  // After the HotSync: nothing waits or blocks, every order once, the
  // upload counted once as Sales 1's (the newest of uploads counts), and
  // the next export sends each once.
  void ExpectEveryOrderOnce(const QStringList& every, int uploads = 1) {
    EXPECT_FALSE(pendingmerge::Pending()) << Said().toStdString();
    EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
    EXPECT_EQ(Sorted(Column(Data(ts::KEMORHDR), "H_ORDCODE")), Sorted(every)) << Said().toStdString();
    EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_ORDCODE").size(), 2 * every.size());
    EXPECT_EQ(UploadCounts(), uploads) << Said().toStdString();
    EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_HOTSYNC").value(0), "Sales 1");
    EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_CURHEAD").value(0), "3");
    EXPECT_EQ(Sorted(Export()), Sorted(every)) << Said().toStdString();
  }

  int viewed = -1;
  QStringList exported;
  QString toldThen;

 private:
  int reported_ = 0;
};

// The HotSync, the transfer at whose report the operator looks, and how
// many headers the table holds then: the PC's two before the uploads are
// queued (their copies taken all the same), then the uploaded three, the
// PC's two waiting in the saved copy.
struct Moment {
  const char* name;
  bool attended;
  int report;
  int headersShown;
};
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

// Unattended, transfers: 1 links (its report queues the uploads), 2
// KEMORHDR, 3 KEMORLIN, 4 the user's totals, then the clear. Attended: 1
// links, 2 KEMORHDR, 3 KEMORLIN.
constexpr Moment kMoments[] = {{"unattended, its copies taken", false, 0, 2},
                               {"unattended, the links arrived", false, 1, 2},
                               {"unattended, the headers arrived", false, 2, 3},
                               {"unattended, the lines arrived", false, 3, 3},
                               {"unattended, the handheld's totals arrived", false, 4, 3},
                               {"attended, its copies taken", true, 0, 2},
                               {"attended, the links arrived", true, 1, 2},
                               {"attended, the headers arrived", true, 2, 3},
                               {"attended, the lines arrived", true, 3, 3}};

class UnderWayAt : public HotSyncUnderWay, public ::testing::WithParamInterface<Moment> {};

TEST_P(UnderWayAt, AViewerAndAnExportLeaveTheUploadToTheHotSyncsEnd) {
  const Moment& m = GetParam();
  const QString user = QStringLiteral("Sales 1");
  const auto sales = AddHandheld(user, "Sales 1", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  if (!m.attended) {
    frmMainSync* engine = Start();
    QObject scope;
    AtReport(engine->SFMain, m.report, &scope);
    ASSERT_TRUE(Press(user));
  } else {
    basCommon::GetHHStatus();
    forms::Load<frmMainSync>();
    TotalsWatcher totals;  // the upload's summary, once its orders are in
    QObject scope;
    frmUploadSelect* f = forms::Load<frmUploadSelect>(forms::TemplateRequest{});
    ASSERT_TRUE(f);
    f->SetBoxes({1, 0, 0, 0, 0, 0});
    AtReport(f->SFUpload, m.report, &scope);
    testwait::WhenTrue(
        &scope, [] { return handheldsim::Manager::Instance().FlushWaiting(); },
        [user] {
          QString error;
          EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(user, {}, &error)) << error.toStdString();
        });
    f->cmdOK->click();
    forms::UnloadAllExcept({QStringLiteral("frmMainSync")});
    ASSERT_EQ(totals.shown.size(), 1) << Said().toStdString();
    EXPECT_TRUE(totals.shown[0].startsWith(QStringLiteral("3/6/"))) << totals.shown[0].toStdString();
  }
  // Meanwhile: the viewer showed the table as it stood and said what
  // waits; the export sent nothing and said to run it again later.
  EXPECT_EQ(viewed, m.headersShown);
  EXPECT_TRUE(exported.isEmpty()) << exported.join(' ').toStdString();
  EXPECT_TRUE(toldThen.contains(Opening(2170) + user)) << toldThen.toStdString();
  // Once the record names the uploads, the viewer says what it does not show.
  EXPECT_EQ(toldThen.contains(Opening(2155)), m.report > 0) << toldThen.toStdString();

  const QString machine = MachineOf(sales);
  if (!m.attended) {
    EXPECT_EQ(OrdersOnHandheld(Handheld(sales)), 0);
    EXPECT_EQ(Letter(user), "G") << Said().toStdString();
  }
  ExpectEveryOrderOnce({machine + "1", machine + "2", machine + "3", "PC1", "PC2"});
  if (m.attended) return;
  // The next HotSync is not refused (2121, 2130) and brings nothing again.
  const qsizetype before = responder->prompts().size();
  ASSERT_TRUE(Press(user));
  const QString next = responder->prompts().mid(before).join(QStringLiteral("\n---\n"));
  EXPECT_FALSE(next.contains(Opening(2121))) << next.toStdString();
  EXPECT_FALSE(next.contains(LoadResString(2130))) << next.toStdString();
  EXPECT_TRUE(Column(Data(ts::KEMORHDR), "H_ORDCODE").isEmpty()) << next.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Moments, UnderWayAt, ::testing::ValuesIn(kMoments));

// The Export QuickButton run at the report of the headers of Sales 1's
// unattended HotSync is refused (the tables are the HotSync's) and records
// no export: the newest totals record of Sales 1 stays its upload, so its
// Status Details show the PC's figures of it beside the handheld's, and its
// letter is "G".
TEST_F(HotSyncUnderWay, TheExportQuickButtonRefusedMeanwhileRecordsNoExport) {
  const QString user = QStringLiteral("Sales 1");
  const auto sales = AddHandheld(user, "Sales 1", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  {
    QObject scope;
    int reported = 0;
    QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
      if (status != 3 || ++reported != 2) return;  // 1 links, 2 KEMORHDR
      const qsizetype before = responder->prompts().size();
      exported = Export();
      toldThen = responder->prompts().mid(before).join(QStringLiteral("\n---\n"));
    });
    ASSERT_TRUE(Press(user));
  }
  EXPECT_TRUE(exported.isEmpty()) << exported.join(' ').toStdString();
  EXPECT_TRUE(toldThen.contains(Opening(2170) + user)) << toldThen.toStdString();
  // It says that nothing was exported and to run it again once the HotSync
  // has ended; no table is held, so nothing sends the operator to wait for one.
  EXPECT_TRUE(toldThen.contains(LoadResString(11095))) << toldThen.toStdString();
  EXPECT_FALSE(toldThen.contains(QStringLiteral("the table is free"))) << toldThen.toStdString();
  EXPECT_FALSE(Column(Data(ts::KEMTOTALPC), "TP_EVENT").contains(QStringLiteral("EXPORT"))) << Said().toStdString();
  basCommon::StatusDetails details;
  ASSERT_EQ(basCommon::ReadStatusDetails(user, &details), basCommon::DetailsOutcome::Shown);
  EXPECT_EQ(QStringList({details.pc.orders, details.pc.lines}), QStringList({"3", "6"}));
  EXPECT_TRUE(basCommon::TotalsAgree(details.handheld, details.pc))
      << details.handheld.orders.toStdString() << " / " << details.pc.orders.toStdString();
  EXPECT_EQ(Letter(user), "G") << Said().toStdString();
  const QString machine = MachineOf(sales);
  ExpectEveryOrderOnce({machine + "1", machine + "2", machine + "3", "PC1", "PC2"});
}

// The cradle is pulled once the headers have come: the viewer opened at
// their report leaves them to the HotSync's end, which puts them back, so
// the handheld keeps its orders and its next HotSync brings each once.
TEST_F(HotSyncUnderWay, AViewerDuringAnAbortedHotSyncLeavesThePutBackToItsEnd) {
  const QString user = QStringLiteral("Sales 1");
  const auto sales = AddHandheld(user, "Sales 1", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  {
    QObject scope;
    AtReport(engine->SFMain, 2, &scope);
    handheldsim::SessionOptions o;
    o.abortAfter = 2;  // 1 links, 2 KEMORHDR
    ASSERT_TRUE(Press(user, o));
  }
  EXPECT_EQ(viewed, 3);
  EXPECT_TRUE(toldThen.contains(Opening(2170) + user)) << toldThen.toStdString();
  EXPECT_FALSE(pendingmerge::Pending()) << Said().toStdString();
  EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
  EXPECT_EQ(Sorted(Column(Data(ts::KEMORHDR), "H_ORDCODE")), QStringList({"PC1", "PC2"})) << Said().toStdString();
  EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_ORDCODE").size(), 4);
  EXPECT_EQ(OrdersOnHandheld(Handheld(sales)), 3);
  // Counted as the end step counts it: nothing added.
  EXPECT_EQ(UploadCounts(), 1) << Said().toStdString();
  EXPECT_EQ(Column(Data(ts::KEMTOTALPC), "TP_CURHEAD").value(0), "0");

  ASSERT_TRUE(Press(user));
  const QString machine = MachineOf(sales);
  EXPECT_EQ(OrdersOnHandheld(Handheld(sales)), 0);
  ExpectEveryOrderOnce({machine + "1", machine + "2", machine + "3", "PC1", "PC2"}, 2);
}

}  // namespace
