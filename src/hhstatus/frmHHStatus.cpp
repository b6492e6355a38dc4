/*
 * Shows one handheld's totals, the PC's totals and their differences in a fixed grid. The
 * constructor builds the controls, Form_Load prepares captions and icon, and ShowDetails fills the
 * grid and may be called again on the same window. ShowDetails sets texts and fonts first, then
 * has FitColumns widen columns, grid and window, and sets row heights last.
 */
#include "frmHHStatus.h"

#include <QHeaderView>
#include <QIcon>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include "StatusDetails.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "forms/FormUtils.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "storage/Trace.h"

using namespace basCommon;

// FG1 and cmdOK are children of the form, so Qt deletes them with it. Centring comes last because
// it depends on the final size.
frmHHStatus::frmHHStatus() : Form(QString::fromLatin1(kName)) {
  // Fixed single border, no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("55001");
  FG1 = new QTableWidget(this);
  FG1->setObjectName(QStringLiteral("FG1"));
  FG1->setShowGrid(true);
  FG1->horizontalHeader()->hide();
  FG1->verticalHeader()->hide();
  FG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FG1->setWordWrap(true);
  FG1->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  screen::Place(FG1, 180, 180, 5655, 2835);
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  forms::SetTag(cmdOK, QStringLiteral("55009"));
  screen::Place(cmdOK, 4740, 3300, 1095, 375);
  connect(cmdOK, &QPushButton::clicked, this, &frmHHStatus::cmdOK_Click);
  SetCancelButton(cmdOK);  // Escape closes it as Ok does
  SetWindowHelpTopic(QStringLiteral("Handheld_Status.htm"));
  SetSize(6030, 3945);
  FitHeightToControls();
  CenterOnScreen();
}

void frmHHStatus::Form_Load() {
  TraceProc(QStringLiteral("frmHHStatus:Form_Load"));
  KeepOnScreen(this);
  LoadTagCaptions();
  const QString icon = files::Find(storage::Folders().GraphicsPath + QStringLiteral("kem1.ico"));
  // Without the icon file the window keeps its default icon.
  if (files::Exists(icon)) setWindowIcon(QIcon(icon));
  BringToFront(this);
}

void frmHHStatus::ShowDetails(const StatusDetails& d) {
  // Drops the items of an earlier showing; the widths below likewise undo what FitColumns widened
  // then.
  FG1->clear();
  FG1->setColumnCount(4);
  FG1->setRowCount(6);
  const int widths[] = {100, 80, 80, 112};
  for (int c = 0; c < 4; ++c) FG1->setColumnWidth(c, widths[c]);
  auto put = [&](int row, int col, const QString& text) {  // 1-based, as the grid is read
    auto* item = new QTableWidgetItem(text);
    // The grid takes ownership of the item and deletes the one it replaces, so a pointer from an
    // earlier put on the same cell is no longer valid.
    FG1->setItem(row - 1, col - 1, item);
    return item;
  };
  // Gives each cell an item, so the loops below can use item() without a null test.
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 4; ++c) put(r, c, QString());
  // The title wraps inside its column; the row grows to hold it.
  put(1, 3, LoadResString(55002) + QStringLiteral(": ") + d.id)
      ->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  put(2, 2, LoadResString(55003));
  put(2, 3, LoadResString(55004));
  put(2, 4, LoadResString(55005));
  put(4, 1, LoadResString(55006));
  put(5, 1, LoadResString(55007));
  put(6, 1, LoadResString(55008));
  const TotalsRow* rows[] = {&d.handheld, &d.pc};
  // i = 0 fills row 4 with the handheld's figures, i = 1 row 5 with the PC's.
  for (int i = 0; i < 2; ++i) {
    put(4 + i, 2, rows[i]->orders);
    put(4 + i, 3, rows[i]->lines);
    put(4 + i, 4, rows[i]->amount);
  }
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 4; ++c) {
      QTableWidgetItem* item = FG1->item(r - 1, c - 1);
      QFont f = item->font();
      f.setPointSize(12);
      f.setBold(true);
      // Underlines the PC's figures, like the rule above a result, with the differences in row 6
      // beneath.
      f.setUnderline(r == 5 && c >= 2);
      item->setFont(f);
    }
  }
  // Works from the texts just placed in rows 4 and 5, so the difference matches what is shown.
  // "845.50" over "845.49" gives a red "0.01"; only column 4 is treated as an amount.
  for (int c = 2; c <= 4; ++c) {
    const Difference diff =
        FigureDifference(FG1->item(3, c - 1)->text(), FG1->item(4, c - 1)->text(), c == 4);
    QTableWidgetItem* cell = FG1->item(5, c - 1);
    cell->setText(diff.text);
    cell->setForeground(diff.nil ? QColor(0, 255, 0) : QColor(255, 0, 0));
  }
  // Columns come before rows, since the height of the wrapped title depends on its column's width.
  FitColumns();
  FG1->resizeRowsToContents();
}

// A column narrower than its texts at the desktop's font grows (the title,
// which wraps, aside); the grid and the window grow with it, OK staying at
// the grid's right edge.
void frmHHStatus::FitColumns() {
  // Room beside the text: the style's focus margin plus one pixel on both sides, and 4 to spare. A
  // style margin of 2 gives 2 * (2 + 1) + 4 = 10.
  const int margin = 2 * (FG1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FG1) + 1) + 4;
  int growth = 0;
  for (int c = 0; c < FG1->columnCount(); ++c) {
    int need = FG1->columnWidth(c);
    // Starts at 1 to leave out the title row.
    for (int r = 1; r < FG1->rowCount(); ++r)
      if (const QTableWidgetItem* item = FG1->item(r, c))
        need = std::max(need, QFontMetrics(item->font()).horizontalAdvance(item->text()) + margin);
    growth += need - FG1->columnWidth(c);
    FG1->setColumnWidth(c, need);
  }
  const int columns = [this] {
    int w = 0;
    for (int c = 0; c < FG1->columnCount(); ++c) w += FG1->columnWidth(c);
    return w;
  }();
  // Pixels the grid lacks for its columns, both frame edges and 2 spare: columns of 400, a frame
  // of 1 and a width of 377 give 27.
  const int extra = columns + 2 * FG1->frameWidth() + 2 - FG1->width();
  // Widened columns that still fit leave the window as it is. The grid is never made narrower
  // here.
  if (growth <= 0 || extra <= 0) return;
  FG1->resize(FG1->width() + extra, FG1->height());
  cmdOK->move(cmdOK->x() + extra, cmdOK->y());
  FitWidthToControls();
}

void frmHHStatus::cmdOK_Click() {
  TraceProc(QStringLiteral("frmHHStatus:cmdOK_Click"));
  Unload();
}

// The wait is ended here and not in cmdOK_Click, so an unload begun in another way ends it too.
void frmHHStatus::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  forms::EndChildWait();
}
