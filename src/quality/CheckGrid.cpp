/*
 * Keeps one text list per column, each either empty or exactly rows_ long. Every method that
 * writes, resizes or sorts keeps that rule, and Cell relies on it when it indexes a column. SortOn
 * puts all columns into one common order, so the cells of a record stay together.
 */
#include "quality/CheckGrid.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "tableprep/TextOrder.h"

namespace quality {

void CheckGrid::Clear(bool removeColumns) {
  rows_ = 0;
  if (removeColumns) cols_.clear();
  else
    for (QStringList& c : cols_) c.clear();
}

int CheckGrid::AddColumn() {
  cols_.append(QStringList());
  return int(cols_.size());
}

void CheckGrid::SetRows(int n) {
  rows_ = std::max(n, 0);
  for (QStringList& c : cols_)
    if (!c.isEmpty()) c.resize(rows_);
}

QStringList& CheckGrid::Written(int column) {
  QStringList& c = cols_[column - 1];
  if (c.isEmpty()) c.resize(rows_);
  return c;
}

QString CheckGrid::Cell(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > cols_.size()) return {};
  const QStringList& c = cols_[column - 1];
  return c.isEmpty() ? QString() : c[row - 1];
}

void CheckGrid::SetCell(int row, int column, const QString& text) {
  if (row < 1 || row > rows_ || column < 1 || column > cols_.size()) return;
  // Clearing a cell in an unwritten column would change nothing but would make the column full
  // length.
  if (text.isEmpty() && cols_[column - 1].isEmpty()) return;
  Written(column)[row - 1] = text;
}

void CheckGrid::SetRow(int row, QStringList cells) {
  if (row < 1 || row > rows_) return;
  for (int c = 1; c <= cols_.size(); ++c) {
    // Columns beyond the given cells are set to empty, so a short list also clears old values in
    // the row.
    QString cell = c <= cells.size() ? std::move(cells[c - 1]) : QString();
    if (cell.isEmpty() && cols_[c - 1].isEmpty()) continue;
    Written(c)[row - 1] = std::move(cell);
  }
}

void CheckGrid::SortOn(int column) {
  // In an unwritten column all values are equal, and a stable sort would leave the rows as they
  // are.
  if (column < 1 || column > cols_.size() || cols_[column - 1].isEmpty()) return;
  const QStringList& on = cols_[column - 1];
  const qsizetype n = rows_;
  std::vector<QString> keys;
  keys.reserve(size_t(n));
  for (const QString& v : on) keys.push_back(tableprep::FoldText(v));
  // FoldText keys compared by code unit: the preparation's CompareText.
  if (std::is_sorted(keys.begin(), keys.end())) return;
  std::vector<qsizetype> order(static_cast<size_t>(n));
  // Row indexes are sorted instead of rows: values "b", "A", "" give the order 2, 1, 0, which is
  // then applied to each written column.
  std::iota(order.begin(), order.end(), qsizetype(0));
  std::stable_sort(order.begin(), order.end(),
                   [&keys](qsizetype x, qsizetype y) { return keys[size_t(x)] < keys[size_t(y)]; });
  for (QStringList& c : cols_) {
    if (c.isEmpty()) continue;
    QStringList sorted;
    sorted.reserve(n);
    for (qsizetype i : order) sorted.append(std::move(c[i]));
    c = std::move(sorted);
  }
}

}  // namespace quality
