#pragma once
// The grid control of the windows, over QTableWidget: columns with keys,
// cells with text, colours, fonts and alignment, sorting by a list of keys
// with the sort rules of GridSort.h, drawing switched off and on, and the
// cell under a point. Rows and columns count from 1; sizes are pixels.
// Colours are old colour values: RGB with red in the low byte, or a system
// colour 0x800000nn (SysColors.h).
#include <QFont>
#include <QTableWidget>

#include "GridSort.h"

class vbalGrid : public QTableWidget {
  Q_OBJECT
 public:
  // Cell text alignment: the old text-drawing flags.
  static constexpr int DT_LEFT = 0x0;
  static constexpr int DT_CENTER = 0x1;
  static constexpr int DT_RIGHT = 0x2;
  static constexpr int DT_VCENTER = 0x4;
  static constexpr int DT_BOTTOM = 0x8;
  static constexpr int DT_WORDBREAK = 0x10;
  static constexpr int DT_SINGLELINE = 0x20;
  // Header alignment.
  static constexpr int AlignLeft = 0;
  static constexpr int AlignRight = 1;
  static constexpr int AlignCenter = 2;

  explicit vbalGrid(QWidget* parent = nullptr);

  // Empties the rows; with removeColumns the columns as well.
  void Clear(bool removeColumns = false);

  // Drawing off while a grid is filled, on once at the end.
  void SetRedraw(bool on);
  bool Redraw() const { return redraw_; }

  void SetHeader(bool visible);
  bool Header() const;
  void SetGridLines(bool on) { setShowGrid(on); }
  void SetRowMode(bool wholeRows);  // whole rows selected
  void SetHeaderButtons(bool on);   // a header click reports ColumnClick

  // Adds a column at the end and returns its number. width -1 keeps the
  // default width; icon is accepted for the old signature (no icons).
  int AddColumn(const QString& key, const QString& header = QString(), int headerAlign = AlignLeft,
                int icon = -1, int width = -1, bool visible = true, bool fixedWidth = false);
  int Columns() const { return columnCount(); }
  int ColumnIndex(const QString& key) const;  // 0 when none
  QString ColumnKey(int column) const;
  QString ColumnTag(int column) const;
  void SetColumnTag(int column, const QString& tag);
  QString ColumnHeader(int column) const;
  void SetColumnHeader(int column, const QString& text);
  int ColumnAlign(int column) const;
  void SetColumnAlign(int column, int headerAlign);
  int ColumnWidth(int column) const { return columnWidth(column - 1); }
  void SetColumnWidth(int column, int width) { setColumnWidth(column - 1, width); }
  bool ColumnVisible(int column) const { return !isColumnHidden(column - 1); }
  void SetColumnVisible(int column, bool visible) { setColumnHidden(column - 1, !visible); }
  int ColumnSortOrder(int column) const;  // the order it was last sorted in
  void SetColumnSortOrder(int column, int order);
  void AutoWidthColumn(int column) { resizeColumnToContents(column - 1); }

  int Rows() const { return rowCount(); }
  void SetRows(int n);  // rows beyond n are dropped
  bool RowVisible(int row) const { return !isRowHidden(row - 1); }
  void SetRowVisible(int row, bool visible) { setRowHidden(row - 1, !visible); }
  void AutoHeightRow(int row) { resizeRowToContents(row - 1); }
  int RowHeight(int row) const { return rowHeight(row - 1); }
  int SelectedRow() const;  // 0 when none
  void SetSelectedRow(int row);
  int SelectedCol() const;

  QString CellText(int row, int column) const;
  void SetCellText(int row, int column, const QVariant& value);
  int CellTextAlign(int row, int column) const;
  void SetCellTextAlign(int row, int column, int dtFlags);
  // A number the caller keeps with a cell; it moves with the cell when the
  // rows are sorted. 0 when none was set.
  qint32 CellItemData(int row, int column) const;
  void SetCellItemData(int row, int column, qint32 value);
  qint32 CellBackColor(int row, int column) const;  // -1 when the grid's own
  void SetCellBackColor(int row, int column, qint32 colour);
  qint32 CellForeColor(int row, int column) const;
  void SetCellForeColor(int row, int column, qint32 colour);
  QFont CellFont(int row, int column) const;
  void SetCellFont(int row, int column, const QFont& font);
  // Everything of a cell at once; colour -1 leaves the grid's own.
  void SetCellDetails(int row, int column, const QVariant& text, int dtFlags = DT_LEFT, qint32 back = -1,
                      qint32 fore = -1);

  // The cell under a point of the grid (pixels from its corner); false
  // when the point is over no cell.
  bool CellFromPoint(int x, int y, int* row, int* column) const;

  // The sort object: the keys of the next Sort.
  void ClearSortKeys() { sortKeys_.clear(); }
  void AddSortKey(int column, int order, int type) { sortKeys_.append({column, order, type}); }
  void SetSortType(int keyIndex, int type);
  const QList<gridsort::SortKey>& SortKeys() const { return sortKeys_; }
  // Sorts the rows (cells with all they carry, and hidden rows); false when
  // a cell does not read as its key's type, the rows then unchanged.
  bool Sort();

 signals:
  void ColumnClick(int column);
  void SelectionChange(int row, int column);
  void DblClick(int row, int column);
  void RequestEdit(int row, int column, int key, bool* cancel);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QTableWidgetItem* Item(int row, int column, bool create);
  QTableWidgetItem* Header(int column) const { return horizontalHeaderItem(column - 1); }

  bool redraw_ = true;
  QList<gridsort::SortKey> sortKeys_;
};
