#pragma once
// A hidden work grid: an in-memory table of text cells with the members and
// sort rules of the visible grid, and no widget. Rows and columns count
// from 1; a cell holds what was written and reads back as text (a number as
// its decimal digits).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "GridSort.h"

class HiddenGrid {
 public:
  // Empties the rows; with removeColumns the columns too.
  void Clear(bool removeColumns = false);

  // Adds a column at the end; returns its number.
  int AddColumn(const QString& key = QString(), const QString& header = QString());
  int Columns() const { return static_cast<int>(keys_.size()); }
  QString ColumnKey(int column) const { return keys_.value(column - 1); }
  QString ColumnHeader(int column) const { return headers_.value(column - 1); }
  // The number of the column with that key, or 0.
  int ColumnIndex(const QString& key) const;

  int Rows() const { return static_cast<int>(rows_.size()); }
  // Rows beyond n are dropped; new rows are empty.
  void SetRows(int n);

  // Out-of-range cells read as empty and are not written.
  QString CellText(int row, int column) const;
  void SetCellText(int row, int column, const QVariant& value);

  // The sort keys of the next Sort (the grid's sort object).
  void ClearSortKeys() { sortKeys_.clear(); }
  void AddSortKey(int column, int order, int type) { sortKeys_.append({column, order, type}); }
  const QList<gridsort::SortKey>& SortKeys() const { return sortKeys_; }
  void SetSortType(int keyIndex, int type);  // keyIndex from 1
  // Sorts the rows; false when a cell does not read as its key's type (the
  // rows then stay as they were).
  bool Sort();

 private:
  QStringList keys_;
  QStringList headers_;
  QList<QStringList> rows_;
  QList<gridsort::SortKey> sortKeys_;
};
