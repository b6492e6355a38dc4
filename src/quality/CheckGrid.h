#pragma once
// A check's work grid: a table held in memory as text, one row per record,
// rows and columns counted from 1. Its sort is the text order of the table
// preparation (tableprep/TextOrder.h): case ignored, stable. The cells are
// held column by column, and a column no cell was written to holds
// nothing, so a grid of the few fields a check reads costs only those.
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
  int Columns() const { return int(cols_.size()); }
  int Rows() const { return rows_; }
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
  // The column's cells, made Rows() long on its first written cell.
  QStringList& Written(int column);
  int rows_ = 0;
  // Per column: empty while every cell of it is empty, else Rows() long.
  QList<QStringList> cols_;
};

}  // namespace quality
