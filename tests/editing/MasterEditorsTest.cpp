// The customer, item and sales tax editors as the operator uses them.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "configurator/ConfiguratorState.h"
#include "RequestProbe.h"
#include "forms/TableRequest.h"
#include "EditingFixture.h"
#include "TextFit.h"
#include "Typing.h"
#include "editing/MasterEditors.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"

using namespace basCommon;

namespace {

// Opens the customer, item and sales tax editors on prepared tables, types and clicks as an
// operator would, and compares the boxes, the messages and the stored fields. What is typed stays
// in the form until a move or OK writes it, and Cancel drops it, so a test leaves the record
// before it looks for the new value in the file. Where nothing may be written, the bytes of the
// whole table are compared. Messages are seen through hooks.messages or through a
// ScopedResponder's prompts.
class MasterEditorsTest : public EditingTest {
 protected:
  // Record i holds Si, Ci and Name i, so record 7 shows C7. Search key and code differ on purpose:
  // a test can see whether the search field was refilled from another box or left as stored.
  void AddCustomers(int n, const char* stcode = "") {
    QList<QList<QPair<QString, QVariant>>> rows;
    for (int i = 1; i <= n; ++i)
      rows.append({{"C_SEARCH", QString("S%1").arg(i)}, {"C_CODE", QString("C%1").arg(i)},
                   {"C_NAME", QString("Name %1").arg(i)}, {"C_STCODE", stcode}, {"C_ALTSRCH", "ALT"}});
    Add("KEMCUST.DBF", rows);
  }
};

TEST_F(MasterEditorsTest, AnEmptyTableWaitsForAddAndAnUntouchedAddGoesOnCancel) {
  auto* w = Open<frmEditSTax>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->lblCount->text(), "No records to display!");
  // Add is not in this list: on an empty table it is the way on, and the next step uses it.
  for (QPushButton* b : {w->cmdDelete, w->cmdFirst, w->cmdPrevious, w->cmdNext, w->cmdLast})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_FALSE(w->txtField[0]->isEnabled());  // nothing typed can be lost
  w->cmdAdd->click();
  EXPECT_EQ(w->lblCount->text(), "1 of 1");
  EXPECT_TRUE(w->txtField[0]->isEnabled());
  EXPECT_EQ(Count("KEMSTAX.DBF"), 0);  // nothing is in the file before it is written
  w->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded("frmEditSTax"));
  EXPECT_EQ(Count("KEMSTAX.DBF"), 0);
}

TEST_F(MasterEditorsTest, AnAddedRecordReachesTheFileOnlyWithItsValues) {
  // More records than the engine reads ahead at once, so that the lookup
  // list's reading sends out whatever the engine gathered.
  AddCustomers(400);
  // What a crash would leave: the bytes on the disk, read past the engine.
  auto disk = [this] {
    QFile f(Table("KEMCUST.DBF"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray before = disk();
  auto* w = Open<frmEditCust>();
  w->cmdAdd->click();
  EXPECT_EQ(w->lblCount->text(), "401 of 401");
  // Compared inside EXPECT_TRUE, so a failure prints no more than false and not two whole tables.
  EXPECT_TRUE(disk() == before);
  // Box 1 feeds C_CODE and box 3 feeds C_NAME.
  Type(w->txtField[1], "C9");
  Type(w->txtField[3], "Mill");
  EXPECT_TRUE(disk() == before);
  w->cmdFirst->click();  // the move writes the new record, with its values
  EXPECT_EQ(w->lblCount->text(), "1 of 401");
  EXPECT_EQ(Count("KEMCUST.DBF"), 401);
  EXPECT_EQ(Field("KEMCUST.DBF", 401, "C_CODE"), "C9");
  EXPECT_EQ(Field("KEMCUST.DBF", 401, "C_NAME"), "Mill");

  // Add, then View or Cancel: the table is as it was.
  const QByteArray three = disk();
  w->cmdAdd->click();
  // The probe takes the viewer's name, so View loads it in the viewer's place and the request it
  // was given can be read.
  RequestProbe<forms::TableRequest>::RegisterAs(QStringLiteral("frmViewGrid"));
  w->cmdView->click();
  auto* viewer = RequestProbe<forms::TableRequest>::Find(QStringLiteral("frmViewGrid"));
  ASSERT_NE(viewer, nullptr);
  // The untouched addition would have been record 402. It is dropped before the viewer opens, so
  // the viewer starts on 401, the last record in the file.
  EXPECT_EQ(viewer->request.StartRecord, 401);
  viewer->Unload();
  EXPECT_TRUE(disk() == three);
  w = Open<frmEditCust>();
  w->cmdAdd->click();
  w->cmdCancel->click();
  EXPECT_TRUE(disk() == three);
}

TEST_F(MasterEditorsTest, TheSearchFieldFollowsTheSetupChoice) {
  AddCustomers(1);
  // Each case gives the setup choice, the box typed into, the keys and the search text wanted.
  // With "code", 1001 in box 1 becomes the search text; with "Company" the same keys leave S1, and
  // only the name in box 3 feeds it.
  struct Case {
    const char* by;
    int box;
    const char* typed;
    const char* wantSearch;
  } cases[] = {{"code", 1, "1001", "1001"}, {"Company", 1, "1001", "S1"}, {"Company", 3, "X", "Name 1X"},
               {"Phone", 2, "555", "555"}};
  for (const Case& c : cases) {
    configurator::State().CustSearchBy = c.by;
    auto* w = Open<frmEditCust>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtField[0]->text(), "S1");  // stored until the feeding box is edited
    // Box 3 is not emptied, so the X is added at the end of Name 1 and the search field must
    // follow the whole text, Name 1X.
    if (c.box == 1 || c.box == 2) w->txtField[c.box]->clear();
    w->txtField[c.box]->end(false);
    Type(w->txtField[c.box], c.typed);
    EXPECT_EQ(w->txtField[0]->text(), c.wantSearch) << c.by << " " << c.box;
    forms::UnloadAllExcept({});  // closing drops what is typed
  }
  // Four forms were edited and closed without OK, and the stored key is still the first one.
  EXPECT_EQ(Field("KEMCUST.DBF", 1, "C_SEARCH"), "S1");

  configurator::State().CustSearchBy = "code";
  auto* w = Open<frmEditCust>();
  w->txtField[1]->clear();
  Type(w->txtField[1], "1001");
  w->cmdOK->click();
  EXPECT_FALSE(forms::IsLoaded("frmEditCust"));
  EXPECT_EQ(Field("KEMCUST.DBF", 1, "C_SEARCH"), "1001");
  EXPECT_EQ(Field("KEMCUST.DBF", 1, "C_CODE"), "1001");
  // The alternate search key is not fed by the code box and must survive the write.
  EXPECT_EQ(Field("KEMCUST.DBF", 1, "C_ALTSRCH"), "ALT");
}

TEST_F(MasterEditorsTest, TheLookupListsEveryRecordAndABlankKeyHoldsThePick) {
  Add("KEMCUST.DBF", {{{"C_SEARCH", "1001"}, {"C_CODE", "1001"}, {"C_NAME", "Corner Store"}},
                      {{"C_SEARCH", "1002"}, {"C_CODE", "1002"}, {"C_NAME", "Mill"}}});
  auto* w = Open<frmEditCust>();
  ASSERT_EQ(w->cboLookup->count(), 2);
  EXPECT_EQ(w->cboLookup->itemText(0), "1001 : Corner Store");
  w->txtField[1]->clear();
  {
    vbmsg::ScopedResponder ok;
    w->cboLookup->setCurrentIndex(1);
    // Qt sends the activated signal for a user's pick and not for setCurrentIndex, so the handler
    // is called directly.
    w->cboLookup_Click(1);
    EXPECT_EQ(ok.prompts(), QStringList{"Please enter a Customer Code, or delete this record."});
  }
  EXPECT_EQ(w->CurrentRecord(), 1);
  Type(w->txtField[1], "9");
  w->cboLookup_Click(1);
  // With a code in the box the same pick goes through, and record 1 is written on the way.
  EXPECT_EQ(w->CurrentRecord(), 2);
  EXPECT_EQ(Field("KEMCUST.DBF", 1, "C_CODE"), "9");
}

// The Find box shows a customer whose entry is wider than the box with an
// ellipsis and the whole entry in its tool tip, one that fits whole; its
// opened list shows every entry whole.
TEST_F(MasterEditorsTest, TheFindBoxShowsALongEntryMarkedAsCutAndWholeInItsList) {
  Add("KEMCUST.DBF", {{{"C_SEARCH", "C100"}, {"C_CODE", "C100"}, {"C_NAME", "Bäckerei Großmann Konditorei am Markt"}},
                      {{"C_SEARCH", "C2"}, {"C_CODE", "C2"}, {"C_NAME", "Mill"}}});
  auto* w = Open<frmEditCust>();
  ASSERT_TRUE(w);
  // Lets the pending layout and paint events run, so that the box has its final width before texts
  // are measured.
  QApplication::processEvents();
  // Keeps only the faults CutTexts reports for the Find box; an empty result means its text is
  // either whole or marked as cut.
  const auto box = [&] {
    QStringList out;
    for (const QString& fault : CutTexts(w))
      if (fault.startsWith(QLatin1String("cboLookup"))) out << fault;
    return out.join(QLatin1Char('\n')).toStdString();
  };
  const QString whole = QStringLiteral("C100 : Bäckerei Großmann Konditorei am Markt");
  EXPECT_EQ(w->cboLookup->currentText(), whole);
  EXPECT_EQ(box(), "");
  EXPECT_EQ(w->cboLookup->toolTip(), whole);
  w->cmdNext->click();
  EXPECT_EQ(w->cboLookup->currentText(), "C2 : Mill");
  EXPECT_EQ(box(), "");
  // The tool tip must be cleared on the move, or it would still name the customer before.
  EXPECT_EQ(w->cboLookup->toolTip(), QString());

  w->cboLookup->showPopup();
  QAbstractItemView* list = w->cboLookup->view();
  ASSERT_TRUE(list->isVisible());
  // Row 0 is the long entry, although the current one is now C2.
  const QRect entry = list->visualRect(w->cboLookup->model()->index(0, 0));
  EXPECT_GE(entry.width(), list->fontMetrics().horizontalAdvance(whole));
  // The view port is checked as well as the row: a row wide enough in a narrower list would still
  // show its text cut.
  EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(whole));
  w->cboLookup->hidePopup();
}

TEST_F(MasterEditorsTest, DeleteShowsTheNeighbourAndOpeningHonoursStartRecord) {
  AddCustomers(7);
  auto* w = Open<frmEditCust>(7);
  EXPECT_EQ(w->lblCount->text(), "7 of 7");
  EXPECT_EQ(w->txtField[1]->text(), "C7");
  vbmsg::ScopedResponder yes([](const vbmsg::Call&) { return vbmsg::vbYes; });
  w->cmdDelete->click();
  EXPECT_EQ(w->lblCount->text(), "6 of 6");
  EXPECT_FALSE(w->cmdNext->isEnabled());
  w->cmdFirst->click();
  w->cmdDelete->click();
  // After the last record goes, the one before it is shown, 6 of 6. After the first goes, the next
  // one moves up into its place, so the label stays at 1 and the box shows C2.
  EXPECT_EQ(w->lblCount->text(), "1 of 5");
  EXPECT_EQ(w->txtField[1]->text(), "C2");
  EXPECT_EQ(Count("KEMCUST.DBF"), 5);
  EXPECT_FALSE(QFile::exists(Table("KEMCUST.idx")));
}

TEST_F(MasterEditorsTest, BrowsingUnknownTaxCodesLeavesTheTableByteIdentical) {
  Add("KEMSTAX.DBF", {{{"ST_CODE", "TX"}}});
  // ZZ is not in the tax table, which holds only TX. A list that dropped unknown codes would blank
  // the field as the operator browses.
  AddCustomers(50, "ZZ");
  const QByteArray before = ReadAll(Table("KEMCUST.DBF"));
  auto* w = Open<frmEditCust>();
  EXPECT_TRUE(w->cboBound->isEnabled());
  EXPECT_EQ(w->cboBound->currentText(), "ZZ");  // kept as stored
  // From record 1, 49 moves reach record 50.
  for (int i = 0; i < 49; ++i) w->cmdNext->click();
  EXPECT_EQ(w->lblCount->text(), "50 of 50");
  w->cmdFirst->click();
  w->cmdOK->click();
  EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), before);
}

TEST_F(MasterEditorsTest, PriceAndRateBoxesDropABadLastKey) {
  Add("KEMITEM.DBF", {{{"I_ITEMCODE", "A1"}, {"I_STAXUSE", "Y"}}});
  Add("KEMSTAX.DBF", {{{"ST_CODE", "TX"}}});
  // Keys are judged one by one against the text so far: in "12a" the a is dropped and 12 stays,
  // while a lone minus leaves the box empty.
  struct Case {
    const char* typed;
    const char* shown;
  } prices[] = {{"12a", "12"}, {"1,5", "1,5"}, {"-", ""}, {"1.5", "1.5"}};
  auto* item = Open<frmEditItem>();
  for (const Case& c : prices) {
    item->txtField[4]->clear();
    Type(item->txtField[4], c.typed);
    EXPECT_EQ(item->txtField[4]->text(), c.shown) << c.typed;
  }
  item->txtField[4]->clear();
  Type(item->txtField[4], "1,5");
  item->cmdOK->click();
  // A comma read as the decimal point: the numeric field holds 1.5, not 0.
  EXPECT_DOUBLE_EQ(Field("KEMITEM.DBF", 1, "I_PRICE").toDouble(), 1.5);
  EXPECT_EQ(Field("KEMITEM.DBF", 1, "I_STAXUSE"), "Y");

  auto* tax = Open<frmEditSTax>();
  tax->txtField[2]->clear();
  Type(tax->txtField[2], "8.2x");
  EXPECT_EQ(tax->txtField[2]->text(), "8.2");
}

// Texts the key rule lets through but that are no number are told, the
// box keeps the focus and nothing is written; numbers with thousands
// separators, and rates with five decimals, are stored as their numbers.
TEST_F(MasterEditorsTest, APriceOrRateThatIsNoNumberIsToldAndNothingIsWritten) {
  Add("KEMITEM.DBF", {{{"I_ITEMCODE", "A1"}, {"I_PRICE", "5.00"}, {"I_STAXUSE", "Y"}}, {{"I_ITEMCODE", "A2"}}});
  Add("KEMSTAX.DBF", {{{"ST_CODE", "TX"}, {"ST_RATE", "0.0600"}}, {{"ST_CODE", "TY"}}});
  // A comma before three digits groups thousands, so 1,234.50 is stored as 1234.50; a single comma
  // in 1,5 is the decimal point. With 1,2,3 neither reading holds and the text is refused.
  const struct {
    bool item;
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {true, "1.2.3", nullptr},       {true, "1,2,3", nullptr},   {true, ",", nullptr},
      {true, "12..5", nullptr},       {true, "1,234.50", "1234.50"}, {true, "1,5", "1.5"},
      {false, "8..25", nullptr},      {false, "0.08875", "0.08875"},
  };
  for (const auto& c : cases) {
    // The messages add up over the passes, and the count of two below is for one case alone.
    hooks.messages.clear();
    const char* table = c.item ? "KEMITEM.DBF" : "KEMSTAX.DBF";
    frmRecordEditor* w = c.item ? static_cast<frmRecordEditor*>(Open<frmEditItem>()) : Open<frmEditSTax>();
    ASSERT_TRUE(w);
    // Box 4 of the item editor is the price; box 2 of the tax editor is the rate.
    QLineEdit* box = w->txtField[c.item ? 4 : 2];
    box->clear();
    Type(box, c.typed);
    const QByteArray before = ReadAll(Table(table));
    {
      vbmsg::ScopedResponder ok;
      // Both tables have a second record, so Next has somewhere to go. A good value is written by
      // the move and OK then closes the form; a bad one holds both.
      w->cmdNext->click();
      w->cmdOK->click();
    }
    if (c.stored) {
      EXPECT_TRUE(hooks.messages.isEmpty()) << c.typed;
      EXPECT_FALSE(forms::IsLoaded(w->objectName())) << c.typed;
      EXPECT_EQ(Field(table, 1, c.item ? "I_PRICE" : "ST_RATE"), c.stored);
      continue;
    }
    ASSERT_EQ(hooks.messages.size(), 2) << c.typed << ": the move and OK are both refused";
    EXPECT_TRUE(hooks.messages[0].endsWith(LoadResString(8060).arg(c.typed))) << hooks.messages[0].toStdString();
    EXPECT_TRUE(forms::IsLoaded(w->objectName())) << c.typed;
    EXPECT_EQ(w->CurrentRecord(), 1) << c.typed;
    EXPECT_EQ(w->focusWidget(), box) << c.typed;
    EXPECT_EQ(box->text(), c.typed);
    EXPECT_EQ(ReadAll(Table(table)), before) << c.typed;
    // The refused form is still open; closing it lets the next case start from the stored record.
    w->cmdCancel->click();
  }
  EXPECT_EQ(Field("KEMITEM.DBF", 1, "I_STAXUSE"), "Y");
}

TEST_F(MasterEditorsTest, TypingPastTheFieldWidthIsCut) {
  Add("KEMSTAX.DBF", {{{"ST_CODE", "TX"}}});
  auto* w = Open<frmEditSTax>();
  EXPECT_EQ(w->txtField[0]->toolTip(), "10");
  Type(w->txtField[0], "123456789");
  // TX and eight more characters fill the ten; the ninth key is dropped.
  EXPECT_EQ(w->txtField[0]->text(), "TX12345678");
}

TEST_F(MasterEditorsTest, AMissingTableIsNamedAndTheWindowStillCloses) {
  QFile::remove(Table("KEMITEM.DBF"));
  auto* w = Open<frmEditItem>();
  ASSERT_TRUE(w);
  ASSERT_FALSE(hooks.messages.isEmpty());
  // The first message must name the file, so that the operator knows which table is gone.
  EXPECT_TRUE(hooks.messages[0].contains("KEMITEM.DBF"));
  {
    vbmsg::ScopedResponder ok;
    w->cmdAdd->click();
  }
  // Add cannot work without the table, but it must leave the window open, and Cancel must still
  // close it.
  EXPECT_TRUE(forms::IsLoaded("frmEditItem"));
  w->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded("frmEditItem"));
}

}  // namespace
