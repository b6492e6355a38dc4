/*
 * Supplies the window, buttons and table handling shared by editors of a single record. A derived
 * window passes a Frame to the constructor, adds its own controls and implements ShowRecord and
 * cmdOK_Click. Form_Load then runs the common steps and calls FillLists and ShowRecord at fixed
 * points. A failed load leaves table_ closed, so derived windows must check IsOpen() before they
 * use it.
 */
#include "editing/frmOneRecord.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editing/EditorCommon.h"
#include "forms/Controls.h"
#include "hotsync/MergeFirst.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;

// The Frame is copied, but its strings are only pointers and have to outlive the window, as string
// literals do.
frmOneRecord::frmOneRecord(const Frame& frame) : Form(QLatin1String(frame.name)), frame_(frame) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Tag = QString::number(frame.captionTag);
  table_.TellMergeTo(mergefirst::Shown());
  setFixedSize(screen::ToPixels(frame.width), screen::ToPixels(frame.height));
  cmdView = forms::NewButton(this, "cmdView", 40081);
  cmdOK = forms::NewButton(this, "cmdOK", 8029);
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  cmdCancel = forms::NewButton(this, "cmdCancel", 8036);
  cmdHelp = forms::NewButton(this, "cmdHelp", 8041);
  imgForm = new QLabel(this);
  imgForm->setObjectName(QStringLiteral("imgForm"));
  if (frame.hintBox) {
    lblHelp = forms::NewHintLabel(this, "lblHelp");
    hints_ = new forms::HoverHint(lblHelp, this);
  }
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &frmOneRecord::cmdCancel_Click);
  SetCancelButton(cmdCancel);
  connect(cmdView, &QPushButton::clicked, this, &frmOneRecord::cmdView_Click);
}

QString frmOneRecord::TablePath() const { return storage::Folders().DBFPath + QLatin1String(frame_.table); }

void frmOneRecord::Trace(const char* procedure) const {
  TraceProc(Name(), procedure);
}

void frmOneRecord::PlaceButtons(int top, int firstLeft) {
  int left = firstLeft;
  for (QPushButton* b : {cmdView, cmdOK, cmdCancel, cmdHelp}) {
    screen::Place(b, left, top, 975, 375);
    // Buttons 975 wide start 1080 apart, which leaves 105 between them: from 780 they stand at
    // 780, 1860, 2940 and 4020.
    left += 1080;
  }
  screen::Place(imgForm, 120, top - 60, 495, 495);
}

void frmOneRecord::ReportTableError() {
  const QString text = table_.Error();
  if (text.isEmpty()) return;
  TraceProc(Name() + QStringLiteral(":table error"));
  if (!Silent()) ShowMessage(text, MsgIcon::Exclamation);
}

void frmOneRecord::Form_Load() {
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  // The hint box holds each hint whole, the window growing with it.
  if (hints_ && forms::GrowHintToTexts(lblHelp, hints_->Hints()) > 0) FitHeightToControls();
  // Positioned only now, because growing the hint box may have changed the height.
  CenterOnScreen();
  editing::PlaceEditor(this, false, frame_.lowTop);
  LoadTagCaptions();
  setWindowIcon(QIcon(editing::GraphicsPicture(QStringLiteral("kem1.ico"))));
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->setText(QString());
  if (frame_.emptyPicture) imgForm->clear();
  // Comes before ShowRecord, which may look up a stored text among the entries.
  FillLists();
  SetHelpButton(cmdHelp, QLatin1String(frame_.helpTopic));
  if (lblHelp) lblHelp->setText(LoadResString(110));
  bool ok = table_.Open(TablePath());
  if (ok && table_.Count() == 0) ok = table_.AppendBlank();
  if (ok) ok = table_.Go(-1);
  if (!ok) {
    ReportTableError();
    // Closed so that ShowRecord and a later OK skip the table.
    table_.Close();
  }
  ShowRecord();
  BringToFront(this);
}

void frmOneRecord::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  editing::CancelEditor(*this, table_);
}

void frmOneRecord::cmdView_Click() {
  Trace("cmdView_Click");
  // The table is released before the viewer opens on the same request. Form_Unload then calls
  // Close a second time, as it does after OK.
  table_.Close();
  forms::Open<frmViewGrid>(request_);
  Unload();
}

void frmOneRecord::Form_Unload(int&) {
  forms::EndChildWait();
  table_.Close();
}
