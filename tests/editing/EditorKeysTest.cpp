// The record editors' keys and focus: Esc as Cancel, the window's own
// focus handler, and the boxes that select their text on entry.
#include "KeyPress.h"
#include "Waits.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "forms/TableRequest.h"
#include "EditingFixture.h"
#include "editing/MasterEditors.h"
#include "editing/frmChgLink.h"
#include "editing/frmCompany.h"
#include "editing/frmPay.h"

using namespace basCommon;

namespace {

// Opens the record editors on small tables, gives them key presses and focus events, and checks
// whether the window stays loaded, what its place label and move buttons show, which widget has
// the focus and what text is selected. Records are added through the fixture before the editor
// that shows them opens. Esc goes through PressKey, the window's own focus through a hand-made
// event, and a box's focus through setFocus in an activated window.
class EditorKeysTest : public EditingTest {
 protected:
  static void Press(QWidget* w, int key) { PressKey(w, key); }
  // sendEvent runs the window's handler before it returns, so results can be checked at once. It
  // does not take the event over, which may therefore lie on the stack.
  static void WindowTakesFocus(QWidget* w) {
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w, &in);
  }
  // Codes follow the record numbers of a table that starts empty: Customers(3) gives S1/C1 to
  // S3/C3 as records 1 to 3.
  void Customers(int n) {
    QList<QList<QPair<QString, QVariant>>> rows;
    for (int i = 1; i <= n; ++i) rows.append({{"C_SEARCH", QString("S%1").arg(i)}, {"C_CODE", QString("C%1").arg(i)}});
    Add("KEMCUST.DBF", rows);
  }
};

TEST_F(EditorKeysTest, EscClosesEveryEditorAsItsCancelDoes) {
  Customers(1);
  Add("KEMPAY.DBF", {{{"PAY_CODE", "Cash"}}});
  struct Case {
    const char* name;
    std::function<Form*()> open;
  } cases[] = {{"frmEditCust", [this] { return Open<frmEditCust>(); }},
               {"frmEditItem", [this] { return Open<frmEditItem>(); }},
               {"frmEditSTax", [this] { return Open<frmEditSTax>(); }},
               {"frmPay", [this] { return Open<frmPay>(); }},
               {"frmChgLink", [this] { return Open<frmChgLink>(); }},
               {"frmCompany", [this] { return Open<frmCompany>(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form* w = c.open();
    ASSERT_NE(w, nullptr);
    // A window may have no focused child; the key then goes to the window itself.
    QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
    Press(focus, Qt::Key_Escape);
    // Looked up by name, so a window deleted on closing is not touched through w.
    EXPECT_FALSE(forms::IsLoaded(QLatin1String(c.name)));
  }
  // The links editor's blank record, appended for the empty table, went as
  // on Cancel.
  EXPECT_EQ(Count("KEMLINK.DBF"), 0);
  EXPECT_EQ(Count("KEMCUST.DBF"), 1);
}

TEST_F(EditorKeysTest, TheWindowTakingTheFocusShowsThePlaceAndFocusesTheLookup) {
  Customers(3);
  auto* cust = Open<frmEditCust>(2);
  // Label and buttons are put wrong by hand, so that the right state below must come from the
  // focus handler.
  cust->lblCount->clear();
  cust->cmdNext->setEnabled(false);
  cust->cmdLast->setEnabled(false);
  WindowTakesFocus(cust);
  EXPECT_EQ(cust->lblCount->text(), "2 of 3");
  EXPECT_TRUE(cust->cmdNext->isEnabled());
  EXPECT_TRUE(cust->cmdLast->isEnabled());
  EXPECT_TRUE(cust->cmdFirst->isEnabled());
  EXPECT_EQ(cust->focusWidget(), cust->cboLookup);
  cust->cmdLast_Click();
  WindowTakesFocus(cust);
  EXPECT_EQ(cust->lblCount->text(), "3 of 3");
  EXPECT_FALSE(cust->cmdNext->isEnabled());
  EXPECT_FALSE(cust->cmdLast->isEnabled());

  Add("KEMPAY.DBF", {{{"PAY_CODE", "Cash"}}, {{"PAY_CODE", "Check"}}});
  auto* pay = Open<frmPay>();
  pay->lblCount->clear();
  WindowTakesFocus(pay);
  EXPECT_EQ(pay->lblCount->text(), "1 of 2");
  EXPECT_TRUE(pay->cmdNext->isEnabled());
  EXPECT_FALSE(pay->cmdPrevious->isEnabled());
  EXPECT_EQ(pay->focusWidget(), pay->optCash);  // the payment code, its first field

  auto* links = Open<frmChgLink>();
  links->lblCount->clear();
  WindowTakesFocus(links);
  // KEMLINK.DBF is empty here, so the one record counted is the blank one the editor appended on
  // opening.
  EXPECT_EQ(links->lblCount->text(), "1 of 1");
  EXPECT_FALSE(links->cmdNext->isEnabled());
  EXPECT_EQ(links->focusWidget(), links->txtHotSync);
}

// The payments editor opens with the focus in its first field, the
// payment code: on the code the record holds, on Cash for a record that
// holds none.
TEST_F(EditorKeysTest, ThePaymentsEditorOpensOnItsFirstField) {
  Add("KEMPAY.DBF", {{{"PAY_CODE", ""}}, {{"PAY_CODE", "Check"}}});
  for (const auto& [record, first] : {std::pair{1, "optCash"}, {2, "optCheck"}}) {
    SCOPED_TRACE(record);
    auto* pay = Open<frmPay>(record);
    ASSERT_NE(pay, nullptr);
    pay->activateWindow();
    // The window system may activate the window some time after the request, so the focus is
    // looked at once that has happened.
    ASSERT_TRUE(testwait::Until([pay] { return QApplication::activeWindow() == pay; }));
    ASSERT_NE(pay->focusWidget(), nullptr);
    EXPECT_EQ(pay->focusWidget()->objectName().toStdString(), first);
    pay->cmdCancel->click();
  }
}

TEST_F(EditorKeysTest, EnteringALinksOrCardBoxSelectsItsTrimmedText) {
  Add("KEMPAY.DBF", {{{"PAY_CODE", "Card"}, {"PAY_CDESC", "Visa"}}});
  auto* pay = Open<frmPay>();
  pay->optCard->setChecked(true);
  // This choice must come before the focus checks: a disabled box cannot take the focus.
  pay->cboPayRef->setCurrentIndex(1);  // the description box takes input
  ASSERT_TRUE(pay->txtPayCDesc->isEnabled());
  auto* links = Open<frmChgLink>();
  // The selection expected starts at 0 and is as long as the trimmed text. " 12AB " trims to four
  // characters, so the first four, " 12A", are selected, leading blank included.
  struct Case {
    Form* window;
    QWidget* away;  // where the focus is before
    QLineEdit* box;
    const char* text;
    const char* selected;
  } cases[] = {{links, links->cmdCancel, links->txtHotSync, "Sales 1  ", "Sales 1"},
               {links, links->cmdCancel, links->txtSerial, " 12AB ", " 12A"},
               {links, links->cmdCancel, links->txtSFUser, "77", "77"},
               {pay, pay->cmdCancel, pay->txtPayCDesc, "Visa  ", "Visa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    c.window->activateWindow();
    // A widget has the focus only while its window is the active one, which hasFocus() below
    // depends on.
    QApplication::setActiveWindow(c.window);
    c.box->setText(QLatin1String(c.text));
    c.box->setCursorPosition(2);
    // By itself a line edit selects its whole text on Tab and nothing on a mouse focus, so the two
    // reasons start from different selections.
    for (Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::TabFocusReason}) {
      // Setting the focus on a box that already has it sends no focus event, so it is moved away
      // first.
      c.away->setFocus(Qt::OtherFocusReason);
      c.box->setFocus(reason);
      ASSERT_TRUE(c.box->hasFocus());
      QElapsedTimer t;
      t.start();
      // The selection may be made after the focus event, so events are run until it matches; after
      // five seconds the check below fails instead of hanging.
      while (c.box->selectedText() != QLatin1String(c.selected) && !t.hasExpired(5000))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
      EXPECT_EQ(c.box->selectedText(), QLatin1String(c.selected));
      EXPECT_EQ(c.box->selectionStart(), 0);
    }
  }
}

}  // namespace
