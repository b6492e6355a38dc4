#include "quality/CheckGrid.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "tableprep/TextOrder.h"

namespace quality {

void CheckGrid::Clear(bool removeColumns) {
  rows_.clear();
  if (removeColumns) columns_ = 0;
}

int CheckGrid::AddColumn() {
  ++columns_;
  for (QStringList& r : rows_) r.append(QString());
  return columns_;
}

void CheckGrid::SetRows(int n) {
  n = std::max(n, 0);
  if (n < rows_.size()) rows_.resize(n);
  while (rows_.size() < n) {
    QStringList r;
    r.reserve(columns_);
    for (int c = 0; c < columns_; ++c) r.append(QString());
    rows_.append(std::move(r));
  }
}

QString CheckGrid::Cell(int row, int column) const {
  if (row < 1 || row > rows_.size() || column < 1 || column > columns_) return {};
  return rows_[row - 1][column - 1];
}

void CheckGrid::SetCell(int row, int column, const QString& text) {
  if (row < 1 || row > rows_.size() || column < 1 || column > columns_) return;
  rows_[row - 1][column - 1] = text;
}

void CheckGrid::SetRow(int row, QStringList cells) {
  if (row < 1 || row > rows_.size()) return;
  while (cells.size() < columns_) cells.append(QString());
  if (cells.size() > columns_) cells.resize(columns_);
  rows_[row - 1] = std::move(cells);
}

void CheckGrid::SortOn(int column) {
  if (column < 1 || column > columns_) return;
  const qsizetype n = rows_.size();
  std::vector<QString> keys;
  keys.reserve(size_t(n));
  for (const QStringList& r : rows_) keys.push_back(tableprep::FoldText(r[column - 1]));
  std::vector<qsizetype> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), qsizetype(0));
  // FoldText keys compared by code unit: the preparation's CompareText.
  std::stable_sort(order.begin(), order.end(),
                   [&keys](qsizetype x, qsizetype y) { return keys[size_t(x)] < keys[size_t(y)]; });
  QList<QStringList> sorted;
  sorted.reserve(n);
  for (qsizetype i : order) sorted.append(std::move(rows_[i]));
  rows_ = std::move(sorted);
}

}  // namespace quality
