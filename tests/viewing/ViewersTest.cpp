/*
 * Tests the record viewer, the table chooser and the signature viewer. Tables are filled first,
 * then a window is opened, mostly with a request naming a table and a start record, and its boxes,
 * counter and buttons are read back. The totals grid opened from the chooser and the signature
 * viewer block the call that opens them. Their checks therefore run from a timer or a wait set up
 * before that call, and the same callback closes the window so that the call returns. A hand-over
 * unloads one form and loads another, so forms are looked up again through forms::Find.
 */
#include "KeyPress.h"
#include <QKeyEvent>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "ButtonReach.h"
#include "ViewingFixture.h"
#include "Waits.h"
#include "forms/FormUtils.h"
#include "forms/ScreenFit.h"
#include "platform/Screen.h"
#include "platform/vbalGrid.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "viewing/ViewerCommon.h"
#include "viewing/frmView.h"
#include "viewing/frmViewData.h"
#include "viewing/frmViewGrid.h"
#include "viewing/frmViewSign.h"

using namespace basCommon;

namespace {


// Opens the viewer by a request, as its callers in the program's forms do, and looks it up
// afterwards, so a test can assert that a window is there before using it.
class RecordViewer : public ViewingTest {
 protected:
  frmViewData* Open(forms::Table flag, qint32 start = 0) {
    forms::Open<frmViewData>(forms::RequestFor(flag, start));
    return forms::Find<frmViewData>();
  }
  // The states come in the order First, Previous, Next, Last, so {true, true, false, false} is
  // what the last record gives.
  static QList<bool> Buttons(frmViewData* f) {
    return {f->cmdFirst->isEnabled(), f->cmdPrevious->isEnabled(), f->cmdNext->isEnabled(), f->cmdLast->isEnabled()};
  }
};

TEST_F(RecordViewer, CustomersShowThirteenLabelledRowsWithoutTheSystemField) {
  Fill("KEMCUST.DBF", {{{"C_SEARCH", "ACME"}, {"C_CODE", "C1"}, {"C_NAME", "Acme Ltd"}, {"C_ALTSRCH", "secret"}}});
  frmViewData* f = Open(forms::Table::Cust);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("View Customers"));
  ASSERT_EQ(f->lblOrHdr.size(), 13);
  QStringList labels;
  for (QLabel* l : f->lblOrHdr) labels << l->text();
  EXPECT_EQ(labels.mid(0, 4), (QStringList{"Search Value:", "Code:", "Phone:", "Company:"}));
  // Two captions are easily confused: row 3, "Company:", shows C_NAME, while "Name:" in row 9 is
  // the caption of another field.
  EXPECT_EQ(labels[9], QStringLiteral("Name:"));
  EXPECT_EQ(f->txtOrHdr[0]->text(), QStringLiteral("ACME"));
  EXPECT_EQ(f->txtOrHdr[3]->text(), QStringLiteral("Acme Ltd"));
  // C_ALTSRCH is filled with a text of its own, so its absence from the boxes shows that the field
  // is left out and not merely empty.
  for (QLineEdit* t : f->txtOrHdr) EXPECT_NE(t->text(), QStringLiteral("secret"));
  EXPECT_TRUE(f->txtOrHdr[0]->isReadOnly());
  // The labels are mapped once; mapping them again changes nothing.
  f->DisplayFriendlyFieldNames();
  EXPECT_EQ(f->lblOrHdr[3]->text(), QStringLiteral("Company:"));
  EXPECT_FALSE(f->cmdEdit->isHidden());
  EXPECT_TRUE(f->vsbVScroll->isHidden());
}

TEST_F(RecordViewer, OrderHeadersScrollInWholeRowsAndOrderLinesFitWithoutTheBar) {
  FillNumbered("KEMORHDR.DBF", "H_ORDCODE", 1);
  frmViewData* f = Open(forms::Table::OrHdr);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->lblOrHdr.size(), 56);
  // The first row takes 555 twips and the other 55 take 360 each, 20355 in all.
  EXPECT_EQ(screen::HeightOf(f->picFields), 555 + 55 * 360);
  EXPECT_FALSE(f->vsbVScroll->isHidden());
  EXPECT_EQ(f->vsbVScroll->maximum(), 555 + 55 * 360 - 180);
  EXPECT_TRUE(f->cmdEdit->isHidden());
  // The fields move by whole rows of 360 twips, rounded down: 719 holds one full row and gives
  // -360, 720 holds two and gives -720.
  for (const auto& [value, top] : {std::pair{400, -360}, {719, -360}, {720, -720}, {0, 0}}) {
    f->vsbVScroll->setValue(value);
    EXPECT_EQ(screen::TopOf(f->picFields), top) << value;
  }
  f->Unload();
  f = Open(forms::Table::OrLin);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblOrHdr.size(), 17);
  EXPECT_TRUE(f->vsbVScroll->isHidden());
}

// The viewer lies on its screen with room for a title bar above it, and
// every row can be brought above the button bar, the 17 of the order lines
// as the 56 of the order headers: on the plain screen and on a 1 920 x
// 1 080 one at twice the scale (CMakeLists.txt), where the window is lower
// than designed and the order lines scroll too.
TEST_F(RecordViewer, EveryRowCanBeBroughtAboveTheBarOnItsScreen) {
  FillNumbered("KEMORHDR.DBF", "H_ORDCODE", 1);
  for (forms::Table table : {forms::Table::OrLin, forms::Table::OrHdr}) {
    frmViewData* f = Open(table);
    ASSERT_NE(f, nullptr);
    SCOPED_TRACE(f->windowTitle().toStdString());
    EXPECT_TRUE(OnItsScreen(f));
    EXPECT_LE(f->height(), forms::ClientRoom(f));
    // QRect::bottom() is the last pixel inside the rectangle, so 1 is added to get the edge. The
    // button bar must end exactly at the lower edge of the window.
    EXPECT_EQ(f->picDummy->geometry().bottom() + 1, f->height());
    EXPECT_LE(f->vsbVScroll->geometry().bottom() + 1, f->picDummy->y());
    // Some place of the scroll bar (none when it is hidden) shows it whole.
    bool shown = false;
    // Tries the scroll positions from the top until one shows the last row whole. With a maximum
    // of 0 the loop still runs once, for the unscrolled window.
    for (int v = 0; !shown && v <= f->vsbVScroll->maximum(); v += f->vsbVScroll->singleStep()) {
      f->vsbVScroll->setValue(v);
      // The box lies inside the scrolled field area, so its place is mapped to the window before
      // it is compared with the bar.
      const QRect last(f->txtOrHdr.last()->mapTo(f, QPoint(0, 0)), f->txtOrHdr.last()->size());
      shown = last.top() >= 0 && last.bottom() + 1 <= f->picDummy->y();
    }
    EXPECT_TRUE(shown);
    f->Unload();
  }
}

// txtOrHdr[1] is the code, the second customer row, and FillNumbered gives record 5 the code R5.
// First and Previous go off on the first record, Next and Last on the last one, and with a single
// record or none the four are off.
TEST_F(RecordViewer, TheCounterAndButtonsFollowThePosition) {
  FillNumbered("KEMCUST.DBF", "C_CODE", 120);
  frmViewData* f = Open(forms::Table::Cust, 5);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("5 of 120"));
  EXPECT_EQ(f->txtOrHdr[1]->text(), QStringLiteral("R5"));
  EXPECT_EQ(Buttons(f), (QList<bool>{true, true, true, true}));
  f->cmdLast->click();
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("120 of 120"));
  EXPECT_EQ(Buttons(f), (QList<bool>{true, true, false, false}));
  f->cmdPrevious->click();
  EXPECT_EQ(f->txtOrHdr[1]->text(), QStringLiteral("R119"));
  // Showing a record leaves its entry at the front of the trace ring.
  EXPECT_EQ(TraceRing[0], QStringLiteral("frmViewData:DisplayData"));
  f->Unload();

  f = Open(forms::Table::Cust, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("1 of 120"));
  EXPECT_EQ(Buttons(f), (QList<bool>{false, false, true, true}));
  f->Unload();

  FillNumbered("KEMSTAX.DBF", "ST_CODE", 1);
  f = Open(forms::Table::Stax);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("1 of 1"));
  EXPECT_EQ(Buttons(f), (QList<bool>{false, false, false, false}));
  f->Unload();

  f = Open(forms::Table::PRN);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("No records to display!"));
  EXPECT_EQ(Buttons(f), (QList<bool>{false, false, false, false}));
  for (QLineEdit* t : f->txtOrHdr) EXPECT_TRUE(t->text().isEmpty());
}

TEST_F(RecordViewer, ARecordBeyondTheTableOpensRecordOne) {
  // The table may have shrunk since the opener counted its records.
  FillNumbered("KEMCUST.DBF", "C_CODE", 3);
  // 4 is just past the three records, 500 far past them and -2 below the first. They lead to
  // record 1, not to the nearest record.
  for (qint32 start : {4, 500, -2}) {
    frmViewData* f = Open(forms::Table::Cust, start);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblCount->text(), QStringLiteral("1 of 3")) << start;
    EXPECT_EQ(f->txtOrHdr[1]->text(), QStringLiteral("R1")) << start;
    EXPECT_EQ(Buttons(f), (QList<bool>{false, false, true, true})) << start;
    f->Unload();
  }
  // Record 1 is no way out when the table is empty, so the viewer must say that there is nothing
  // to show.
  frmViewData* f = Open(forms::Table::PRN, 4);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->lblCount->text(), QStringLiteral("No records to display!"));
  EXPECT_EQ(Buttons(f), (QList<bool>{false, false, false, false}));
}


TEST_F(RecordViewer, EditAndViewTableHandTheShownRecordOn) {
  RegisterEditorProbes();
  FillNumbered("KEMCUST.DBF", "C_CODE", 9);
  frmViewData* f = Open(forms::Table::Cust, 7);
  ASSERT_NE(f, nullptr);
  f->cmdEdit->click();
  // The list holds the editor alone, so the viewer has been unloaded in the hand-over.
  EXPECT_EQ(forms::LoadedNames(), QStringList{"frmEditCust"});
  ASSERT_NE(FindEditorProbe("frmEditCust"), nullptr);
  EXPECT_EQ(FindEditorProbe("frmEditCust")->request.StartRecord, 7);
  EXPECT_TRUE(FindEditorProbe("frmEditCust")->request.Is(forms::Table::Cust));
  forms::UnloadAllExcept({});

  // The eight tables marked true are those for which the grid has an editor too; a change to one
  // list needs the same change in the other.
  const struct {
    forms::Table flag;
    bool edit;
  } tables[] = {{forms::Table::OrHdr, false},    {forms::Table::OrLin, false},   {forms::Table::OrHdrAudt, false}, {forms::Table::OrLinAudt, false},
                {forms::Table::HHTotals, false}, {forms::Table::Cust, true},     {forms::Table::Item, true},       {forms::Table::BarIn, false},
                {forms::Table::Stax, true},      {forms::Table::Company, true},  {forms::Table::Links, true},      {forms::Table::Payments, true},
                {forms::Table::Printer, true},   {forms::Table::Setup, true},    {forms::Table::PRN, false}};
  for (const auto& t : tables) {
    f = Open(t.flag);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(!f->cmdEdit->isHidden(), t.edit) << f->windowTitle().toStdString();
    f->Unload();
  }

  f = Open(forms::Table::Cust, 3);
  ASSERT_NE(f, nullptr);
  f->cmdGridView->click();
  frmViewGrid* g = forms::Find<frmViewGrid>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->OpenedOn().StartRecord, 3);
  EXPECT_TRUE(g->OpenedOn().Is(forms::Table::Cust));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewData")));
  // The grid opens in record order, so record 3 is selected in row 3.
  EXPECT_EQ(g->FG1->SelectedRow(), 3);
}

TEST_F(RecordViewer, HelpTopicsFollowTheFlagOrder) {
  const struct {
    forms::Table flag;
    const char* topic;
  } cases[] = {{forms::Table::Payments, "Payments.htm"},     {forms::Table::HHTotals, "VIEW_TOTALS_Screen.htm"},
               {forms::Table::Setup, "Change_the_Setup_Tables_to_Match_Your_Company._.htm"},
               {forms::Table::OrLin, "Transaction_Tables.htm"}, {forms::Table::PCTotals, "INTRODUCTION.htm"}};
  for (const auto& c : cases) {
    EXPECT_EQ(viewing::ViewerHelpTopic(forms::RequestFor(c.flag), false), QLatin1String(c.topic));
  }
}

// Adds nothing to the fixture and serves to group the chooser's tests under a name of their own.
class TableChooser : public ViewingTest {};

TEST_F(TableChooser, EachButtonLeavesExactlyItsFlagAndOpensItsViewer) {
  forms::Show(QStringLiteral("frmView"));
  frmView* v = forms::Find<frmView>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("View PC Tables"));
  EXPECT_FALSE(v->windowFlags() & Qt::WindowCloseButtonHint);
  const QList<QPushButton*> buttons = v->TableButtons();
  ASSERT_EQ(buttons.size(), 16);
  // Listed in the order of TableButtons(), since button i is checked against flags[i]. A button
  // added or moved there needs its flag in the same place here.
  const forms::Table flags[] = {forms::Table::Company, forms::Table::Links,  forms::Table::Payments, forms::Table::Printer,  forms::Table::Stax,     forms::Table::Setup,
                           forms::Table::Cust,    forms::Table::Item,   forms::Table::BarIn,    forms::Table::OrHdr,    forms::Table::OrLin,    forms::Table::PCTotals,
                           forms::Table::OrHdrAudt, forms::Table::OrLinAudt, forms::Table::HHTotals, forms::Table::PRN};
  for (int i = 0; i < 16; ++i) {
    // These three live outside the timer's callback because the grid is gone by the time the click
    // returns.
    bool gridWasModal = false;
    TableRequest gridRequest;
    QTimer poll;
    if (flags[i] == forms::Table::PCTotals) {
      // Once the grid is up it blocks the chooser; OK closes it.
      poll.setInterval(20);
      // The click on the totals button does not return before the grid is closed. The timer goes
      // on firing in the grid's own event loop and is what makes the checks and the closing
      // possible.
      QObject::connect(&poll, &QTimer::timeout, [&] {
        frmViewGrid* g = forms::Find<frmViewGrid>();
        // Not up yet: wait for the next tick.
        if (!g || !g->isVisible()) return;
        gridWasModal = QApplication::activeModalWidget() == g;
        // The request is copied before OK is clicked, since the click closes the grid that holds
        // it.
        gridRequest = g->OpenedOn();
        g->cmdOK->click();
      });
      poll.start();
    }
    buttons[i]->click();
    poll.stop();
    frmViewData* data = forms::Find<frmViewData>();
    // The totals grid leaves no record viewer behind, so its request is the one saved by the
    // timer.
    const TableRequest request = data ? data->OpenedOn() : gridRequest;
    EXPECT_EQ(request.StartRecord, 0) << i;
    EXPECT_EQ(request.table, flags[i]) << i;
    if (flags[i] == forms::Table::PCTotals) {
      EXPECT_TRUE(gridWasModal);
      EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewData")));
    } else {
      EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmViewData"))) << i;
    }
  }
  // The chooser stays loaded through the sixteen buttons and goes only at Cancel.
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmView")));
  v->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmView")));
}

class SignatureViewer : public ViewingTest {
 protected:
  void SetUp() override {
    ViewingTest::SetUp();
    // Five orders of which two may be shown, A1 and A3. A2 has a picture without an extension, A4
    // is deleted, and the code ../A5 contains a path that must not lead out of the Images folder.
    // The blanks after A1 must not keep it from finding A1.bmp.
    Fill("KEMORHDR.DBF", {{{"H_ORDCODE", "A1    "}, {"H_CUSTCODE", "C1"}, {"H_BILLNAME", "Ann"}, {"H_ORDDATE", "20261215"}},
                          {{"H_ORDCODE", "A2"}, {"H_CUSTCODE", "C2"}},
                          {{"H_ORDCODE", "A3"}, {"H_CUSTCODE", "C3"}},
                          {{"H_ORDCODE", "A4"}, {"H_CUSTCODE", "C4"}},
                          {{"H_ORDCODE", "../A5"}, {"H_CUSTCODE", "C5"}}});
    // A4 has a picture but its header is deleted.
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(Table("KEMORHDR.DBF")));
    // DeleteRecord works on the current record, so the table is moved to record 4 first.
    t.Go(4);
    t.DeleteRecord();
    t.FileClose();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (const char* name : {"A1.bmp", "A3.bmp", "A4.bmp"})
      picture.save(storage::Folders().ImagesPath + QLatin1String(name), "BMP");
    // The format is named because there is no extension to take it from.
    picture.save(storage::Folders().ImagesPath + QStringLiteral("A2"), "BMP");  // no extension: not a signature
    picture.save(storage::Folders().DBFPath + QStringLiteral("A5.bmp"), "BMP");  // outside Images
    // Taken after the deletion, so a test can check that viewing leaves the order headers
    // unchanged.
    original = ReadAll(Table("KEMORHDR.DBF"));
  }
  // The modal Show blocks until the window closes, so the wait is set up before it and runs story
  // while the window is open. Afterwards the window has been closed, which is why checks on it
  // belong in story.
  frmViewSign* Open() {
    QObject scope;  // the wait ends when the window has been shown
    testwait::WhenTrue(&scope, [] { return forms::Find<frmViewSign>() && forms::Find<frmViewSign>()->isVisible(); }, [this] {
      shown = forms::Find<frmViewSign>();
      if (shown) story();
      // Looked up again because story may have closed the window itself.
      if (forms::Find<frmViewSign>()) forms::Find<frmViewSign>()->cmdOK->click();
    });
    forms::Show(QStringLiteral("frmViewSign"), Form::Modal);
    return shown;
  }
  QByteArray original;
  frmViewSign* shown = nullptr;
  // What a test does while the window is open; it must be set before Open is called. The default
  // does nothing.
  std::function<void()> story = [] {};
};

TEST_F(SignatureViewer, OnlyOrdersWithTheirPictureAreShownAndTheCopyGoesAtClose) {
  QStringList seen;
  story = [&] {
    frmViewSign* f = forms::Find<frmViewSign>();
    // Packs the window's state into one text: order code, counter, the four buttons as 0 or 1, and
    // whether a picture is shown. "A1|1 of 2|0011|1" is the first of two orders with Next and Last
    // on and its picture there.
    auto state = [&] {
      seen << f->txtOrHdr[0]->text() + QLatin1Char('|') + f->lblCount->text() + QLatin1Char('|') +
                  QString::number(f->cmdFirst->isEnabled()) + QString::number(f->cmdPrevious->isEnabled()) +
                  QString::number(f->cmdNext->isEnabled()) + QString::number(f->cmdLast->isEnabled()) +
                  QLatin1Char('|') + QString::number(!f->imgSign->pixmap().isNull());
    };
    state();
    EXPECT_EQ(f->txtOrHdr[2]->text(), QStringLiteral("Ann"));
    EXPECT_EQ(f->txtOrHdr[4]->text(), QStringLiteral("20261215"));
    f->cmdNext->click();
    state();
    // A picture deleted while the window is open leaves the order shown.
    QFile::remove(storage::Folders().ImagesPath + QStringLiteral("A1.bmp"));
    f->cmdFirst->click();
    state();
  };
  Open();
  // The third entry differs from the first in its last digit alone: the picture is gone, while the
  // order, the counter and the buttons are as before.
  EXPECT_EQ(seen, (QStringList{"A1|1 of 2|0011|1", "A3|2 of 2|1100|1", "A1|1 of 2|0011|0"}));
  // SIGN.DBF is the work copy the viewer reads, and it must be gone once the window is closed.
  EXPECT_FALSE(QFile::exists(Table("SIGN.DBF")));
  EXPECT_EQ(ReadAll(Table("KEMORHDR.DBF")), original);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SignatureViewer, AFailedCopyIsSaidAndNoEarlierCopyIsShown) {
  // A work table left behind holds an order whose picture exists.
  QFile::copy(Table("KEMORHDR.DBF"), Table("SIGN.DBF"));
  // With the order headers gone the copy must fail. If the viewer then read the SIGN.DBF left in
  // place, it would show A1 instead of the message about no records.
  QFile::remove(Table("KEMORHDR.DBF"));
  QString count;
  story = [&] { count = forms::Find<frmViewSign>()->lblCount->text(); };
  Open();
  EXPECT_EQ(count, QStringLiteral("No records to display!"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The order headers could not be copied")));
  EXPECT_FALSE(QFile::exists(Table("SIGN.DBF")));
}

// Each window renders under the offscreen platform with no warning.
TEST_F(ViewingTest, TheThreeWindowsRenderWithoutWarnings) {
  // Static because a Qt message handler is a plain function pointer: a lambda that captures a
  // local cannot be turned into one, but it can use a static. The list outlives the test and is
  // therefore cleared before use.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
    // The offscreen platform cannot pass size hints on; that is its own.
    if (type != QtDebugMsg && type != QtInfoMsg && !m.contains(QStringLiteral("propagateSizeHints"))) warnings << m;
  });
  FillNumbered("KEMORHDR.DBF", "H_ORDCODE", 2);
  forms::Show(QStringLiteral("frmView"));
  forms::Open<frmViewData>(forms::RequestFor(forms::Table::OrHdr));
  QImage picture(30, 10, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // FillNumbered gives the first order the code R1, so this picture lets the signature viewer open
  // on a record.
  picture.save(storage::Folders().ImagesPath + QStringLiteral("R1.bmp"), "BMP");
  QList<QImage> grabs;
  QObject scope;  // the wait ends with the test
  testwait::WhenTrue(&scope, [] { return forms::Find<frmViewSign>() && forms::Find<frmViewSign>()->isVisible(); }, [&] {
    // The pictures are taken while the modal window is open, when the three forms are loaded
    // together.
    for (const char* name : {"frmView", "frmViewData", "frmViewSign"})
      if (Form* f = forms::Find(QLatin1String(name))) grabs << f->grab().toImage();
    // Ends the modal Show below; without it the test would not go on.
    forms::Unload(QStringLiteral("frmViewSign"));
  });
  forms::Show(QStringLiteral("frmViewSign"), Form::Modal);
  // Put back before the assertions, because a failing ASSERT leaves the test at once and would
  // leave the handler installed.
  qInstallMessageHandler(previous);
  // A form that was not loaded adds no picture, so three pictures show that each window was there.
  ASSERT_EQ(grabs.size(), 3);
  for (const QImage& g : grabs) EXPECT_FALSE(g.isNull());
  EXPECT_EQ(warnings, QStringList());
}

// Esc closes the table chooser as Cancel does and a record viewer as OK does.
TEST_F(TableChooser, EscClosesTheChooserAndTheRecordViewer) {
  forms::Show(QStringLiteral("frmView"));
  frmView* v = forms::Find<frmView>();
  ASSERT_NE(v, nullptr);
  PressEscapeIn(v);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmView")));
  forms::Open<frmViewData>(forms::RequestFor(forms::Table::Cust, 0));
  frmViewData* d = forms::Find<frmViewData>();
  ASSERT_NE(d, nullptr);
  PressEscapeIn(d);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewData")));
}

}  // namespace
