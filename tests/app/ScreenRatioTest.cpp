// The program's pictures at the screen's device pixel ratio: run once at
// the plain scale and once more at twice the scale (QT_SCALE_FACTOR=2, see
// CMakeLists.txt), every picture drawn in code or taken from an icon file
// has as many pixels as the screen shows in its place, none is enlarged.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "HHStatusFixture.h"
#include "ServiceHooks.h"
#include "ProgramFolder.h"
#include "ProgramWindowsEnd.h"
#include "Waits.h"
#include "forms/Forms.h"
#include "forms/MainWidgets.h"
#include "handheld/frmHHInstall.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain1.h"
#include "platform/MsgBox.h"
#include "hhstatus/HHButtons.h"
#include "storage/StorageState.h"

void RegisterProgramWindows();  // src/app/main.cpp

namespace {

// The pixel ratio the screen asks for: 2 when the scale factor says so.
qreal ScreenRatio() {
  const qreal dpr = qApp->devicePixelRatio();
  if (qgetenv("QT_SCALE_FACTOR") == "2") {
    EXPECT_EQ(dpr, 2.0);
  }
  return dpr;
}

// A picture is drawn at the ratio when it carries it and holds the pixels
// of the logical size it is shown at.
void ExpectSharp(const QPixmap& pm, QSize shown, const std::string& what) {
  SCOPED_TRACE(what);
  const qreal dpr = ScreenRatio();
  ASSERT_FALSE(pm.isNull());
  EXPECT_EQ(pm.devicePixelRatio(), dpr);
  EXPECT_EQ(pm.size(), shown * dpr);
}

class AtTheScreensRatio : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgramWindows(); }
  void TearDown() override { EndProgramWindows(); }
  ProgramFolder pf;
  ServiceHooks hooks;
};

// The main window's help buttons and handheld buttons (their names and the
// HotSync mark), and the install window's alike.
TEST_F(AtTheScreensRatio, TheHelpAndHandheldButtonsAreDrawnAtTheScreensRatio) {
  vbmsg::ScopedResponder box;
  frmMain1* w = forms::Load<frmMain1>();
  ASSERT_TRUE(w && !w->Ended());
  w->show();
  AddRecords(storage::Folders().DBFPath + "KEMLINK.DBF", {{"Sales 01"}, {"Sales 02"}});
  basCommon::GetHHBricksStd();
  for (QLabel* help : {w->imgQBHelp, w->imgToolsHelp, w->imgHHStatusHelp, w->imgMatrixHelp})
    ExpectSharp(help->pixmap(), help->size(), help->objectName().toStdString());
  ASSERT_GE(w->cmdHHHSIDStd->Count(), 3);
  for (int i = 1; i < w->cmdHHHSIDStd->Count(); ++i) {
    const QPushButton* b = w->cmdHHHSIDStd->Element(i);
    ExpectSharp(basCommon::ButtonFace(b), b->size(), "handheld button " + std::to_string(i));
  }
  ExpectSharp(basCommon::HotSyncIcon(ScreenRatio()), {16, 16}, "HotSync mark");
  ExpectSharp(basCommon::GoodTile(ScreenRatio()), {16, 16}, "green tile");

  auto* install = forms::Load<frmHHInstall>();
  ASSERT_NE(install, nullptr);
  install->show();
  for (QLabel* help : {install->imgQBHelp, install->imgHHStatusHelp})
    ExpectSharp(help->pixmap(), help->size(), "install " + help->objectName().toStdString());
  for (int i = 1; i < install->cmdHHHSID->Count(); ++i) {
    const QPushButton* b = install->cmdHHHSID->Element(i);
    ExpectSharp(basCommon::ButtonFace(b), b->size(), "install handheld button " + std::to_string(i));
  }
}

// A question box: its icon and the pictures of its Yes and No buttons.
TEST_F(AtTheScreensRatio, AMessageBoxsIconAndButtonPicturesAreDrawnAtTheScreensRatio) {
  bool seen = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!m || !m->isVisible()) return;
    look.stop();
    seen = true;
    auto* icon = m->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    ASSERT_NE(icon, nullptr);
    const QPixmap pm = icon->pixmap();
    ExpectSharp(pm, pm.deviceIndependentSize().toSize(), "icon");
    EXPECT_GE(pm.deviceIndependentSize().width(), 32);
    for (QAbstractButton* b : m->buttons()) {
      SCOPED_TRACE(b->text().toStdString());
      if (b->icon().isNull()) continue;
      const QPixmap face = b->icon().pixmap(b->iconSize(), ScreenRatio());
      ExpectSharp(face, b->iconSize(), "button picture");
    }
    m->done(QMessageBox::No);
  });
  look.start(10);
  EXPECT_EQ(vbmsg::MsgBox("Delete the backups?", vbmsg::vbYesNo + vbmsg::vbQuestion, "KEM Plovix PC"), vbmsg::vbNo);
  EXPECT_TRUE(seen);
}

}  // namespace
