/*
 * Shows cells in rows that can be sorted, hidden or read on demand from a row source, by
 * translating between three row numberings. A grid row, 1-based for callers, is a place in order_,
 * which gives the data row under which texts, attributes and hidden flags are stored. A view row
 * is a place among the rows QTableView is given. The widget converts the caller's numbers and
 * works on the model, which tells the view what changed. Hiding only sets flags, so code that
 * needs view rows must call Publish first. While the current row is hidden, heldData_ stands in
 * for the view's current index.
 */
#include "vbalGrid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <vector>

#include "SysColors.h"
#include "runtime/VB.h"

namespace {

// DT_RIGHT wins over DT_CENTER, and DT_BOTTOM over DT_VCENTER. With no vertical flag, single-line
// text is centred vertically and wrapped text starts at the top: 0x0 gives left and vertically
// centred, while 0x11 (DT_CENTER and DT_WORDBREAK) gives horizontally centred and top.
Qt::Alignment FromDt(int dt) {
  Qt::Alignment a = (dt & vbalGrid::DT_RIGHT) ? Qt::AlignRight : (dt & vbalGrid::DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
  if (dt & vbalGrid::DT_BOTTOM) a |= Qt::AlignBottom;
  else if ((dt & vbalGrid::DT_VCENTER) || !(dt & vbalGrid::DT_WORDBREAK)) a |= Qt::AlignVCenter;
  else a |= Qt::AlignTop;
  return a;
}

// Header codes are not the DT_ flags: 1 is right here but centre there, so the two must not be
// mixed. A value that is neither AlignRight nor AlignCenter falls back to left.
Qt::Alignment FromHeaderAlign(int a) {
  return (a == vbalGrid::AlignRight ? Qt::AlignRight : a == vbalGrid::AlignCenter ? Qt::AlignHCenter : Qt::AlignLeft) |
         Qt::AlignVCenter;
}

}  // namespace

// The cells behind the view. A view row shows a data row (order_); a sort
// reorders order_ only. The texts of a column are a vector by data row,
// made when its first cell is written; what else a cell carries lives in a
// hash of the cells that have any. Data rows are never reused, so a row
// added after others were dropped starts empty.
class vbalGridModel : public QAbstractTableModel {
 public:
  struct Column {
    QString key, tag, header;
    int headerAlign = vbalGrid::AlignLeft;
    int sortOrder = gridsort::OrderNone;
    // May be shorter than the number of data rows, or empty; a data row past its end reads as an
    // empty text.
    std::vector<QString> text;
  };
  // An unset optional means that the row source's column value or the grid's own applies. That
  // differs from a stored DT_LEFT or -1, which overrides the source.
  struct Attr {
    std::optional<int> dt;
    std::optional<qint32> back, fore;
    qint32 itemData = 0;
    std::optional<QFont> font;
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // Counts view rows, not grid rows, so the view never asks for a hidden one once the hiding is
    // published. A valid parent has no children, as a table model must answer.
    return parent.isValid() ? 0 : ViewRows();
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : int(columns_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return QVariant();
    // Two steps lead from the view to the cell: view row to grid row through shown_, then grid row
    // to data row through order_. With order_ {4,7,9} and shown_ {0,2}, view row 1 is grid row 2
    // and data row 9.
    const int d = order_[size_t(GridOfView(index.row()))], c = index.column();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: return Text(d, c);
      case Qt::TextAlignmentRole: return QVariant::fromValue(FromDt(Dt(d, c)));
      // A colour of -1 becomes an empty QVariant, which leaves the view to paint with its own
      // palette.
      case Qt::BackgroundRole: {
        const qint32 colour = Back(d, c);
        return colour == -1 ? QVariant() : QVariant(QBrush(syscolors::ToQColor(colour)));
      }
      case Qt::ForegroundRole: {
        const qint32 colour = Fore(d, c);
        return colour == -1 ? QVariant() : QVariant(QBrush(syscolors::ToQColor(colour)));
      }
      case Qt::FontRole: {
        const Attr* a = Find(d, c);
        return a && a->font ? QVariant(*a->font) : QVariant();
      }
      default: return QVariant();
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= int(columns_.size())) return QVariant();
    const Column& col = columns_[size_t(section)];
    if (role == Qt::DisplayRole) return col.header;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(FromHeaderAlign(col.headerAlign));
    return QVariant();
  }

  // ---- columns ----
  int AddColumn(const QString& key, const QString& header, int headerAlign) {
    // The index is taken before the push, so it is both the 0-based place announced to the view
    // and, plus one, the number returned. No text storage is made here.
    const int c = int(columns_.size());
    beginInsertColumns(QModelIndex(), c, c);
    Column col;
    col.key = key;
    col.header = header;
    col.headerAlign = headerAlign;
    columns_.push_back(std::move(col));
    endInsertColumns();
    return c + 1;
  }
  // Takes the 1-based column number and gives null outside the range, which the callers test. The
  // pointer is good only until columns are added or removed, since the vector may move its
  // elements.
  Column* Col(int column) { return column >= 1 && column <= int(columns_.size()) ? &columns_[size_t(column - 1)] : nullptr; }
  const Column* Col(int column) const {
    return column >= 1 && column <= int(columns_.size()) ? &columns_[size_t(column - 1)] : nullptr;
  }
  void HeaderChanged(int column) { emit headerDataChanged(Qt::Horizontal, column - 1, column - 1); }

  // ---- rows ----
  void Clear(bool removeColumns) {
    // The view is told only of rows it was given. When all rows are hidden ViewRows is 0 while
    // order_ still has entries, so both vectors are cleared again after this block.
    if (ViewRows() > 0) {
      beginRemoveRows(QModelIndex(), 0, ViewRows() - 1);
      order_.clear();
      shown_.clear();
      endRemoveRows();
    }
    order_.clear();
    shown_.clear();
    filtered_ = dirty_ = false;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<char>().swap(hidden_);
    hiddenCount_ = 0;
    for (Column& c : columns_) std::vector<QString>().swap(c.text);
    attrs_.clear();
    overrides_.clear();
    source_.reset();
    sourceRows_ = 0;
    // Numbering may restart at 0 only because everything stored by data row was emptied just
    // above; a leftover entry would show up in a new row.
    nextData_ = 0;
    if (removeColumns && !columns_.empty()) {
      beginRemoveColumns(QModelIndex(), 0, int(columns_.size()) - 1);
      columns_.clear();
      endRemoveColumns();
    }
  }

  void SetSource(std::shared_ptr<vbalGrid::RowSource> source, int rows) {
    // Clearing first sets nextData_ to 0, so the rows made below get data rows 0 to sourceRows_ -
    // 1 and data row d stands for source row d + 1. A null source leaves the grid with no rows.
    Clear(false);
    source_ = std::move(source);
    sourceRows_ = source_ ? std::max(0, rows) : 0;
    SetRows(sourceRows_);
  }

  // Call Publish first: the rows added or dropped are the last ones.
  void SetRows(int n) {
    n = std::max(0, n);
    const int old = int(order_.size());
    if (n > old) {
      // New rows go to the end of the view too. With 5 grid rows of which 2 are hidden, growing to
      // 8 inserts view rows 3 to 5. Each new grid row is larger than those in shown_, so shown_
      // stays ascending.
      const int view = ViewRows();
      beginInsertRows(QModelIndex(), view, view + n - old - 1);
      order_.reserve(size_t(n));
      for (int r = old; r < n; ++r) {
        if (filtered_) shown_.push_back(r);
        order_.push_back(nextData_++);
      }
      endInsertRows();
    } else if (n < old) {
      // Counts the view rows that survive: shown_ {0,2,5} cut to n = 3 keeps two, as grid row 5 is
      // the only one shown at or past 3.
      const int view = filtered_ ? int(std::lower_bound(shown_.begin(), shown_.end(), n) - shown_.begin()) : n;
      // Copied before order_ shrinks, as the clean-up below needs them. After a sort the last grid
      // rows can be any data rows, so the stored cells cannot simply be cut at n.
      std::vector<int> dropped(order_.begin() + n, order_.end());
      const bool removing = view < ViewRows();
      if (removing) beginRemoveRows(QModelIndex(), view, ViewRows() - 1);
      if (filtered_) shown_.resize(size_t(view));
      order_.resize(size_t(n));
      if (removing) endRemoveRows();
      // Dropped rows must leave hiddenCount_, which has to match the hidden rows still in order_:
      // Publish subtracts it from the row count and filters only while it is above 0.
      for (int d : dropped)
        if (size_t(d) < hidden_.size() && hidden_[size_t(d)]) {
          hidden_[size_t(d)] = 0;
          --hiddenCount_;
          dirty_ = true;
        }
      // With no rows left everything goes, the row source included, so rows added later are plain
      // ones numbered from 0.
      if (n == 0) {
        Clear(false);
        return;
      }
      for (int d : dropped) {
        for (Column& c : columns_)
          if (size_t(d) < c.text.size()) c.text[size_t(d)] = QString();
      }
      if (!attrs_.isEmpty() || !overrides_.isEmpty()) {
        // One pass over each hash with a set of the dropped rows, rather than a lookup for each
        // column of each dropped row.
        QSet<int> gone(dropped.begin(), dropped.end());
        for (auto it = attrs_.begin(); it != attrs_.end();) it = gone.contains(DataOf(it.key())) ? attrs_.erase(it) : ++it;
        for (auto it = overrides_.begin(); it != overrides_.end();)
          it = gone.contains(DataOf(it.key())) ? overrides_.erase(it) : ++it;
      }
    }
  }

  // ---- cells, by data row and 0-based column ----
  int DataRow(int row) const { return order_[size_t(row - 1)]; }
  bool Valid(int row, int column) const {
    return row >= 1 && row <= int(order_.size()) && column >= 1 && column <= int(columns_.size());
  }
  // Rows added after the source was set have numbers from sourceRows_ up and are therefore never
  // read from it, even if some of the source's rows were dropped in between.
  bool FromSource(int d) const { return source_ && d < sourceRows_; }

  QString Text(int d, int c) const {
    if (FromSource(d)) {
      // A text written over a source cell is looked for first, and an empty one counts as written.
      // The source counts rows and columns from 1, hence the + 1 on both.
      const auto it = overrides_.constFind(Key(d, c));
      return it != overrides_.constEnd() ? *it : source_->Text(d + 1, c + 1);
    }
    const std::vector<QString>& v = columns_[size_t(c)].text;
    return size_t(d) < v.size() ? v[size_t(d)] : QString();
  }
  // The texts of column c for the data rows d[0..n) (ascending) into sink,
  // as Text gives each: the rows the source shows unchanged are read from
  // it together.
  void Texts(const int* d, size_t n, int c, gridsort::TextSink& sink) const {
    // Upper limit of rows handed to the source in one call, which bounds the size of the run
    // buffer for a large grid.
    constexpr size_t kRun = 4096;
    std::vector<int> run;
    run.reserve(std::min(n, kRun));
    const auto flush = [&] {
      if (!run.empty()) source_->Texts(c + 1, run.data(), int(run.size()), sink);
      run.clear();
    };
    for (size_t i = 0; i < n; ++i) {
      // The emptiness test spares making a key and looking it up for each row when no source cell
      // was overwritten.
      if (FromSource(d[i]) && (overrides_.isEmpty() || !overrides_.contains(Key(d[i], c)))) {
        run.push_back(d[i] + 1);
        if (run.size() == kRun) flush();
        continue;
      }
      // The waiting run must go out before this text, or the sink would get texts out of row
      // order. For data rows 0, 1, 2 with 1 overwritten, the sink gets source row 1, the written
      // text, then source row 3 from the last flush.
      flush();
      sink.Add(Text(d[i], c));
    }
    flush();
  }
  void SetText(int d, int c, const QString& text) {
    // The source itself is not written to; the new text is kept beside it and hides the source's
    // from then on.
    if (FromSource(d)) {
      overrides_.insert(Key(d, c), text);
      return;
    }
    std::vector<QString>& v = columns_[size_t(c)].text;
    // Grows at once to cover all data rows handed out so far, so filling a column downwards does
    // not resize it for each cell.
    if (size_t(d) >= v.size()) v.resize(size_t(nextData_));
    v[size_t(d)] = text;
  }
  // Looks first at what was set on the cell, then at the source's value for the column, then at
  // the plain default. Back and Fore follow the same order, with -1 as their default.
  int Dt(int d, int c) const {
    const Attr* a = Find(d, c);
    if (a && a->dt) return *a->dt;
    return FromSource(d) ? source_->TextAlign(c + 1) : vbalGrid::DT_LEFT;
  }
  qint32 Back(int d, int c) const {
    const Attr* a = Find(d, c);
    if (a && a->back) return *a->back;
    return FromSource(d) ? source_->BackColor(c + 1) : -1;
  }
  qint32 Fore(int d, int c) const {
    const Attr* a = Find(d, c);
    if (a && a->fore) return *a->fore;
    return FromSource(d) ? source_->ForeColor(c + 1) : -1;
  }
  // The pointer reaches into the hash, so it must not be kept across a call of Edit, which may
  // insert and move entries.
  const Attr* Find(int d, int c) const {
    if (attrs_.isEmpty()) return nullptr;
    const auto it = attrs_.constFind(Key(d, c));
    return it == attrs_.constEnd() ? nullptr : &*it;
  }
  // Makes an entry with nothing set when the cell has none, so it is for writing; readers use
  // Find, which adds nothing.
  Attr& Edit(int d, int c) { return attrs_[Key(d, c)]; }

  void Changed(int row, int column) {
    // A row the view was not given has no index to report, and its new content is read when the
    // row is shown.
    const int v = ViewOfGrid(row - 1);
    if (v < 0) return;
    const QModelIndex i = index(v, column - 1);
    emit dataChanged(i, i);
  }
  void ChangedAll() {
    if (ViewRows() == 0 || columns_.empty()) return;
    emit dataChanged(index(0, 0), index(ViewRows() - 1, int(columns_.size()) - 1));
  }

  // ---- hidden rows ----
  // A hidden row is left out of the rows the view is given, so that hiding
  // most rows of a large grid costs one pass, not one header change a row.
  // Changes gather until Publish hands them to the view.
  bool Hidden(int d) const { return size_t(d) < hidden_.size() && hidden_[size_t(d)]; }
  // True when the view's rows change with it.
  bool SetHidden(int d, bool hidden) {
    if (Hidden(d) == hidden) return false;
    if (hidden_.size() < size_t(nextData_)) hidden_.resize(size_t(nextData_), 0);
    hidden_[size_t(d)] = hidden ? 1 : 0;
    hiddenCount_ += hidden ? 1 : -1;
    dirty_ = true;
    return true;
  }
  bool Dirty() const { return dirty_; }
  // Needed after order_ was permuted, as shown_ holds grid rows and these now stand for other data
  // rows. With nothing hidden and nothing filtered the view maps straight onto order_, so there is
  // nothing to rebuild.
  void MarkDirty() {
    if (hiddenCount_ > 0 || filtered_) dirty_ = true;
  }
  // The view's rows become the rows not hidden, in the grid's order.
  void Publish() {
    if (!dirty_) return;
    dirty_ = false;
    const bool filter = hiddenCount_ > 0;
    std::vector<int> next;
    if (filter) {
      next.reserve(order_.size() - size_t(hiddenCount_));
      for (int g = 0; g < int(order_.size()); ++g)
        if (!Hidden(order_[size_t(g)])) next.push_back(g);
    }
    // The view already has the right rows, so their contents are announced as changed and its
    // current index and selection survive. This also covers a row hidden and shown again before
    // publishing.
    if (filter == filtered_ && (!filter || next == shown_)) {
      ChangedAll();
      return;
    }
    if (ViewRows() > 0) {
      beginRemoveRows(QModelIndex(), 0, ViewRows() - 1);
      // Filtering over an empty shown_ makes ViewRows answer 0 at the end of the removal, as the
      // view expects, although order_ still holds all the rows.
      filtered_ = true;
      shown_.clear();
      endRemoveRows();
    }
    filtered_ = true;
    shown_.clear();
    const int count = filter ? int(next.size()) : int(order_.size());
    if (count > 0) beginInsertRows(QModelIndex(), 0, count - 1);
    // The new rows take effect between begin and end of the insertion. With 5 grid rows and rows 1
    // and 3 hidden, shown_ becomes {0,2,4}; with none hidden, filtered_ turns false and shown_ is
    // empty.
    filtered_ = filter;
    shown_ = std::move(next);
    if (count > 0) endInsertRows();
  }
  int ViewRows() const { return filtered_ ? int(shown_.size()) : int(order_.size()); }
  int GridOfView(int v) const { return filtered_ ? shown_[size_t(v)] : v; }
  // -1 when the row is hidden (or not published yet).
  int ViewOfGrid(int g) const {
    if (g < 0 || g >= int(order_.size())) return -1;
    if (!filtered_) return g;
    // The binary search relies on shown_ being ascending, which Publish and SetRows keep. In
    // shown_ {0,2,4}, grid row 2 gives view row 1 and grid row 3 gives -1.
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), g);
    return it != shown_.end() && *it == g ? int(it - shown_.begin()) : -1;
  }
  // Searches all of order_, so it suits finding one row such as the current one, not a call for
  // each row.
  int GridOfData(int d) const {
    const auto it = std::find(order_.begin(), order_.end(), d);
    return it == order_.end() ? -1 : int(it - order_.begin());
  }

  // View rows first.. (0-based) in the order given: new row first + i shows
  // what row first + order[i] showed.
  void Permute(int first, const QVector<int>& order) {
    // Works through a copy because sources and targets overlap: order_ {4,5,6} with first 0 and
    // order {2,0,1} becomes {6,4,5}. Both count grid rows. shown_ is left as it was, so the caller
    // must follow with MarkDirty and Publish.
    std::vector<int> moved(order.size());
    for (qsizetype i = 0; i < order.size(); ++i) moved[size_t(i)] = order_[size_t(first + order[i])];
    std::copy(moved.begin(), moved.end(), order_.begin() + first);
  }
  // Each view row's data row, for reading the key columns in data order.
  const std::vector<int>& Order() const { return order_; }
  // One more than the highest data row handed out since the last Clear. Dropped rows count too, so
  // it can exceed the number of grid rows; it is the size for a table indexed by data row.
  int DataRows() const { return nextData_; }

 private:
  // Packs a cell into one number, the column in the low 16 bits: data row 3, column 2 gives 3 *
  // 65536 + 2 = 196610, and DataOf shifts back to 3. Columns must stay below 65536 or they would
  // run into the row.
  static qint64 Key(int d, int c) { return (qint64(d) << 16) | qint64(c); }
  static int DataOf(qint64 key) { return int(key >> 16); }

  std::vector<Column> columns_;
  // By grid row, the data row it shows; its size is the grid's row count, hidden rows included.
  std::vector<int> order_;
  int nextData_ = 0;
  std::shared_ptr<vbalGrid::RowSource> source_;
  // Data rows below this belong to the source. It stays the same when SetRows drops rows, as the
  // numbers left over are not given out again.
  int sourceRows_ = 0;
  std::vector<char> hidden_;  // by data row
  int hiddenCount_ = 0;
  bool filtered_ = false;   // the view is given shown_ only
  std::vector<int> shown_;  // grid rows the view shows, ascending
  bool dirty_ = false;      // hidden rows changed since Publish
  QHash<qint64, QString> overrides_;  // cells written over the source's
  QHash<qint64, Attr> attrs_;
};

vbalGrid::vbalGrid(QWidget* parent) : QTableView(parent), model_(new vbalGridModel(this)) {
  setModel(model_);
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(true);
  setMouseTracking(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit ColumnClick(c + 1); });
  // The selection model exists only once setModel was called, so this connection has to come after
  // it. A current cell chosen in the view ends the hold on a hidden row; while quiet_ is set, both
  // the hold and the signal are left alone.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now, const QModelIndex&) {
    if (quiet_) return;
    heldData_ = -1;
    if (now.isValid()) emit SelectionChange(model_->GridOfView(now.row()) + 1, now.column() + 1);
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) emit DblClick(model_->GridOfView(i.row()) + 1, i.column() + 1);
  });
}

vbalGrid::~vbalGrid() = default;

// Counts the hidden rows too, unlike the model's rowCount, which counts what the view was given.
int vbalGrid::rowCount() const { return int(model_->Order().size()); }
int vbalGrid::columnCount() const { return model_->columnCount(); }

int vbalGrid::currentRow() const {
  // Pending hides are handed over first, so that the index read next belongs to the present rows.
  // The cast is needed because a query may thus update the view.
  const_cast<vbalGrid*>(this)->Publish();
  const QModelIndex i = currentIndex();
  if (i.isValid()) return model_->GridOfView(i.row());
  return heldData_ >= 0 ? model_->GridOfData(heldData_) : -1;
}

int vbalGrid::currentColumn() const {
  const QModelIndex i = currentIndex();
  if (i.isValid()) return i.column();
  return heldData_ >= 0 ? heldColumn_ : -1;
}

void vbalGrid::setCurrentCell(int row, int column) { SetCurrent(row, column, false); }

// Takes a 0-based grid row. A row outside the grid clears the current cell; a visible one becomes
// the view's current index, and with select its whole row is selected.
void vbalGrid::SetCurrent(int row, int column, bool select) {
  Publish();
  if (row < 0 || row >= rowCount()) {
    setCurrentIndex(QModelIndex());
    heldData_ = -1;
    return;
  }
  const int v = model_->ViewOfGrid(row);
  if (v >= 0) {
    setCurrentIndex(model_->index(v, column));
    if (select) selectRow(v);
    return;
  }
  // A hidden row stays the current one, as the view cannot hold it.
  quiet_ = true;
  setCurrentIndex(QModelIndex());
  quiet_ = false;
  // The view's own signal was silenced above, so SelectionChange is sent from here, and only if
  // the held cell really differs from the one held before.
  const bool moved = heldData_ != model_->Order()[size_t(row)] || heldColumn_ != column;
  heldData_ = model_->Order()[size_t(row)];
  heldColumn_ = column;
  if (moved) emit SelectionChange(row + 1, column + 1);
}

void vbalGrid::QueuePublish() {
  // Many calls of SetRowVisible in a row share one pass, run when control returns to the event
  // loop. If something publishes earlier, the timer finds nothing dirty and does no work. With
  // this as its context, the timer does not fire after the grid is destroyed.
  if (publishQueued_ || !model_->Dirty()) return;
  publishQueued_ = true;
  QTimer::singleShot(0, this, [this] { Publish(); });
}

void vbalGrid::Publish() {
  publishQueued_ = false;
  if (!model_->Dirty()) return;
  // The current cell is noted by data row before the handover, since removing the view's rows
  // drops its index. This reads the old shown_ together with order_, so order_ must not have been
  // permuted since the last handover; Reorder therefore calls the model's Publish directly.
  const QModelIndex i = currentIndex();
  int data = heldData_, column = heldColumn_;
  if (i.isValid()) {
    data = model_->Order()[size_t(model_->GridOfView(i.row()))];
    column = i.column();
  }
  quiet_ = true;
  model_->Publish();
  if (data >= 0) {
    // The cell becomes the view's current index again if its row is shown, also when it was held
    // until now. Otherwise it is held, so hiding the current row and showing it later brings the
    // cell back.
    const int v = model_->ViewOfGrid(model_->GridOfData(data));
    if (v >= 0) {
      setCurrentIndex(model_->index(v, std::max(0, column)));
      heldData_ = -1;
    } else {
      heldData_ = data;
      heldColumn_ = std::max(0, column);
    }
  }
  quiet_ = false;
}

void vbalGrid::Clear(bool removeColumns) {
  model_->Clear(removeColumns);
  heldData_ = -1;
  // What the last sort kept for the next one is given up together with the rows it was for.
  sortRoom_.Release();
}

void vbalGrid::SetRowSource(std::shared_ptr<RowSource> source, int rows) {
  model_->SetSource(std::move(source), rows);
  heldData_ = -1;
  sortRoom_.Release();
}

void vbalGrid::SetRedraw(bool on) {
  // While this is off the cell setters still store their values but skip the change signal for
  // each cell; the update at switching on repaints them all.
  redraw_ = on;
  setUpdatesEnabled(on);
  if (on) viewport()->update();
}

void vbalGrid::SetHeader(bool visible) { horizontalHeader()->setVisible(visible); }
// Asks for isHidden because isVisible would also be false while the grid's window is not on
// screen.
bool vbalGrid::Header() const { return !horizontalHeader()->isHidden(); }

void vbalGrid::SetRowMode(bool wholeRows) {
  setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void vbalGrid::SetHeaderButtons(bool on) { horizontalHeader()->setSectionsClickable(on); }

int vbalGrid::AddColumn(const QString& key, const QString& header, int headerAlign, int icon, int width,
                        bool visible, bool fixedWidth) {
  Q_UNUSED(icon);
  const int c = model_->AddColumn(key, header, headerAlign) - 1;
  // A negative width leaves the header's default section size.
  if (width >= 0) setColumnWidth(c, width);
  setColumnHidden(c, !visible);
  horizontalHeader()->setSectionResizeMode(c, fixedWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
  return c + 1;
}

// Compares keys exactly, from the first column on, so of two equal keys the lower column number is
// returned.
int vbalGrid::ColumnIndex(const QString& key) const {
  for (int c = 1; c <= columnCount(); ++c)
    if (ColumnKey(c) == key) return c;
  return 0;
}

QString vbalGrid::ColumnKey(int column) const {
  const auto* c = model_->Col(column);
  return c ? c->key : QString();
}
QString vbalGrid::ColumnTag(int column) const {
  const auto* c = model_->Col(column);
  return c ? c->tag : QString();
}
void vbalGrid::SetColumnTag(int column, const QString& tag) {
  if (auto* c = model_->Col(column)) c->tag = tag;
}
QString vbalGrid::ColumnHeader(int column) const {
  const auto* c = model_->Col(column);
  return c ? c->header : QString();
}
void vbalGrid::SetColumnHeader(int column, const QString& text) {
  if (auto* c = model_->Col(column)) {
    c->header = text;
    model_->HeaderChanged(column);
  }
}
int vbalGrid::ColumnAlign(int column) const {
  const auto* c = model_->Col(column);
  return c ? c->headerAlign : 0;
}
void vbalGrid::SetColumnAlign(int column, int headerAlign) {
  if (auto* c = model_->Col(column)) {
    c->headerAlign = headerAlign;
    model_->HeaderChanged(column);
  }
}
// A mark kept for the caller: Reorder takes its orders from the sort keys and neither reads nor
// sets this one.
int vbalGrid::ColumnSortOrder(int column) const {
  const auto* c = model_->Col(column);
  return c ? c->sortOrder : 0;
}
void vbalGrid::SetColumnSortOrder(int column, int order) {
  if (auto* c = model_->Col(column)) c->sortOrder = order;
}

void vbalGrid::SetRows(int n) {
  // The model drops rows from the end of shown_, which must match the hidden flags first. The
  // second Publish is for dropped hidden rows: if none is left hidden, the view goes back to
  // unfiltered rows.
  Publish();
  model_->SetRows(n);
  // The held row may have been among those dropped, and its data row will not come back.
  if (heldData_ >= 0 && model_->GridOfData(heldData_) < 0) heldData_ = -1;
  Publish();
}

bool vbalGrid::RowVisible(int row) const {
  // A row outside the grid counts as visible. The flag is read directly, so the answer is right
  // even before the change reaches the view.
  if (row < 1 || row > rowCount()) return true;
  return !model_->Hidden(model_->DataRow(row));
}

void vbalGrid::SetRowVisible(int row, bool visible) {
  if (row < 1 || row > rowCount()) return;
  if (model_->SetHidden(model_->DataRow(row), !visible)) QueuePublish();
}

int vbalGrid::RowHeight(int row) const {
  const_cast<vbalGrid*>(this)->Publish();
  // The view has no section for a hidden row, so its height is given as 0.
  const int v = model_->ViewOfGrid(row - 1);
  return v < 0 ? 0 : rowHeight(v);
}

void vbalGrid::AutoHeightRow(int row) {
  Publish();
  const int v = model_->ViewOfGrid(row - 1);
  if (v >= 0) resizeRowToContents(v);
}

int vbalGrid::SelectedRow() const { return currentRow() + 1; }
int vbalGrid::SelectedCol() const { return currentColumn() + 1; }
void vbalGrid::SetSelectedRow(int row) {
  if (row < 1 || row > rowCount()) return;
  // Keeps the current column, or takes the first when there is no current cell. A hidden row
  // becomes the held one and is not selected.
  SetCurrent(row - 1, std::max(0, currentColumn()), true);
}

QString vbalGrid::CellText(int row, int column) const {
  if (!model_->Valid(row, column)) return QString();
  return model_->Text(model_->DataRow(row), column - 1);
}

void vbalGrid::SetCellText(int row, int column, const QVariant& value) {
  // Numbers outside the grid are ignored, as in the other cell setters, while the getters answer
  // with a default; the model indexes its vectors without a check, so this test has to come first.
  if (!model_->Valid(row, column)) return;
  model_->SetText(model_->DataRow(row), column - 1, vb::CStr(value));
  if (redraw_) model_->Changed(row, column);
}

int vbalGrid::CellTextAlign(int row, int column) const {
  if (!model_->Valid(row, column)) return DT_LEFT;
  return model_->Dt(model_->DataRow(row), column - 1);
}

void vbalGrid::SetCellTextAlign(int row, int column, int dtFlags) {
  if (!model_->Valid(row, column)) return;
  model_->Edit(model_->DataRow(row), column - 1).dt = dtFlags;
  if (redraw_) model_->Changed(row, column);
}

qint32 vbalGrid::CellItemData(int row, int column) const {
  if (!model_->Valid(row, column)) return 0;
  const auto* a = model_->Find(model_->DataRow(row), column - 1);
  return a ? a->itemData : 0;
}

void vbalGrid::SetCellItemData(int row, int column, qint32 value) {
  // Sends no change signal, as the number is not drawn.
  if (model_->Valid(row, column)) model_->Edit(model_->DataRow(row), column - 1).itemData = value;
}

qint32 vbalGrid::CellBackColor(int row, int column) const {
  if (!model_->Valid(row, column)) return -1;
  return model_->Back(model_->DataRow(row), column - 1);
}

void vbalGrid::SetCellBackColor(int row, int column, qint32 colour) {
  if (!model_->Valid(row, column)) return;
  model_->Edit(model_->DataRow(row), column - 1).back = colour;
  if (redraw_) model_->Changed(row, column);
}

qint32 vbalGrid::CellForeColor(int row, int column) const {
  if (!model_->Valid(row, column)) return -1;
  return model_->Fore(model_->DataRow(row), column - 1);
}

void vbalGrid::SetCellForeColor(int row, int column, qint32 colour) {
  if (!model_->Valid(row, column)) return;
  model_->Edit(model_->DataRow(row), column - 1).fore = colour;
  if (redraw_) model_->Changed(row, column);
}

QFont vbalGrid::CellFont(int row, int column) const {
  if (!model_->Valid(row, column)) return font();
  const auto* a = model_->Find(model_->DataRow(row), column - 1);
  // A cell without a font of its own answers with the grid's current font, so a later change of
  // that font shows here too.
  return a && a->font ? *a->font : font();
}

void vbalGrid::SetCellFont(int row, int column, const QFont& f) {
  if (!model_->Valid(row, column)) return;
  model_->Edit(model_->DataRow(row), column - 1).font = f;
  if (redraw_) model_->Changed(row, column);
}

// Each value is stored even when it is a default. On a source row, DT_LEFT and -1 thus replace the
// source's alignment and colours for this cell.
void vbalGrid::SetCellDetails(int row, int column, const QVariant& text, int dtFlags, qint32 back, qint32 fore) {
  SetCellText(row, column, text);
  SetCellTextAlign(row, column, dtFlags);
  SetCellBackColor(row, column, back);
  SetCellForeColor(row, column, fore);
}

bool vbalGrid::CellFromPoint(int x, int y, int* row, int* column) const {
  const_cast<vbalGrid*>(this)->Publish();
  // The point counts from the grid's corner, the rows and columns from the viewport's: under a
  // header 20 pixels high, y = 30 becomes 10. MouseMove reports points in the same form as this
  // takes.
  const QPoint p = viewport()->mapFrom(this, QPoint(x, y));
  const int r = rowAt(p.y()), c = columnAt(p.x());
  // In a scrolled grid a point over the header could still match a row scrolled out of sight, so
  // the point must also lie inside the viewport. On false, row and column are left untouched.
  if (r < 0 || c < 0 || !viewport()->rect().contains(p)) return false;
  *row = model_->GridOfView(r) + 1;
  *column = c + 1;
  return true;
}

void vbalGrid::SetSortType(int keyIndex, int type) {
  if (keyIndex >= 1 && keyIndex <= sortKeys_.size()) sortKeys_[keyIndex - 1].type = type;
}

bool vbalGrid::Sort() { return Reorder(0, false, sortKeys_); }

bool vbalGrid::SortFrom(int firstRow, const QList<gridsort::SortKey>& keys) {
  // Turns the row number into the count of rows that stay above: firstRow 3 keeps two rows. Values
  // below 1 sort the whole grid.
  return Reorder(qMax(1, firstRow) - 1, true, keys);
}

bool vbalGrid::Reorder(int first, bool select, const QList<gridsort::SortKey>& keys) {
  const int n = rowCount() - first, cols = columnCount();
  if (n <= 0) return true;
  // The key cells are read in the order of their data rows: a row source
  // then reads its records front to back. The rows come in visit's order,
  // so each one's data row is the next of data, not a jump into the order.
  // Rows already in data order (never sorted) are read as they stand.
  const std::vector<int>& order = model_->Order();
  std::vector<int> visit, data;
  const bool inDataOrder = std::is_sorted(order.begin() + first, order.begin() + first + n);
  if (!inDataOrder) {
    // Indexing by data row puts the rows in data order in one pass, without a sort. For order
    // {5,2,9}, visit becomes {1,0,2} and data {2,5,9}. Entries left at -1, for dropped rows or
    // rows above first, are skipped.
    std::vector<int> position(size_t(model_->DataRows()), -1);
    for (int r = 0; r < n; ++r) position[size_t(order[size_t(first + r)])] = r;
    visit.reserve(size_t(n));
    data.reserve(size_t(n));
    for (size_t d = 0; d < position.size(); ++d)
      if (position[d] >= 0) {
        visit.push_back(position[d]);
        data.push_back(int(d));
      }
  }
  // The rows in the order they are read, by data row.
  const int* reading = inDataOrder ? order.data() + first : data.data();
  const auto read = [&](int c, gridsort::TextSink& sink) {
    if (c >= 1 && c <= cols) {
      model_->Texts(reading, size_t(n), c - 1, sink);
      return;
    }
    // A key for a column that does not exist still has to give one text for each row, so n empty
    // ones are added.
    for (int r = 0; r < n; ++r) sink.Add(QStringView());
  };
  QVector<int> perm;
  // Nothing has been moved yet, so a failed sort leaves rows, current cell and hidden flags as
  // they were.
  if (!gridsort::OrderByColumns(n, keys, read, &perm, inDataOrder ? nullptr : &visit, &sortRoom_)) return false;
  // The work vectors are freed before the rows are handed over. reading may point into data, so
  // read must not be called after this.
  std::vector<int>().swap(visit);
  std::vector<int>().swap(data);

  // currentRow publishes pending hides, so this must come before Permute. The data row is noted
  // here because it is what finds the row again at its new place.
  const int current = currentRow();
  const int selected = current - first;
  const int column = std::max(0, currentColumn());
  const int selectedData = current >= 0 ? model_->Order()[size_t(current)] : -1;
  model_->Permute(first, perm);
  model_->MarkDirty();
  // The view is silenced while its rows are replaced; the current cell is set again, and reported,
  // only once the new order stands.
  quiet_ = true;
  model_->Publish();
  quiet_ = false;
  model_->ChangedAll();
  // The current row was among those sorted. The hold is cleared so that SetCurrent can decide
  // anew: a hidden row is held again, and SelectionChange is sent with its new number.
  if (selected >= 0) {
    const int row = model_->GridOfData(selectedData);
    heldData_ = -1;
    // A held row above the sorted ones needs nothing here, as heldData_ still names it.
    SetCurrent(row, column, select);
  } else if (current >= 0 && heldData_ < 0) {
    // A heading row above the sorted ones: it stays where it is.
    SetCurrent(current, column, false);
  }
  return true;
}

void vbalGrid::mouseMoveEvent(QMouseEvent* e) {
  // The event's position counts from the viewport, so it is mapped through global coordinates to
  // the grid's corner, headers included.
  const QPoint p = mapFromGlobal(e->globalPosition().toPoint());
  emit MouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
  QTableView::mouseMoveEvent(e);
}

void vbalGrid::keyPressEvent(QKeyEvent* e) {
  // Needs a current index in the view, so while the current row is hidden the keys go to
  // QTableView instead. Once RequestEdit was sent the key ends here and the table does not act on
  // it.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_F2) && currentIndex().isValid()) {
    bool cancel = false;
    emit RequestEdit(currentRow() + 1, currentColumn() + 1, e->key() == Qt::Key_F2 ? 113 : 13, &cancel);
    return;
  }
  QTableView::keyPressEvent(e);
}
