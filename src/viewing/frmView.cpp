/*
 * Shows the chooser, a window of framed buttons with one button for each table that can be viewed.
 * The constructor builds the frames and buttons from one layout table and ties each button to its
 * table flag and viewer kind. A click goes to TableButton_Click, which closes any viewer left
 * open, turns the flag into a request and opens the grid or the record viewer with it. Form_Load
 * places and dresses the window, and Form_Unload ends the wait kept for it.
 */
#include "frmView.h"

#include <QGroupBox>
#include <QIcon>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "runtime/Files.h"
#include "platform/Screen.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "viewing/frmViewData.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;
using forms::TableRequest;

frmView::frmView() : Form(QString::fromLatin1(kName)) {
  // No close box and no system menu: only Cancel closes the chooser.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Tag = QStringLiteral("32001");
  setFixedSize(screen::ToPixels(6660), screen::ToPixels(6375));

  // One button: the member that receives it, its object name, its tag, the table it stands for,
  // and whether that table opens in the grid viewer.
  struct B {
    QPushButton** button;
    const char* name;
    int tag;
    forms::Table flag;
    bool grid;
  };
  // Positions and heights are in twips. A frame of n buttons is 480 * n + 495 high: six buttons
  // give 3375, two give 1455. Frames in a column stand 105 apart, as 120 + 3375 + 105 = 3600 for
  // frMaster, so a button added to a frame means a new height there and a new top for the frames
  // below.
  const struct {
    const char* name;
    int tag, left, top, height;
    QList<B> buttons;
  } frames[] = {
      {"frSetup", 32045, 180, 120, 3375,
       {{&cmdCompany, "cmdCompany", 32002, forms::Table::Company, false},
        {&cmdLinks, "cmdLinks", 32031, forms::Table::Links, false},
        {&cmdPay, "cmdPay", 32029, forms::Table::Payments, false},
        {&cmdPrinter, "cmdPrinter", 32005, forms::Table::Printer, false},
        {&cmdSTax, "cmdSTax", 32014, forms::Table::Stax, false},
        {&cmdSetup, "cmdSetup", 32006, forms::Table::Setup, false}}},
      {"frMaster", 32046, 180, 3600, 1455,
       {{&cmdCust, "cmdCust", 32008, forms::Table::Cust, false}, {&cmdItems, "cmdItems", 32011, forms::Table::Item, false}}},
      {"frIndex", 32047, 180, 5160, 975, {{&cmdBCIndex, "cmdBCIndex", 32016, forms::Table::BarIn, false}}},
      {"frOrders", 32048, 3360, 120, 1455,
       {{&cmdOrHdr, "cmdOrHdr", 32022, forms::Table::OrHdr, false}, {&cmdOrLin, "cmdOrLin", 32023, forms::Table::OrLin, false}}},
      {"frAudit", 32049, 3360, 1680, 2415,
       {{&cmdTotals, "cmdTotals", 32028, forms::Table::PCTotals, true},
        {&cmdOrHdrAudt, "cmdOrHdrAudt", 32024, forms::Table::OrHdrAudt, false},
        {&cmdOrLinAudt, "cmdOrLinAudt", 32025, forms::Table::OrLinAudt, false},
        {&cmdAudHH, "cmdAudHH", 32035, forms::Table::HHTotals, false}}},
      {"frOther", 32050, 3420, 4200, 975, {{&cmdPRN, "cmdPRN", 32044, forms::Table::PRN, false}}},
  };
  for (const auto& f : frames) {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QLatin1String(f.name));
    forms::SetTag(frame, QString::number(f.tag));
    screen::Place(frame, f.left, f.top, 3075, f.height);
    // Starts afresh in each frame, leaving room for the title. Buttons follow every 480 twips, so
    // the sixth in frSetup is at 2760 and ends at 3135.
    int top = 360;
    for (const B& b : f.buttons) {
      auto* button = new QPushButton(frame);
      button->setObjectName(QLatin1String(b.name));
      forms::SetTag(button, QString::number(b.tag));
      screen::Place(button, 240, top, 2535, 375);
      top += 480;
      *b.button = button;
      // Kept in the order of the layout table, which is the order TableButtons gives back.
      tables_ << button;
      // Copied out of the layout table, which is gone once the constructor returns, while the
      // click handler lives on and captures its values by copy.
      forms::Table flag = b.flag;
      const bool grid = b.grid;
      connect(button, &QPushButton::clicked, this, [this, button, flag, grid] { TableButton_Click(button, flag, grid); });
    }
  }
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  forms::SetTag(cmdCancel, QStringLiteral("32027"));
  screen::Place(cmdCancel, 4380, 5760, 1035, 375);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  forms::SetTag(cmdHelp, QStringLiteral("8041"));
  screen::Place(cmdHelp, 5520, 5760, 975, 375);
  connect(cmdCancel, &QPushButton::clicked, this, &frmView::cmdCancel_Click);
  SetCancelButton(cmdCancel);
  connect(cmdHelp, &QPushButton::clicked, this, &frmView::cmdHelp_Click);
}

QList<QPushButton*> frmView::TableButtons() const { return tables_; }

void frmView::Form_Load() {
  TraceProc(QStringLiteral("frmView:Form_Load"));
  CenterOnScreen();
  KeepOnScreen(this);
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  PaintHelpButton(this, cmdHelp);
  BringToFront(this);
}

// Done on unloading and not in cmdCancel_Click, so that the wait also ends when something other
// than Cancel unloads the chooser.
void frmView::Form_Unload(int&) { forms::EndChildWait(); }

void frmView::TableButton_Click(QPushButton* button, forms::Table flag, bool grid) {
  TraceProc(QStringLiteral("frmView:") + button->objectName() + QStringLiteral("_Click"));
  // A viewer takes its request only when it opens: one still open from an
  // earlier choice closes, so that each choice opens its viewer afresh.
  forms::Unload(QString::fromLatin1(frmViewData::kName));
  // Both kinds are closed, since the earlier choice may have opened either one.
  forms::Unload(QString::fromLatin1(frmViewGrid::kName));
  const forms::TableRequest request = forms::RequestFor(flag);
  // Just the PC totals button passes grid as true; its viewer opens modal with the main window as
  // owner. The other tables go to frmViewData with the default way of opening.
  if (grid) forms::Open<frmViewGrid>(request, Form::Modal, forms::Find(forms::kMainWindow.Name()));
  else forms::Open<frmViewData>(request);
}

void frmView::cmdCancel_Click() {
  TraceProc(QStringLiteral("frmView:cmdCancel_Click"));
  Unload();
}

void frmView::cmdHelp_Click() { ShowHelpTopic(QStringLiteral("HANDHELD_TABLES.htm")); }

void RegisterViewWindow() { forms::Register<frmView>(); }
