// Whether a handheld may be cleared, asked of the upload road: it keeps its
// records only where the PC does not hold them, told by the HotSync's own
// upload and by what the record of a waiting merge names for the tables
// cleared and the others of their groups.
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

#include "FileBytes.h"
#include "ProgramFolder.h"
#include "RawRecords.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/SyncUser.h"
#include "hotsync/TakenOrders.h"
#include "hotsync/UploadRoad.h"
#include "runtime/Files.h"
#include "runtime/MergeJournal.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace {

namespace ts = tableset;
using pendingmerge::Action;
using uploadroad::ThisUpload;

QString Data(const QString& name) { return storage::Folders().DBFPath + name; }

class UploadRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    storage::SetFolders(pf.path());
    ASSERT_TRUE(QDir().mkpath(storage::Folders().DBFPath));
    for (const QString& t : {QString(ts::KEMORHDR), QString(ts::KEMORLIN), QString(ts::KEMAUDTH),
                             QString(ts::KEMAUDTL), QString(ts::KEMCUST)}) {
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, Data(t)));
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, Data(QString(t).replace(".DBF", ".DAP"))));
    }
    // Where a stopped upload's count is recorded once its orders are in.
    for (const QString& t : {QString(ts::KEMTOTALPC), QString(ts::KEMLINK)})
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, Data(t)));
  }
  ProgramFolder pf;
};

TEST_F(UploadRoad, AHandheldIsClearedUnlessThePcWillNotKeepWhatItSent) {
  const QStringList orders{QString(ts::KEMORHDR), QString(ts::KEMORLIN)};
  const auto waiting = [](QList<pendingmerge::Entry> entries) {
    return [entries](uploadroad::Road&) {
      QString why;
      ASSERT_TRUE(pendingmerge::Begin(entries, &why)) << why.toStdString();
    };
  };
  const auto underWay = [orders](bool ours) {
    return [orders, ours](uploadroad::Road& road) {
      QString why;
      ASSERT_TRUE(ours ? road.Begin({Data(ts::KEMORHDR), Data(ts::KEMORLIN), Data(ts::KEMCUST)}, &why)
                       : pendingmerge::BeginUploads(orders, &why))
          << why.toStdString();
    };
  };
  const struct {
    const char* name;
    std::function<void(uploadroad::Road&)> leave;
    QStringList cleared;
    ThisUpload upload;
    bool may;
    int said;  // the message of a clear withheld, 0 for none
  } cases[] = {
      {"nothing waits", [](uploadroad::Road&) {}, orders, ThisUpload::None, true, 0},
      {"the upload was not made", [](uploadroad::Road&) {}, orders, ThisUpload::NotMade, false, 2113},
      {"the upload did not arrive whole", underWay(true), orders, ThisUpload::NotWhole, false, 0},
      {"its own upload arrived whole", underWay(true), orders, ThisUpload::Arrived, true, 0},
      {"an append waits", waiting({{Action::Append, ts::KEMORHDR}, {Action::Append, ts::KEMORLIN}}), orders,
       ThisUpload::None, true, 0},
      {"the order tables wait to be put back, the headers cleared",
       waiting({{Action::PutBack, ts::KEMORHDR}, {Action::PutBack, ts::KEMORLIN}}), {QString(ts::KEMORHDR)},
       ThisUpload::None, false, 2123},
      {"the audits wait to be put back, the orders cleared",
       waiting({{Action::PutBack, ts::KEMAUDTH}, {Action::PutBack, ts::KEMAUDTL}}), orders, ThisUpload::None, true,
       0},
      {"the customers wait to be put back", waiting({{Action::PutBack, ts::KEMCUST}}), orders, ThisUpload::Arrived,
       true, 0},
      {"another HotSync's upload under way", underWay(false), orders, ThisUpload::Arrived, false, 2131},
      {"the record is damaged",
       [](uploadroad::Road&) { ASSERT_TRUE(WriteAll(Data(ts::PendingMergeRecord), "not a record\r\n")); }, orders,
       ThisUpload::None, false, 2131},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Data(ts::PendingMergeRecord));
    uploadroad::Road road;
    c.leave(road);
    const uploadroad::ClearAnswer a = road.MayClear(c.cleared, c.upload);
    EXPECT_EQ(a.may, c.may);
    if (c.said)
      EXPECT_TRUE(a.why.startsWith(LoadResString(c.said).section(QLatin1Char('%'), 0, 0))) << a.why.toStdString();
    else
      EXPECT_EQ(a.why.toStdString(), "");
  }
}

// The clear decided for each group by itself: a group whose upload arrived
// whole is cleared whatever another group's upload did, one that did not
// arrive whole is kept and named (as not cleared, where the handheld
// reported it could not send it: it may have none); a put-back that waits keeps the orders of
// the handheld whose upload it was, and of no other.
TEST_F(UploadRoad, EachGroupIsClearedWhereItsOwnUploadArrivedWhole) {
  const QStringList orders{QString(ts::KEMORHDR), QString(ts::KEMORLIN)};
  const QStringList audits{QString(ts::KEMAUDTH), QString(ts::KEMAUDTL)};
  const QStringList totals{QString(ts::KEMAUDHH)};
  const auto putBack = [](const QString& user) {
    return [user] {
      QString why;
      ASSERT_TRUE(pendingmerge::Begin({{Action::PutBack, ts::KEMORHDR}, {Action::PutBack, ts::KEMORLIN}}, &why, {},
                                      user))
          << why.toStdString();
    };
  };
  const struct {
    const char* name;
    std::function<void()> leave;
    QString user;  // the handheld served
    QStringList notWhole;  // the groups' tables whose upload did not arrive whole
    ThisUpload others;  // what the other groups' uploads did
    QStringList cleared, kept;
    int said;  // the message of what was kept, 0 for none
    ThisUpload how = ThisUpload::NotWhole;  // what the uploads of notWhole did
  } cases[] = {
      {"the handheld totals did not arrive", [] {}, "Sales 1", totals, ThisUpload::Arrived, orders + audits, totals,
       2168},
      {"the audit lines did not arrive", [] {}, "Sales 1", audits, ThisUpload::Arrived, orders + totals, audits, 2168},
      {"the handheld did not send its totals", [] {}, "Sales 1", totals, ThisUpload::Arrived, orders + audits, totals,
       2190, ThisUpload::NotSent},
      {"the orders did not arrive whole", [] {}, "Sales 1", orders, ThisUpload::Arrived, audits + totals, orders, 2168},
      {"every group arrived", [] {}, "Sales 1", {}, ThisUpload::Arrived, orders + audits + totals, {}, 0},
      {"a clear alone while another handheld's put-back waits", putBack("Sales 1"), "Sales 2", {}, ThisUpload::None,
       orders + audits + totals, {}, 0},
      {"a clear alone while its own put-back waits", putBack("Sales 1"), "Sales 1", {}, ThisUpload::None,
       audits + totals, orders, 2123},
      {"a clear alone while a put-back of a record naming no user waits", putBack(QString()), "Sales 2", {},
       ThisUpload::None, audits + totals, orders, 2123},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Data(ts::PendingMergeRecord));
    c.leave();
    const uploadroad::Road road(c.user);
    const auto plan = road.PlanClear(orders + audits + totals, [&](const QString& t) {
      return c.notWhole.contains(t) ? c.how : c.others;
    });
    EXPECT_EQ(plan.clear, c.cleared);
    EXPECT_EQ(plan.kept, c.kept);
    if (c.said) {
      ASSERT_EQ(plan.why.size(), 1);
      EXPECT_TRUE(plan.why.first().startsWith(LoadResString(c.said).section(QLatin1Char('%'), 0, 0)))
          << plan.why.first().toStdString();
      if (c.said == 2168 || c.said == 2190) {
        EXPECT_TRUE(plan.why.first().contains(c.kept.join(QStringLiteral(", ")))) << plan.why.first().toStdString();
      }
    } else {
      EXPECT_TRUE(plan.why.isEmpty()) << plan.why.join('\n').toStdString();
    }
  }
}

// The uploads a road has begun are its HotSync's own until the road is
// over (or dropped): a writer's finish meanwhile leaves them as the record
// names them and refuses the writer; once over, they are a stopped
// program's, settled by what arrived.
TEST_F(UploadRoad, TheUploadsARoadBeganAreItsOwnUntilItIsOver) {
  const QStringList orders{QString(ts::KEMORHDR), QString(ts::KEMORLIN)};
  {
    uploadroad::Road dropped;
    QString why;
    ASSERT_TRUE(dropped.Begin(orders, &why)) << why.toStdString();
    EXPECT_EQ(hotsync::State().OwnUploads, orders);
  }
  EXPECT_TRUE(hotsync::State().OwnUploads.isEmpty());

  uploadroad::Road road;
  QString why;
  ASSERT_TRUE(road.Begin(orders, &why)) << why.toStdString();
  AddRecords(Data(ts::KEMORHDR), {{{"H_ORDCODE", "E1"}}});
  AddRecords(Data(ts::KEMORLIN), {{{"L_ORDCODE", "E1"}}});
  const QByteArray record = ReadAll(Data(ts::PendingMergeRecord));
  uploadroad::Road moved = std::move(road);
  for (const QStringList& tables : {QStringList{ts::KEMORHDR}, QStringList{}}) {
    QString refusal;
    EXPECT_FALSE(pendingmerge::FinishFirst(tables, {}, &refusal));
    EXPECT_TRUE(refusal.startsWith(LoadResString(2171).section(QLatin1Char('%'), 0, 0))) << refusal.toStdString();
  }
  EXPECT_EQ(ReadAll(Data(ts::PendingMergeRecord)), record);
  EXPECT_TRUE(QFile::exists(Data(ts::KEMORHDR_DAP)));
  // Another table goes on, the uploads left as they are.
  QString refusal;
  EXPECT_TRUE(pendingmerge::FinishFirst({ts::KEMCUST}, {}, &refusal)) << refusal.toStdString();
  EXPECT_EQ(ReadAll(Data(ts::PendingMergeRecord)), record);

  moved.Over();
  EXPECT_TRUE(pendingmerge::FinishFirst({ts::KEMORHDR}, {}, &refusal)) << refusal.toStdString();
  EXPECT_FALSE(pendingmerge::Pending());
  EXPECT_FALSE(QFile::exists(Data(ts::KEMORHDR_DAP)));
}

// A HotSync stopped once its clear was queued: what the handheld was
// cleared of stays in the PC and what it keeps goes back, where only the
// audits arrived whole and were cleared, and where a finish in between kept
// the orders (their copy there twice) while it settled the audits.
TEST_F(UploadRoad, AStopAfterTheClearWasQueuedKeepsWhatTheHandheldNoLongerHolds) {
  const QStringList orders{QString(ts::KEMORHDR), QString(ts::KEMORLIN)};
  const QStringList audits{QString(ts::KEMAUDTH), QString(ts::KEMAUDTL)};
  const auto records = [](const char* table) {
    DBFEdit t;
    EXPECT_TRUE(t.FileOpen(Data(QLatin1String(table)))) << table;
    const qint32 n = t.NoRecords;
    t.FileClose();
    return n;
  };
  const auto arrive = [](bool lines) {
    AddRecords(Data(ts::KEMAUDTH), {{{"A_ORDCODE", "E1"}}});
    AddRecords(Data(ts::KEMAUDTL), {{{"A_KEY", "E1-1"}}});
    AddRecords(Data(ts::KEMORHDR), {{{"H_ORDCODE", "E1"}}});
    if (lines) AddRecords(Data(ts::KEMORLIN), {{{"L_ORDCODE", "E1"}}});
  };
  QString why;
  QStringList problems;
  {
    SCOPED_TRACE("the order lines did not arrive, the audits were cleared");
    uploadroad::Road road(QStringLiteral("Sales 1"));
    ASSERT_TRUE(road.Begin(orders + audits, &why)) << why.toStdString();
    arrive(false);
    ASSERT_TRUE(road.Took(false, audits, &problems)) << problems.join('\n').toStdString();
    road.Over();  // the program stopped: nothing of the road's end ran
    pendingmerge::Finish();
    EXPECT_FALSE(pendingmerge::Pending());
    EXPECT_EQ(records("KEMAUDTH.DBF"), 1);
    EXPECT_EQ(records("KEMAUDTL.DBF"), 1);
    EXPECT_EQ(records("KEMORHDR.DBF"), 0);  // the handheld keeps it
    EXPECT_EQ(records("KEMTOTALPC.DBF"), 0);  // nothing of its orders kept, nothing counted
  }
  // The tables and their copies afresh.
  for (const QString& f : QDir(storage::Folders().DBFPath).entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(Data(f)));
  SetUp();
  {
    SCOPED_TRACE("the orders kept by a finish in between, then settled");
    uploadroad::Road road(QStringLiteral("Sales 1"));
    ASSERT_TRUE(road.Begin(orders + audits, &why)) << why.toStdString();
    arrive(true);
    ASSERT_TRUE(road.Took(true, orders + audits, &problems)) << problems.join('\n').toStdString();
    road.Over();
    ASSERT_TRUE(QFile::copy(Data(ts::KEMORHDR_DAP), Data("kemorhdr.dap")));
    pendingmerge::Finish();  // the orders refused for their copy there twice
    EXPECT_TRUE(pendingmerge::Pending());
    EXPECT_EQ(records("KEMAUDTH.DBF"), 1);
    ASSERT_TRUE(QFile::remove(Data("kemorhdr.dap")));
    const pendingmerge::Result settled = pendingmerge::Finish();
    EXPECT_EQ(settled.outcome, pendingmerge::Outcome::Finished) << settled.message.toStdString();
    EXPECT_FALSE(pendingmerge::Pending());
    EXPECT_EQ(records("KEMORHDR.DBF"), 1);
    EXPECT_EQ(records("KEMORLIN.DBF"), 1);
    // Counted once, as its end would have counted it.
    EXPECT_EQ(records("KEMTOTALPC.DBF"), 1);
  }
}

// The list of what the PC took of a handheld: one the last release wrote
// (plain codes) reads as orders not known to be sent; an export marks what
// it sent in every handheld's list, a later list keeps the marks of the
// codes it names again, a rename carries the list to the new name, and
// forgetting removes it.
TEST_F(UploadRoad, AHandheldsListOfWhatThePCTookKeepsWhatWasSentAndFollowsItsHandheld) {
  storage::SetFolders(pf.path());
  const QString one = QStringLiteral("Sales 1"), two = QStringLiteral("Sales 2"), renamed = QStringLiteral("Sales 9");
  for (const QString& u : {one, two}) ASSERT_TRUE(QDir().mkpath(SyncUser::Folder(u)));
  ASSERT_TRUE(WriteAll(SyncUser::Folder(one) + "KEMTAKEN.TXT", "9000011\r\n9000012\r\n"));
  const auto said = [](const QString& user) {
    QStringList out;
    for (const takenorders::Entry& e : takenorders::Entries(user)) out << e.code + (e.sent ? "=sent" : "");
    return out.join(' ').toStdString();
  };
  EXPECT_EQ(said(one), "9000011 9000012");
  QString why;
  ASSERT_TRUE(takenorders::Write(two, {"9000021"}, &why)) << why.toStdString();
  ASSERT_TRUE(takenorders::MarkSent({"9000012", "9000021", "PC1"}, &why)) << why.toStdString();
  EXPECT_EQ(said(one), "9000011 9000012=sent");
  EXPECT_EQ(said(two), "9000021=sent");
  ASSERT_TRUE(takenorders::Write(one, {"9000012", "9000013"}, &why)) << why.toStdString();
  EXPECT_EQ(said(one), "9000012=sent 9000013");
  ASSERT_TRUE(takenorders::Carry(one, renamed, &why)) << why.toStdString();
  EXPECT_EQ(said(one), "");
  EXPECT_EQ(said(renamed), "9000012=sent 9000013");
  ASSERT_TRUE(takenorders::Forget(renamed, &why)) << why.toStdString();
  EXPECT_FALSE(QFile::exists(takenorders::ListOf(renamed)));
  ASSERT_TRUE(takenorders::Write(two, {}, &why)) << why.toStdString();
  EXPECT_FALSE(QFile::exists(takenorders::ListOf(two)));
}

}  // namespace

namespace {

// The road's end for each road and each way the merged groups arrived:
// what goes back to the PC's earlier records (the replaced tables of a
// group that came in part), what the record then says waits (each group
// that arrived whole, to get the PC's earlier records after the uploaded
// ones), and whether the upload is counted (the unattended HotSync's
// whatever arrived, the attended one's only where its orders were chosen
// and arrived).
TEST_F(UploadRoad, TheRoadsEndPutsBackWhatCameInPartRecordsWhatArrivedWholeAndCountsByItsRoad) {
  using uploadroad::Kind;
  const QStringList orders{QString(ts::KEMORHDR), QString(ts::KEMORLIN)};
  const QStringList audits{QString(ts::KEMAUDTH), QString(ts::KEMAUDTL)};
  struct Case {
    const char* what;
    Kind kind;
    bool ordersChosen;
    bool ordersWhole, auditsWhole;
    bool counted;
  };
  const Case cases[] = {
      {"unattended, everything whole", Kind::Unattended, true, true, true, true},
      {"unattended, the order lines lost", Kind::Unattended, true, false, true, true},
      {"unattended, the audits lost", Kind::Unattended, true, true, false, true},
      {"unattended, nothing whole", Kind::Unattended, true, false, false, true},
      {"attended, everything whole", Kind::Attended, true, true, true, true},
      {"attended, the order lines lost", Kind::Attended, true, false, true, false},
      {"attended, the audits lost", Kind::Attended, true, true, false, true},
      {"attended, the orders not chosen", Kind::Attended, false, false, true, false},
  };
  const auto records = [](const QString& table) {
    DBFEdit t;
    EXPECT_TRUE(t.FileOpen(Data(table))) << table.toStdString();
    const qint32 n = t.NoRecords;
    t.FileClose();
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& f : QDir(storage::Folders().DBFPath).entryList(QDir::Files))
      ASSERT_TRUE(QFile::remove(Data(f)));
    SetUp();
    uploadroad::Road road(QStringLiteral("Sales 1"));
    QString why;
    const QStringList uploaded = (c.kind == Kind::Unattended || c.ordersChosen) ? orders + audits : audits;
    ASSERT_TRUE(road.Begin(uploaded, &why)) << why.toStdString();
    // What arrived: a group in part replaced its first table alone.
    QStringList replaced;
    const auto arrive = [&](const QStringList& group, bool whole) {
      AddRecords(Data(group[0]), {{{group[0] == ts::KEMORHDR ? "H_ORDCODE" : "A_ORDCODE", "E1"}}});
      if (whole)
        AddRecords(Data(group[1]), {{{group[1] == ts::KEMORLIN ? "L_ORDCODE" : "A_KEY", "E1-1"}}});
      else
        replaced << group[0];
    };
    if (uploaded.contains(orders[0])) arrive(orders, c.ordersWhole);
    arrive(audits, c.auditsWhole);
    AppendGroups arrived;
    arrived.orders = uploaded.contains(orders[0]) && c.ordersWhole;
    arrived.audits = c.auditsWhole;

    QStringList failures, problems;
    const QStringList unrestored = uploadroad::PutBack(replaced, &failures);
    EXPECT_EQ(unrestored, QStringList()) << failures.join('\n').toStdString();
    for (const QString& t : replaced) EXPECT_EQ(records(t), 0) << t.toStdString();
    road.EndUpload(c.kind, arrived, unrestored, c.ordersChosen, &problems);
    EXPECT_EQ(problems, QStringList());

    mergejournal::Record record;
    ASSERT_EQ(mergejournal::ReadRecord(files::Find(storage::Folders().DBFPath), &record, &why),
              mergejournal::Read::Whole)
        << why.toStdString();
    QStringList appended;
    for (const mergejournal::Entry& e : record.entries) {
      EXPECT_EQ(e.step, Action::Append) << e.table.toStdString();
      appended << e.table;
    }
    QStringList whole;
    if (arrived.orders) whole += orders;
    if (arrived.audits) whole += audits;
    appended.sort();
    whole.sort();
    EXPECT_EQ(appended, whole);
    EXPECT_EQ(record.counts.size(), c.counted ? 1 : 0);
    road.Over();
  }
}

}  // namespace
