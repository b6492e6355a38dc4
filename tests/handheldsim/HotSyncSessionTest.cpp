/*
 * Tests a HotSync session from both its ends: the events and transfer calls of the sync control,
 * and the Manager's window with its buttons, waiting state and log. Handlers queue transfers, a
 * session started by Press or a button carries them out, and the tests compare the order of
 * events, their arguments and the files on either side. A session has ended when the call that
 * started it returns, so results are read straight after it. Blocking waits are answered from a
 * timer that fires inside them.
 */
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "HotSyncFixture.h"
#include "FileBytes.h"
#include "Waits.h"
#include "handheldsim/Handheld.h"
#include "ButtonReach.h"

using handheldsim::Manager;
using palmdb::Table;

namespace {

// Makes values that a careless conversion would spoil: a leading space, an accented letter and a
// number with two decimals. Row 2 is "C2", " Café 2" and 2.25. With n = 0 the table has its fields
// and no records.
Table Customers(int n) {
  Table t;
  t.fields = {{QStringLiteral("C_CODE"), 'C', 8, 0}, {QStringLiteral("C_NAME"), 'C', 20, 0},
              {QStringLiteral("C_BAL"), 'N', 10, 2}};
  for (int i = 0; i < n; ++i) {
    const int r = t.AppendBlank();
    t.SetValue(r, 0, QStringLiteral("C%1").arg(i));
    t.SetValue(r, 1, QStringLiteral(" Caf\u00e9 %1").arg(i));
    t.SetValue(r, 2, QStringLiteral("%1.25").arg(i));
  }
  return t;
}

// The date is fixed so that equal tables give equal bytes. A failed ASSERT here leaves this helper
// only, not the test that called it.
void WriteTable(const QString& path, const Table& t) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  ASSERT_TRUE(WriteAll(path, palmdb::DbfFromTable(t, QDate(2024, 1, 2))));
}

// The file as a table, written back with a fixed date: equal bytes mean
// equal fields and values.
QByteArray Canonical(const QString& path) {
  Table t;
  QString error;
  // An unreadable file yields its error text, so a comparison with a good table fails and shows
  // the reason.
  if (!palmdb::TableFromDbf(ReadAll(path), &t, &error)) return "unreadable: " + error.toUtf8();
  return palmdb::DbfFromTable(t, QDate(2024, 1, 2));
}

}  // namespace

// The start event queues one upload, and the first status 3 queues two downloads. The session must
// take up work queued that late, which makes three transfers: 1, 3, 3, 3, 2.
TEST_F(HotSyncTest, TransfersRunAfterTheHandlerThatQueuedThem) {
  WriteTable(pc + "KEMCUST.DBF", Customers(3));
  WriteTable(pc + "KEMITEM.DBF", Customers(1));
  Receiver r;
  int threes = 0;
  r.on = [&](int status) {
    if (status == 1) {
      EXPECT_EQ(r.sf.SFUserName(), QStringLiteral("Sales 1"));
      EXPECT_EQ(r.sf.SFCreatorID(), handheldsim::kCreatorKEM2);
      // During a session a second HotSync is refused, and a flush returns -1 at once where it
      // would otherwise wait for a session.
      EXPECT_FALSE(Manager::Instance().PressHotSync(QStringLiteral("Sales 1")));
      EXPECT_EQ(SF_FlushCommandQueue(QStringLiteral("x")), -1);
      QDir().mkpath(pc + "HHTotals/Sales 1");
      EXPECT_TRUE(r.Up(pc + "HHTotals/Sales 1/KEMLINK.DBF"));
    }
    if (status == 3 && ++threes == 1) {
      // The uploaded links table is complete and opens at once.
      Table link;
      QString error;
      ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "HHTotals/Sales 1/KEMLINK.DBF"), &link, &error))
          << error.toStdString();
      ASSERT_EQ(link.records.size(), 1);
      EXPECT_EQ(link.Value(0, link.FieldIndex(QStringLiteral("LK_HOTSYNC"))).trimmed(), QStringLiteral("Sales 1"));
      EXPECT_TRUE(r.Down(pc + "KEMCUST.DBF"));
      // The name is in lower case here, yet the database on the handheld is expected as KEMITEM.
      EXPECT_TRUE(r.Down(pc + "kemitem.dbf"));
    }
  };
  ASSERT_TRUE(Press());
  EXPECT_EQ(r.seen, (std::vector<int>{1, 3, 3, 3, 2}));
  EXPECT_EQ(r.args, (std::vector<int>{0, 0, 0, 0, 0}));
  Table onHandheld;
  QString error;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(), QStringLiteral("KEMCUST"), &onHandheld, &error));
  EXPECT_EQ(palmdb::DbfFromTable(onHandheld, QDate(2024, 1, 2)), Canonical(pc + "KEMCUST.DBF"));
  EXPECT_TRUE(QFileInfo(Handheld() + "/EKEM20000_KEMITEM.pdb").isFile());
}

// The five transfers are queued in one handler and must run in that order: each upload has to
// bring back what the download before it put on the handheld, first four customers and then none.
TEST_F(HotSyncTest, TablesRoundTripAndEmptyCopiesEmpty) {
  WriteTable(pc + "KEMCUST.DBF", Customers(4));
  WriteTable(pc + "DBFEmpty/KEMCUST.DBF", Customers(0));
  QDir().mkpath(pc + "back");
  QDir().mkpath(pc + "back2");
  Receiver r;
  r.on = [&](int status) {
    if (status != 1) return;
    r.Down(pc + "KEMCUST.DBF");
    r.Up(pc + "back/KEMCUST.DBF");
    r.Down(pc + "KEMNONE.DBF");  // no such file: this transfer fails, the rest go on
    r.Down(pc + "DBFEmpty/KEMCUST.DBF");
    r.Up(pc + "back2/kemcust.dbf");
  };
  ASSERT_TRUE(Press());
  EXPECT_EQ(r.seen, (std::vector<int>{1, 3, 3, 3, 3, 3, 2}));
  // Position 0 is the start event, so the 1 at position 3 belongs to the third transfer, the file
  // that doesn't exist. The end event still carries 0.
  EXPECT_EQ(r.args, (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Canonical(pc + "back/KEMCUST.DBF"), Canonical(pc + "KEMCUST.DBF"));
  EXPECT_EQ(Canonical(pc + "back2/kemcust.dbf"), Canonical(pc + "DBFEmpty/KEMCUST.DBF"));
  EXPECT_FALSE(QFileInfo::exists(Handheld() + "/EKEM20000_KEMNONE.pdb"));
}

// The database a table makes is read back as the handheld reads it before
// it is sent: one the reader refuses (a field named by blanks only) is
// never written, and the handheld keeps the database it had.
TEST_F(HotSyncTest, ADatabaseTheHandheldReaderRefusesIsNeverSent) {
  Table blankName = Customers(2);
  blankName.fields[1].name = QStringLiteral("   ");
  WriteTable(pc + "KEMCUST.DBF", blankName);
  // Gives the handheld a good one-record table first, so that there is something to lose if the
  // refused database were written after all.
  ASSERT_TRUE(handheldsim::WriteHandheldTable(Handheld(), QStringLiteral("KEMCUST"), Customers(1), nullptr));
  const QByteArray before = ReadAll(Handheld() + "/EKEM20000_KEMCUST.pdb");
  Receiver r;
  r.on = [&](int status) {
    if (status == 1) r.Down(pc + "KEMCUST.DBF");
  };
  ASSERT_TRUE(Press());
  EXPECT_EQ(r.seen, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(r.args, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(ReadAll(Handheld() + "/EKEM20000_KEMCUST.pdb"), before);
  const QStringList log = Manager::Instance().LastLog();
  EXPECT_TRUE(log.join('\n').contains("not a valid handheld database")) << log.join('\n').toStdString();
}

TEST_F(HotSyncTest, FailedTransfersAndAbortedSessions) {
  struct Case {
    const char* what;
    handheldsim::SessionOptions options;
    std::vector<int> seen, args;
    std::vector<bool> written;
  };
  // Failures are keyed by the transfer's place in the session, counted from 1, so key 2 hits
  // KEMORHDR. abortAfter = 1 ends the session once the first transfer is done.
  handheldsim::SessionOptions reported, silent, aborted;
  reported.failures[2] = handheldsim::Failure::Reported;
  silent.failures[2] = handheldsim::Failure::Silent;
  aborted.abortAfter = 1;
  // A reported failure sends its status 3 with argument 1. A silent one sends no event at all, so
  // three transfers give only two 3s, and the missing file is the one sign of it. An aborted
  // session puts the 1 on the end event and drops the transfers still queued.
  const Case cases[] = {
      {"reported", reported, {1, 3, 3, 3, 2}, {0, 0, 1, 0, 0}, {true, false, true}},
      {"silent", silent, {1, 3, 3, 2}, {0, 0, 0, 0}, {true, false, true}},
      {"aborted", aborted, {1, 3, 2}, {0, 0, 1}, {true, false, false}},
  };
  for (const auto& c : cases) {
    const QString out = pc + c.what + "/";
    // Each case has a folder of its own, so files written by an earlier case can't pass for its
    // results.
    QDir().mkpath(out);
    Receiver r;
    r.on = [&](int status) {
      if (status != 1) return;
      for (const char* t : {"KEMLINK.DBF", "KEMORHDR.DBF", "KEMORLIN.DBF"}) r.Up(out + t);
    };
    ASSERT_TRUE(Press(c.options));
    EXPECT_EQ(r.seen, c.seen) << c.what;
    EXPECT_EQ(r.args, c.args) << c.what;
    int i = 0;
    for (const char* t : {"KEMLINK.DBF", "KEMORHDR.DBF", "KEMORLIN.DBF"})
      EXPECT_EQ(QFileInfo::exists(out + t), c.written[i++]) << c.what << " " << t;
  }
  // Nothing left over reaches the next session.
  Receiver next;
  ASSERT_TRUE(Press());
  EXPECT_EQ(next.seen, (std::vector<int>{1, 2}));
}

// The flush blocks but goes on handling events, so the HotSync is started from a timer that fires
// inside it. It returns 0 after the session's end event has come. The receiver whose control is
// disabled must hear nothing.
TEST_F(HotSyncTest, FlushWaitsForTheWholeHotSync) {
  Receiver r, off(false);
  bool waitingSeen = false;
  QObject scope;  // a timer that did not fire dies with the test
  QTimer::singleShot(0, &scope, [&] {
    waitingSeen = Manager::Instance().FlushWaiting();
    Press();
  });
  const qint32 rc = SF_FlushCommandQueue(QStringLiteral("Synchronizing KEM Plovix data..."));
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(waitingSeen);
  EXPECT_EQ(r.seen, (std::vector<int>{1, 2}));
  EXPECT_TRUE(off.seen.empty());
  EXPECT_FALSE(Manager::Instance().FlushWaiting());
}

// The cancel button works only during a wait: it is checked as disabled before the flush and
// enabled inside it. A cancelled flush returns 1, unlike the 0 of a finished HotSync.
TEST_F(HotSyncTest, CancelledFlushReturnsWithoutEvents) {
  ASSERT_TRUE(Manager::Instance().Start());
  auto* cancel = Manager::Instance().Window()->findChild<QPushButton*>(QStringLiteral("cmdCancelWait"));
  ASSERT_NE(cancel, nullptr);
  EXPECT_FALSE(cancel->isEnabled());
  Receiver r;
  bool enabledWhileWaiting = false;
  QObject scope;  // a timer that did not fire dies with the test
  QTimer::singleShot(0, &scope, [&] {
    enabledWhileWaiting = cancel->isEnabled();
    cancel->click();
  });
  EXPECT_EQ(SF_FlushCommandQueue(QStringLiteral("Synchronizing KEM Plovix data...")), 1);
  EXPECT_TRUE(enabledWhileWaiting);
  EXPECT_TRUE(r.seen.empty());
}

TEST_F(HotSyncTest, AWaitingFlushBringsTheManagerForwardWithTheExpectedUsersButton) {
  handheldsim::HotSyncUser second;
  QString error;
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Sales 2"), &second, &error)) << error.toStdString();
  ASSERT_TRUE(Manager::Instance().Start());
  QWidget* window = Manager::Instance().Window();
  ASSERT_TRUE(window->isMinimized());
  Receiver r;
  // Expected user given, then none: the last HotSync's user is offered.
  for (const QString& expected : {QStringLiteral("sales 2"), QString()}) {
    SCOPED_TRACE(expected.toStdString());
    // Starts as true so that a timer that never fires fails the check below.
    bool minimised = true;
    QString focused, text;
    QObject scope;  // a timer that did not fire dies with the test
    QTimer::singleShot(0, &scope, [&] {
      minimised = window->isMinimized() || !window->isVisible();
      if (QWidget* f = window->focusWidget()) focused = f->objectName();
      for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Waiting for a HotSync"))) text = l->text();
      // Clicks whichever button has the focus, as an operator would with the keyboard. If there is
      // none, the wait is cancelled, so the flush returns and the test fails instead of hanging.
      if (auto* b = focused.isEmpty() ? nullptr : window->findChild<QPushButton*>(focused)) b->click();
      else Manager::Instance().CancelWait();
    });
    EXPECT_EQ(SF_FlushCommandQueue(QStringLiteral("Synchronizing KEM Plovix data..."), expected), 0);
    EXPECT_FALSE(minimised);
    EXPECT_EQ(focused, QStringLiteral("cmdHotSync%1").arg(second.id));
    EXPECT_EQ(text, QStringLiteral("Waiting for a HotSync: Synchronizing KEM Plovix data..."));
    EXPECT_EQ(Manager::Instance().SessionUser(), QStringLiteral("Sales 2"));
    EXPECT_TRUE(window->isMinimized());  // back as it was once the wait is over
  }
}

// An operator at the keyboard starts one HotSync after another: after each,
// the focus is on the button of the user who synchronized, whether the
// operator pressed it or a handheld came from its cradle while the Manager
// waited, and Tab from there goes round every user's button.
TEST_F(HotSyncTest, AfterAHotSyncTheFocusIsOnTheSynchronizedUsersButtonAndTabReachesEveryUser) {
  QList<handheldsim::HotSyncUser> users{user};
  for (const char* name : {"Sales 2", "Sales 3"}) {
    handheldsim::HotSyncUser u;
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm, QLatin1String(name), &u, &error)) << error.toStdString();
    users << u;
  }
  ASSERT_TRUE(Manager::Instance().Start());
  QWidget* window = Manager::Instance().Window();
  window->showNormal();
  window->activateWindow();
  // Activation is granted by the window system some time after the request, so the test waits for
  // it before it relies on the focus.
  ASSERT_TRUE(testwait::Until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
  // Looks the button up by user id at each call, so no pointer is kept from before a HotSync to
  // after it.
  const auto button = [&](int i) {
    return window->findChild<QPushButton*>(QStringLiteral("cmdHotSync%1").arg(users[i].id));
  };
  const auto focused = [&] {
    QWidget* f = window->focusWidget();
    return f ? f->objectName().toStdString() : std::string("none");
  };
  Receiver r;

  ASSERT_TRUE(button(1));
  button(1)->setFocus();
  // Space presses the focused button, and the whole session runs inside this call.
  QTest::keyClick(button(1), Qt::Key_Space);
  EXPECT_EQ(Manager::Instance().SessionUser(), QStringLiteral("Sales 2"));
  EXPECT_EQ(focused(), button(1)->objectName().toStdString());

  // A wait for any handheld, as the unattended mode's; Sales 3's comes.
  Manager::Instance().BeginWait(QStringLiteral("test"), QStringLiteral("Waiting"));
  QString error;
  ASSERT_TRUE(Manager::Instance().PressHotSync(QStringLiteral("Sales 3"), {}, &error)) << error.toStdString();
  EXPECT_EQ(focused(), button(2)->objectName().toStdString());
  Manager::Instance().EndWait(QStringLiteral("test"));

  QStringList reached;
  // Six steps for three users leave room for other widgets in the tab order. The focus is checked
  // each time because a key can't be sent to a null widget.
  for (int i = 0; i < 6 && window->focusWidget(); ++i) {
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    if (window->focusWidget()) reached << window->focusWidget()->objectName();
  }
  for (int i = 0; i < users.size(); ++i)
    EXPECT_TRUE(reached.contains(button(i)->objectName())) << reached.join(" > ").toStdString();
}

TEST_F(HotSyncTest, WithFiftyUsersTheManagersWindowFitsTheScreenAndItsListScrolls) {
  QList<handheldsim::HotSyncUser> users{user};
  for (int i = 2; i <= 50; ++i) {
    handheldsim::HotSyncUser u;
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Sales %1").arg(i), &u, &error)) << error.toStdString();
    users << u;
  }
  ASSERT_TRUE(Manager::Instance().Start());
  QWidget* window = Manager::Instance().Window();
  window->showNormal();
  QApplication::processEvents();
  const QRect free = window->screen()->availableGeometry();
  // The limit is 1080 even where the screen is taller. The minimum size is held to it as well,
  // since a window can't be made smaller than its layout's minimum allows.
  EXPECT_LE(window->frameGeometry().height(), std::min(1080, free.height()));
  EXPECT_LE(window->minimumSizeHint().height(), std::min(1080, free.height()));
  EXPECT_TRUE(free.contains(window->frameGeometry())) << free.height() << " " << window->frameGeometry().height();
  // A wait for the last user brings its button into view by itself.
  Manager::Instance().BeginWait(QStringLiteral("test"), QStringLiteral("Installing"), users.last().name);
  auto* last = window->findChild<QPushButton*>(QStringLiteral("cmdHotSync%1").arg(users.last().id));
  ASSERT_TRUE(last);
  // The visible region leaves out what the scrolled list clips, so equality means that the whole
  // button is in view.
  EXPECT_EQ(last->visibleRegion().boundingRect(), last->rect());
  Manager::Instance().EndWait(QStringLiteral("test"));
  QApplication::processEvents();  // the list as drawn again shows
  for (const handheldsim::HotSyncUser& u : users) {
    SCOPED_TRACE(u.name.toStdString());
    auto* b = window->findChild<QPushButton*>(QStringLiteral("cmdHotSync%1").arg(u.id));
    ASSERT_TRUE(b);
    EXPECT_EQ(WhatAClickReaches(window, b), b);
  }
}

TEST_F(HotSyncTest, ManagerWindowButtonRunsAHotSync) {
  ASSERT_TRUE(Manager::Instance().Start());
  auto* button = Manager::Instance().Window()->findChild<QPushButton*>(QStringLiteral("cmdHotSync%1").arg(user.id));
  ASSERT_NE(button, nullptr);
  Receiver r;
  button->click();
  EXPECT_EQ(r.seen, (std::vector<int>{1, 2}));
  EXPECT_FALSE(Manager::Instance().LastLog().isEmpty());
}

// The Manager's window has an icon of its own, and its log shows the
// newest lines, scrolled to the end, once a HotSync has written more than
// the list shows at once.
TEST_F(HotSyncTest, TheManagersWindowHasItsOwnIconAndItsLogShowsTheNewestLines) {
  ASSERT_TRUE(Manager::Instance().Start());
  QWidget* window = Manager::Instance().Window();
  // windowIcon falls back to the application's icon when a window has none, so a non-null icon
  // alone wouldn't show that this window has its own. The attribute is set when an icon is given
  // to the widget itself.
  EXPECT_TRUE(window->testAttribute(Qt::WA_SetWindowIcon));
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_FALSE(window->windowIcon().pixmap(32, 32).toImage().isNull());
  window->showNormal();
  QApplication::processEvents();
  Receiver r;
  // Queues File01.prc to File30.prc, so that the HotSync has enough to write for the log to
  // outgrow its list.
  for (int i = 1; i <= 30; ++i) {
    const QString file = dir.path() + QStringLiteral("/File%1.prc").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(WriteAll(file, "x"));
    ASSERT_TRUE(r.sf.SFInstallFile(file, user.id));
  }
  ASSERT_TRUE(Press());
  auto* log = window->findChild<QPlainTextEdit*>();
  ASSERT_NE(log, nullptr);
  QApplication::processEvents();  // laid out as shown
  QScrollBar* bar = log->verticalScrollBar();
  // With a maximum of 0 the next check would hold without any scrolling.
  ASSERT_GT(bar->maximum(), 0) << "the log fits the list: the test shows nothing";
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(log->toPlainText().endsWith(QStringLiteral("HotSync of Sales 1 ended")));
}

// An install is queued as a copy in the user's install folder and carried out by the next HotSync.
// A missing file and an unknown user id are refused with false.
TEST_F(HotSyncTest, InstallQueueAndProgressWindow) {
  ASSERT_TRUE(WriteAll(dir.path() + "/Plovix.prc", "application"));
  Receiver r;
  EXPECT_TRUE(r.sf.SFInstallFile(dir.path() + "/Plovix.prc", user.id));
  EXPECT_FALSE(r.sf.SFInstallFile(dir.path() + "/Missing.prc", user.id));
  EXPECT_FALSE(r.sf.SFInstallFile(dir.path() + "/Plovix.prc", user.id + 100));
  const QString queued = handheldsim::InstallDir(palm, user) + "/Plovix.prc";
  EXPECT_TRUE(QFileInfo(queued).isFile());

  handheldsim::SessionOptions other;
  other.creatorId = 0x41424344;  // "ABCD"
  // When the start event arrives, the queued file is already on the handheld and gone from the
  // queue, so installs come before the transfers a handler asks for. The control also reports the
  // creator id given in the session's options.
  r.on = [&](int status) {
    if (status != 1) return;
    QWidget* progress = handheldsim::ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Hotsync Progress"));
    EXPECT_TRUE(progress->isWindow());
    EXPECT_EQ(r.sf.SFCreatorID(), 0x41424344);
    EXPECT_EQ(ReadAll(Handheld() + "/Plovix.prc"), QByteArray("application"));
    EXPECT_FALSE(QFileInfo::exists(queued));
  };
  ASSERT_TRUE(Press(other));
  EXPECT_EQ(r.seen, (std::vector<int>{1, 2}));
  // The window lingers after the HotSync, then goes.
  EXPECT_NE(handheldsim::ProgressWindow(), nullptr);
  // The fixture sets the linger time to 0, yet the window is still there right after Press and
  // goes while this wait runs. The result is not used here, as the next check decides.
  testwait::Until([] { return !handheldsim::ProgressWindow(); });
  EXPECT_EQ(handheldsim::ProgressWindow(), nullptr);
}

// The control remembers its place between calls: SFFirstUser starts the list and SFNextUser moves
// on. Past the last user it returns false and empties the name, and it does the same when asked
// again.
TEST_F(HotSyncTest, UsersAreListedOneByOne) {
  handheldsim::HotSyncUser second;
  QString error;
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("a/b"), &second, &error));
  SFrmAX40 sf;
  // Starting from -1 shows that the calls really set the numbers: id becomes the user's and extra
  // becomes 0.
  qint32 id = -1, extra = -1;
  QString name, folder;
  EXPECT_TRUE(sf.SFFirstUser(id, name, folder, extra));
  EXPECT_EQ(std::tuple(id, name, folder, extra), std::tuple(user.id, user.name, user.folder, 0));
  EXPECT_TRUE(sf.SFNextUser(id, name, folder, extra));
  EXPECT_EQ(std::tuple(id, name, folder), std::tuple(second.id, second.name, second.folder));
  EXPECT_FALSE(sf.SFNextUser(id, name, folder, extra));
  EXPECT_TRUE(name.isEmpty());
  EXPECT_FALSE(sf.SFNextUser(id, name, folder, extra));
  EXPECT_TRUE(name.isEmpty());
}
