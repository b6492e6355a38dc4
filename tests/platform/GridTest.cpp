/*
 * Checks the grid's columns, cells, sorting, hit testing and signals, then the conversion of
 * colour values. Rows and columns count from 1, and AddColumn returns the index that the cell
 * calls take. Sort follows the keys added since ClearSortKeys and moves a row with all it carries.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "platform/SysColors.h"
#include "platform/vbalGrid.h"

using namespace gridsort;

namespace {

TEST(vbalGrid, ColumnsByKeyCellsAndSortCarryEverything) {
  vbalGrid g;
  g.resize(400, 300);
  g.AddColumn("1", "ID");
  const int amount = g.AddColumn("2", "TOTAL$$", vbalGrid::AlignRight, -1, 75);
  EXPECT_EQ(g.ColumnIndex("2"), amount);
  EXPECT_EQ(g.ColumnWidth(amount), 75);
  EXPECT_EQ(g.ColumnAlign(amount), vbalGrid::AlignRight);
  g.SetColumnTag(amount, "N");
  g.SetRows(3);
  const char* ids[] = {"b", "c", "a"};
  // As numbers these sort to 9, 10.50, 100, which puts the ids in the order c, b, a. Sorted as
  // text, 9 would come last.
  const char* amounts[] = {"10.50", "9", "100"};
  for (int r = 1; r <= 3; ++r) {
    g.SetCellText(r, 1, ids[r - 1]);
    g.SetCellDetails(r, amount, amounts[r - 1], vbalGrid::DT_RIGHT, r == 2 ? 0x0000FF : -1);
  }
  QFont bold = g.CellFont(1, 1);
  bold.setBold(true);
  g.SetCellFont(1, 1, bold);
  g.SetRowVisible(3, false);

  g.ClearSortKeys();
  g.AddSortKey(amount, OrderAscending, SortNumeric);
  ASSERT_TRUE(g.Sort());
  EXPECT_EQ(g.CellText(1, 1), "c");  // 9
  EXPECT_EQ(g.CellBackColor(1, amount), 0x0000FF);
  EXPECT_EQ(g.CellTextAlign(1, amount), vbalGrid::DT_RIGHT);
  EXPECT_EQ(g.CellText(2, 1), "b");
  EXPECT_TRUE(g.CellFont(2, 1).bold());
  EXPECT_EQ(g.CellText(3, 1), "a");
  EXPECT_FALSE(g.RowVisible(3));
  EXPECT_EQ(g.CellBackColor(2, amount), -1);

  // The numeric key is still set, and a cell that is no number makes Sort fail and leave the rows
  // where they are.
  g.SetCellText(1, amount, "n/a");
  EXPECT_FALSE(g.Sort());
  EXPECT_EQ(g.CellText(1, 1), "c");

  g.SetRows(1);
  EXPECT_EQ(g.Rows(), 1);
  g.Clear(true);
  EXPECT_EQ(g.Columns(), 0);
}

TEST(vbalGrid, CellFromPointRedrawAndColumnClick) {
  vbalGrid g;
  g.resize(300, 200);
  g.AddColumn("1", "A", 0, -1, 100);
  g.AddColumn("2", "B", 0, -1, 100);
  g.SetRows(3);
  g.show();
  int row = 0, col = 0;
  const int headerH = g.horizontalHeader()->height();
  // The point counts from the grid's corner, header included: one row height and 2 pixels below
  // the header is row 2, and 150 lies in the second of two columns 100 wide.
  ASSERT_TRUE(g.CellFromPoint(150, headerH + g.RowHeight(1) + 2, &row, &col));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 2);
  EXPECT_FALSE(g.CellFromPoint(250, headerH + 2, &row, &col));  // past the last column

  g.SetRedraw(false);
  EXPECT_FALSE(g.updatesEnabled());
  g.SetRedraw(true);
  EXPECT_TRUE(g.updatesEnabled());

  QSignalSpy clicks(&g, &vbalGrid::ColumnClick);
  QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(150, headerH / 2));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 2);
  QSignalSpy sel(&g, &vbalGrid::SelectionChange);
  g.SetSelectedRow(3);
  EXPECT_EQ(g.SelectedRow(), 3);
  ASSERT_FALSE(sel.isEmpty());
  EXPECT_EQ(sel.last()[0].toInt(), 3);
}

TEST(SysColors, OldColourValues) {
  // Red is in the lowest byte and blue in the third, the reverse of the usual RGB notation.
  EXPECT_EQ(syscolors::ToQColor(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(syscolors::ToQColor(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(syscolors::FromQColor(QColor(0, 255, 0)), 0x00FF00);
  const QColor face = QApplication::palette().color(QPalette::Button);
  EXPECT_EQ(syscolors::GetSysColor(syscolors::COLOR_BTNFACE), syscolors::FromQColor(face));
  // With the top bit set the value is no colour but the index of a system colour: 0x0F is 15, the
  // button face. The cast is needed because the literal is too large for a qint32.
  EXPECT_EQ(syscolors::ToQColor(static_cast<qint32>(0x8000000F)), face);
  EXPECT_NE(syscolors::GetSysColor(syscolors::COLOR_ACTIVECAPTION),
            syscolors::GetSysColor(syscolors::COLOR_GRADIENTACTIVECAPTION));
}

}  // namespace
