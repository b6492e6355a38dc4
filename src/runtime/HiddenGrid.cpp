/*
 * Keeps a table of text cells as a list of rows, each a string list as long as the list of column
 * keys. Adding a column and adding rows both uphold that length, so a check against the keys is
 * enough before a cell is written. Callers count from 1, the lists from 0.
 */
#include "HiddenGrid.h"

#include "VB.h"

void HiddenGrid::Clear(bool removeColumns) {
  rows_.clear();
  if (removeColumns) {
    keys_.clear();
    headers_.clear();
  }
}

int HiddenGrid::AddColumn(const QString& key, const QString& header) {
  keys_ << key;
  headers_ << header;
  for (QStringList& r : rows_) r << QString();
  return Columns();
}

int HiddenGrid::ColumnIndex(const QString& key) const {
  for (int i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return i + 1;
  return 0;
}

void HiddenGrid::SetRows(int n) {
  n = std::max(0, n);
  if (n < rows_.size()) {
    rows_.erase(rows_.begin() + n, rows_.end());
    return;
  }
  rows_.reserve(n);
  while (rows_.size() < n) {
    QStringList r;
    r.reserve(keys_.size());
    for (int c = 0; c < keys_.size(); ++c) r << QString();
    rows_ << r;
  }
}

QString HiddenGrid::CellText(int row, int column) const {
  if (row < 1 || row > rows_.size()) return QString();
  // value() gives an empty text for a column out of range, so only the row needs a check.
  return rows_[row - 1].value(column - 1);
}

void HiddenGrid::SetCellText(int row, int column, const QVariant& value) {
  if (row < 1 || row > rows_.size() || column < 1 || column > keys_.size()) return;
  rows_[row - 1][column - 1] = vb::CStr(value);
}

void HiddenGrid::SetSortType(int keyIndex, int type) {
  if (keyIndex >= 1 && keyIndex <= sortKeys_.size()) sortKeys_[keyIndex - 1].type = type;
}

bool HiddenGrid::Sort() {
  // Order fills in row indexes from 0 but asks for columns from 1. Rows are moved only after it
  // succeeds, so a failed sort leaves the table intact.
  QVector<int> order;
  const bool ok = gridsort::Order(Rows(), sortKeys_,
                                  [this](int r, int c) { return rows_[r].value(c - 1); }, &order);
  if (!ok) return false;
  QList<QStringList> sorted;
  sorted.reserve(rows_.size());
  for (int i : order) sorted << std::move(rows_[i]);
  rows_ = std::move(sorted);
  return true;
}
