/*
 * Sorts a grid downwards from one row; a single row needs no sorting.
 */
#include "GridSorting.h"

#include "platform/vbalGrid.h"

namespace viewing {

bool SortRows(vbalGrid* grid, int firstRow, const QList<gridsort::SortKey>& keys) {
  if (grid->Rows() - (qMax(1, firstRow) - 1) <= 1) return true;
  return grid->SortFrom(firstRow, keys);
}

}  // namespace viewing
