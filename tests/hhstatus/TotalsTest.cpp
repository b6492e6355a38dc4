/*
 * Checks two views of the upload totals. GetPCTotals fills a grid with recent uploads from
 * KEMTOTALPC.DBF, limited by storage::State().LastReset, and GridCellToolTip shows the texts its
 * cells cut off. frmTotalsMsg sums up one upload, either from the previous and current counts in
 * storage::State() or from figures passed in its TotalsMsgRequest. Both are also measured on
 * screen with the largest figures, to see that no text is cut. State has to be set before the grid
 * is filled or the form is loaded, since the texts are made then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "HHStatusFixture.h"
#include "Pointer.h"
#include "TextFit.h"
#include "Waits.h"
#include "forms/FormsState.h"
#include "runtime/VB.h"
#include "hhstatus/RecentUploads.h"
#include "hhstatus/frmTotalsMsg.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

using namespace basCommon;

namespace {

// One PC totals record: orders, lines, amount, kind, date text, HotSync id.
QVariantList PCTotal(int orders, int lines, double amount, const QString& kind, const QString& when,
                     const QString& id) {
  return {orders, lines, amount, 0, 0, 0, "", kind, when, id, ""};
}

// Half past nine in the morning of that day in August 2003, as date text: At(10) is 8/10/2003
// 9:30:00 AM.
QString At(int day) { return vb::GeneralDate(QDateTime(QDate(2003, 8, day), QTime(9, 30, 0))); }

class RecentUploadsTest : public ShellTest {
 protected:
  // One grid for the whole test, so a second GetPCTotals has to replace the rows of the first.
  QTableWidget grid;
  QStringList Column(int c) {
    QStringList out;
    // Takes for granted that each cell has an item; a cell left without one would crash here.
    for (int r = 0; r < grid.rowCount(); ++r) out << grid.item(r, c)->text();
    return out;
  }
};

TEST_F(RecentUploadsTest, TheSevenNewestQualifyingUploadsInTableOrder) {
  QList<QVariantList> rows;
  // Newest first, as the table keeps them; kinds that never show in between.
  for (int i = 0; i < 9; ++i) {
    // Record i has i orders, 10 + i lines and an amount of 1.5 + i, so a cell tells which record
    // it came from. Record 4 is spelled in lower case and must still be listed.
    rows << PCTotal(i, 10 + i, 1.5 + i, i == 4 ? "upload-add" : i % 2 ? "UPLOAD-REPLACE" : "UPLOAD-ADD",
                    At(20 - i), QStringLiteral("HH%1").arg(i));
    // The other kinds are dated At(25), later than any upload here, so they would show up if the
    // date alone decided.
    if (i == 1) rows << PCTotal(99, 99, 99, "EXPORT", At(25), "X1");
    if (i == 2) rows << PCTotal(99, 99, 99, "CLEAR", At(25), "X2") << PCTotal(99, 99, 99, "RESTORE", At(25), "X3");
  }
  AddRecords(Table("KEMTOTALPC.DBF"), rows);
  ASSERT_TRUE(GetPCTotals(&grid));
  // Nine uploads qualify and seven are listed, so HH7 and HH8 fall away.
  ASSERT_EQ(grid.rowCount(), 7);
  EXPECT_EQ(Column(0), QStringList({"HH0", "HH1", "HH2", "HH3", "HH4", "HH5", "HH6"}));
  EXPECT_EQ(Column(1)[0], At(20));
  // Row 3 is the record with i = 3: 3 orders, 10 + 3 = 13 lines and 1.5 + 3 = 4.50.
  EXPECT_EQ(Column(2)[3], "3");
  EXPECT_EQ(Column(3)[3], "13");
  EXPECT_EQ(Column(4)[3], "4.50");
  EXPECT_TRUE(grid.item(0, 0)->font().bold());
  EXPECT_TRUE(grid.item(0, 2)->textAlignment() & Qt::AlignRight);
  // The amount is filled in although its column is hidden.
  EXPECT_TRUE(grid.isColumnHidden(4));
}

TEST_F(RecentUploadsTest, TheColumnsHoldTheirTextsWithinTheGridWithoutWrapping) {
  QList<QVariantList> rows;
  for (int i = 0; i < 7; ++i)
    rows << PCTotal(1234, 56789, 12345.5, "UPLOAD-ADD", "12/28/2026 10:45:59 PM", QStringLiteral("Sales %1").arg(i));
  // The largest counts the table holds.
  rows[1] = PCTotal(99999999, 99999999, 9999999999.99, "UPLOAD-ADD", "12/28/2026 10:45:59 PM", "Sales 99");
  AddRecords(Table("KEMTOTALPC.DBF"), rows);
  // The main window's panel (4935 by 2475 twips), then one far too narrow.
  for (const QSize size : {QSize(329, 165), QSize(150, 165)}) {
    SCOPED_TRACE(size.width());
    // At 15 twips to the pixel the panel's 4935 by 2475 come to 329 by 165.
    grid.resize(size);
    ASSERT_TRUE(GetPCTotals(&grid));
    grid.show();
    // Lets the pending layout run, so the scroll bar and the viewport have their final sizes when
    // they are measured.
    QApplication::processEvents();
    EXPECT_FALSE(grid.wordWrap());
    // A maximum of 0 means there is nothing to scroll to.
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(grid.horizontalHeader()->length(), grid.viewport()->width());
    // The narrow grid only has to do without scrolling and wrapping; whether its texts fit is not
    // asked.
    if (size.width() < 300) continue;
    for (int c = 0; c < 4; ++c) {
      // The ids are bold and so wider than in the grid's own font; measured in that font, a column
      // too narrow could pass.
      const QFontMetrics fm(c == 0 ? grid.item(0, 0)->font() : grid.font());
      // Row 0 has ordinary figures and row 1 the largest counts.
      for (int r : {0, 1})
        EXPECT_GT(grid.columnWidth(c), fm.horizontalAdvance(grid.item(r, c)->text())) << "column " << c;
      EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c)) << "column " << c;
    }
    QWidget panel;
    grid.setParent(&panel);
    panel.show();
    // setParent hides a widget, so the grid has to be shown again.
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(&panel).join("; ").toStdString(), "");
    // The grid is a member of the fixture. Left as a child, it would be deleted by panel's
    // destructor, although it was not allocated with new.
    grid.setParent(nullptr);
  }
}

TEST_F(RecentUploadsTest, OnlyUploadsAfterTheLastResetAreListed) {
  // The reset below is at 9:30 AM on the 10th. An upload must be later than that, so the one at
  // the same time is left out. 12:15 PM counts as after noon and is listed, while 12:15 AM is a
  // quarter past midnight, before the reset, and is not. A date that cannot be read drops its
  // record.
  AddRecords(Table("KEMTOTALPC.DBF"), {PCTotal(1, 1, 1, "UPLOAD-ADD", At(12), "NEW"),
                                       PCTotal(5, 5, 5, "UPLOAD-ADD", "8/10/2003 12:15:00 PM", "NOON"),
                                       PCTotal(6, 6, 6, "UPLOAD-ADD", "8/10/2003 12:15:00 AM", "NIGHT"),
                                       PCTotal(2, 2, 2, "UPLOAD-ADD", At(10), "AT RESET"),
                                       PCTotal(3, 3, 3, "UPLOAD-ADD", "not a date", "BAD"),
                                       PCTotal(4, 4, 4, "UPLOAD-ADD", At(8), "OLD")});
  storage::State().LastReset = vb::CDate(At(10));
  ASSERT_TRUE(GetPCTotals(&grid));
  EXPECT_EQ(Column(0), QStringList({"NEW", "NOON"}));
  // Later than any upload in the table: the rows go, but the columns and their headings stay.
  storage::State().LastReset = vb::CDate(At(13));
  ASSERT_TRUE(GetPCTotals(&grid));
  EXPECT_EQ(grid.rowCount(), 0);
  ASSERT_EQ(grid.columnCount(), 5);
  EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "ID");
  EXPECT_EQ(grid.horizontalHeaderItem(3)->text(), "#LINES");
}

TEST_F(RecentUploadsTest, AnUnreadableTableIsReportedWithAnEmptyGrid) {
  ASSERT_TRUE(WriteAll(Table("KEMTOTALPC.DBF"), "damaged"));
  QString error;
  EXPECT_FALSE(GetPCTotals(&grid, &error));
  EXPECT_TRUE(error.contains("KEMTOTALPC.DBF")) << error.toStdString();
  // The grid still gets its five columns, only without rows.
  EXPECT_EQ(grid.rowCount(), 0);
  EXPECT_EQ(grid.columnCount(), 5);
}

TEST_F(RecentUploadsTest, AToolTipShowsTextWiderThanItsCell) {
  AddRecords(Table("KEMTOTALPC.DBF"), {PCTotal(1, 1, 1, "UPLOAD-ADD", At(12), "A")});
  ASSERT_TRUE(GetPCTotals(&grid));
  grid.resize(400, 200);
  // Set after the fill, so the column keeps the width it had and the text no longer fits.
  grid.item(0, 0)->setText("A VERY LONG HOTSYNC ID INDEED");
  const QRect id = grid.visualItemRect(grid.item(0, 0));
  // Column 2 holds the order count, here "1", which fits its cell.
  const QRect date = grid.visualItemRect(grid.item(0, 2));
  // visualItemRect is relative to the viewport, which lies below the header, while GridCellToolTip
  // takes twips from the grid's own corner. So the point is first mapped to the grid and then
  // multiplied by 15.
  auto twips = [&](const QRect& r) { return grid.viewport()->mapTo(&grid, r.center()) * 15; };
  GridCellToolTip(&grid, twips(id).x(), twips(id).y());
  EXPECT_EQ(grid.toolTip(), "A VERY LONG HOTSYNC ID INDEED");
  // Over a text that fits, the tip of the previous cell has to be cleared.
  GridCellToolTip(&grid, twips(date).x(), twips(date).y());
  EXPECT_EQ(grid.toolTip(), "");
  // Away from the cells the tool tip is left alone, so the text set here must survive.
  grid.setToolTip("kept");
  GridCellToolTip(&grid, 399 * 15, 199 * 15);  // below the last row
  EXPECT_EQ(grid.toolTip(), "kept");
}

TEST_F(ShellTest, SummaryOfTotalsAfterAnUploadAndWithoutOne) {
  struct Case {
    bool uploadAdd;
    QStringList last, total;
  };
  // After an upload the first figures are current minus previous: 12 - 10 = 2 orders, 47 - 40 = 7
  // lines, 610.50 - 500 = 110.50. Without one they equal the totals.
  const Case cases[] = {
      {true, {"2", "7", "110.50"}, {"12", "47", "610.50"}},
      {false, {"12", "47", "610.50"}, {"12", "47", "610.50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uploadAdd);
    storage::State().PrevHdrCount = 10;
    storage::State().PrevLinCount = 40;
    storage::State().PrevLinTotal = 500;
    storage::State().CurHdrCount = 12;
    storage::State().CurLinCount = 47;
    storage::State().CurLinTotal = 610.5;
    storage::State().LastHSUser = "HH01";
    storage::State().SyncLastOrder = "M1-00042";
    // Closing the form has to end this wait, which the check of ChildFormOpen below confirms.
    forms::BeginChildWait();
    auto* w = forms::Load<frmTotalsMsg>(TotalsMsgRequest{c.uploadAdd});
    ASSERT_TRUE(w);
    // Queued before the modal Show, whose event loop then runs it; a click placed after Show would
    // never be reached.
    QTimer::singleShot(0, w, [w] { w->cmdOK->click(); });
    w->Show(Form::Modal);
    EXPECT_FALSE(forms::IsLoaded(frmTotalsMsg::kName));
    EXPECT_FALSE(forms::State().ChildFormOpen);
    // The newest trace entry stands at index 0, so the click comes before the load.
    EXPECT_EQ(TraceRing[0], "frmTotalsMsg:cmdOK_Click");
    EXPECT_EQ(TraceRing[1], "frmTotalsMsg:Form_Load");
    // The first form is unloaded by its OK button and w must not be used any more, so the labels
    // are read from a second one that is not shown.
    w = forms::Load<frmTotalsMsg>(TotalsMsgRequest{c.uploadAdd});
    EXPECT_EQ(w->windowTitle(), "Summary of Totals");
    EXPECT_EQ(w->lblCur->text(), "Last Upload:");
    EXPECT_EQ(w->cmdOK->text(), "Ok");
    EXPECT_EQ(QStringList({w->lblCurOrd->text(), w->lblCurLin->text(), w->lblCurDol->text()}), c.last);
    EXPECT_EQ(QStringList({w->lblCumOrd->text(), w->lblCumLin->text(), w->lblCumDol->text()}), c.total);
    EXPECT_EQ(w->lblHHHotsync->text(), "HH01");
    EXPECT_EQ(w->lblHHLastOnum->text(), "M1-00042");
    w->Unload();
  }
}

// An upload counted after its HotSync (its merge waited) is summed up with
// its own figures, whatever the module values hold of whoever synchronized
// since, and the module values stay as they were.
TEST_F(ShellTest, SummaryOfTotalsOpenedOnAnUploadsFiguresShowsThemAndLeavesTheModuleValues) {
  // Values that would show if the form read them: 99 - 1 = 98 orders in place of the 12 - 10 = 2
  // that the figures give.
  storage::State().PrevHdrCount = 1;
  storage::State().CurHdrCount = 99;
  storage::State().CurLinTotal = 7;
  storage::State().LastHSUser = "Sales 2";
  storage::State().SyncLastOrder = "9000099";
  basCommon::TotalsFigures figures;
  figures.prevHeaders = 10;
  figures.prevLines = 40;
  figures.prevTotal = 500;
  figures.curHeaders = 12;
  figures.curLines = 47;
  figures.curTotal = 610.5;
  figures.user = "Sales 1";
  figures.lastOrder = "9000013";
  auto* w = forms::Load<frmTotalsMsg>(TotalsMsgRequest{true, figures});
  ASSERT_TRUE(w);
  EXPECT_EQ(QStringList({w->lblCurOrd->text(), w->lblCurLin->text(), w->lblCurDol->text()}),
            QStringList({"2", "7", "110.50"}));
  EXPECT_EQ(QStringList({w->lblCumOrd->text(), w->lblCumLin->text(), w->lblCumDol->text()}),
            QStringList({"12", "47", "610.50"}));
  EXPECT_EQ(w->lblHHHotsync->text(), "Sales 1");
  EXPECT_EQ(w->lblHHLastOnum->text(), "9000013");
  w->Unload();
  // Neither loading nor unloading may write the figures back into the shared state.
  EXPECT_EQ(storage::State().CurHdrCount, 99);
  EXPECT_EQ(storage::State().LastHSUser, "Sales 2");
  EXPECT_EQ(storage::State().SyncLastOrder, "9000099");
}

// Totals of up to 9 999 999 999.99 and 99 999 999 orders or lines show
// whole in every figure of the summary. The suite runs once more at twice
// the scale on a 1 920 x 1 080 screen (CMakeLists.txt).
TEST_F(ShellTest, SummaryOfTotalsShowsLargeFiguresWhole) {
  struct Case {
    qint32 orders, lines;
    double amount;
    const char* shown;
  };
  const Case cases[] = {{12345, 12345678, 41881208.06, "41881208.06"},
                        {99999999, 99999999, 9999999999.99, "9999999999.99"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // With nothing before the upload, its own figures equal the totals, so both sets of labels
    // have to hold the full width.
    storage::State().PrevHdrCount = 0;
    storage::State().PrevLinCount = 0;
    storage::State().PrevLinTotal = 0;
    storage::State().CurHdrCount = c.orders;
    storage::State().CurLinCount = c.lines;
    storage::State().CurLinTotal = c.amount;
    storage::State().LastHSUser = "Sales 01";
    storage::State().SyncLastOrder = "M1-99999999";
    auto* w = forms::Load<frmTotalsMsg>(TotalsMsgRequest{true});
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->lblCumDol->text(), c.shown);
    EXPECT_EQ(w->lblCurDol->text(), c.shown);
    EXPECT_EQ(CutTexts(w).join("; ").toStdString(), "");
    // Large figures must not push the OK button out of the window.
    EXPECT_TRUE(w->rect().contains(w->cmdOK->geometry()));
    EXPECT_EQ(OverlappingTexts(w).join("; ").toStdString(), "");
    w->Unload();
  }
}

// A HotSync id as long as its links record holds (30 characters) shows
// whole, or ends in an ellipsis and stands whole in the tool tip the
// pointer brings up; never cut without a mark. The suite runs once more at
// twice the scale on a 1 920 x 1 080 screen, where it cannot show whole.
TEST_F(ShellTest, SummaryOfTotalsMarksALongHotSyncIdAsCut) {
  // Exactly 30 characters, the longest a links record holds.
  const QString id30 = QStringLiteral("Northern Regional Sales Team 1");
  storage::State().LastHSUser = id30;
  storage::State().SyncLastOrder = "M1-00042";
  auto* w = forms::Load<frmTotalsMsg>(TotalsMsgRequest{true});
  ASSERT_TRUE(w);
  w->show();
  // The tool tip needs a window that is really on screen for the pointer to move over.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  EXPECT_EQ(CutTexts(w).join("; ").toStdString(), "");
  EXPECT_EQ(OverlappingTexts(w).join("; ").toStdString(), "");
  const QString shown = w->lblHHHotsync->text();
  // How much fits depends on the scale and the fonts, so both outcomes are accepted, each with its
  // own conditions.
  if (shown != id30) {
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // chopped(1) takes off the ellipsis; what is left must be the beginning of the id, unchanged.
    EXPECT_TRUE(id30.startsWith(shown.chopped(1))) << shown.toStdString();
    ASSERT_TRUE(pointer::MoveOnto(w, w->lblHHHotsync));
    // The tip comes up only after a delay, so it is waited for and not read at once.
    EXPECT_TRUE(testwait::Until([&] { return QToolTip::isVisible() && QToolTip::text() == id30; }))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
  } else {
    // An id shown whole must not bring up a tip.
    EXPECT_EQ(w->lblHHHotsync->toolTip(), QString());
  }
  w->Unload();
}

}  // namespace
