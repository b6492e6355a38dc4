// Tab in the editors: through the fields as they stand on the screen, then
// the buttons; after Add the new record is typed in from its first box.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "EditingFixture.h"
#include "TabWalk.h"
#include "Typing.h"
#include "editing/MasterEditors.h"
#include "editing/frmChSetup.h"
#include "editing/frmChgLink.h"
#include "editing/frmCompany.h"
#include "editing/frmPay.h"
#include "editing/frmPrinter.h"
#include "forms/TableRequest.h"
#include "platform/MsgBox.h"

namespace {

// Seeds five tables with a few records each and lets a test open an editor and send key events to
// its widgets. Open is public because the lambdas in kEditors call it from outside the class.
class EditorTabOrder : public EditingTest {
 public:
  template <class T>
  static Form* Open() {
    // Load may give null, so the tests assert the result before using it. It comes back as a Form,
    // so a test that needs an editor's own boxes must cast it to T.
    T* w = forms::Load<T>(forms::RequestFor(forms::Table::None, 1));
    if (w) w->Show();
    return w;
  }

 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // Three codes are stored here, so a record added by a test becomes number 4, the number under
    // which ACodeTabAndADescriptionAreStoredAsTyped reads it back.
    Add("KEMSTAX.DBF", {{{"ST_CODE", "CA"}, {"ST_DESC", "California"}}, {{"ST_CODE", "NV"}}, {{"ST_CODE", "OR"}}});
    Add("KEMCUST.DBF", {{{"C_SEARCH", "S1"}, {"C_CODE", "C1"}}, {{"C_SEARCH", "S2"}, {"C_CODE", "C2"}}});
    Add("KEMITEM.DBF", {{{"I_SEARCH", "S1"}, {"I_ITEMCODE", "I1"}}, {{"I_SEARCH", "S2"}, {"I_ITEMCODE", "I2"}}});
    Add("KEMPAY.DBF", {{{"PAY_CODE", "Cash"}}, {{"PAY_CODE", "Check"}}});
    Add("KEMLINK.DBF", {{{"LK_HOTSYNC", "Sales 1"}}, {{"LK_HOTSYNC", "Sales 2"}}});
  }
  // sendEvent delivers at once, so a Tab has already moved the focus when Press returns. The
  // release still goes to w, which took the press, and not to the widget that now has the focus.
  // Ask for focusWidget() again before typing on.
  static void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
  vbmsg::ScopedResponder answers;
};

struct Editor {
  const char* name;
  // Called from a test body, so the window is made once the tables are seeded and not when this
  // static table is built.
  std::function<Form*()> open;
  const char* firstBox;  // the box a new record is typed in from; nullptr: no Add
};

const Editor kEditors[] = {
    {"frmEditCust", [] { return EditorTabOrder::Open<frmEditCust>(); }, "txtField1"},
    {"frmEditItem", [] { return EditorTabOrder::Open<frmEditItem>(); }, "txtField1"},
    {"frmEditSTax", [] { return EditorTabOrder::Open<frmEditSTax>(); }, "txtField0"},
    {"frmPay", [] { return EditorTabOrder::Open<frmPay>(); }, "optCash"},
    {"frmChgLink", [] { return EditorTabOrder::Open<frmChgLink>(); }, "txtHotSync"},
    {"frmCompany", [] { return EditorTabOrder::Open<frmCompany>(); }, nullptr},
    {"frmPrinter", [] { return EditorTabOrder::Open<frmPrinter>(); }, nullptr},
    {"frmChSetup", [] { return EditorTabOrder::Open<frmChSetup>(); }, nullptr},
};

TEST_F(EditorTabOrder, EveryEditorTabsThroughItsFieldsAsTheyStandThenItsButtons) {
  for (const Editor& e : kEditors) {
    SCOPED_TRACE(e.name);
    Form* w = e.open();
    ASSERT_NE(w, nullptr);
    // Comparing the joined faults with an empty text makes a failure print the faults themselves.
    EXPECT_EQ(TabOrderFaults(w).join("\n").toStdString(), "");
    // The window opens on a field, not on a button.
    QWidget* first = w->focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(first), nullptr) << first->objectName().toStdString();
    w->Unload();
  }
}

TEST_F(EditorTabOrder, TheSalesTaxEditorGoesFromFindDownItsBoxesToItsButtons) {
  Form* w = Open<frmEditSTax>();
  ASSERT_NE(w, nullptr);
  // The walk is compared as one text, so its start must be fixed: the expected list begins at the
  // box that gets the focus here.
  w->findChild<QWidget*>("cboLookup")->setFocus();
  EXPECT_EQ(NamesOf(TabWalk(w)).join(" > ").toStdString(),
            "cboLookup > txtField0 > txtField1 > txtField2 > cmdNext > cmdLast > cmdAdd > cmdDelete > cmdView > cmdOK "
            "> cmdCancel > cmdHelp");
}

// The softkey's "Show" box stands under the softkey and Tab reaches it
// after the box it reveals.
TEST_F(EditorTabOrder, TheLinksEditorGoesFromTheSoftkeyToItsShowBox) {
  Form* w = Open<frmChgLink>();
  ASSERT_NE(w, nullptr);
  w->findChild<QWidget*>("txtHotSync")->setFocus();
  EXPECT_EQ(NamesOf(TabWalk(w)).mid(0, 5).join(" > ").toStdString(),
            "txtHotSync > txtSerial > txtSFUser > chkShowSFUser > cmdNext");
  EXPECT_EQ(TabOrderFaults(w).join("\n").toStdString(), "");
}

TEST_F(EditorTabOrder, ACodeTabAndADescriptionAreStoredAsTyped) {
  auto* w = static_cast<frmEditSTax*>(Open<frmEditSTax>());
  ASSERT_NE(w, nullptr);
  // click() does not move the focus as a mouse press does, so the button is given it first. The
  // next check then shows that Add itself moved it to the first box.
  w->cmdAdd->setFocus();
  w->cmdAdd->click();
  ASSERT_EQ(w->focusWidget(), w->txtField[0]);
  Type(w->focusWidget(), "WA");
  Press(w->focusWidget(), Qt::Key_Tab);
  Type(w->focusWidget(), "State tax");
  EXPECT_EQ(w->txtField[1]->text(), "State tax");
  w->cmdOK->click();
  ASSERT_EQ(Count("KEMSTAX.DBF"), 4);
  EXPECT_EQ(Field("KEMSTAX.DBF", 4, "ST_CODE"), "WA");
  EXPECT_EQ(Field("KEMSTAX.DBF", 4, "ST_DESC"), "State tax");
}

TEST_F(EditorTabOrder, AfterAddTheFirstBoxHasTheFocus) {
  for (const Editor& e : kEditors) {
    if (!e.firstBox) continue;
    SCOPED_TRACE(e.name);
    Form* w = e.open();
    ASSERT_NE(w, nullptr);
    auto* add = w->findChild<QPushButton*>("cmdAdd");
    ASSERT_NE(add, nullptr);
    add->setFocus();  // as the click's press gives it
    add->click();
    ASSERT_NE(w->focusWidget(), nullptr);
    EXPECT_EQ(w->focusWidget()->objectName().toStdString(), e.firstBox);
    w->findChild<QPushButton*>("cmdCancel")->click();
  }
}

}  // namespace
