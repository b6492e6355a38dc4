/*
 * Fills a grid from Notes.dat and hands the chosen record over to the note editor. Form_Load reads
 * all notes at once, puts one on each row and stores the record number with the row's first cell,
 * so that it can still be found after a sort. A double click sends that number to frmNotes in a
 * NoteRequest; New sends the number after the last row, marked as a new note. Both open the editor
 * first and unload this window afterwards.
 */
#include "support/frmFindNotes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HoverHint.h"
#include "forms/ScreenFit.h"
#include "runtime/GridSort.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "runtime/VB.h"
#include "platform/vbalGrid.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "support/NotesFile.h"
#include "support/frmNotes.h"

using namespace basCommon;

namespace {
// Column number, header string, type letter.
const struct {
  // Entry c describes grid column c + 1. Form_Load counts to 7 and fills the cells by number, so a
  // new column needs changes there too.
  int header;
  // Kept as the column's tag by Form_Load and read back when its header is clicked.
  const char* type;
} kColumns[] = {{59004, "N"}, {59005, "D"}, {59011, "C"}, {59006, "C"},
                {59007, "C"}, {59008, "D"}, {59012, "C"}};

// N and D count in either case; every other letter, and an empty tag, sorts as text.
int SortTypeOf(const QString& letter) {
  if (letter.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) return gridsort::SortNumeric;
  if (letter.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) return gridsort::SortDate;
  return gridsort::SortString;
}
}  // namespace

frmFindNotes::frmFindNotes() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("59002");
  FG1 = new vbalGrid(this);
  FG1->setObjectName(QStringLiteral("FG1"));
  FG1->SetRowMode(true);
  FG1->SetGridLines(true);
  FG1->SetHeader(true);
  FG1->SetHeaderButtons(true);
  FG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(8.25);
  FG1->setFont(f);
  screen::Place(FG1, 180, 180, 11535, 5955);
  // On a low screen the grid gives the height: its rows scroll.
  forms::GivesHeight(FG1, 1500);
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  screen::Place(lblHelp, 180, 6300, 11535, 1035);
  imgForm = new QLabel(this);
  imgForm->setObjectName(QStringLiteral("imgForm"));
  screen::Place(imgForm, 180, 7440, 435, 435);
  // The buttons share one row and size. The last ends at 10740 + 975 = 11715, flush with the
  // grid's right edge at 180 + 11535.
  auto button = [this](const char* name, int tag, int left) {
    return forms::NewButton(this, name, tag, {left, 7620, 975, 375});
  };
  cmdNew = button("cmdNew", 59009, 8580);
  cmdCancel = button("cmdCancel", 59003, 9660);
  cmdHelp = button("cmdHelp", 0, 10740);
  SetCancelButton(cmdCancel);
  connect(cmdNew, &QPushButton::clicked, this, &frmFindNotes::cmdNew_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmFindNotes::cmdCancel_Click);
  connect(FG1, &vbalGrid::ColumnClick, this, &frmFindNotes::FG1_ColumnClick);
  connect(FG1, &vbalGrid::DblClick, this, &frmFindNotes::FG1_DblClick);
  auto* hints = new forms::HoverHint(lblHelp, this);
  hints->WatchIds({FG1, cmdNew, cmdCancel}, [this](const QObject* w) {
    if (w == cmdNew) return 59041;
    if (w == cmdCancel) return 59042;
    return w == FG1 ? 59045 : 0;
  });
  hints->SetDefault(110);
  resize(screen::ToPixels(11880), screen::ToPixels(8175));
  CenterOnScreen();
}

void frmFindNotes::Form_Load() {
  TraceProc(QStringLiteral("frmFindNotes:Form_Load"));
  KeepOnScreen(this);
  setWindowIcon(QIcon(storage::Folders().GraphicsPath + QStringLiteral("kem1.ico")));
  forms::ShowGraphic(imgForm, QStringLiteral("Notepad32x32-16M.ico"));
  LoadTagCaptions();
  lblHelp->setText(LoadResString(110));
  SetHelpButton(cmdHelp, QStringLiteral("Notes.htm"));
  SetHourglass(11);
  // Redrawing stays off until the rows are filled and the columns have their widths.
  FG1->SetRedraw(false);
  for (int c = 0; c < 7; ++c) {
    FG1->AddColumn(QString::number(c + 1), LoadResString(kColumns[c].header));
    FG1->SetColumnTag(c + 1, QLatin1String(kColumns[c].type));
  }
  // With no notes listed this stays 0, and New then starts record 1.
  lastNote_ = 0;
  QList<support::NoteRecord> notes;
  QString error;
  // After a failure the window still opens and lists whatever notes were delivered.
  if (!support::ListNotes(storage::Folders().DBFPath + QStringLiteral("Notes.dat"), &notes, &error)) {
    ShowMessage(error, MsgIcon::Exclamation);
    cmdNew->setEnabled(false);  // a damaged file is never written over
  }
  FG1->SetRows(int(notes.size()));
  for (int i = 0; i < notes.size(); ++i) {
    const support::NoteRecord& n = notes[i];
    const int row = i + 1;
    // Numbered by the record, not by what the record says: a new note then
    // always takes the record after the last one listed.
    lastNote_ = row;
    FG1->SetCellText(row, 1, n.NoteNo);
    // The record number goes in as item data because the NoteNo shown in the cell comes from the
    // record's contents and need not equal it.
    FG1->SetCellItemData(row, 1, row);
    FG1->SetCellText(row, 2, n.NoteDate.isValid() ? vb::ShortDate(n.NoteDate) : QString());
    FG1->SetCellText(row, 3, n.Process.trimmed());
    FG1->SetCellText(row, 4, n.Issue.trimmed());
    FG1->SetCellText(row, 5, n.Person.trimmed());
    FG1->SetCellText(row, 6, n.DateResolved.trimmed());
    // Only the first 30 characters of the resolution are listed; the editor shows it in full.
    FG1->SetCellText(row, 7, n.Resolution.trimmed().left(30));
  }
  // Each column fits its contents, and is never narrower than its header.
  const QFontMetrics m(FG1->font());
  for (int c = 1; c <= FG1->Columns(); ++c) {
    FG1->AutoWidthColumn(c);
    // The header gets 36 pixels beyond its text: a title 50 pixels wide makes the column at least
    // 86.
    const int header = m.horizontalAdvance(FG1->ColumnHeader(c)) + 36;
    if (header > FG1->ColumnWidth(c)) FG1->SetColumnWidth(c, header);
  }
  FG1->SetRedraw(true);
  SetHourglass(0);
  BringToFront(this);
}

void frmFindNotes::Form_Unload(int&) { forms::EndChildWait(); }

void frmFindNotes::FG1_ColumnClick(int column) {
  TraceProc(QStringLiteral("frmFindNotes:FG1_ColumnClick"));
  if (FG1->Rows() == 0) return;
  SetHourglass(11);
  // Only one key sorts at a time, so the key of an earlier click has to go first.
  FG1->ClearSortKeys();
  // A column not yet ascending becomes ascending, so repeated clicks on it alternate. The order is
  // stored by column, and a click on another header leaves it alone.
  const int order = FG1->ColumnSortOrder(column) == gridsort::OrderAscending ? gridsort::OrderDescending : gridsort::OrderAscending;
  FG1->SetColumnSortOrder(column, order);
  FG1->AddSortKey(column, order, SortTypeOf(FG1->ColumnTag(column)));
  // When the sort by the column's own type fails, the rows are sorted as text instead, in the same
  // direction.
  if (!FG1->Sort()) {
    FG1->SetSortType(1, gridsort::SortString);
    FG1->Sort();
  }
  SetHourglass(0);
}

void frmFindNotes::FG1_DblClick(int row, int) {
  TraceProc(QStringLiteral("frmFindNotes:FG1_DblClick"));
  if (row < 1 || row > FG1->Rows()) return;  // the header or the empty area
  // The row's own record, wherever the sort has moved the row.
  forms::Open<frmNotes>(NoteRequest{FG1->CellItemData(row, 1), false});
  Unload();
}

void frmFindNotes::cmdNew_Click() {
  TraceProc(QStringLiteral("frmFindNotes:cmdNew_Click"));
  forms::Open<frmNotes>(NoteRequest{lastNote_ + 1, true});
  Unload();
}

void frmFindNotes::cmdCancel_Click() {
  TraceProc(QStringLiteral("frmFindNotes:cmdCancel_Click"));
  Unload();
}

