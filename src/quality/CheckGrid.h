#pragma once
// A check's work grid: a table held in memory as text, one row per record,
// rows and columns counted from 1. Its sort is the text order of the table
// preparation (tableprep/TextOrder.h): case ignored, stable.
#include <QList>
#include <QString>
#include <QStringList>

namespace quality {

class CheckGrid {
 public:
  // Empties the rows; with removeColumns the columns too.
  void Clear(bool removeColumns = false);
  // Adds one column at the end; returns its number.
  int AddColumn();
  int Columns() const { return columns_; }
  int Rows() const { return int(rows_.size()); }
  // Rows beyond n are dropped; new rows are empty.
  void SetRows(int n);

  // Out-of-range cells read as empty and are not written.
  QString Cell(int row, int column) const;
  void SetCell(int row, int column, const QString& text);
  // Row r's cells, from column 1 (a fill at full speed).
  void SetRow(int row, QStringList cells);

  // Sorts all rows ascending on one column; rows with equal values keep
  // their order.
  void SortOn(int column);

 private:
  int columns_ = 0;
  QList<QStringList> rows_;
};

}  // namespace quality
