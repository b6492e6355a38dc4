// A modal box keeps the operator's keys: when the operator clicks the
// window behind it, which the window system then activates as it does a
// clicked window, the box is the active window again and Return, pressed
// through the window system, answers it. The links editor's question and
// the download's notice before its quality check, each shown as the
// operator meets it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <optional>

#include "HHStatusFixture.h"
#include "ProgramFolder.h"
#include "ProgramWindowsEnd.h"
#include "ServiceHooks.h"
#include "SalesUser.h"
#include "Waits.h"
#include "editing/frmChgLink.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"
#include "handheld/frmTableSelect.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "platform/MsgBox.h"
#include "runtime/Registry.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"

void RegisterProgramWindows();  // src/app/main.cpp

namespace {

void ClickThroughTheWindow(QWidget* w) {
  QWidget* top = w->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

std::string ActiveName() {
  QWidget* w = QApplication::activeWindow();
  return w ? (w->objectName() + QLatin1Char(' ') + w->windowTitle()).toStdString() : std::string("nothing");
}

class ModalFront : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramWindows();
    vbmsg::ScopedResponder start;  // the start asks nothing of this test
    main = forms::Load<frmMain1>();
    ASSERT_TRUE(main && !main->Ended());
    main->show();
  }
  void TearDown() override { EndProgramWindows(); }

  // Once a box is up and active over behind: the click on behind, the
  // window system's activation of it, then the box active again and
  // Return through the window system. The prompt of the box answered so,
  // empty when the box did not come back (it is closed then).
  void ClickBehindThenReturn(QObject* scope, QWidget* behind) {
    testwait::WhenThere<QMessageBox>(
        scope,
        [] {
          auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          return m && m->isVisible() && QApplication::activeWindow() == m ? m : nullptr;
        },
        [this, behind](QMessageBox* box) {
          QPointer<QMessageBox> b(box);
          bool behindActive = false;
          QObject watch;
          QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &watch, [&](QWindow* now) {
            behindActive = behindActive || (now && now == behind->windowHandle());
          });
          ClickThroughTheWindow(behind);
          behind->activateWindow();
          const bool back = testwait::Until([&] { return !b || (behindActive && QApplication::activeWindow() == b); });
          EXPECT_TRUE(back) << "active: " << ActiveName();
          if (!b) return;
          if (!back) {
            b->done(QMessageBox::Cancel);
            return;
          }
          answered = b->text();
          QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        });
  }

  ProgramFolder pf{true, 0};
  ServiceHooks hooks;
  frmMain1* main = nullptr;
  QString answered;
};

TEST_F(ModalFront, TheLinksEditorsQuestionTakesTheFrontBackFromTheEditorBehindIt) {
  forms::Open<frmChgLink>(forms::RequestFor(forms::Table::Links));
  auto* links = forms::Find<frmChgLink>();
  ASSERT_NE(links, nullptr);
  ASSERT_TRUE(testwait::Until([links] { return QApplication::activeWindow() == links; })) << ActiveName();
  QObject scope;
  ClickBehindThenReturn(&scope, links);
  ClickThroughTheWindow(links->cmdDelete);  // the question waits inside
  EXPECT_EQ(answered, QStringLiteral("Delete current record?"));
}

// File > Download: Select All, Ok; the notice of the quality check, then
// the check and the download's wait for the HotSync, which ends unused.
TEST_F(ModalFront, TheDownloadsNoticeTakesTheFrontBackFromTheDownloadWindowBehindIt) {
  const SalesUser sales;
  handheldsim::Manager& manager = handheldsim::Manager::Instance();

  forms::Open<frmTableSelectDL>(forms::TemplateRequest{});
  auto* download = forms::Find<frmTableSelectDL>();
  ASSERT_NE(download, nullptr);
  ASSERT_TRUE(testwait::Until([download] { return QApplication::activeWindow() == download; })) << ActiveName();
  ClickThroughTheWindow(download->cmdSelectAll);
  basCommon::SetMessageHook({});  // the notice shows as a box
  QObject scope;
  ClickBehindThenReturn(&scope, download);
  // After the notice: the messages recorded again, no question waits, and
  // the HotSync's wait ends.
  std::optional<vbmsg::ScopedResponder> after;
  testwait::WhenTrue(&scope, [this] { return !answered.isEmpty() || testing::Test::HasFailure(); }, [&] {
    basCommon::SetMessageHook([this](const QString& text, basCommon::MsgIcon, const QString&) { hooks.messages << text; });
    after.emplace();
  });
  testwait::WhenTrue(&scope, [&manager] { return manager.FlushWaiting(); }, [&manager] { manager.CancelWait(); });
  ClickThroughTheWindow(download->cmdOK);  // the download runs inside
  EXPECT_TRUE(answered.startsWith(QStringLiteral("The system will now perform a Quality Check"))) << answered.toStdString();
}

}  // namespace
