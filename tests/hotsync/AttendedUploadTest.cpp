/*
 * Runs attended uploads against a simulated handheld and checks what reaches the PC tables, the
 * shared state and the run's list of problems. A Session connects the control's status signal to a
 * Run, and the HotSync that PressLater arranges takes place while Flush works the command queue,
 * so PressLater must come before Flush. Results are read straight after Flush returns. Tables that
 * should have changed are compared by column, and tables that must stay untouched are compared
 * byte by byte. The state objects outlive a Session, so some tests plant old values in them first
 * to show that the run replaces or clears them.
 */
#include <QFile>
#include <sys/stat.h>

#include "UploadFixture.h"
#include "hotsync/AttendedUpload.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/PreUploadCopy.h"
#include "runtime/FileLock.h"
#include "runtime/ResStrings.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHStatusState.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

using AttendedUpload::Choice;
using AttendedUpload::Run;
namespace ts = tableset;

namespace {

Choice Chosen(std::initializer_list<int> groups) {
  Choice c;
  for (int g : groups) c.chosen[g] = true;
  return c;
}

// One attended HotSync of Bob's handheld with the control of an upload form.
struct Session {
  // Declared before run because run's constructor takes it. Members are built in this order and
  // destroyed in reverse, so run never outlives the control it was given.
  SFrmAX40 control;
  Run run;
  explicit Session(const Choice& choice) : run(control, choice) {
    control.Enabled = true;
    // The lambda keeps this Session's address and the connection has no receiver object, so it
    // lasts until control is destroyed. A Session therefore has to stay where it was built.
    QObject::connect(&control, &SFrmAX40::HotSyncStatus, [this](int s, int a) { run.HotSyncStatus(s, a); });
  }
  // The flag is raised just for the length of the flush, which marks the events in between as
  // belonging to the form's own HotSync.
  void Flush() {
    hotsync::State().HSQueueRunning = true;
    SF_FlushCommandQueue(QStringLiteral("Synchronizing KEM Plovix data..."));
    hotsync::State().HSQueueRunning = false;
  }
};

}  // namespace

TEST_F(UploadTest, OrdersArriveAndTheHandheldIdentificationReachesItsLinksRecord) {
  // A leftover serial, so that finding SN-42 below proves the run stored the new one.
  hotsync::State().SyncSerial = QStringLiteral("from an earlier HotSync");
  Session s(Chosen({UploadTemplate::Orders}));
  PressLater();
  s.Flush();
  EXPECT_EQ(s.run.SyncState, QStringLiteral("end"));
  EXPECT_TRUE(s.run.UploadsQueued);
  EXPECT_FALSE(s.run.LinkStepDone);
  EXPECT_TRUE(s.run.Received(UploadTemplate::Orders));
  EXPECT_TRUE(s.run.Problems().isEmpty()) << s.run.Problems().join('\n').toStdString();
  EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE"), QStringList({"710", "711", "712"}));
  EXPECT_EQ(Column(Pc(ts::KEMORLIN), "L_ORDCODE").size(), 4);
  // Nothing else was replaced.
  EXPECT_EQ(Column(Pc(ts::KEMPRN), "PRN_LINE"), QStringList());

  EXPECT_EQ(storage::State().LastHSUser, QStringLiteral("Bob"));
  EXPECT_EQ(hotsync::State().SyncUserPath, storage::Folders().HHTotalsPath + QStringLiteral("Bob/"));
  EXPECT_EQ(Column(hotsync::State().SyncUserPath + ts::KEMLINK, "LK_HOTSYNC"), QStringList({"Bob"}));
  EXPECT_EQ(hotsync::State().SyncMachineID, QStringLiteral("7"));
  EXPECT_EQ(storage::State().SyncLastOrder, QStringLiteral("70012"));
  EXPECT_EQ(hotsync::State().SyncSerial, QStringLiteral("SN-42"));
  const QString link = Pc(ts::KEMLINK);
  // The PC table has two records. The empty first value shows that the other user's record was
  // left alone and the second was updated.
  EXPECT_EQ(Column(link, "LK_MACH_ID"), QStringList({"", "7"}));
  // The state holds the full order number 70012, while the record takes 12: the part after machine
  // ID 7, without its leading zeros.
  EXPECT_EQ(Column(link, "LK_LSTONUM"), QStringList({"", "12"}));
  EXPECT_EQ(Column(link, "LK_SERIAL"), QStringList({"", "SN-42"}));
  EXPECT_EQ(Column(link, "LK_SFUSER"), QStringList({"", "bob sf"}));
}

TEST_F(UploadTest, ARefusedHandheldTransfersNothing) {
  const struct {
    const char* what;
    qint32 creator;
    bool bobKnown;
    int message;
  } cases[] = {
      {"another application", 0x41424344, true, 46057},
  };
  for (const auto& c : cases) {
    if (!c.bobKnown) WritePc(ts::KEMLINK, MakeTable(QStringLiteral("KEMLINK"), {Row{{{"LK_HOTSYNC", QStringLiteral("Ann")}}}}));
    const QByteArray hdr = ReadAll(Pc(ts::KEMORHDR)), link = ReadAll(Pc(ts::KEMLINK));
    Session s(Chosen({UploadTemplate::Orders, UploadTemplate::PrintSpooler}));
    handheldsim::SessionOptions o;
    o.creatorId = c.creator;
    PressLater(o);
    s.Flush();
    // The press may still open a session, so the log is searched for upload entries instead of
    // being expected to be empty.
    EXPECT_TRUE(handheldsim::Manager::Instance().LastLog().filter(QStringLiteral("Upload")).isEmpty()) << c.what;
    EXPECT_EQ(ReadAll(Pc(ts::KEMORHDR)), hdr) << c.what;
    EXPECT_EQ(ReadAll(Pc(ts::KEMLINK)), link) << c.what;
    EXPECT_FALSE(QFileInfo::exists(storage::Folders().HHTotalsPath + QStringLiteral("Bob"))) << c.what;
    EXPECT_FALSE(s.run.UploadsQueued) << c.what;
    EXPECT_FALSE(s.run.Received(UploadTemplate::Orders)) << c.what;
    // The whole list is compared, so a refusal gives one message and no further ones for the
    // chosen groups that did not come.
    EXPECT_EQ(s.run.Problems(), QStringList({LoadResString(c.message)})) << c.what;
  }
}

// The operator watches an attended upload: a handheld the PC's links table
// does not know still uploads, and only its links record is not written.
TEST_F(UploadTest, AUserWithoutAPcLinksRecordStillUploads) {
  WritePc(ts::KEMLINK, MakeTable(QStringLiteral("KEMLINK"), {Row{{{"LK_HOTSYNC", QStringLiteral("Ann")}}}}));
  const QByteArray link = ReadAll(Pc(ts::KEMLINK));
  Session s(Chosen({UploadTemplate::Orders}));
  PressLater();
  s.Flush();
  EXPECT_TRUE(s.run.Received(UploadTemplate::Orders));
  EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE"), QStringList({"710", "711", "712"}));
  // Equal bytes rule out both a change to Ann's record and a new record added for Bob.
  EXPECT_EQ(ReadAll(Pc(ts::KEMLINK)), link);
  EXPECT_EQ(s.run.Problems(), QStringList({LoadResString(2129).arg("Bob")}));
}

// A group counts as received when all its transfers succeeded. Pulling the cradle after transfer 3
// leaves headers and lines complete, so orders arrive and audits do not; after transfer 2 the
// headers are there without their lines, so orders do not count. A reported failure spoils its own
// group alone: with transfer 3 failed, audits still arrive through 4 and 5. The last option is the
// number of transfers before the pull, -1 for none.
TEST_F(UploadTest, AnInterruptedHotSyncLeavesNoHalfReceivedGroup) {
  using handheldsim::Failure;
  // Transfers: 1 links, 2 headers, 3 lines, 4 audit headers, 5 audit lines.
  const struct {
    const char* what;
    handheldsim::SessionOptions options;
    bool ordersArrive, auditsArrive;
  } cases[] = {
      {"cradle pulled after the headers", {handheldsim::kCreatorKEM2, {}, 2}, false, false},
      {"cradle pulled after the orders", {handheldsim::kCreatorKEM2, {}, 3}, true, false},
      {"lines failed", {handheldsim::kCreatorKEM2, {{3, Failure::Reported}}, -1}, false, true},
      {"audit lines failed", {handheldsim::kCreatorKEM2, {{5, Failure::Reported}}, -1}, true, false},
      // A transfer that never reports leaves every report in doubt.
      {"headers lost unreported", {handheldsim::kCreatorKEM2, {{2, Failure::Silent}}, -1}, false, false},
  };
  for (const auto& c : cases) {
    Fresh();
    const QByteArray hdr = ReadAll(Pc(ts::KEMORHDR)), lin = ReadAll(Pc(ts::KEMORLIN));
    const QByteArray audth = ReadAll(Pc(ts::KEMAUDTH));
    // The copies must be made before the flush. Made later, they would preserve the half-received
    // tables that the restore is meant to undo.
    ASSERT_TRUE(PreUploadCopy::Make(AttendedUpload::CopiedTables()));
    hhstatus::State().HHCount = 1;
    hhstatus::State().HHID = QStringList{"BOB"};
    hhstatus::State().HHUploadCheck = QStringList{"B"};
    Session s(Chosen({UploadTemplate::Orders, UploadTemplate::Audits}));
    PressLater(c.options);
    s.Flush();
    EXPECT_EQ(s.run.Received(UploadTemplate::Orders), c.ordersArrive) << c.what;
    EXPECT_EQ(s.run.Received(UploadTemplate::Audits), c.auditsArrive) << c.what;
    QString problem;
    QStringList unrestored;
    // Puts back the groups that did not arrive and must leave received ones alone, which is why
    // the order columns are checked after this call and not before it.
    ASSERT_TRUE(s.run.RestoreNotReceived(&unrestored, &problem)) << problem.toStdString();
    if (c.ordersArrive) {
      EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE"), QStringList({"710", "711", "712"})) << c.what;
    } else {
      EXPECT_EQ(ReadAll(Pc(ts::KEMORHDR)), hdr) << c.what;
      EXPECT_EQ(ReadAll(Pc(ts::KEMORLIN)), lin) << c.what;
    }
    if (!c.auditsArrive) {
      EXPECT_EQ(ReadAll(Pc(ts::KEMAUDTH)), audth) << c.what;
    }
    const QStringList problems = s.run.Problems();
    // An assertion that stops the test, because problems[0] is read next.
    ASSERT_EQ(problems.size(), 1) << c.what;
    // Works in both directions: a missing group must be named in the message, and a received one
    // must not be.
    EXPECT_EQ(problems[0].contains(QStringLiteral("Orders")), !c.ordersArrive) << c.what;
    EXPECT_EQ(problems[0].contains(QStringLiteral("Audits")), !c.auditsArrive) << c.what;
    // A half-done upload does not pass for a good one.
    EXPECT_EQ(hhstatus::State().HHUploadCheck.value(0), QStringLiteral("B")) << c.what;
    // The copies stay for the operator.
    EXPECT_TRUE(QFileInfo::exists(Pc(QStringLiteral("KEMORHDR.DAP")))) << c.what;
  }
}

TEST_F(UploadTest, ATablePutBackFromItsCopyKeepsItsPermissions) {
  const QString hdr = Pc(ts::KEMORHDR);
  // Sets the mode explicitly, since chmod ignores the umask. A file newly created under a umask of
  // 022 would get 0644, and group members could no longer write the table.
  ASSERT_EQ(::chmod(QFile::encodeName(hdr).constData(), 0664), 0);
  ASSERT_TRUE(PreUploadCopy::Make(AttendedUpload::CopiedTables()));
  QString error;
  ASSERT_TRUE(PreUploadCopy::Restore(ts::KEMORHDR, &error)) << error.toStdString();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(hdr).constData(), &st), 0);
  // The mask drops the file type bits, leaving the permission bits to compare.
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(UploadTest, TheIdentificationOfAnotherHotSyncNeverPassesForThisOne) {
  const struct {
    const char* what;
    bool linksFail;
    QString message;
  } cases[] = {{"links transfer failed", true, LoadResString(2111)},
               {"no record of Bob on the handheld", false, LoadResString(2107).arg("Bob")}};
  for (const auto& c : cases) {
    Fresh();
    // When the links transfer is to fail, the handheld keeps its own table. Otherwise the transfer
    // succeeds but brings a record for Ann alone.
    if (!c.linksFail)
      WriteHandheld(QStringLiteral("KEMLINK"), MakeTable(QStringLiteral("KEMLINK"), {Row{{{"LK_HOTSYNC", QStringLiteral("Ann")}}}}));
    // A links table of an earlier HotSync lies in Bob's folder.
    QDir().mkpath(storage::Folders().HHTotalsPath + QStringLiteral("Bob"));
    // This record matches Bob by name, so a run that read whatever lies in the folder would pick
    // up machine ID OLD.
    WriteAll(storage::Folders().HHTotalsPath + QStringLiteral("Bob/KEMLINK.DBF"),
             palmdb::DbfFromTable(MakeTable(QStringLiteral("KEMLINK"), {Row{{{"LK_HOTSYNC", QStringLiteral("Bob")},
                                                                            {"LK_MACH_ID", QStringLiteral("OLD")}}}}),
                                  QDate(2024, 1, 2)));
    hotsync::State().SyncMachineID = storage::State().SyncLastOrder = QStringLiteral("OLD");
    const QByteArray link = ReadAll(Pc(ts::KEMLINK));
    Session s(Chosen({UploadTemplate::Orders}));
    handheldsim::SessionOptions o;
    if (c.linksFail) o.failures[1] = handheldsim::Failure::Reported;
    PressLater(o);
    s.Flush();
    EXPECT_EQ(ReadAll(Pc(ts::KEMLINK)), link) << c.what;
    // Both values must be emptied, not merely left unset by this run, or OLD would still be there.
    EXPECT_EQ(hotsync::State().SyncMachineID, QString()) << c.what;
    EXPECT_EQ(storage::State().SyncLastOrder, QString()) << c.what;
    // The orders still come.
    EXPECT_TRUE(s.run.Received(UploadTemplate::Orders)) << c.what;
    EXPECT_EQ(s.run.Problems(), QStringList({c.message})) << c.what;
  }
}

TEST_F(UploadTest, EventsOutsideTheFormsOwnFlushAreIgnored) {
  const QByteArray hdr = ReadAll(Pc(ts::KEMORHDR));
  Session s(Chosen({UploadTemplate::Orders}));
  QString error;
  // Pressed directly and not through Flush. The signal is connected and the press itself must
  // succeed, so the run staying unstarted is its own decision.
  ASSERT_TRUE(handheldsim::Manager::Instance().PressHotSync(QStringLiteral("Bob"), {}, &error));
  EXPECT_EQ(s.run.SyncState, QString());
  EXPECT_FALSE(s.run.Started());
  EXPECT_EQ(ReadAll(Pc(ts::KEMORHDR)), hdr);
}

TEST_F(UploadTest, LockTestTakesEveryTableOfTheChosenGroups) {
  QString table, why;
  // The third box holds 2, the grayed state, which must count as not chosen; a plain test for
  // nonzero would select it.
  const Choice audits = Choice::FromBoxes({0, 1, 2, 0, 0, 0});  // Handheld Totals grayed
  EXPECT_TRUE(audits.chosen[UploadTemplate::Audits]);
  EXPECT_FALSE(audits.chosen[UploadTemplate::HandheldTotals]);
  EXPECT_TRUE(AttendedUpload::LockTest(audits, &table, &why)) << why.toStdString();
  {
    // While db holds this table open, the audits test fails and names it, yet the orders test
    // passes because it does not try tables of groups that were not chosen. The block ends db's
    // hold before the next check.
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(Pc(ts::KEMAUDTL)));
    EXPECT_FALSE(AttendedUpload::LockTest(audits, &table, &why));
    EXPECT_EQ(table, QString(ts::KEMAUDTL));
    EXPECT_TRUE(AttendedUpload::LockTest(Chosen({UploadTemplate::Orders}), &table, &why));
  }
  // A missing table has to fail the test just as a table in use does, and be reported by name.
  QFile::remove(Pc(ts::KEMITEM));
  EXPECT_FALSE(AttendedUpload::LockTest(Chosen({UploadTemplate::Orders, UploadTemplate::Items}), &table, &why));
  EXPECT_EQ(table, QString(ts::KEMITEM));
}

