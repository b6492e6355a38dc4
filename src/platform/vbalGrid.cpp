#include "vbalGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "SysColors.h"
#include "VB.h"

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
constexpr int kSortRole = Qt::UserRole + 3;
constexpr int kAlignRole = Qt::UserRole + 4;
constexpr int kDtRole = Qt::UserRole + 5;
constexpr int kBackRole = Qt::UserRole + 6;
constexpr int kForeRole = Qt::UserRole + 7;
constexpr int kItemDataRole = Qt::UserRole + 8;

Qt::Alignment FromDt(int dt) {
  Qt::Alignment a = (dt & vbalGrid::DT_RIGHT) ? Qt::AlignRight : (dt & vbalGrid::DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
  if (dt & vbalGrid::DT_BOTTOM) a |= Qt::AlignBottom;
  else if ((dt & vbalGrid::DT_VCENTER) || !(dt & vbalGrid::DT_WORDBREAK)) a |= Qt::AlignVCenter;
  else a |= Qt::AlignTop;
  return a;
}

Qt::Alignment FromHeaderAlign(int a) {
  return (a == vbalGrid::AlignRight ? Qt::AlignRight : a == vbalGrid::AlignCenter ? Qt::AlignHCenter : Qt::AlignLeft) |
         Qt::AlignVCenter;
}
}  // namespace

vbalGrid::vbalGrid(QWidget* parent) : QTableWidget(parent) {
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(true);
  setMouseTracking(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit ColumnClick(c + 1); });
  connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    if (r >= 0) emit SelectionChange(r + 1, c + 1);
  });
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { emit DblClick(r + 1, c + 1); });
}

void vbalGrid::Clear(bool removeColumns) {
  setRowCount(0);
  if (removeColumns) setColumnCount(0);
}

void vbalGrid::SetRedraw(bool on) {
  redraw_ = on;
  setUpdatesEnabled(on);
  if (on) viewport()->update();
}

void vbalGrid::SetHeader(bool visible) { horizontalHeader()->setVisible(visible); }
bool vbalGrid::Header() const { return !horizontalHeader()->isHidden(); }

void vbalGrid::SetRowMode(bool wholeRows) {
  setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void vbalGrid::SetHeaderButtons(bool on) { horizontalHeader()->setSectionsClickable(on); }

int vbalGrid::AddColumn(const QString& key, const QString& header, int headerAlign, int icon, int width,
                        bool visible, bool fixedWidth) {
  Q_UNUSED(icon);
  const int c = columnCount();
  setColumnCount(c + 1);
  auto* h = new QTableWidgetItem(header);
  h->setData(kKeyRole, key);
  h->setData(kSortRole, gridsort::OrderNone);
  h->setData(kAlignRole, headerAlign);
  h->setTextAlignment(FromHeaderAlign(headerAlign));
  setHorizontalHeaderItem(c, h);
  if (width >= 0) setColumnWidth(c, width);
  setColumnHidden(c, !visible);
  horizontalHeader()->setSectionResizeMode(c, fixedWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
  return c + 1;
}

int vbalGrid::ColumnIndex(const QString& key) const {
  for (int c = 1; c <= columnCount(); ++c)
    if (ColumnKey(c) == key) return c;
  return 0;
}

QString vbalGrid::ColumnKey(int column) const { return Header(column) ? Header(column)->data(kKeyRole).toString() : QString(); }
QString vbalGrid::ColumnTag(int column) const { return Header(column) ? Header(column)->data(kTagRole).toString() : QString(); }
void vbalGrid::SetColumnTag(int column, const QString& tag) {
  if (Header(column)) Header(column)->setData(kTagRole, tag);
}
QString vbalGrid::ColumnHeader(int column) const { return Header(column) ? Header(column)->text() : QString(); }
void vbalGrid::SetColumnHeader(int column, const QString& text) {
  if (Header(column)) Header(column)->setText(text);
}
int vbalGrid::ColumnAlign(int column) const { return Header(column) ? Header(column)->data(kAlignRole).toInt() : 0; }
void vbalGrid::SetColumnAlign(int column, int headerAlign) {
  if (!Header(column)) return;
  Header(column)->setData(kAlignRole, headerAlign);
  Header(column)->setTextAlignment(FromHeaderAlign(headerAlign));
}
int vbalGrid::ColumnSortOrder(int column) const { return Header(column) ? Header(column)->data(kSortRole).toInt() : 0; }
void vbalGrid::SetColumnSortOrder(int column, int order) {
  if (Header(column)) Header(column)->setData(kSortRole, order);
}

void vbalGrid::SetRows(int n) { setRowCount(std::max(0, n)); }

int vbalGrid::SelectedRow() const { return currentRow() + 1; }
int vbalGrid::SelectedCol() const { return currentColumn() + 1; }
void vbalGrid::SetSelectedRow(int row) {
  if (row < 1 || row > rowCount()) return;
  setCurrentCell(row - 1, std::max(0, currentColumn()));
  selectRow(row - 1);
}

QTableWidgetItem* vbalGrid::Item(int row, int column, bool create) {
  if (row < 1 || row > rowCount() || column < 1 || column > columnCount()) return nullptr;
  QTableWidgetItem* it = item(row - 1, column - 1);
  if (!it && create) {
    it = new QTableWidgetItem;
    it->setTextAlignment(FromDt(DT_LEFT));
    setItem(row - 1, column - 1, it);
  }
  return it;
}

QString vbalGrid::CellText(int row, int column) const {
  const QTableWidgetItem* it = item(row - 1, column - 1);
  return it ? it->text() : QString();
}

void vbalGrid::SetCellText(int row, int column, const QVariant& value) {
  if (QTableWidgetItem* it = Item(row, column, true)) it->setText(vb::CStr(value));
}

int vbalGrid::CellTextAlign(int row, int column) const {
  const QTableWidgetItem* it = item(row - 1, column - 1);
  return it ? it->data(kDtRole).toInt() : DT_LEFT;
}

void vbalGrid::SetCellTextAlign(int row, int column, int dtFlags) {
  if (QTableWidgetItem* it = Item(row, column, true)) {
    it->setData(kDtRole, dtFlags);
    it->setTextAlignment(FromDt(dtFlags));
  }
}

qint32 vbalGrid::CellItemData(int row, int column) const {
  const QTableWidgetItem* it = item(row - 1, column - 1);
  return it ? it->data(kItemDataRole).toInt() : 0;
}

void vbalGrid::SetCellItemData(int row, int column, qint32 value) {
  if (QTableWidgetItem* it = Item(row, column, true)) it->setData(kItemDataRole, value);
}

qint32 vbalGrid::CellBackColor(int row, int column) const {
  const QTableWidgetItem* it = item(row - 1, column - 1);
  return it && it->data(kBackRole).isValid() ? it->data(kBackRole).toInt() : -1;
}

void vbalGrid::SetCellBackColor(int row, int column, qint32 colour) {
  if (QTableWidgetItem* it = Item(row, column, true)) {
    it->setData(kBackRole, colour == -1 ? QVariant() : QVariant(colour));
    it->setBackground(colour == -1 ? QBrush() : QBrush(syscolors::ToQColor(colour)));
  }
}

qint32 vbalGrid::CellForeColor(int row, int column) const {
  const QTableWidgetItem* it = item(row - 1, column - 1);
  return it && it->data(kForeRole).isValid() ? it->data(kForeRole).toInt() : -1;
}

void vbalGrid::SetCellForeColor(int row, int column, qint32 colour) {
  if (QTableWidgetItem* it = Item(row, column, true)) {
    it->setData(kForeRole, colour == -1 ? QVariant() : QVariant(colour));
    it->setForeground(colour == -1 ? QBrush() : QBrush(syscolors::ToQColor(colour)));
  }
}

QFont vbalGrid::CellFont(int row, int column) const {
  const QTableWidgetItem* it = item(row - 1, column - 1);
  return it ? it->font() : font();
}

void vbalGrid::SetCellFont(int row, int column, const QFont& f) {
  if (QTableWidgetItem* it = Item(row, column, true)) it->setFont(f);
}

void vbalGrid::SetCellDetails(int row, int column, const QVariant& text, int dtFlags, qint32 back, qint32 fore) {
  SetCellText(row, column, text);
  SetCellTextAlign(row, column, dtFlags);
  SetCellBackColor(row, column, back);
  SetCellForeColor(row, column, fore);
}

bool vbalGrid::CellFromPoint(int x, int y, int* row, int* column) const {
  const QPoint p = viewport()->mapFrom(this, QPoint(x, y));
  const int r = rowAt(p.y()), c = columnAt(p.x());
  if (r < 0 || c < 0 || !viewport()->rect().contains(p)) return false;
  *row = r + 1;
  *column = c + 1;
  return true;
}

void vbalGrid::SetSortType(int keyIndex, int type) {
  if (keyIndex >= 1 && keyIndex <= sortKeys_.size()) sortKeys_[keyIndex - 1].type = type;
}

bool vbalGrid::Sort() {
  const int rows = rowCount(), cols = columnCount();
  QVector<int> order;
  if (!gridsort::Order(rows, sortKeys_, [this](int r, int c) { return CellText(r + 1, c); }, &order)) return false;
  QList<QList<QTableWidgetItem*>> items(rows);
  QVector<bool> hidden(rows);
  for (int r = 0; r < rows; ++r) {
    hidden[r] = isRowHidden(r);
    for (int c = 0; c < cols; ++c) items[r] << takeItem(r, c);
  }
  const bool sel = currentRow() >= 0;
  const int selectedOld = currentRow();
  for (int r = 0; r < rows; ++r) {
    const int from = order[r];
    for (int c = 0; c < cols; ++c)
      if (items[from][c]) setItem(r, c, items[from][c]);
    setRowHidden(r, hidden[from]);
    if (sel && from == selectedOld) setCurrentCell(r, std::max(0, currentColumn()));
  }
  return true;
}

void vbalGrid::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = mapFromGlobal(e->globalPosition().toPoint());
  emit MouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
  QTableWidget::mouseMoveEvent(e);
}

void vbalGrid::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_F2) && currentRow() >= 0) {
    bool cancel = false;
    emit RequestEdit(currentRow() + 1, currentColumn() + 1, e->key() == Qt::Key_F2 ? 113 : 13, &cancel);
    return;
  }
  QTableWidget::keyPressEvent(e);
}
