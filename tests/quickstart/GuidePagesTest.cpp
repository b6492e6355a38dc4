// The guide pages: the frame, the links between the pages and what each
// page's buttons hand over to the windows they open.
#include "KeyPress.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "GuideFixture.h"
#include "configurator/ConfiguratorState.h"
#include "forms/FormsState.h"
#include "runtime/ResStrings.h"

namespace {


using quickstart::GuideLabel;
using quickstart::GuidePage;

class GuidePages : public GuideTest {
 protected:
  // Shows the page by its window name and returns it, or null when no guide page of that name is
  // loaded.
  GuidePage* Open(int page) {
    const QString name = QStringLiteral("frmQuickStart%1").arg(page);
    forms::Show(name);
    return qobject_cast<GuidePage*>(forms::Find(name));
  }
  QPushButton* Button(Form* f, const char* name) { return f->findChild<QPushButton*>(QLatin1String(name)); }
  GuideLabel* Link(Form* f, const char* name) { return f->findChild<GuideLabel*>(QLatin1String(name)); }
  // Sends the move straight to the widget, so the test does not depend on where the real pointer
  // is or on what lies on top.
  void Move(QWidget* w) {
    QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  // Guide pages alone, in the order forms::LoadedNames gives them; the main window and the doubles
  // are left out.
  QStringList Loaded() const {
    QStringList out;
    for (const QString& n : forms::LoadedNames())
      if (n.startsWith(QLatin1String("frmQuickStart"))) out << n;
    return out;
  }
};

// Entry i belongs to page i + 2: lblOverview1 is page 2 and lblEnter1, at index 6, is page 8. The
// tests below turn a page number into an index with page - 2.
const char* const kBar[] = {"lblOverview1", "lblSetup1", "lblAdd1", "lblDownload1", "lblUpload1", "lblExport1", "lblEnter1"};

TEST_F(GuidePages, EveryPageHasTheGuideTitleItsOwnLinkBoldAndOkBackToTheMainWindow) {
  for (int page = 2; page <= 8; ++page) {
    SCOPED_TRACE(page);
    GuidePage* p = Open(page);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lblQS->text(), "QuickStart: Setup Your Company Data");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p->BarLinks[i]->font().bold(), i == page - 2) << kBar[i];
    EXPECT_EQ(p->BarLinks[2]->text(), "Add Customers & Items");
    // The own link changes nothing; pages 7 and 8 note the click.
    basCommon::ResetTrace();
    p->BarLinks[page - 2]->Click();
    EXPECT_EQ(Loaded(), QStringList{QStringLiteral("frmQuickStart%1").arg(page)});
    // The trace was emptied just before, so pages 2 to 6 must leave the newest entry blank. For
    // page 7 the index is 5, and the entry reads "frmQuickStart7:lblExport1_Click".
    EXPECT_EQ(basCommon::TraceRing[0],
              page >= 7 ? QStringLiteral("frmQuickStart%1:%2_Click").arg(page).arg(QLatin1String(kBar[page - 2]))
                        : QString());
    // Hides the main window and starts a child wait first, so that the checks after the click pass
    // only if OK itself shows the one and ends the other.
    main->hide();
    forms::BeginChildWait();
    Button(p, "cmdOK")->click();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(forms::State().ChildFormOpen);
    EXPECT_EQ(Loaded(), QStringList{});
  }
}

// The guide runs on a Linux desktop: no page names Windows as the
// computer's system (the upload page says "on this computer").
TEST_F(GuidePages, NoPageSpeaksOfAWindowsComputer) {
  for (int page = 2; page <= 8; ++page) {
    SCOPED_TRACE(page);
    GuidePage* p = Open(page);
    ASSERT_NE(p, nullptr);
    for (QLabel* l : p->findChildren<QLabel*>())
      EXPECT_FALSE(l->text().contains(QLatin1String("Windows"))) << l->objectName().toStdString() << ": "
                                                                  << l->text().toStdString();
    if (page == 6) {
      auto* ul = p->findChild<QLabel*>(QStringLiteral("lblUL1"));
      ASSERT_NE(ul, nullptr);
      EXPECT_TRUE(ul->text().contains(QLatin1String("uploaded from the handheld to KEM Plovix PC on this computer.")))
          << ul->text().toStdString();
    }
    forms::Unload(p->Name());
  }
}

TEST_F(GuidePages, ABarLinkOnTheOverviewRunsTheBodyLinkAndLeavesTwoTraces) {
  GuidePage* p = Open(2);
  ASSERT_NE(p, nullptr);
  basCommon::ResetTrace();
  // The bar link passes the click on to the body link of the same target, so both handlers leave
  // an entry. The filter drops what page 3 adds while loading.
  Link(p, "lblSetup1")->Click();
  // Newest first; page 3's load comes after the two clicks.
  EXPECT_EQ(Trace(5).filter(QStringLiteral("frmQuickStart2:")),
            (QStringList{"frmQuickStart2:lblSetup_Click", "frmQuickStart2:lblSetup1_Click"}));
  EXPECT_EQ(Loaded(), QStringList{"frmQuickStart3"});
  // Any other page's link shows its page and closes the one it is on.
  Link(forms::Find(QStringLiteral("frmQuickStart3")), "lblEnter1")->Click();
  EXPECT_EQ(Loaded(), QStringList{"frmQuickStart8"});
}

// The steps build on each other: the hand stays as the last move left it, so a widget that does
// nothing is tested by finding the state unchanged. Moving the steps around would change what they
// prove.
TEST_F(GuidePages, TheHandShowsOverLinksAndHelpIconsAndGoesOnlyOverTheBackdrop) {
  GuidePage* p = Open(4);
  ASSERT_NE(p, nullptr);
  // The pointer state is kept outside the page, so it has to be cleared of what earlier tests
  // left.
  quickstart::ResetPointer();
  Move(Link(p, "lblAdd1"));  // its own link: nothing
  EXPECT_FALSE(quickstart::HandShown());
  Move(Link(p, "lblExport1"));
  EXPECT_TRUE(quickstart::HandShown());
  Move(Button(p, "cmdCust"));  // a button keeps the hand
  Move(p->findChild<QLabel*>(QStringLiteral("lblCust3")));
  EXPECT_TRUE(quickstart::HandShown());
  Move(p->lblQ1W);
  EXPECT_FALSE(quickstart::HandShown());
  Move(Link(p, "imgQCHelp"));
  EXPECT_TRUE(quickstart::HandShown());
  Move(p->Frame1);
  EXPECT_FALSE(quickstart::HandShown());
}

TEST(GuideTitleBar, GrowsUpwardToTheCaptionMinimum) {
  EXPECT_EQ(quickstart::TitleBarMinimum(18, 1), 315);
  EXPECT_EQ(quickstart::TitleBarMinimum(22, 1), 375);
  int top = 360, height = 315;
  quickstart::FitTitleBar(top, height, 315);
  EXPECT_EQ(top, 360);
  EXPECT_EQ(height, 315);
  // The bar needs 60 more, so height goes from 315 to 375 and top from 360 to 300. The lower edge
  // stays at 675, and whatever lies under the bar keeps its place.
  quickstart::FitTitleBar(top, height, 375);
  EXPECT_EQ(top, 300);
  EXPECT_EQ(height, 375);
  quickstart::FitTitleBar(top, height, 315);  // a taller bar stays
  EXPECT_EQ(height, 375);
}

// ---------------------------------------------------------------------------
// Page 3

TEST_F(GuidePages, SetupTablesOpensEachEditorOnItsTable) {
  // returns marks the configurators, which must find the page's name in ReturnForm so that they
  // can bring it back when they close. The other windows must leave ReturnForm empty.
  const struct {
    const char* button;
    const char* window;
    forms::Table flag;  // none: a window that chooses its editor itself
    bool returns;
  } cases[] = {{"cmdCompany", "frmCompany", forms::Table::Company, false},
               {"cmdLinks", "frmChgLink", forms::Table::Links, false},
               {"cmdPayments", "frmPay", forms::Table::Payments, false},
               {"cmdPrinters", "frmConfigPrint", forms::Table::None, true},
               {"cmdSTax", "frmConfigSTax", forms::Table::None, true}};
  qint16 fromConfiguratorWhileShown = 0;
  for (const auto& c : cases) {
    // The flag is read while the double loads and kept in a local, so the check after the click
    // sees what was handed over at opening.
    RegisterDouble(QLatin1String(c.window),
                   [&](DoubleWindow& w) { fromConfiguratorWhileShown = FromConfiguratorOf(w); },
                   ReturnTo(QStringLiteral("frmQuickStart3")));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    GuidePage* p = Open(3);
    // Clears what the case before may have left, so the value checked below comes from this click.
    configurator::State().ReturnForm.clear();
    Button(p, c.button)->click();
    auto* w = dynamic_cast<DoubleWindow*>(forms::Find(QLatin1String(c.window)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->request.table, c.flag);
    EXPECT_EQ(configurator::State().ReturnForm, c.returns ? "frmQuickStart3" : "");
    EXPECT_EQ(fromConfiguratorWhileShown, QLatin1String(c.button) == QLatin1String("cmdPayments") ? -1 : 0);
    EXPECT_EQ(basCommon::TraceRing[0], QStringLiteral("frmQuickStart3:%1_Click").arg(QLatin1String(c.button)));
  }
}

TEST_F(GuidePages, ThePrintSettingsConfiguratorBringsSetupTablesBack) {
  RegisterDouble(QStringLiteral("frmConfigPrint"), {}, ReturnTo(QStringLiteral("frmQuickStart3")));
  GuidePage* p = Open(3);
  Button(p, "cmdPrinters")->click();
  // The operator moves on to another page, then closes the configurator.
  Link(p, "lblAdd1")->Click();
  EXPECT_EQ(Loaded(), QStringList{"frmQuickStart4"});
  forms::Unload(QStringLiteral("frmConfigPrint"));
  // The configurator outlives the page that opened it. Its unload shows page 3 again beside page
  // 4, which stays open, and empties ReturnForm so that the hand-back happens once.
  EXPECT_EQ(Loaded(), (QStringList{"frmQuickStart4", "frmQuickStart3"}));
  EXPECT_EQ(configurator::State().ReturnForm, "");
}

TEST_F(GuidePages, ASetupTablesButtonClosesTheOtherWindowsFirst) {
  RegisterDouble(QStringLiteral("frmCompany"));
  RegisterDouble(QStringLiteral("frmChgLink"));
  GuidePage* p = Open(3);
  Button(p, "cmdCompany")->click();
  // The second click uses the same page, so closing the other windows must spare the guide page
  // itself as well as the main window.
  Button(p, "cmdLinks")->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmCompany")));
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmChgLink")));
  EXPECT_TRUE(main->IsLoaded());
}

TEST_F(GuidePages, EscLeavesAPageAsOkDoes) {
  for (int page = 2; page <= 8; ++page) {
    SCOPED_TRACE(page);
    GuidePage* p = Open(page);
    ASSERT_NE(p, nullptr);
    // Hidden first, so that the main window can be visible afterwards only because Esc showed it.
    main->hide();
    PressEscapeIn(p);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Loaded(), QStringList{});
  }
}

}  // namespace
