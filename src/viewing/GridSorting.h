#pragma once
// Sorting the rows of a visible grid from a given row down, so that heading
// rows above it stay where they are. Cells move with all they carry, a
// hidden row stays hidden and the selected record stays selected.
#include <QList>

#include "runtime/GridSort.h"

class vbalGrid;

namespace viewing {

// False when a cell does not read as its key's type; the rows then stay.
bool SortRows(vbalGrid* grid, int firstRow, const QList<gridsort::SortKey>& keys);

}  // namespace viewing
