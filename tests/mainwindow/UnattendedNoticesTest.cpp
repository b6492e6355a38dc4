// The unattended mode left running after hours while another program holds
// a table: what the program meets at each HotSync waits for the operator
// in the notices window, each notice under the handheld it speaks of, and
// no box stops the mode, so every handheld after it is still served.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <memory>

#include "ButtonReach.h"
#include "OtherProgram.h"
#include "TextFit.h"
#include "UnattendedFixture.h"
#include "dbf/DiskRefusal.h"
#include "handheldsim/Handheld.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/frmAppend.h"
#include "mainwindow/frmMain1.h"
#include "mainwindow/frmSyncNotices.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace {

namespace ts = tableset;

// The first words of a message, before its first argument.
QString Opening(int id) { return LoadResString(id).section(QLatin1Char('%'), 0, 0).left(60); }

class UnattendedNotices : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    forms::Register<frmSyncNotices>();
    main = std::make_unique<frmMain1>();
    main->PreparePanels();
    main->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    main.reset();
    Unattended::TearDown();
  }
  frmSyncNotices* Notices() const { return forms::Find<frmSyncNotices>(); }
  // The heading of each notice (its first line).
  QStringList Headings() const {
    QStringList out;
    if (Notices())
      for (const QString& n : Notices()->Notices()) out << n.section(QLatin1Char('\n'), 0, 0);
    return out;
  }
  QString Heading(const QString& user) const {
    return LoadResString(2163).section(QStringLiteral("%1"), 1).arg(user);
  }
  // Whether the notices window stands open without holding up the program.
  bool WaitsUnblocking() const {
    return Notices() && Notices()->isVisible() && !Notices()->isModal() && !QApplication::activeModalWidget();
  }

  std::unique_ptr<frmMain1> main;
};

// Sales 101's merge waits (another program takes the headers during its
// HotSync); Sales 102 and 103 are refused while it does; then the headers
// are free but the PC totals held, so Sales 104's HotSync finishes the
// merge and its count waits. No box: each HotSync runs while the notices
// of those before it wait, each notice names its handheld, and the
// handhelds keep or lose their orders as their notices say.
TEST_F(UnattendedNotices, AnOfficeDaysHeldTablesWaitAsNoticesWhileEachNextHandheldIsServed) {
  const QStringList users{"Sales 101", "Sales 102", "Sales 103", "Sales 104"};
  const int orders[] = {3, 2, 2, 1};
  QStringList handhelds;
  for (int h = 0; h < 4; ++h) handhelds << Handheld(AddHandheld(users[h], users[h].toLatin1(), orders[h]));
  AddPCOrders({QStringLiteral("PC1"), QStringLiteral("PC2")});
  Templates(kOrdersOnly, kClearOrders, "");
  frmMainSync* engine = Start();
  ASSERT_TRUE(engine);

  std::unique_ptr<OtherProgram> other = PressWithTheHeadersTaken(engine, users[0]);
  ASSERT_TRUE(other && other->locked());
  ASSERT_TRUE(pendingmerge::Pending());
  EXPECT_EQ(OrdersOnHandheld(handhelds[0]), 0);
  ASSERT_TRUE(WaitsUnblocking());

  for (int h : {1, 2}) {
    SCOPED_TRACE(users[h].toStdString());
    ASSERT_TRUE(Press(users[h]));
    EXPECT_EQ(OrdersOnHandheld(handhelds[h]), orders[h]);
    EXPECT_TRUE(WaitsUnblocking());
  }

  other.reset();
  auto totals = std::make_unique<OtherProgram>(Data(ts::KEMTOTALPC), false);
  ASSERT_TRUE(totals->locked());
  ASSERT_TRUE(Press(users[3]));
  EXPECT_EQ(OrdersOnHandheld(handhelds[3]), 0);
  EXPECT_TRUE(WaitsUnblocking());
  // Sales 101's and Sales 104's orders, the PC's after them.
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE").size(), 3 + 1 + 2);

  // No box stood in the way.
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
  ASSERT_EQ(Headings().size(), 4) << Headings().join('\n').toStdString();
  const QStringList& said = Notices()->Notices();
  for (int h = 0; h < 4; ++h) EXPECT_TRUE(Headings()[h].endsWith(Heading(users[h]))) << Headings()[h].toStdString();
  // The refused handhelds' notices speak of them alone.
  for (int h : {1, 2})
    for (int o = 0; o < 4; ++o)
      if (o != h) {
        EXPECT_FALSE(said[h].contains(users[o])) << said[h].toStdString();
      }
  EXPECT_TRUE(said[0].contains(Opening(2104))) << said[0].toStdString();
  for (int h : {1, 2}) {
    EXPECT_TRUE(said[h].contains(Opening(2116))) << said[h].toStdString();
    EXPECT_TRUE(said[h].contains(LoadResString(2130))) << said[h].toStdString();
  }
  EXPECT_TRUE(said[3].contains(Opening(2135))) << said[3].toStdString();
  // The window shows every notice whole, the newest among them.
  const QString shown = Notices()->txtNotices->toPlainText();
  for (const QString& n : said)
    for (const QString& line : n.split(QLatin1Char('\n'))) EXPECT_TRUE(shown.contains(line)) << line.toStdString();
  // On its screen, its texts whole and its button in reach, at either
  // scale (CMakeLists.txt).
  EXPECT_TRUE(OnItsScreen(Notices()));
  EXPECT_EQ(CutTexts(Notices()).join(", ").toStdString(), "");
  EXPECT_TRUE(Reachable(Notices(), Notices()->cmdClose));

  // Read and closed: the next notice opens it afresh.
  Notices()->cmdClose->click();
  EXPECT_FALSE(Notices());
  ASSERT_TRUE(Press(users[1]));
  ASSERT_TRUE(Notices());
  EXPECT_EQ(Notices()->Notices().size(), 1);
}

// The operator enlarges the notices window to read a long day's notices:
// the text area takes the room, Close keeps its corner, and the window
// does not shrink below the size it opened at, where its texts are whole.
TEST_F(UnattendedNotices, AnEnlargedNoticesWindowGivesItsNoticesTheRoom) {
  frmSyncNotices* f = forms::Load<frmSyncNotices>();
  ASSERT_TRUE(f);
  for (int i = 1; i <= 12; ++i)
    f->Add(QDateTime::currentDateTime(), QStringLiteral("Sales %1").arg(i), LoadResString(2130));
  f->Show(Form::Modeless, main.get());
  QApplication::processEvents();
  const QSize opened = f->size(), text = f->txtNotices->size();
  const QPoint closeFromCorner = QPoint(f->width(), f->height()) - f->cmdClose->pos();
  const QSize more(240, 120);
  f->resize(opened + more);
  ASSERT_TRUE(testwait::Until([&] { return f->size() == opened + more; }));
  EXPECT_EQ(f->txtNotices->size(), text + more);
  EXPECT_EQ(QPoint(f->width(), f->height()) - f->cmdClose->pos(), closeFromCorner);
  EXPECT_TRUE(Reachable(f, f->cmdClose));
  EXPECT_EQ(CutTexts(f).join(", ").toStdString(), "");
  f->resize(opened - more);
  QApplication::processEvents();
  EXPECT_EQ(f->size(), opened);
  EXPECT_EQ(f->txtNotices->size(), text);
}

// The one box the mode itself stops at stays a box: a handheld the links
// table does not know ends the mode, and its box, which names it, waits
// for the operator.
TEST_F(UnattendedNotices, AHandheldTheLinksTableDoesNotKnowIsStillABoxThatNamesIt) {
  AddHandheld(QStringLiteral("Bob"), "Ann", 1);
  Templates(kOrdersOnly, "", "");
  Start();
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  EXPECT_EQ(responder->prompts(), QStringList({LoadResString(2160).arg("Bob") + "\r\n\r\n" + LoadResString(131)}));
  EXPECT_FALSE(Notices());
}

// Sales 3's handheld has no totals table: both of its transfers fail. The
// notice says so in the operator's words, not the tables' paths; that its
// orders arrived and are in the PC (and the handheld was cleared of them);
// and it names the totals table as not cleared, not as kept by a handheld
// that has none.
TEST_F(UnattendedNotices, AHandheldWithoutItsTotalsTableIsToldWhyAndWhatCameIn) {
  const QString user = QStringLiteral("Sales 3");
  const QString hh = Handheld(AddHandheld(user, user.toLatin1(), 3));
  ASSERT_TRUE(QFile::remove(handheldsim::HandheldDbPath(hh, QStringLiteral("KEMAUDHH"))));
  AddPCOrders({QStringLiteral("PC1")});
  Templates("Orders=1\r\nAudits=0\r\nHandheld Totals=1\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n",
            "Order Tables=1\r\nAudit Tables=0\r\nHandheld Totals=1\r\n", "");
  Start();
  ASSERT_TRUE(Press(user));
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE").size(), 3 + 1);
  EXPECT_EQ(OrdersOnHandheld(hh), 0);
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
  ASSERT_TRUE(Notices());
  ASSERT_EQ(Notices()->Notices().size(), 1);
  const QString said = Notices()->Notices()[0];
  for (const QString& line :
       {LoadResString(2105).arg("Handheld Totals"), LoadResString(2186).arg("KEMAUDHH.DBF"),
        LoadResString(2189).arg("Orders"), LoadResString(2169).arg(user, "KEMORHDR.DBF, KEMORLIN.DBF"),
        LoadResString(2190).arg("KEMAUDHH.DBF")})
    EXPECT_TRUE(said.contains(line)) << line.toStdString() << "\n in: " << said.toStdString();
  EXPECT_FALSE(said.contains(Opening(2168))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("(failed)"))) << said.toStdString();
}

// A refused backup is a notice, whichever way it is refused: another
// program holds a table the backup takes (the audit lines, which no upload
// replaces), or the disk that holds the backups is full, which is told as
// a full disk with where to make room, not as a lock. Each handheld keeps
// its orders, and the next one is served meanwhile.
TEST_F(UnattendedNotices, ARefusedBackupIsANoticeEitherWayAndTheNextHandheldIsServed) {
  const QStringList users{"Sales 1", "Sales 2", "Sales 3"};
  QStringList handhelds;
  for (const QString& u : users) handhelds << Handheld(AddHandheld(u, u.toLatin1(), 2));
  AddPCOrders({QStringLiteral("PC1")});
  Templates(kOrdersOnly, kClearOrders, "");
  Start();
  {
    const OtherProgram other(Data(ts::KEMAUDTL), false, true);
    ASSERT_TRUE(other.locked());
    ASSERT_TRUE(Press(users[0]));
  }
  EXPECT_TRUE(WaitsUnblocking());
  {
    const diskrefusal::Scope full(ENOSPC);
    ASSERT_TRUE(Press(users[1]));
  }
  EXPECT_TRUE(WaitsUnblocking());
  ASSERT_TRUE(Press(users[2]));

  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
  EXPECT_EQ(OrdersOnHandheld(handhelds[0]), 2);
  EXPECT_EQ(OrdersOnHandheld(handhelds[1]), 2);
  EXPECT_EQ(OrdersOnHandheld(handhelds[2]), 0);
  EXPECT_EQ(Column(Data(ts::KEMORHDR), "H_ORDCODE").size(), 2 + 1);
  EXPECT_EQ(QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
  ASSERT_EQ(Headings().size(), 2) << Headings().join('\n').toStdString();
  for (int h = 0; h < 2; ++h) EXPECT_TRUE(Headings()[h].endsWith(Heading(users[h]))) << Headings()[h].toStdString();
  const QString held = Notices()->Notices()[0], full = Notices()->Notices()[1];
  // The window keeps a notice's lines as lines.
  EXPECT_TRUE(held.contains(LoadResString(143) + "\n" + LoadResString(144) + "\n")) << held.toStdString();
  EXPECT_TRUE(held.contains(QStringLiteral("KEMAUDTL.DBF"))) << held.toStdString();
  const QString room = LoadResString(2185).arg(basCommon::FolderShown(storage::Folders().BackupPath));
  EXPECT_TRUE(full.contains(LoadResString(143) + "\n" + room + "\n")) << full.toStdString();
  EXPECT_TRUE(full.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)) + ".")) << full.toStdString();
  EXPECT_FALSE(full.contains(LoadResString(144))) << full.toStdString();
}

}  // namespace
