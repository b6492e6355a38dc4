// A handheld keeps its orders only where the PC does not hold them. Once
// what it sent stands in the PC's tables, it is cleared, also while the
// merge of the PC's earlier orders has to wait: its next HotSync then
// brings only its new orders, and every order reaches the exports once.
// Where what arrived waits to be put back, the handheld keeps its orders.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "FileBytes.h"
#include "KillRun.h"
#include "OrderExports.h"
#include "OtherProgram.h"
#include "UnattendedFixture.h"
#include "Waits.h"
#include "configurator/QualityGate.h"
#include "forms/TemplateRequest.h"
#include "handheld/HandheldWindows.h"
#include "handheld/frmTableSelect.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/frmAppend.h"
#include "mainwindow/StartUp.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "runtime/ResStrings.h"
#include "storage/TableSet.h"

namespace {

namespace ts = tableset;
using pendingmerge::Action;

std::string Sorted(QStringList list) {
  std::sort(list.begin(), list.end());
  return list.join(QLatin1Char(' ')).toStdString();
}
// The first words of a message, before its first argument.
QString Opening(int id) { return LoadResString(id).section(QLatin1Char('%'), 0, 0).left(60); }


// What waits beside the handheld's clear, and whether it runs: where an
// append waits the handheld's orders are in the tables; where a put-back
// waits they are not.
struct WaitCase {
  const char* name;
  Action waits;
  bool clears;
};
constexpr WaitCase kWaitCases[] = {{"append", Action::Append, true}, {"put back", Action::PutBack, false}};

class HandheldClear : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    for (const QString& dir : {storage::Folders().ImagesPath, storage::Folders().DataOutPath,
                               storage::Folders().ExportTemplatePath, storage::Folders().QuickButtonsPath})
      ASSERT_TRUE(QDir().mkpath(dir));
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    RegisterHandheldWindows();
    RegisterQuickButtonWindows();
    configurator::SetQualityGateChecks([](configurator::GateCaller) { return false; });
  }
  void TearDown() override {
    configurator::SetQualityGateChecks({});
    Unattended::TearDown();
  }

  // The day's export by its QuickButton, the order tables emptied after
  // it: the order codes it wrote.
  QStringList Export() {
    orderexports::WriteDayActivity();
    return orderexports::ByQuickButton();
  }

  // Clear Tables on Handheld with the order tables chosen, user's HotSync
  // button pressed once the flush waits; whether it was pressed.
  bool ClearOnHandheld(const QString& user) {
    auto* f = forms::Load<frmTableSelectCL>(forms::TemplateRequest{});
    EXPECT_TRUE(f);
    if (!f) return false;
    f->SetBoxes({1, 0, 0});
    bool pressed = false;
    QObject scope;
    testwait::WhenTrue(
        &scope,
        [] {
          handheldsim::Manager& m = handheldsim::Manager::Instance();
          return m.FlushWaiting() && !m.SessionRunning();
        },
        [&pressed, user] {
          pressed = true;
          QString error;
          EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(user, {}, &error)) << error.toStdString();
        });
    f->cmdOK->click();  // the warning answered Yes
    forms::UnloadAllExcept({QStringLiteral("frmMainSync")});
    return pressed;
  }

  // What a merge refused after an upload leaves: the handheld's orders
  // (uploaded) in the tables, the PC's (pcs) only in the saved copies, the
  // record naming the order tables with step.
  void LeaveWaiting(Action step, const QStringList& pcs, const QStringList& uploaded, const QString& user = {}) {
    const QByteArray emptyHeaders = ReadAll(Data(ts::KEMORHDR)), emptyLines = ReadAll(Data(ts::KEMORLIN));
    AddPCOrders(pcs);
    ASSERT_TRUE(QFile::rename(Data(ts::KEMORHDR), Data(ts::KEMORHDR_DAP)));
    ASSERT_TRUE(QFile::rename(Data(ts::KEMORLIN), Data(ts::KEMORLIN_DAP)));
    Write(Data(ts::KEMORHDR), emptyHeaders);
    Write(Data(ts::KEMORLIN), emptyLines);
    AddPCOrders(uploaded);
    QString why;
    ASSERT_TRUE(pendingmerge::Begin({{step, QString(ts::KEMORHDR)}, {step, QString(ts::KEMORLIN)}}, &why, {}, user))
        << why.toStdString();
  }
  // The saved copy of the headers cut short after the record named it, as
  // a failing disk leaves it: no merge can take it, nobody holds a table.
  void CutCopy() {
    good = ReadAll(Data(ts::KEMORHDR_DAP));
    Write(Data(ts::KEMORHDR_DAP), good.left(good.size() - 40));
  }
  void MendCopy() { Write(Data(ts::KEMORHDR_DAP), good); }

  QString Said() const { return responder->prompts().join(QStringLiteral("\n---\n")); }
  // The tables, their saved copies and the record of the merge, with their
  // bytes.
  static QMap<QString, QByteArray> PcTables(const QStringList& names = {QStringLiteral("*.DBF"), QStringLiteral("*.DAP"),
                                                                        QStringLiteral("*.PND")}) {
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(storage::Folders().DBFPath).entryList(names, QDir::Files))
      out.insert(Data(f), ReadAll(Data(f)));
    return out;
  }

  QByteArray good;

  static void ExpectUnchanged(const QMap<QString, QByteArray>& before) {
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_TRUE(ReadAll(it.key()) == it.value()) << it.key().toStdString() << " changed";
  }
  // Nothing waits and the order tables are empty again, for the next case.
  void Clean() {
    QFile::remove(Data(ts::PendingMergeRecord));
    for (const QString& f : DapFiles()) QFile::remove(Data(f));
    for (const QString& t : {QString(ts::KEMORHDR), QString(ts::KEMORLIN)}) {
      QFile::remove(Data(t));
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, Data(t)));
    }
  }
};

// The office's day: Sales 101's upload arrives whole, and another program
// takes the headers before the merge, which waits. The export finishes
// the merge; the handheld, cleared in that HotSync, brings only its new
// orders the next time, and the two exports hold every order once.
TEST_F(HandheldClear, AHandheldWhoseMergeWaitedBringsOnlyItsNewOrdersAndEachIsExportedOnce) {
  const QString name = QStringLiteral("Sales 101");
  const auto sales = AddHandheld(name, "Sales 101", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  std::unique_ptr<OtherProgram> other = PressWithTheHeadersTaken(engine, name);
  ASSERT_TRUE(other && other->locked());
  EXPECT_TRUE(pendingmerge::Pending());
  EXPECT_EQ(OrdersOnHandheld(Handheld(sales)), 0) << Said().toStdString();
  EXPECT_FALSE(Said().contains(Opening(2123))) << Said().toStdString();
  other.reset();

  const QStringList first = Export();
  EXPECT_FALSE(pendingmerge::Pending()) << Said().toStdString();
  QString error;
  ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(sales), sales, 2, 2, nullptr, &error)) << error.toStdString();
  ASSERT_TRUE(Press(name));
  const QStringList second = Export();

  QString machine;
  ASSERT_TRUE(handheldsim::MachineIdOf(sales, &machine, &error)) << error.toStdString();
  QStringList every{"PC1", "PC2"};
  for (int n = 1; n <= 5; ++n) every << machine + QString::number(n);
  EXPECT_EQ(Sorted(first + second), Sorted(every)) << "first " << first.join(' ').toStdString() << ", second "
                                                    << second.join(' ').toStdString();
  EXPECT_EQ(OrdersOnHandheld(Handheld(sales)), 0);
}

// A later handheld's upload is refused while the merge of an earlier one
// waits: the box names the handheld and says that it keeps its orders
// because its own upload did not come in, not that anything of it waits
// to be put back.
TEST_F(HandheldClear, AnUploadRefusedWhileAnEarlierMergeWaitsSaysTheHandheldKeepsItsOrders) {
  const auto later = AddHandheld(QStringLiteral("Sales 102"), "Sales 102", 2);
  Templates(kOrdersOnly, kClearOrders, "");
  LeaveWaiting(Action::Append, {QStringLiteral("PC1")}, {QStringLiteral("E1")});
  OtherProgram other(Data(ts::KEMORHDR), false, true);
  ASSERT_TRUE(other.locked());
  Start();
  ASSERT_TRUE(Press(QStringLiteral("Sales 102")));
  EXPECT_EQ(OrdersOnHandheld(Handheld(later)), 2);
  EXPECT_TRUE(Said().contains(LoadResString(2130))) << Said().toStdString();
  EXPECT_TRUE(Said().startsWith(LoadResString(2160).arg(QStringLiteral("Sales 102")))) << Said().toStdString();
  EXPECT_FALSE(Said().contains(Opening(2123))) << Said().toStdString();
}

// A HotSync that clears the handheld without an upload while another
// program holds the headers, so that a merge of an earlier upload cannot be
// finished: the handheld is cleared where what it sent stands in the
// tables (an append waits), and keeps its orders, saying so, where what
// arrived waits to be put back.
TEST_F(HandheldClear, AClearWithoutUploadRunsUnlessWhatArrivedWaitsToBePutBack) {
  Templates("", kClearOrders, "");
  for (const WaitCase& c : kWaitCases) {
    SCOPED_TRACE(c.name);
    const QString user = QStringLiteral("Sales ") + QString::number(int(c.waits) + 1);
    const auto hh = AddHandheld(user, user.toLatin1(), 3);
    LeaveWaiting(c.waits, {QStringLiteral("PC1")}, {QStringLiteral("E1")});
    // The end step writes the handheld's identification into the links.
    const auto before = PcTables({QStringLiteral("KEMOR*"), QStringLiteral("*.PND")});
    {
      OtherProgram other(Data(ts::KEMORHDR), false, true);
      ASSERT_TRUE(other.locked());
      if (!hotsync::State().RemoteSyncActive) Start();
      const qsizetype said = responder->prompts().size();
      ASSERT_TRUE(Press(user));
      EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), c.clears ? 0 : 3);
      const QString now = responder->prompts().mid(said).join(QStringLiteral("\n---\n"));
      EXPECT_EQ(now.contains(LoadResString(2123)), !c.clears) << now.toStdString();
    }
    ExpectUnchanged(before);
    Clean();
  }
}

// What arrived of Sales 1's upload waits to be put back (another program
// holds the headers): Sales 2's HotSync that clears without an upload is
// cleared, since nothing of its own waits and it is told nothing of Sales
// 1's; Sales 1's own such HotSync keeps its orders and says why.
TEST_F(HandheldClear, APutBackThatWaitsKeepsTheOrdersOfItsOwnHandheldAlone) {
  Templates("", kClearOrders, "");
  const auto first = AddHandheld(QStringLiteral("Sales 1"), "Sales 1", 3);
  const auto second = AddHandheld(QStringLiteral("Sales 2"), "Sales 2", 2);
  LeaveWaiting(Action::PutBack, {QStringLiteral("PC1")}, {QStringLiteral("E1")}, QStringLiteral("Sales 1"));
  OtherProgram other(Data(ts::KEMORHDR), false, true);
  ASSERT_TRUE(other.locked());
  Start();
  qsizetype said = responder->prompts().size();
  ASSERT_TRUE(Press(QStringLiteral("Sales 2")));
  EXPECT_EQ(OrdersOnHandheld(Handheld(second)), 0);
  QString now = responder->prompts().mid(said).join(QStringLiteral("\n---\n"));
  EXPECT_FALSE(now.contains(LoadResString(2123))) << now.toStdString();

  said = responder->prompts().size();
  ASSERT_TRUE(Press(QStringLiteral("Sales 1")));
  EXPECT_EQ(OrdersOnHandheld(Handheld(first)), 3);
  now = responder->prompts().mid(said).join(QStringLiteral("\n---\n"));
  EXPECT_TRUE(now.contains(LoadResString(2123))) << now.toStdString();
  EXPECT_TRUE(now.contains(QStringLiteral("Sales 1"))) << now.toStdString();
}

// The attended clear while a merge waits that cannot be finished (its
// saved copy is damaged; no program holds a table): the clear changes no
// PC table, so it runs where the handheld's orders stand in the tables
// (an append waits), and is refused where they wait to be put back.
TEST_F(HandheldClear, TheAttendedClearRunsUnlessWhatTheHandheldSentWaitsToBePutBack) {
  for (const WaitCase& c : kWaitCases) {
    SCOPED_TRACE(c.name);
    const QString user = QStringLiteral("Sales ") + QString::number(int(c.waits) + 1);
    const auto hh = AddHandheld(user, user.toLatin1(), 3);
    LeaveWaiting(c.waits, {QStringLiteral("PC1")}, {QStringLiteral("E1")});
    CutCopy();
    forms::Load<frmMainSync>();
    const auto before = PcTables();
    const qsizetype said = responder->prompts().size();

    EXPECT_EQ(ClearOnHandheld(user), c.clears);
    EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), c.clears ? 0 : 3);
    const QString now = responder->prompts().mid(said).join(QStringLiteral("\n---\n"));
    EXPECT_EQ(now.contains(LoadResString(2123)), !c.clears) << now.toStdString();
    // A put-back refused is told as one (the put-back twin of 2121).
    if (!c.clears) {
      EXPECT_TRUE(now.contains(Opening(2153))) << now.toStdString();
    }
    ExpectUnchanged(before);
    EXPECT_TRUE(pendingmerge::Pending());

    forms::UnloadAllExcept({});
    Clean();
  }
}

// The clear that now runs while an append waits, killed at any moment:
// the PC's tables, copies and record are as they were, the handheld holds
// its orders whole or not at all, and once the copy is mended the start
// puts every order in the tables once.
TEST_F(HandheldClear, TheClearWhileAnAppendWaitsKilledAtAnyMomentLeavesEveryOrderOnce) {
  const QString user = QStringLiteral("Sales 1");
  const auto hh = AddHandheld(user, "Sales 1", 3);
  LeaveWaiting(Action::Append, {QStringLiteral("PC1"), QStringLiteral("PC2")}, {QStringLiteral("E1")});
  CutCopy();
  forms::Load<frmMainSync>();
  const auto pc = PcTables();
  QTemporaryDir keep;
  const QString handheld = keep.filePath("handheld");
  ASSERT_TRUE(CopyTree(Handheld(hh), handheld));
  const auto putHandheldBack = [&] {
    QDir(Handheld(hh)).removeRecursively();
    ASSERT_TRUE(CopyTree(handheld, Handheld(hh)));
  };
  const auto clear = [&] { InAChild([&] { ClearOnHandheld(user); }); };

  // Measured as the killed runs go, in a child of its own: the child's
  // first writes into pages it shares with this process take longer.
  const QStringList tempBefore =
      QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  KillRun kill;
  kill.Measure([&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      clear();
      ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
  });
  ASSERT_EQ(OrdersOnHandheld(Handheld(hh)), 0) << "the clear did not run";
  for (int run = 0; run < 12; ++run) {
    putHandheldBack();
    forms::UnloadAllExcept({});
    forms::Load<frmMainSync>();
    kill.Run(clear);
    // What the killed process left in the temporary folder, as the system
    // clears it after a power cut: the simulated HotSync Manager's line (a
    // local socket; a program of its own beside ours, killed with it here)
    // and the like.
    const QDir temp(QDir::tempPath());
    for (const QString& f : temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
      if (!tempBefore.contains(f)) {
        QFile::remove(temp.filePath(f));
        QDir(temp.filePath(f)).removeRecursively();
      }
    forms::UnloadAllExcept({});
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    startup::FinishPendingMerge();
    for (auto it = pc.begin(); it != pc.end(); ++it)
      ASSERT_TRUE(ReadAll(it.key()) == it.value()) << it.key().toStdString() << " changed, run " << run;
    const int orders = OrdersOnHandheld(Handheld(hh));
    palmdb::Table lines;
    ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(hh), QStringLiteral("KEMORLIN"), &lines, nullptr));
    ASSERT_TRUE(orders == 0 || orders == 3) << orders << " orders, run " << run;
    ASSERT_TRUE(lines.records.size() == 0 || lines.records.size() == 6) << lines.records.size() << " lines, run " << run;
  }

  MendCopy();
  startup::FinishPendingMerge();
  EXPECT_FALSE(pendingmerge::Pending()) << Said().toStdString();
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE"), QStringList({"E1", "PC1", "PC2"}));
  EXPECT_EQ(Column(Data(ts::KEMORLIN), "L_ORDCODE"), QStringList({"E1", "E1", "PC1", "PC1", "PC2", "PC2"}));
}

// One transfer of a HotSync fails, every time: the handheld's own totals
// into its folder (a handheld without that table), or its audit lines. The
// orders arrived whole and are in the PC, so the handheld is cleared of
// them; the group that did not arrive is not cleared and named (the
// handheld reported it could not send it: it is not said to keep what it
// may not have). The next HotSync brings only the new orders, and every
// order stands once in the tables.
TEST_F(HandheldClear, AFailedTransferOfAnotherGroupKeepsOnlyThatGroupAndTheOrdersComeOnce) {
  const QByteArray ordersAndAudits =
      "Orders=1\r\nAudits=1\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n";
  const QByteArray clearBoth = "Order Tables=1\r\nAudit Tables=1\r\nHandheld Totals=0\r\n";
  const struct {
    const char* name;
    QByteArray upload, clear;
    int failing;  // the transfer that fails: 1 links, 2 and 3 the orders, then the audits, the user's totals
    const char* kept;
  } cases[] = {
      {"the handheld totals into its folder", kOrdersOnly, kClearOrders, 4, nullptr},
      {"the audit lines", ordersAndAudits, clearBoth, 5, "KEMAUDTH.DBF, KEMAUDTL.DBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString user = QStringLiteral("Sales ") + QString::number(c.failing);
    const auto hh = AddHandheld(user, user.toLatin1(), 3);
    AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
    Templates(c.upload, c.clear, "");
    if (!hotsync::State().RemoteSyncActive) Start();
    handheldsim::SessionOptions failing;
    failing.failures.insert(c.failing, handheldsim::Failure::Reported);
    const qsizetype said = responder->prompts().size();
    ASSERT_TRUE(Press(user, failing));
    const QString now = responder->prompts().mid(said).join(QStringLiteral("\n---\n"));
    EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), 0) << now.toStdString();
    if (c.kept) {
      EXPECT_TRUE(now.contains(LoadResString(2190).arg(QLatin1String(c.kept)))) << now.toStdString();
    }
    // The box that tells what went wrong says what the handheld no longer holds.
    EXPECT_TRUE(now.contains(LoadResString(2169).arg(user, QStringLiteral("KEMORHDR.DBF, KEMORLIN.DBF"))))
        << now.toStdString();

    QString error;
    ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(hh), hh, 2, 2, nullptr, &error)) << error.toStdString();
    ASSERT_TRUE(Press(user, failing));
    EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), 0);
    QString machine;
    ASSERT_TRUE(handheldsim::MachineIdOf(hh, &machine, &error)) << error.toStdString();
    QStringList every{"PC1", "PC2"}, lines{"PC1", "PC1", "PC2", "PC2"};
    for (int n = 1; n <= 5; ++n) {
      every << machine + QString::number(n);
      lines << machine + QString::number(n) << machine + QString::number(n);
    }
    EXPECT_EQ(Sorted(Column(Data(ts::KEMORHDR), "H_ORDCODE")), Sorted(every));
    EXPECT_EQ(Sorted(Column(Data(ts::KEMORLIN), "L_ORDCODE")), Sorted(lines));
    EXPECT_FALSE(pendingmerge::Pending());
    Clean();
  }
}

// Sales 1's unattended HotSync killed (kill -9) after each of its events:
// the start, the links, each upload, the handheld's totals (its clear then
// queued), each table of its clear, the end. The program starts again, the
// day's export runs, Sales 1 synchronizes once more, and the export runs
// again: over the tables and the two exports every order stands once,
// whatever the handheld held when the program stopped, and the handheld
// is cleared.
TEST_F(HandheldClear, AHotSyncKilledAtAnyOfItsEventsBringsEveryOrderOnce) {
  const QString user = QStringLiteral("Sales 1");
  const auto hh = AddHandheld(user, "Sales 1", 3);
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  QString machine, error;
  ASSERT_TRUE(handheldsim::MachineIdOf(hh, &machine, &error)) << error.toStdString();
  QStringList every{"PC1", "PC2"};
  for (int n = 1; n <= 3; ++n) every << machine + QString::number(n);

  QTemporaryDir keep;
  const QString program = keep.filePath("program"), handheld = keep.filePath("handheld");
  ASSERT_TRUE(CopyTree(pf.path(), program));
  ASSERT_TRUE(CopyTree(Handheld(hh), handheld));
  const QStringList tempBefore =
      QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  // The events of the HotSync: 1 the start, 6 transfers, 1 the end.
  constexpr int kEvents = 8;
  for (int at = 1; at <= kEvents; ++at) {
    SCOPED_TRACE(at);
    forms::UnloadAllExcept({});
    QDir(pf.path()).removeRecursively();
    QDir(Handheld(hh)).removeRecursively();
    ASSERT_TRUE(CopyTree(program, pf.path()));
    ASSERT_TRUE(CopyTree(handheld, Handheld(hh)));
    KillHotSyncAt(user, at);
    const QDir temp(QDir::tempPath());
    for (const QString& f : temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
      if (!tempBefore.contains(f)) {
        QFile::remove(temp.filePath(f));
        QDir(temp.filePath(f)).removeRecursively();
      }

    ASSERT_TRUE(startup::RecoverInterruptedWork());
    startup::FinishPendingMerge();
    const QStringList first = Export();
    Start();
    ASSERT_TRUE(Press(user));
    const QStringList second = Export();
    EXPECT_EQ(Sorted(first + second), Sorted(every)) << "first " << first.join(' ').toStdString() << ", second "
                                                      << second.join(' ').toStdString() << "\n"
                                                      << Said().toStdString();
    EXPECT_EQ(OrdersOnHandheld(Handheld(hh)), 0);
    EXPECT_FALSE(pendingmerge::Pending()) << Said().toStdString();
  }
}

}  // namespace
