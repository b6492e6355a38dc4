// The guide's page is the active window again after each work window it
// opens has closed, so that the operator's next key (Escape leaves the
// page) reaches it: the windows closed as the operator closes them and
// the clicks and keys delivered through the window system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <QTemporaryDir>

#include "HHStatusFixture.h"
#include "ProgramWindowsFixture.h"
#include "SalesUser.h"
#include "Waits.h"
#include "configurator/frmConfigMaster.h"
#include "handheld/frmTableSelect.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "import/frmImport1.h"
#include "runtime/Registry.h"
#include "quickstart/GuidePages.h"
#include "storage/StorageState.h"

namespace {

void ClickThroughTheWindow(QWidget* w) {
  QWidget* top = w->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

void EscapeThroughTheWindow(QWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }

std::string ActiveName() {
  QWidget* w = QApplication::activeWindow();
  return w ? w->objectName().toStdString() : std::string("nothing");
}

class GuideFront : public ProgramWindows {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    main = Start();
    ASSERT_NE(main, nullptr);
    main->show();
  }
  // Page n as a link shows it, the active window.
  Form* Page(int n) {
    const QString name = QStringLiteral("frmQuickStart%1").arg(n);
    forms::Show(name);
    Form* page = forms::Find(name);
    EXPECT_TRUE(page && testwait::Until([page] { return QApplication::activeWindow() == page; })) << ActiveName();
    return page;
  }
  QPushButton* Button(Form* page, const char* name) { return page->findChild<QPushButton*>(QLatin1String(name)); }
  // The active window once the window of that name is gone: the page.
  // late: a window the window system then activates late, as it may do
  // (the window a closed dialog went with, a window shown before the page
  // whose activation waited for its mapping); the page takes the front
  // back from it. Escape then leaves the page for the main window.
  void ExpectThePageActiveOnceGone(QPointer<Form> page, const QString& window, QWidget* late = nullptr) {
    ASSERT_TRUE(page);
    EXPECT_TRUE(testwait::Until([&] { return !forms::IsLoaded(window) && QApplication::activeWindow() == page; }))
        << window.toStdString() << " loaded: " << forms::IsLoaded(window) << ", active: " << ActiveName();
    if (late) {
      bool lateActive = false;
      QObject watch;
      QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &watch,
                       [&](QWindow* now) { lateActive = lateActive || (now && now == late->windowHandle()); });
      late->activateWindow();
      EXPECT_TRUE(testwait::Until([&] { return lateActive && QApplication::activeWindow() == page; }))
          << "active: " << ActiveName();
    }
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    EscapeThroughTheWindow(QGuiApplication::focusWindow());
    EXPECT_TRUE(testwait::Until([&] { return !page; })) << "Escape did not reach the page";
    EXPECT_TRUE(main->isVisible());
  }
  // Once the window of that name is on the screen and active, Escape is
  // pressed in it; seen tells that it was.
  void EscapeWhenActive(QObject* scope, const QString& window, bool* seen = nullptr) {
    testwait::WhenThere<Form>(
        scope,
        [window] {
          Form* f = forms::Find(window);
          return f && f->isVisible() && QApplication::activeWindow() == f ? f : nullptr;
        },
        [seen](Form* f) {
          if (seen) *seen = true;
          EscapeThroughTheWindow(f->windowHandle());
        });
  }

  frmMain1* main = nullptr;
};

TEST_F(GuideFront, EveryWorkWindowOfThePagesGivesThePageTheFrontBackWhenItCloses) {
  const struct {
    int page;
    const char* button;
    const char* window;
  } cases[] = {
      {3, "cmdCompany", "frmCompany"},      {3, "cmdLinks", "frmChgLink"},      {3, "cmdPayments", "frmPay"},
      {3, "cmdPrinters", "frmConfigPrint"}, {3, "cmdSTax", "frmConfigSTax"},    {4, "cmdCust", "frmConfigCust"},
      {4, "cmdItems", "frmConfigItem"},     {5, "cmdDownload", "frmTableSelectDL"},
      {6, "cmdUpload", "frmUploadSelect"},  {7, "cmdExport", "frmExport1"},     {7, "cmdClear", "frmTableSelectPC"},
      {8, "cmdQB", "frmOptions"},           {8, "cmdUA", "frmOptions"},         {8, "cmdRestore", "frmViewGrid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + c.button);
    QPointer<Form> page = Page(c.page);
    ASSERT_TRUE(page);
    QObject scope;
    bool shown = false;
    EscapeWhenActive(&scope, QLatin1String(c.window), &shown);
    ClickThroughTheWindow(Button(page, c.button));
    ExpectThePageActiveOnceGone(page, QLatin1String(c.window));
    EXPECT_TRUE(shown);
  }
}

// The results of page 4's check, shown for a fatal finding in the items;
// the window system may give the front to the main window when they close.
// (Page 5's check keeps the page in front of its results.)
TEST_F(GuideFront, TheResultsOfPageFoursCheckGiveThePageTheFrontBackWhenTheyClose) {
  AddRecords(storage::Folders().DBFPath + "KEMITEM.DBF", {{QString(), QStringLiteral("W1")}});
  QPointer<Form> page = Page(4);
  ASSERT_TRUE(page);
  const QString results = QStringLiteral("frmConfigMsg");
  QObject scope;
  bool shown = false;
  EscapeWhenActive(&scope, results, &shown);
  ClickThroughTheWindow(Button(page, "cmdQC"));
  ExpectThePageActiveOnceGone(page, results, main);
  EXPECT_TRUE(shown);
}

// Page 4 > Customers > Import, then both closed by their Cancel buttons:
// the Import went with the main window, which the window system may give
// the front to.
TEST_F(GuideFront, AfterTheImportDetourThePageTakesTheFrontBack) {
  QPointer<Form> page = Page(4);
  ASSERT_TRUE(page);
  ClickThroughTheWindow(Button(page, "cmdCust"));
  auto* cust = forms::Find<frmConfigCust>();
  ASSERT_NE(cust, nullptr);
  QObject scope;
  testwait::WhenThere<frmImport1>(
      &scope,
      [] {
        frmImport1* f = forms::Find<frmImport1>();
        return f && QApplication::activeWindow() == f ? f : nullptr;
      },
      [](frmImport1* f) { ClickThroughTheWindow(f->cmdCancel); });
  ClickThroughTheWindow(cust->cmdImport);  // modal: back when it has closed
  ASSERT_FALSE(forms::IsLoaded(QString::fromLatin1(frmImport1::kName)));
  ASSERT_TRUE(testwait::Until([cust] { return QApplication::activeWindow() == cust; })) << ActiveName();
  ClickThroughTheWindow(cust->cmdCancel);
  ExpectThePageActiveOnceGone(page, QString::fromLatin1(frmConfigCust::kName), main);
}

// A download from page 5 as the operator runs it: Select All, Ok, Yes to
// downloading now, the quality check, and the HotSync button of the
// handheld's user. The download closes the page and shows it again after
// the Configurator, whose activation the window system may deliver late.
TEST_F(GuideFront, AfterADownloadThePageTakesTheFrontBackFromTheConfigurator) {
  const SalesUser sales;
  const handheldsim::HotSyncUser& user = sales.user;
  handheldsim::Manager& manager = handheldsim::Manager::Instance();

  Form* page = Page(5);
  ASSERT_NE(page, nullptr);
  QObject scope;
  testwait::WhenThere<frmTableSelectDL>(
      &scope,
      [] {
        frmTableSelectDL* f = forms::Find<frmTableSelectDL>();
        return f && QApplication::activeWindow() == f ? f : nullptr;
      },
      [](frmTableSelectDL* f) {
        ClickThroughTheWindow(f->cmdSelectAll);
        ClickThroughTheWindow(f->cmdOK);  // the download runs inside
      });
  bool pressed = false;
  testwait::WhenThere<QPushButton>(
      &scope,
      [&manager, &user] {
        QWidget* w = manager.Window();
        return manager.FlushWaiting() && !manager.SessionRunning() && w && w->isVisible()
                   ? w->findChild<QPushButton*>(QStringLiteral("cmdHotSync%1").arg(user.id))
                   : nullptr;
      },
      [&pressed](QPushButton* b) {
        pressed = true;
        ClickThroughTheWindow(b);
      });
  ClickThroughTheWindow(Button(page, "cmdDownload"));
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(manager.LastLog().join('\n').contains(QStringLiteral("Download of"))) << manager.LastLog().join('\n').toStdString();
  Form* configurator = forms::Find(QStringLiteral("frmConfig"));
  ASSERT_TRUE(configurator && configurator->isVisible());
  Form* again = forms::Find(QStringLiteral("frmQuickStart5"));
  ASSERT_NE(again, nullptr);
  ExpectThePageActiveOnceGone(again, QString::fromLatin1(frmTableSelectDL::kName), configurator);
}

}  // namespace
