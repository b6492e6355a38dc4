#include "GridSorting.h"

#include "platform/vbalGrid.h"

namespace viewing {

bool SortRows(vbalGrid* grid, int firstRow, const QList<gridsort::SortKey>& keys) {
  const int first = qMax(1, firstRow) - 1;  // 0-based
  const int n = grid->rowCount() - first, cols = grid->columnCount();
  if (n <= 1) return true;
  QVector<int> order;
  if (!gridsort::Order(n, keys, [&](int r, int c) { return grid->CellText(first + r + 1, c); }, &order)) return false;
  const int selected = grid->currentRow() - first;
  const int column = qMax(0, grid->currentColumn());
  const bool redraw = grid->updatesEnabled();
  grid->setUpdatesEnabled(false);
  QList<QList<QTableWidgetItem*>> items(n);
  QVector<bool> hidden(n);
  for (int r = 0; r < n; ++r) {
    hidden[r] = grid->isRowHidden(first + r);
    items[r].reserve(cols);
    for (int c = 0; c < cols; ++c) items[r] << grid->takeItem(first + r, c);
  }
  for (int r = 0; r < n; ++r) {
    const int from = order[r];
    for (int c = 0; c < cols; ++c)
      if (items[from][c]) grid->setItem(first + r, c, items[from][c]);
    grid->setRowHidden(first + r, hidden[from]);
    if (from == selected) {
      grid->setCurrentCell(first + r, column);
      grid->selectRow(first + r);
    }
  }
  grid->setUpdatesEnabled(redraw);
  return true;
}

}  // namespace viewing
