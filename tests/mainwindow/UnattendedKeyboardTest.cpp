// The unattended mode left running while the operator works in another
// program (a terminal beside this one): a handheld put in its cradle runs
// its HotSync, and what the operator types goes on reaching that program.
// No window the HotSync shows (HotSync Manager's progress, the merge
// windows, the PC totals' progress, the notices) takes the keyboard, and
// HotSync Manager, which waits for the next handheld, does not take it
// back afterwards: a Return typed there would start the next HotSync.
//
// What has the keyboard is the window system's to decide, so these run on
// a display of their own under a window manager (CMakeLists.txt); the
// offscreen platform gives every shown window the keyboard.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

#include "UnattendedFixture.h"
#include "hotsync/frmAppend.h"
#include "mainwindow/frmMain1.h"
#include "mainwindow/frmSyncNotices.h"

namespace {

class UnattendedKeyboard : public Unattended {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "needs a window system: the offscreen platform gives every shown window the keyboard";
    Unattended::SetUp();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    forms::Register<frmSyncNotices>();
    main = std::make_unique<frmMain1>();
    main->PreparePanels();
    main->show();
    ASSERT_TRUE(Framed(main.get()));
  }
  void TearDown() override {
    if (!main) return;
    forms::UnloadAllExcept({});
    main.reset();
    Unattended::TearDown();
  }

  // Once a window manager runs, it has taken the window into a frame of
  // its own (the window's place on the screen is then its).
  static bool Framed(QWidget* w) {
    if (qEnvironmentVariableIsEmpty("KEM_WINDOW_MANAGER")) return testwait::Until([w] { return w->isVisible(); });
    return testwait::Until([w] { return w->frameGeometry() != w->geometry(); });
  }

  // What the window system had to do is done: a window shown after it
  // without the keyboard is on the screen, so the window manager has dealt
  // with every window shown before it, and the program has read what it
  // said of them.
  static void Settle() {
    QWidget marker;
    marker.setAttribute(Qt::WA_ShowWithoutActivating);
    marker.setWindowTitle(QStringLiteral("marker"));
    marker.resize(40, 20);
    marker.show();
    ASSERT_TRUE(testwait::Until([&] { return marker.windowHandle() && marker.windowHandle()->isExposed(); }));
    ASSERT_TRUE(Framed(&marker));
    QApplication::processEvents();
  }

  std::unique_ptr<frmMain1> main;
};

TEST_F(UnattendedKeyboard, AHandheldsHotSyncLeavesTheKeyboardWithTheProgramTheOperatorTypesIn) {
  const QStringList users{"Sales 101", "Sales 102"};
  AddHandheld(users[0], users[0].toLatin1(), 3);
  const handheldsim::HotSyncUser second = AddHandheld(users[1], users[1].toLatin1(), 2);
  AddPCOrders({QStringLiteral("PC1")});
  Templates(kOrdersOnly, kClearOrders, "");
  handheldsim::Manager& manager = handheldsim::Manager::Instance();
  ASSERT_TRUE(manager.Start());
  frmMainSync* engine = Start();
  ASSERT_TRUE(engine);
  QWidget* managerWindow = manager.Window();
  ASSERT_TRUE(managerWindow && managerWindow->isVisible());
  // The mode's start brought HotSync Manager forward, the operator at it.
  ASSERT_TRUE(testwait::Until([&] { return QApplication::activeWindow() == managerWindow; }));

  // The operator goes to the other program and types there.
  QWidget terminal;
  terminal.setWindowTitle(QStringLiteral("Terminal"));
  auto* line = new QLineEdit(&terminal);
  terminal.resize(300, 60);
  terminal.show();
  ASSERT_TRUE(Framed(&terminal));
  QTest::mouseClick(line, Qt::LeftButton);
  terminal.activateWindow();
  ASSERT_TRUE(testwait::Until([&] { return QApplication::activeWindow() == &terminal; }));
  Settle();  // the window manager's last word on the mode's start is in
  ASSERT_EQ(QApplication::activeWindow(), &terminal);
  line->setFocus();

  QStringList tookTheKeyboard;
  QObject scope;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &scope, [&](QWindow* now) {
    if (now && now != terminal.windowHandle()) tookTheKeyboard << now->title();
  });
  // The first handheld's orders are merged; the second's merge waits for
  // another program holding the headers, which the notices tell.
  ASSERT_TRUE(Press(users[0]));
  std::unique_ptr<OtherProgram> holder = PressWithTheHeadersTaken(engine, users[1]);
  ASSERT_TRUE(holder && holder->locked());
  ASSERT_TRUE(forms::Find<frmSyncNotices>() && forms::Find<frmSyncNotices>()->isVisible());
  Settle();

  EXPECT_EQ(tookTheKeyboard.join(", ").toStdString(), "");
  EXPECT_EQ(QApplication::activeWindow(), &terminal);
  EXPECT_EQ(QApplication::focusWidget(), line);
  // The Manager has the next handheld's button ready for when the operator
  // comes to it.
  ASSERT_TRUE(managerWindow->focusWidget());
  EXPECT_EQ(managerWindow->focusWidget()->objectName(), QStringLiteral("cmdHotSync%1").arg(second.id));
}

}  // namespace
