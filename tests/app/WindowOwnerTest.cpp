// The windows the main window's QuickButtons open go with the main window:
// the window system minimises and restores them, and the boxes they ask,
// together with it. A window left to the window system's hidden leader
// could be minimised alone and leave the program blocked with nothing on
// the screen.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QWindow>

#include "ProgramWindowsFixture.h"
#include "forms/MainWidgets.h"
#include "platform/MsgBox.h"
#include "storage/StorageState.h"

namespace {

// Whether the window system keeps w with owner: w's transient parent is
// owner's window, and w is of a kind whose transient parent X11 hands to
// the window manager (WM_TRANSIENT_FOR is written for dialogs, never for a
// plain window).
testing::AssertionResult GoesWith(QWidget* w, QWidget* owner) {
  QWindow* handle = w->windowHandle();
  if (!handle) return testing::AssertionFailure() << "no native window";
  if (handle->transientParent() != owner->windowHandle())
    return testing::AssertionFailure() << "transient for "
                                       << (handle->transientParent() ? handle->transientParent()->title().toStdString()
                                                                     : std::string("nothing"));
  if (handle->type() != Qt::Dialog) return testing::AssertionFailure() << "not of a dialog's kind";
  return testing::AssertionSuccess();
}

TEST_F(ProgramWindows, EveryQuickButtonWindowAndItsBoxesGoWithTheMainWindow) {
  frmMain1* w = Start();
  ASSERT_NE(w, nullptr);
  w->show();
  QCoreApplication::processEvents();
  // The unattended QuickButton opens its window only on a template.
  QFile uhs(storage::Folders().UnattendedHotsyncPath + "Office.uhs");
  ASSERT_TRUE(uhs.open(QIODevice::WriteOnly));
  uhs.close();
  const struct {
    Hotspot* hotspot;
    const char* window;
  } cases[] = {{w->lblImportBtn, "frmQBImport"},     {w->lblExportBtn, "frmQBExport"},
               {w->lblPCTables, "frmView"},          {w->lblClearPC, "frmQBClearPC"},
               {w->lblUploadBtn, "frmQBUpload"},     {w->lblDownloadBtn, "frmQBDownload"},
               {w->lblUA, "frmQBRemote"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    QTest::mouseClick(c.hotspot, Qt::LeftButton);
    Form* f = forms::Find(QLatin1String(c.window));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(GoesWith(f, w));
    // A box the window asks belongs to it, and so goes with the main window.
    f->activateWindow();
    QApplication::setActiveWindow(f);
    EXPECT_EQ(vbmsg::BoxOwner(), f);
    forms::Unload(QLatin1String(c.window));
  }
}

}  // namespace
