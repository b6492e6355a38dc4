// Pages 4 to 8: the quality checks, the waits for the windows they open and
// the hand-over flags those windows read.
#include <QPushButton>

#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "quality/QualityState.h"
#include "configurator/ConfiguratorState.h"
#include "viewing/frmViewGrid.h"
#include "GuideFixture.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "quality/ResultSink.h"
#include "viewing/ViewingWindows.h"

namespace {

// Clicks the buttons of guide pages 4 to 8 by object name, then reads the outcome from shared
// state: the recorded message boxes, the results window and the configurator, quality and forms
// states. Most windows a page opens are doubles, which must be registered before the click. Where
// the page waits for its window, the double queues its own closing through Later, since the click
// returns only once the wait is over. Table records and template files must also be in place
// before a check is clicked.
class GuideButtons : public GuideTest {
 protected:
  // Fits pages from 2 up: the first page's window is plain frmQuickStart, without a number. The
  // form returned is good only while the page stays loaded, so tests whose page is unloaded and
  // shown again look it up by name afterwards.
  Form* Open(int page) {
    const QString name = QStringLiteral("frmQuickStart%1").arg(page);
    forms::Show(name);
    return forms::Find(name);
  }
  // The page must have a button of that object name, as the result of findChild is used at once.
  // The slot runs inside click(), so whatever the button does directly is done on return.
  void Click(Form* f, const char* button) { f->findChild<QPushButton*>(QLatin1String(button))->click(); }
  // Returns void because the ASSERT macros need it; a failed one leaves only this helper, and the
  // test goes on. The fields are written between Go and UpDate.
  void AddRecord(const char* table, const QList<std::pair<const char*, QString>>& values) {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(storage::Folders().DBFPath + QLatin1String(table)));
    ASSERT_TRUE(t.Go(-5));
    for (const auto& [field, value] : values) ASSERT_TRUE(t.WriteData(QLatin1String(field), value));
    ASSERT_TRUE(t.UpDate());
    t.FileClose();
  }
  // Null when the results window is not a ResultModel, hence the ASSERT_NE before each test reads
  // from it.
  quality::ResultModel* Results() { return dynamic_cast<quality::ResultModel*>(&quality::ResultsWindow()); }
  // Looks for the resource's text anywhere in the joined prompts, so a prompt that only contains
  // it counts too.
  bool Told(int id) const { return boxes.prompts().join('\n').contains(LoadResString(id)); }
  // The checks are the Configurator's, which tell through message boxes.
  vbmsg::ScopedResponder boxes;
};

// ---------------------------------------------------------------------------
// Page 4

TEST_F(GuideButtons, PageFourCheckWithOnlyWarningsTellsNoFatalProblemsAndShowsNoResults) {
  // The search field is filled and the price is 0, which gives nothing fatal. The next test leaves
  // I_SEARCH empty and gets a Fatal row.
  AddRecord("KEMITEM.DBF", {{"I_SEARCH", "WIDGET"}, {"I_ITEMCODE", "W1"}, {"I_PRICE", "0"}});
  Form* p = Open(4);
  Click(p, "cmdQC");
  EXPECT_EQ(boxes.prompts(), QStringList{"No fatal problems found in data tables!"});
  EXPECT_EQ(boxes.calls().value(0).title, "KEM Plovix PC");
  ASSERT_NE(Results(), nullptr);
  EXPECT_FALSE(Results()->IsShown());
  EXPECT_EQ(configurator::State().ReturnForm, "frmQuickStart4");
  EXPECT_FALSE(quality::State().QCFatalFound);
}

TEST_F(GuideButtons, PageFourCheckWithAFatalFindingShowsTheResults) {
  AddRecord("KEMITEM.DBF", {{"I_SEARCH", ""}, {"I_ITEMCODE", "W1"}, {"I_PRICE", "2"}});
  configurator::State().UAFromMain = true;  // the guide's check tells its own finding
  Form* p = Open(4);
  Click(p, "cmdQC");
  ASSERT_EQ(boxes.calls().size(), 1);
  EXPECT_TRUE(Told(136));
  EXPECT_EQ(boxes.calls()[0].buttons, vbmsg::vbExclamation);
  ASSERT_NE(Results(), nullptr);
  EXPECT_TRUE(Results()->IsShown());
  EXPECT_GE(Results()->Rows(), 1);
  // Cell counts columns from 1: the severity is Cell(1, 1) here, but value(0) of the list that
  // Row(1) gives in page 5's test.
  EXPECT_EQ(Results()->Cell(1, 1), "Fatal");
  // The flag is down again when the click returns, even after a fatal finding, so only the message
  // and the rows still tell of it.
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_FALSE(quality::State().QCWaiting);
}

TEST_F(GuideButtons, PageFourOpensAConfiguratorAfresh) {
  // The configurators bring the page back when they close; like theirs,
  // the doubles take no request.
  for (const char* w : {"frmConfigCust", "frmConfigItem"})
    RegisterDouble(QLatin1String(w), {}, [] { ReturnTo(QStringLiteral("frmQuickStart4"))(); },
                   forms::TakesRequest<void>());
  forms::RequestWatch watch;
  Form* p = Open(4);
  Click(p, "cmdItems");
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmConfigItem")));
  Click(p, "cmdCust");
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConfigItem")));
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmConfigCust")));
  const auto* configurator = dynamic_cast<DoubleWindow*>(forms::Find(QStringLiteral("frmConfigCust")));
  ASSERT_NE(configurator, nullptr);
  EXPECT_TRUE(configurator->handed.Empty());
  EXPECT_TRUE(watch.Refused().isEmpty());
  // Closing a configurator leaves ReturnForm empty, as the end of this test shows. The name found
  // here must therefore have been set after the second click closed frmConfigItem.
  EXPECT_EQ(configurator::State().ReturnForm, "frmQuickStart4");
  forms::Unload(QStringLiteral("frmConfigCust"));
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmQuickStart4")));
  EXPECT_EQ(configurator::State().ReturnForm, "");
}

// ---------------------------------------------------------------------------
// Page 5

TEST_F(GuideButtons, PageFiveNamesTheTemplatesThatChooseNoTable) {
  const QString dl = storage::Folders().DownloadTemplatePath;
  // Audit Tables=2 does not count as a choice: the template is still reported as blank, while the
  // =1 lines of the other two keep them out of the results.
  ASSERT_TRUE(WriteAll(dl + "Empty.dct", "Order Tables=0\r\nAudit Tables=2\r\nHandheld Totals=0\r\n"));
  ASSERT_TRUE(WriteAll(dl + "Orders.dct", "Order Tables=1\r\n"));
  ASSERT_TRUE(WriteAll(dl + "All.dst", "Customers=1\r\nItems=1\r\n"));
  Form* p = Open(5);
  Click(p, "cmdQC");
  EXPECT_EQ(boxes.prompts(), QStringList{});
  ASSERT_NE(Results(), nullptr);
  ASSERT_EQ(Results()->Rows(), 1);
  const QStringList row = Results()->Row(1);
  EXPECT_EQ(row.value(0), "Warn");
  EXPECT_EQ(row.value(1), "PC: Basic Setup: Download");
  EXPECT_EQ(row.value(2), "Blank Template");
  EXPECT_EQ(row.value(3), "No tables specified for download.\nTemplate name: Empty.dct");
  EXPECT_EQ(row.value(5), "Download");
  EXPECT_EQ(row.value(6), "Empty.dct");
  EXPECT_TRUE(Results()->IsShown());
  EXPECT_EQ(configurator::State().ReturnForm, "");

  // Every template chooses a table: nothing to tell but that.
  ASSERT_TRUE(QFile::remove(dl + "Empty.dct"));
  // Unloaded first, so that IsLoaded below tells whether the second check loaded the window again,
  // not that the first one did.
  Results()->Unload();
  Click(p, "cmdQC");
  EXPECT_EQ(boxes.prompts(), QStringList{"No problems found!"});
  EXPECT_FALSE(Results()->IsLoaded());
}

TEST_F(GuideButtons, PageFiveWaitsForTheDownloadScreenWhichShowsItAgain) {
  qint16 fromConfigurator = 0;
  RegisterDouble(QStringLiteral("frmTableSelectDL"), [&](DoubleWindow& w) {
    fromConfigurator = FromConfiguratorOf(w);
    // The screen's quality check closes every other window, the page too.
    Later([] {
      // The page goes before the screen: closing the screen runs ReturnTo, which shows the page
      // again. In the other order the page brought back would be unloaded and the last check would
      // fail.
      forms::Unload(QStringLiteral("frmQuickStart5"));
      forms::Unload(QStringLiteral("frmTableSelectDL"));
    });
  }, ReturnTo(QStringLiteral("frmQuickStart5")));
  Form* p = Open(5);
  Click(p, "cmdDownload");
  // Starts at 0, so -1 shows both that the double opened and that the flag was set by then.
  EXPECT_EQ(fromConfigurator, -1);
  EXPECT_EQ(configurator::State().ReturnForm, "");
  EXPECT_FALSE(forms::State().ChildFormOpen);
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmQuickStart5")));
}

// ---------------------------------------------------------------------------
// Pages 6, 7 and 8: each waits for its window, and the wait's flags are
// back when it closes.

TEST_F(GuideButtons, TheWaitingButtonsSetFromConfiguratorOnlyWhileTheirWindowIsOpen) {
  // Tab -1 and an empty mode stand for windows handed no OptionsRequest. The two buttons of page 8
  // open the same window and differ only in OpenMode: "QB" gives tab 2, "UA" tab 1.
  const struct {
    int page;
    const char* button;
    const char* window;
    const char* mode;
    int tab;
  } cases[] = {{6, "cmdUpload", "frmUploadSelect", "", -1},
               {7, "cmdExport", "frmExport1", "", -1},
               {8, "cmdQB", "frmOptions", "QB", 2},
               {8, "cmdUA", "frmOptions", "UA", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    qint16 fromConfigurator = 0;
    QString mode;
    int tab = -1;
    // The locals are captured by reference, which holds because the window opens and closes within
    // this round's click. frmOptions is registered anew in the fourth round, so its double writes
    // to that round's variables.
    RegisterDouble(QLatin1String(c.window), [&](DoubleWindow& w) {
      fromConfigurator = FromConfiguratorOf(w);
      if (const auto* r = w.Handed<forms::OptionsRequest>()) mode = r->OpenMode;
      // The PC setup window's tab by OpenMode.
      if (mode.compare(QLatin1String("QB"), Qt::CaseInsensitive) == 0) tab = 2;
      else if (mode.compare(QLatin1String("UA"), Qt::CaseInsensitive) == 0) tab = 1;
      // The name is copied into the closure because it runs after this callback, and its reference
      // to the window, have ended.
      Later([name = w.Name()] { forms::Unload(name); });
    });
    // A value that none of these pages would set, so that a button that wrote or cleared
    // ReturnForm would show.
    configurator::State().ReturnForm = QStringLiteral("frmConfig");
    Form* p = Open(c.page);
    Click(p, c.button);
    EXPECT_EQ(fromConfigurator, -1);
    EXPECT_EQ(mode, QLatin1String(c.mode));
    EXPECT_EQ(tab, c.tab);
    EXPECT_FALSE(forms::State().ChildFormOpen);
    EXPECT_EQ(configurator::State().ReturnForm, "frmConfig");  // untouched
    EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmQuickStart%1").arg(c.page)));
    EXPECT_FALSE(forms::IsLoaded(QLatin1String(c.window)));
  }
}

TEST_F(GuideButtons, ClearOrdersOpensTheClearTablesOnPCScreenWithoutWaiting) {
  int opened = 0;
  RegisterDouble(QStringLiteral("frmTableSelectPC"), [&](DoubleWindow&) { ++opened; });
  Form* p = Open(7);
  Click(p, "cmdClear");
  Click(p, "cmdClear");  // the first screen closes, a fresh one opens
  // The double never closes itself, so a button that waited for it would not get this far.
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmTableSelectPC")));
  const auto* screen = dynamic_cast<DoubleWindow*>(forms::Find(QStringLiteral("frmTableSelectPC")));
  ASSERT_NE(screen, nullptr);
  const auto* request = screen->Handed<forms::TemplateRequest>();
  ASSERT_NE(request, nullptr);
  EXPECT_TRUE(request->SelectClearMode);
  EXPECT_TRUE(request->SelectPCMode);
  EXPECT_FALSE(request->FromConfigurator);
}

TEST_F(GuideButtons, RestoreOpensTheRestoreScreenBesideTheOpenWindows) {
  RegisterViewingWindows();
  RegisterDouble(QStringLiteral("frmExport1"));
  forms::Show(QStringLiteral("frmExport1"));
  Form* p = Open(8);
  Click(p, "cmdRestore");
  Form* grid = forms::Find(QStringLiteral("frmViewGrid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->windowTitle(), "Restore Orders");
  ASSERT_NE(qobject_cast<frmViewGrid*>(grid), nullptr);
  // Checked against a second table as well, so that an answer of yes to whatever is asked would
  // not pass.
  EXPECT_TRUE(qobject_cast<frmViewGrid*>(grid)->OpenedOn().Is(forms::Table::Restore));
  EXPECT_FALSE(qobject_cast<frmViewGrid*>(grid)->OpenedOn().Is(forms::Table::Cust));
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmExport1")));
}

}  // namespace
