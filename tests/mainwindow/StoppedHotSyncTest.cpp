// An unattended HotSync stopped (kill -9) once its orders arrived whole and
// its clear was queued: the start settles it as the HotSync's end would
// have. What it keeps is counted once with its own figures (a PC totals
// row, the recent uploads, the handheld's status letter), the handheld's
// last order number reaches the links table, the event log names the
// handheld and what was kept, and no saved copy or work folder of the
// stopped HotSync stays. The handheld's next HotSync then counts only what
// it brings itself.
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTableWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "UnattendedFixture.h"
#include "hhstatus/RecentUploads.h"
#include "hhstatus/HHStatus.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/StoppedUpload.h"
#include "hotsync/SyncUser.h"
#include "hotsync/frmAppend.h"
#include "mainwindow/StartUp.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace {

namespace ts = tableset;

class StoppedHotSyncEnd : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
  }


  // The program starts again, as a fresh process: nothing of the killed
  // one's module values, the start's file steps, then the waiting merge.
  void StartAgain() {
    basCommon::ResetModuleVariables();
    storage::SetFolders(pf.path());
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    startup::FinishPendingMerge();
  }

  // A PC totals row, newest first, its dollars in cents.
  static QStringList Row(int at) {
    QStringList row;
    for (const char* f : {"TP_EVENT", "TP_HOTSYNC", "TP_CURHEAD", "TP_CURLINE", "TP_CURDOL", "TP_LSTONUM"})
      row << Column(Data(ts::KEMTOTALPC), f).value(at);
    row[4] = QString::number(row[4].toDouble(), 'f', 2);
    return row;
  }
  static int Uploads() { return int(Column(Data(ts::KEMTOTALPC), "TP_EVENT").count(QStringLiteral("UPLOAD-ADD"))); }
  // The event log as the start left it.
  static QString Traced() { return QString::fromLatin1(ReadAll(storage::Folders().AppPath + "Events.log")); }
};

// Killed between the headers' and the lines' clear, and during the
// download of the setup tables (the links table the handheld gets back
// among them, from its work folder).
TEST_F(StoppedHotSyncEnd, TheStartCountsWhatItKeptOnceAndTheNextHotSyncCountsItsOwn) {
  const struct {
    const char* name;
    const char* user;
    QByteArray download;
    int killAt;  // 1 start, 2 links, 3-4 orders, 5 handheld totals, 6-7 clear, 8 on the download
    bool clearedWhole;  // the handheld holds none of what the PC kept
  } cases[] = {
      {"between the clears", "Sales 032", "", 6, false},
      {"during the download", "Sales 033", "Customers=0\r\nItems=0\r\nSetup Tables=1\r\n", 8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString user = QLatin1String(c.user);
    QFile::remove(Data(ts::KEMTOTALPC));
    QFile::remove(basCommon::HHStatusFilePath());  // made again with this handheld
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + ts::KEMTOTALPC, Data(ts::KEMTOTALPC)));
    const auto hh = AddHandheld(user, c.user);
    handheldsim::OrdersAdded first;
    QString error, machine;
    ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(hh), hh, 3, 2, &first, &error)) << error.toStdString();
    ASSERT_TRUE(handheldsim::MachineIdOf(hh, &machine, &error)) << error.toStdString();
    Templates(kOrdersOnly, kClearOrders, c.download);
    AddPCOrders({QStringLiteral("PC-") + c.user});
    const qsizetype before = Column(Data(ts::KEMORHDR), "H_ORDCODE").size();

    KillHotSyncAt(user, c.killAt);
    ASSERT_TRUE(pendingmerge::Pending());
    StartAgain();
    EXPECT_FALSE(pendingmerge::Pending()) << responder->prompts().join('\n').toStdString();
    ASSERT_EQ(Uploads(), 1);
    EXPECT_EQ(Row(0), QStringList({"UPLOAD-ADD", user, "3", "6", QString::number(first.total, 'f', 2),
                                   machine + QStringLiteral("3")}));
    QTableWidget grid;
    ASSERT_TRUE(basCommon::GetPCTotals(&grid));
    ASSERT_GE(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), user);
    EXPECT_EQ(grid.item(0, 2)->text(), "3");
    EXPECT_EQ(grid.item(0, 3)->text(), "6");
    basCommon::GetHHStatus();
    EXPECT_EQ(Letter(user), "G");
    const int at = int(Column(Data(ts::KEMLINK), "LK_HOTSYNC").indexOf(user));
    ASSERT_GE(at, 0);
    EXPECT_EQ(Column(Data(ts::KEMLINK), "LK_MACH_ID").value(at), machine);
    EXPECT_EQ(Column(Data(ts::KEMLINK), "LK_LSTONUM").value(at), "3");
    EXPECT_TRUE(Traced().contains(QStringLiteral("stopped HotSync of %1: kept KEMORHDR.DBF, KEMORLIN.DBF").arg(user)))
        << Traced().toStdString();
    // Nothing of the stopped HotSync's aside: no saved copy, no links
    // table still to be sent.
    EXPECT_EQ(DapFiles(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(SyncUser::Folder(user) + QStringLiteral("ToHandheld")));

    // Its next HotSync brings two new orders: its row is its own.
    handheldsim::OrdersAdded next;
    ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(hh), hh, 2, 2, &next, &error)) << error.toStdString();
    Start();
    ASSERT_TRUE(Press(user));
    ASSERT_EQ(Uploads(), 2) << responder->prompts().join('\n').toStdString();
    // Where the kill left lines of what the PC kept on the handheld (its
    // headers' clear done, its lines' not), those lines come again: the
    // repeats the next upload takes once are told by the headers alone.
    if (c.clearedWhole)
      EXPECT_EQ(Row(0), QStringList({"UPLOAD-ADD", user, "2", "4", QString::number(next.total, 'f', 2),
                                     machine + QStringLiteral("5")}));
    else
      EXPECT_EQ(Row(0).mid(0, 3), QStringList({"UPLOAD-ADD", user, "2"}));
    EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE").size(), before + 5);
    EXPECT_EQ(Letter(user), "G");
    forms::UnloadAllExcept({});
  }
}

// What the start drops of what HotSyncs left aside: the saved copies no
// record names and the links tables left to send; a copy the record holds
// (with its group), every copy beside a damaged record, a copy there twice
// and a work folder holding something else stay.
TEST_F(StoppedHotSyncEnd, TheStartDropsOnlyTheCopiesAndWorkFoldersNoRecordNames) {
  const QString user = QStringLiteral("Sales 034");
  const auto workOf = [](const QString& u) {
    return SyncUser::Folder(u) + QLatin1String(SyncUser::kToHandheld) + QLatin1Char('/');
  };
  const QString work = workOf(user), other = workOf(QStringLiteral("Sales 035"));
  const auto place = [&] {
    for (const QLatin1String t : {ts::KEMORHDR, ts::KEMORLIN, ts::KEMAUDTH, ts::KEMAUDTL, ts::KEMAUDHH, ts::KEMBARIN,
                                  ts::KEMCUST, ts::KEMITEM}) {
      const QString copy = Data(QString(t).replace(QStringLiteral(".DBF"), QStringLiteral(".DAP")));
      QFile::remove(copy);
      ASSERT_TRUE(QFile::copy(Data(t), copy));
    }
    // There twice, in names that differ only in case.
    Write(Data(QStringLiteral("kembarin.dap")), ReadAll(Data(ts::KEMBARIN)));
    ASSERT_TRUE(QDir().mkpath(work) && QDir().mkpath(other));
    Write(work + ts::KEMLINK, ReadAll(Data(ts::KEMLINK)));
    Write(other + ts::KEMLINK, ReadAll(Data(ts::KEMLINK)));
    Write(other + QStringLiteral("NOTES.TXT"), "the operator's");
  };
  const struct {
    const char* name;
    QByteArray record;  // empty: the record of an append of the orders
    QStringList stay;
  } cases[] = {
      {"a record names the orders", "",
       {"KEMBARIN.DAP", "KEMORHDR.DAP", "KEMORLIN.DAP", "kembarin.dap"}},
      {"no record", "none", {"KEMBARIN.DAP", "kembarin.dap"}},
      {"a damaged record", "KEM pending merge 2\nappend\n",
       {"KEMAUDHH.DAP", "KEMAUDTH.DAP", "KEMAUDTL.DAP", "KEMBARIN.DAP", "KEMCUST.DAP", "KEMITEM.DAP", "KEMORHDR.DAP",
        "KEMORLIN.DAP", "kembarin.dap"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    place();
    QFile::remove(Data(ts::PendingMergeRecord));
    QString why;
    if (c.record.isEmpty())
      ASSERT_TRUE(pendingmerge::Begin({{pendingmerge::Action::Append, QString(ts::KEMORHDR)},
                                       {pendingmerge::Action::Append, QString(ts::KEMORLIN)}},
                                      &why))
          << why.toStdString();
    else if (c.record != "none")
      Write(Data(ts::PendingMergeRecord), c.record);
    stoppedupload::RemoveLeftAside();
    QStringList left = QDir(storage::Folders().DBFPath).entryList({QStringLiteral("*.DAP")}, QDir::Files, QDir::Name);
    EXPECT_EQ(left, c.stay);
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(QFileInfo::exists(other + ts::KEMLINK) && QFileInfo::exists(other + QStringLiteral("NOTES.TXT")));
  }
}

}  // namespace
