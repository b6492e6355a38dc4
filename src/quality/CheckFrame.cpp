/*
 * Carries a table check from start to finish. A CheckRun claims the one running slot, blocks input
 * and readies the host; the check can then fill work grids with LoadCheckGrid, get record lists
 * from the List functions and report them through AddResultRow, and End shows the outcome. The two
 * flags below and QCCheckAll in quality::State() are shared by all hosts. In a series, BeginSeries
 * must come before the runs and EndSeries after them, because each run then leaves loading,
 * resetting and finishing to that pair.
 */
#include "quality/CheckFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>

#include "forms/FormUtils.h"
#include "platform/MsgBox.h"
#include "handheldsim/SFrmAX40.h"
#include "quality/CheckTexts.h"
#include "quality/QualityState.h"
#include "quality/ResultSink.h"
#include "storage/DBFEdit.h"
#include "storage/Trace.h"
#include "tableprep/TextOrder.h"

namespace quality {
namespace {

// Two flags, because the runs of a series start while g_seriesActive is set: CheckRun tests only
// g_checkActive, BeginSeries tests both.
bool g_checkActive = false;
bool g_seriesActive = false;

// Print grid widths, twips: the shown columns' pixels times 15.
constexpr int kPrintWidths[5] = {1200, 2850, 1425, 2850, 2880};
// 1440 twips to the inch at 96 pixels to the inch: a row 20 pixels high prints as 300 twips.
constexpr int kTwipsPerPixel = 15;

// The list functions add ", " after each number, so "3, 7, " becomes "3, 7"; an empty list stays
// empty.
QString CutList(QString list) {
  if (list.endsWith(QLatin1String(", "))) list.chop(2);
  return list;
}

// Expects upper-cased text: a lower-case letter counts as invalid here, as do blanks and accented
// letters.
bool Invalid(QChar c) {
  const char16_t v = c.unicode();
  return (v < u'0' || v > u'9') && (v < u'A' || v > u'Z');
}

}  // namespace

// Drops what the operator types or clicks while a check works.
struct CheckRun::InputBlock : QObject {
  InputBlock() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }
  ~InputBlock() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    // Only events from the window system are dropped. What the program itself sends passes, so its
    // own calls to close a window still work.
    if (!e->spontaneous()) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Wheel:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
};

QString CheckProcedure(HostKind kind, const char* configurator, const char* guidePage4) {
  switch (kind) {
    case HostKind::Configurator: return QLatin1String(configurator);
    case HostKind::GuidePage4: return QLatin1String(guidePage4);
    case HostKind::TableWindow:
    case HostKind::GuidePage5: break;
  }
  return QStringLiteral("cmdQC_Click");
}

CheckHost::CheckHost(HostKind kind, const QString& window) : kind_(kind), window_(window) {}
// Defined here, where DBFEdit and SFrmAX40 are complete types, as the unique_ptr members need in
// order to destroy them.
CheckHost::~CheckHost() = default;

QString CheckHost::TraceText(const QString& procedure) const {
  return tableprep::PrepTraceText(window_, procedure);
}

// The sink given to SetResults is not owned, so it must outlive its use by this host.
ResultSink& CheckHost::Results() { return results_ ? *results_ : ResultsWindow(); }

bool CheckHost::UnloadsOthersAlways() const { return kind_ != HostKind::Configurator; }

void CheckHost::UnloadOtherForms() { basCommon::UnloadOtherForms(window_); }

tableprep::PrepHost CheckHost::Preparation() const {
  tableprep::PrepHost h;
  h.window = window_;
  h.merged = mergeTold_;
  return h;
}

// The qualified name is needed: inside the class the method of the same name hides the free
// function.
void CheckHost::UpdateFlexGrid() { quality::UpdateFlexGrid(window_, Results()); }

SFrmAX40& CheckHost::SyncControl() {
  if (!sfInstall_) sfInstall_ = std::make_unique<SFrmAX40>();
  return *sfInstall_;
}

bool CheckRunning() { return g_checkActive || g_seriesActive; }

CheckRun::CheckRun(CheckHost& host, const QString& procedure) : host_(host) {
  // A refused run leaves ok_ false and touches neither the host nor the flag, which belongs to the
  // run already working.
  if (g_checkActive) return;
  ok_ = true;
  g_checkActive = true;
  block_ = std::make_unique<InputBlock>();
  basCommon::TraceProc(host.TraceText(procedure));
  const bool others = host.UnloadsOthersAlways();
  if (others) host.TableObject = std::make_unique<DBFEdit>();
  if (others || !quality::State().QCWaiting) host.UnloadOtherForms();
  if (!others) host.TableObject = std::make_unique<DBFEdit>();
  // In a series BeginSeries has done this once. With the count reset here, the next AddResultRow
  // would cut the list to one row and overwrite the rows of the earlier checks.
  if (!quality::State().QCCheckAll) {
    host.Results().Load();
    host.ProblemsFound = false;
    host.ProblemCount = 0;
  }
}

// Also covers a check that returns without End. Only the run that set the flag clears it; a
// refused run must not free the slot under the working one.
CheckRun::~CheckRun() {
  block_.reset();
  if (ok_) g_checkActive = false;
}

void CheckRun::End() {
  // The filter must go before the message box opens, or it would swallow the keys and clicks that
  // close the box. g_checkActive stays set until the destructor, so a check asked for meanwhile is
  // still refused.
  block_.reset();
  if (!ok_ || quality::State().QCCheckAll) return;
  ResultSink& sink = host_.Results();
  FinishGrid(sink);
  if (host_.ProblemsFound) {
    // Comes after FinishGrid, since it copies the row heights fitted there.
    host_.UpdateFlexGrid();
    sink.Show();
  } else {
    vbmsg::MsgBox(Res(50005), vbmsg::vbOKOnly + vbmsg::vbInformation, Res(101));
    sink.Unload();
  }
}

void CheckRun::Tell(const QString& text) {
  block_.reset();
  vbmsg::MsgBox(text, vbmsg::vbOKOnly + vbmsg::vbExclamation, Res(101));
}

bool LoadCheckGrid(CheckHost& host, CheckGrid& grid, const QString& path, QString* error) {
  return LoadCheckGrid(host, grid, path, error, {});
}

bool LoadCheckGrid(CheckHost& host, CheckGrid& grid, const QString& path, QString* error, const QList<int>& wanted) {
  // The slot is still empty when the grid is loaded before the host's first run.
  if (!host.TableObject) host.TableObject = std::make_unique<DBFEdit>();
  DBFEdit& t = *host.TableObject;
  // The columns go too, so that the grid gets the width of this table and not that of the one
  // loaded before.
  grid.Clear(true);
  if (!t.FileOpen(path)) {
    *error = t.LastError();
    return false;
  }
  const int fields = t.NoFields();
  const qint32 n = t.NoRecords;
  while (grid.Columns() < fields + 1) grid.AddColumn();
  if (n > 0) grid.SetRows(n);
  t.Go(-1);
  for (qint32 i = 1; i <= n && t.LastError().isEmpty(); ++i) {
    if (wanted.isEmpty()) {
      QStringList row;
      row.reserve(fields + 1);
      row.append(QString::number(t.RecordNumber()));
      for (int k = 1; k <= fields; ++k) row.append(tableprep::TrimBlanks(t.GetData(k).toString()));
      grid.SetRow(i, std::move(row));
    } else {
      grid.SetCell(i, 1, QString::number(t.RecordNumber()));
      // Field 2 goes to column 3, because column 1 holds the record number. A field number the
      // table does not have is skipped.
      for (int k : wanted)
        if (k >= 1 && k <= fields) grid.SetCell(i, k + 1, tableprep::TrimBlanks(t.GetData(k).toString()));
    }
    t.Go(-4);
  }
  // Taken before the table is closed, so that the reason told is the one that stopped the loop.
  const QString why = t.LastError();
  t.FileClose();
  if (!why.isEmpty()) {
    // Rows read before the failure are dropped, so no caller tests part of a table as if it were
    // whole.
    grid.Clear(false);
    *error = why;
    return false;
  }
  return true;
}

// Sorting puts empty values first, so the loop can stop at the first value found. Records 1 to 4
// holding "B", "", "A", "" give "2, 4". The grid stays sorted on this column, which sets the order
// of later lists.
QString ListBlankRecords(CheckGrid& grid, int column) {
  grid.SortOn(column);
  QString list;
  for (int r = 1; r <= grid.Rows() && grid.Cell(r, column).isEmpty(); ++r) list += grid.Cell(r, 1) + QStringLiteral(", ");
  return CutList(list);
}

// Compares neighbours after the sort. Three equal values in records 4, 7 and 9 give "4, 7, 7, 9":
// the middle one belongs to two pairs. Blank values are left to ListBlankRecords.
QString ListDuplicateRecords(CheckGrid& grid, int column) {
  grid.SortOn(column);
  QString list;
  for (int r = 1; r < grid.Rows(); ++r) {
    const QString v = grid.Cell(r, column);
    if (!v.isEmpty() && tableprep::CompareText(v, grid.Cell(r + 1, column)) == 0)
      list += grid.Cell(r, 1) + QStringLiteral(", ") + grid.Cell(r + 1, 1) + QStringLiteral(", ");
  }
  return CutList(list);
}

QString ListInvalidCharacterRecords(CheckGrid& grid, int column) {
  QString list;
  for (int r = 1; r <= grid.Rows(); ++r) {
    const QString v = tableprep::UpperText(grid.Cell(r, column));
    grid.SetCell(r, column, v);
    for (QChar c : v)
      if (Invalid(c)) {
        list += grid.Cell(r, 1) + QStringLiteral(", ");
        // Leaves only the inner loop, so a record with several invalid characters is listed once.
        break;
      }
  }
  return CutList(list);
}

QString ListMissingReferences(const CheckGrid& grid, int column, const CheckGrid& reference, int referenceColumn) {
  // CompareText finds two texts equal exactly when their folds are.
  QSet<QString> known;
  // Each reference value is folded once into the set, which saves comparing every row with every
  // reference row.
  for (int j = 1; j <= reference.Rows(); ++j) known.insert(tableprep::FoldText(reference.Cell(j, referenceColumn)));
  QString list;
  for (int r = 1; r <= grid.Rows(); ++r) {
    const QString v = grid.Cell(r, column);
    // A blank value refers to nothing, so it is not reported as missing.
    if (v.isEmpty()) continue;
    if (!known.contains(tableprep::FoldText(v))) list += grid.Cell(r, 1) + QStringLiteral(", ");
  }
  return CutList(list);
}

void AddResultRow(CheckHost& host, const QString& severity, const QString& group, const QString& problem,
                  const QString& issue, const QString& correction, const QString& path, const QString& records,
                  const QString& field) {
  ResultSink& sink = host.Results();
  host.ProblemsFound = true;
  // Drawing stays off from here until FinishGrid turns it on again.
  sink.SetRedraw(false);
  if (sink.Cols() == 0)
    for (const ResultColumn& c : ResultColumnSet()) sink.AddColumn(c);
  ++host.ProblemCount;
  // The count doubles as the number of the new row, so it must stay in step with the rows in the
  // sink.
  sink.SetRows(host.ProblemCount);
  const int row = host.ProblemCount;
  sink.SetCell(row, 1, severity, kWordBreak);
  // Compares the text itself, so callers must pass Fatal() for the flag to be set.
  if (severity == Fatal()) quality::State().QCFatalFound = true;
  sink.SetCell(row, 2, group, kWordBreak);
  sink.SetCell(row, 3, problem, kWordBreak);
  sink.SetCell(row, 4, issue, kWordBreak);
  sink.SetCell(row, 5, correction, kWordBreak);
  sink.SetCell(row, 6, path, kPlain);
  sink.SetCell(row, 7, records, kPlain);
  sink.SetCell(row, 8, field, kPlain);
}

void AddUnreadableRow(CheckHost& host, const QString& group, const QString& path, const QString& why) {
  QString text = why.trimmed();
  // One closing full stop is cut: "Disk error." goes into the message as "Disk error".
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  AddResultRow(host, Fatal(), group, Res(50120), Res(50121).arg(path, text), Res(50122), path, QString(), QString());
}

void FinishGrid(ResultSink& sink) {
  for (int r = 1; r <= sink.Rows(); ++r) sink.FitRowHeight(r);
  sink.SetRedraw(true);
}

void UpdateFlexGrid(const QString& window, ResultSink& sink) {
  basCommon::TraceProc(tableprep::PrepTraceText(window, QStringLiteral("UpdateFlexGrid")));
  PrintGrid& p = sink.FGPrint();
  p = {};
  p.cols = 5;
  p.rows = sink.Rows() + 1;
  for (int w : kPrintWidths) p.colWidth.append(w);
  p.text.append({Res(50010), Res(50011), Res(50012), Res(50013), Res(50014)});
  p.rowHeight.append(0);
  p.cellSetting.append({0, 0, 0, 0, 0});
  // Print row 0 holds the headings, so print row r matches sink row r. Print columns 0 to 4 take
  // sink columns 1 to 5; path, records and field are not printed.
  for (int r = 1; r < p.rows; ++r) {
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells.append(sink.Cell(r, c + 1));
    p.text.append(cells);
    p.cellSetting.append({0, 0, 0, 0, 0});
    p.rowHeight.append(sink.RowHeightPixels(r) * kTwipsPerPixel);
  }
}

bool BeginSeries(CheckHost& host) {
  if (CheckRunning()) return false;
  g_seriesActive = true;
  host.Results().Load();
  host.ProblemsFound = false;
  quality::State().QCFatalFound = false;
  quality::State().QCCheckAll = true;
  host.ProblemCount = 0;
  return true;
}

// Call only after BeginSeries returned true; otherwise this would clear the flags of a series that
// someone else is running.
void EndSeries(CheckHost& host) {
  quality::State().QCCheckAll = false;
  g_seriesActive = false;
  FinishGrid(host.Results());
  if (host.ProblemsFound) host.UpdateFlexGrid();
}

}  // namespace quality
