// A handheld replaced mid-day gets the office's tables by Install Live
// Data. What its HotSyncs upload back (orders, audits, its totals) it gets
// empty: the PC's orders go out with the day's export, and the handheld's
// next HotSync brings only the orders taken on it, under its own figures.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

#include "UnattendedFixture.h"
#include "Waits.h"
#include "configurator/QualityGate.h"
#include "export/AfterExport.h"
#include "export/ExportRun.h"
#include "export/QuickButtonExport.h"
#include "handheld/HandheldWindows.h"
#include "handheld/InstallFiles.h"
#include "handheld/frmHHInstall.h"
#include "hhstatus/InstallStatus.h"
#include "hhstatus/StatusDetails.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/frmRemoteSync.h"
#include "runtime/ResStrings.h"
#include "storage/TableSet.h"

namespace {

namespace ts = tableset;

std::string Sorted(QStringList list) {
  std::sort(list.begin(), list.end());
  return list.join(QLatin1Char(' ')).toStdString();
}

class LiveInstallStory : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    for (const QString& dir : {storage::Folders().DataOutPath, storage::Folders().ExportTemplatePath})
      ASSERT_TRUE(QDir().mkpath(dir));
    RegisterUnattendedWindows();
    RegisterHandheldWindows();
    configurator::SetQualityGateChecks([](configurator::GateCaller) { return false; });
  }
  void TearDown() override {
    configurator::SetQualityGateChecks({});
    Unattended::TearDown();
  }

  // Install Live Data to user: the program files in a first HotSync, the
  // tables in the install's own; whether both HotSyncs ran and whether
  // every table was sent.
  struct Installed {
    bool bothHotSyncs = false, sent = false;
    bool Whole() const { return bothHotSyncs && sent; }
  };
  Installed InstallLive(const QString& user) {
    // The progress window of an earlier HotSync has gone: the install would
    // take it for its first HotSync's.
    EXPECT_TRUE(testwait::Until([] { return !handheldsim::ProgressWindow(); }));
    auto* f = forms::Load<frmHHInstall>();
    if (!f) return {};
    f->cboHSUsers->setCurrentIndex(f->cboHSUsers->findText(user));
    f->cboHSUsers_Click();
    int pressed = 0;
    QObject scope;
    const auto idle = [] {
      return !handheldsim::Manager::Instance().SessionRunning() && !handheldsim::ProgressWindow();
    };
    const auto press = [&pressed, user] {
      ++pressed;
      QString error;
      EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(user, {}, &error)) << error.toStdString();
    };
    testwait::WhenTrue(
        &scope, [idle] { return hotsync::State().InstallWaiting && idle(); },
        [&scope, idle, press] {
          press();
          testwait::WhenTrue(
              &scope, [idle] { return handheldsim::Manager::Instance().FlushWaiting() && idle(); }, press);
        });
    f->cmdLive->click();
    const bool sent = f->LiveQueued().size() == InstallFiles::LiveTables().size();
    forms::UnloadAllExcept({QStringLiteral("frmMainSync")});
    return {pressed == 2, sent};
  }

  // The live install's work folders in the program folder.
  static QStringList WorkFolders() {
    return QDir(storage::Folders().AppPath).entryList({QStringLiteral("*.kemwork")}, QDir::Dirs | QDir::Hidden);
  }
  static QStringList CodesOf(const handheldsim::HotSyncUser& u, int count) {
    QString machine, error;
    EXPECT_TRUE(handheldsim::MachineIdOf(u, &machine, &error)) << error.toStdString();
    QStringList codes;
    for (int i = 1; i <= count; ++i) codes << machine + QString::number(i);
    return codes;
  }

  // The day's export of the order codes, the order tables emptied after it.
  QStringList Export() {
    const QString file = storage::Folders().DataOutPath + "DAY.txt";
    QFile::remove(file);
    EXPECT_TRUE(WriteAll(storage::Folders().ExportTemplatePath + "Day.xor", "Filename=DAY\r\nTAB\r\nH_ORDCODE\r\n"));
    qbexport::State s;
    EXPECT_TRUE(qbexport::OpenTemplate(s, storage::Folders().ExportTemplatePath + "Day.xor"));
    EXPECT_TRUE(qbexport::DisplayData(s));
    exportrun::Settings settings;
    EXPECT_TRUE(exporttemplate::ToRunSettings(s.Template, storage::Folders().DataOutPath, &settings));
    exportrun::Hooks hooks;
    hooks.pauseSeconds = 0;
    QList<exportrun::Notice> notices;
    EXPECT_TRUE(qbexport::ExportOrders(s, settings, hooks, &notices).ok());
    EXPECT_EQ(exportrun::BackupAndEmptyOrderTables(), exportrun::EmptyOutcome::Emptied);
    QStringList codes;
    for (const QString& line : QString::fromLatin1(ReadAll(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      codes << line.trimmed();
    return codes;
  }
};

// Sales 002's handheld is replaced while the PC holds another handheld's
// orders, audit lines and totals. Over the day's two exports every order
// goes once, the audit lines stand once, and Sales 002's totals are the
// figures of the two orders taken on it.
TEST_F(LiveInstallStory, AHandheldInstalledLiveBringsBackOnlyItsOwnOrdersAndTotals) {
  const QString name = QStringLiteral("Sales 002");
  AddRecords(Data(ts::KEMLINK), {{{"LK_HOTSYNC", "Sales 066"}, {"LK_MACH_ID", "066"}}});
  const auto sales = AddHandheld(name, "Sales 002");
  const QStringList pc{QStringLiteral("0660001"), QStringLiteral("0660002"), QStringLiteral("0660003")};
  AddPCOrders(pc);
  for (const QString& code : pc) AddRecords(Data(ts::KEMAUDTH), {{{"A_ORDCODE", code.toLatin1()}}});
  AddRecords(Data(ts::KEMAUDHH), {{{"TH_NUMHEAD", "3"}, {"TH_NUMLINE", "6"}, {"TH_DOL_LIN", "6.00"},
                                   {"TH_MACHINE", "066"}}});
  basCommon::MakeHHStatusFile();
  basCommon::MakeHHStatus();
  basCommon::GetHHStatus();
  forms::Load<frmMainSync>();

  ASSERT_TRUE(InstallLive(name).Whole()) << responder->prompts().join('|').toStdString();
  for (const char* table : {"KEMORHDR", "KEMORLIN", "KEMAUDTH", "KEMAUDTL", "KEMAUDHH"}) {
    palmdb::Table t;
    ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(sales), QLatin1String(table), &t, nullptr)) << table;
    EXPECT_TRUE(t.records.isEmpty()) << table << " reached the handheld with " << t.records.size() << " records";
    EXPECT_EQ(t.fields.size(), handheldsim::SuppliedFields(QLatin1String(table)).size()) << table;
  }
  palmdb::Table customers;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(sales), QStringLiteral("KEMLINK"), &customers, nullptr));
  EXPECT_EQ(customers.records.size(), 2);  // the master tables go as the PC holds them

  const QStringList first = Export();
  QString error;
  ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(sales), sales, 2, 2, nullptr, &error)) << error.toStdString();
  Templates("Orders=1\r\nAudits=1\r\nHandheld Totals=1\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n",
            "Order Tables=1\r\nAudit Tables=1\r\nHandheld Totals=0\r\n", "");
  Start();
  ASSERT_TRUE(Press(name));
  UnattendedMode::cmdStopRemoteSync_Click();
  const QStringList second = Export();

  QString machine;
  ASSERT_TRUE(handheldsim::MachineIdOf(sales, &machine, &error)) << error.toStdString();
  const QStringList own{machine + "1", machine + "2"};
  EXPECT_EQ(Sorted(first), Sorted(pc));
  EXPECT_EQ(Sorted(second), Sorted(own)) << responder->prompts().join('|').toStdString();
  EXPECT_EQ(Sorted(Column(Data(ts::KEMAUDTH), "A_ORDCODE")), Sorted(pc));
  basCommon::StatusDetails details;
  ASSERT_EQ(basCommon::ReadStatusDetails(name, &details), basCommon::DetailsOutcome::Shown);
  EXPECT_EQ(details.handheld.orders, QStringLiteral("2"));
  EXPECT_EQ(details.handheld.lines, QStringLiteral("4"));
}

// A handheld holding orders the PC has not taken, taken on it since its
// last HotSync or kept by a HotSync stopped before they arrived whole, is
// sent nothing by Install Live Data, whose empty order tables would erase
// them: the operator hears how many and runs a HotSync first. After it
// every order stands once in the day's export, and the install goes
// through. No work folder of the install is left in the program folder.
TEST_F(LiveInstallStory, AHandheldHoldingOrdersThePCHasNotTakenIsSentNothingUntilAHotSyncTookThem) {
  Templates("Orders=1\r\nAudits=1\r\nHandheld Totals=1\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n",
            "Order Tables=1\r\nAudit Tables=1\r\nHandheld Totals=0\r\n", "");
  struct Case {
    const char* what;
    bool stopped;
  };
  for (const Case& c : {Case{"taken since its last HotSync", false}, Case{"kept by a stopped HotSync", true}}) {
    SCOPED_TRACE(c.what);
    const QString name = QString::fromLatin1(c.stopped ? "Sales 004" : "Sales 003");
    const auto sales = AddHandheld(name, name.toLatin1(), 3);
    basCommon::MakeHHStatusFile();
    basCommon::MakeHHStatus();
    basCommon::GetHHStatus();
    if (c.stopped) {
      // Transfers: 1 links, 2 KEMORHDR, then the cradle is pulled.
      handheldsim::SessionOptions o;
      o.abortAfter = 2;
      Start();
      ASSERT_TRUE(Press(name, o));
      UnattendedMode::cmdStopRemoteSync_Click();
      ASSERT_TRUE(Column(Data(ts::KEMORHDR), "H_ORDCODE").isEmpty());
    }
    forms::Load<frmMainSync>();

    const Installed refused = InstallLive(name);
    EXPECT_TRUE(refused.bothHotSyncs);
    EXPECT_FALSE(refused.sent);
    ASSERT_FALSE(responder->prompts().isEmpty());
    EXPECT_EQ(responder->prompts().last().toStdString(),
              LoadResString(26093).arg(name, QStringLiteral("3"), QStringLiteral("0")).toStdString());
    EXPECT_EQ(OrdersOnHandheld(Handheld(sales)), 3);
    EXPECT_EQ(WorkFolders(), QStringList());

    Start();
    ASSERT_TRUE(Press(name));
    UnattendedMode::cmdStopRemoteSync_Click();
    EXPECT_EQ(Sorted(Export()), Sorted(CodesOf(sales, 3))) << responder->prompts().join('|').toStdString();
    EXPECT_EQ(OrdersOnHandheld(Handheld(sales)), 0);

    EXPECT_TRUE(InstallLive(name).Whole()) << responder->prompts().join('|').toStdString();
    EXPECT_EQ(OrdersOnHandheld(Handheld(sales)), 0);
    EXPECT_EQ(WorkFolders(), QStringList());
  }
}

}  // namespace
