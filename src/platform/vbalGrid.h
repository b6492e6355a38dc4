#pragma once
// The grid control of the windows, a QTableView over a model of its own:
// columns with keys, cells with text, colours, fonts and alignment, sorting
// by a list of keys with the sort rules of GridSort.h, drawing switched off
// and on, and the cell under a point. Rows and columns count from 1; sizes
// are pixels. Colours are old colour values: RGB with red in the low byte,
// or a system colour 0x800000nn (SysColors.h).
//
// Cells are held by column, their attributes only where one is set, so a
// large grid costs little more than its texts. A grid can instead read its
// rows from a row source as they are shown (a table's records), keeping
// only what is set on it afterwards; a sort then only reorders the rows.
#include <QFont>
#include <QTableView>
#include <memory>

#include "runtime/GridSort.h"

class vbalGridModel;

class vbalGrid : public QTableView {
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

  // The cells of rows read when they are needed. Rows count from 1 in the
  // source's own order, whatever order the grid shows them in.
  class RowSource {
   public:
    virtual ~RowSource() = default;
    virtual QString Text(int row, int column) = 0;
    // The texts of column for count rows (ascending) into sink, in that
    // order: what Text gives each. A source that reads a column faster
    // together than a cell at a time gives its own.
    virtual void Texts(int column, const int* rows, int count, gridsort::TextSink& sink) {
      for (int i = 0; i < count; ++i) sink.Add(Text(rows[i], column));
    }
    // What every cell of a column carries (colour -1: the grid's own).
    virtual int TextAlign(int column) const {
      Q_UNUSED(column);
      return DT_LEFT;
    }
    virtual qint32 BackColor(int column) const {
      Q_UNUSED(column);
      return -1;
    }
    virtual qint32 ForeColor(int column) const {
      Q_UNUSED(column);
      return -1;
    }
  };

  explicit vbalGrid(QWidget* parent = nullptr);
  ~vbalGrid() override;

  // Empties the rows (and drops a row source); with removeColumns the
  // columns as well.
  void Clear(bool removeColumns = false);
  // The rows become rows 1..rows of source, in its order; the columns stay.
  void SetRowSource(std::shared_ptr<RowSource> source, int rows);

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
  bool RowVisible(int row) const;
  void SetRowVisible(int row, bool visible);
  void AutoHeightRow(int row);
  int RowHeight(int row) const;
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
  // The same for the rows from firstRow down under the given keys (the rows
  // above stay); the selected row is selected again where it went.
  bool SortFrom(int firstRow, const QList<gridsort::SortKey>& keys);

  // Counts and the current cell, 0-based, in the grid's rows (hidden ones
  // included, which the view itself is not given).
  int rowCount() const;
  int columnCount() const;
  int currentRow() const;
  int currentColumn() const;
  void setCurrentCell(int row, int column);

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
  bool Reorder(int first, bool selectRow, const QList<gridsort::SortKey>& keys);
  void SetCurrent(int row, int column, bool select);
  // Hands the hidden rows changed since to the view, the current cell kept.
  void Publish();
  void QueuePublish();

  vbalGridModel* model_ = nullptr;
  bool quiet_ = false;           // no SelectionChange while the rows are handed over
  bool publishQueued_ = false;
  int heldData_ = -1;            // the current row while it is hidden (its data row)
  int heldColumn_ = 0;
  bool redraw_ = true;
  QList<gridsort::SortKey> sortKeys_;
  gridsort::SortRoom sortRoom_;  // kept from one sort of the rows to the next
};
