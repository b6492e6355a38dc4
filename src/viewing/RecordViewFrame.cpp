/*
 * Builds the shared body of a one-record viewer and moves it through its table. The constructor
 * makes the first caption and box, AddRowLabel and AddRowText stack more below, and AddBar creates
 * the record buttons and the count. The four buttons all end in Move, which steps table_ and then
 * has the subclass's DisplayData show the result. AddBar must run before OpenFrame and ShowCount,
 * because both use the controls it creates.
 */
#include "RecordViewFrame.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "viewing/ViewerCommon.h"

namespace {
constexpr int kRowHeight = 360;
}

RecordViewFrame::RecordViewFrame(const QString& name, const forms::Twips& fields, const forms::Twips& label,
                                 const forms::Twips& text)
    : Form(name) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  picFields = forms::NewControl<QWidget>(this, "picFields", 0, fields);
  lblOrHdr << forms::NewLabel(picFields, "lblOrHdr", 0, label);
  QLineEdit* box = forms::NewControl<QLineEdit>(picFields, "txtOrHdr", 0, text);
  box->setReadOnly(true);
  txtOrHdr << box;
}

void RecordViewFrame::AddBar(const Bar& bar) {
  picDummy = forms::NewControl<QWidget>(this, "picDummy", 0, bar.place);
  const char* names[] = {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"};
  // Addresses of the members, so that the loop fills the fields themselves; names, buttons and
  // bar.navLeft must keep the same order.
  QPushButton** buttons[] = {&cmdFirst, &cmdPrevious, &cmdNext, &cmdLast};
  for (int i = 0; i < 4; ++i)
    *buttons[i] = forms::NewButton(picDummy, names[i], 0, {bar.navLeft[i], bar.navTop, bar.navWidth, 375});
  lblCount = forms::NewLabel(picDummy, "lblCount", 0, bar.count);
  lblCount->setAlignment(Qt::AlignCenter);
  connect(cmdFirst, &QPushButton::clicked, this, &RecordViewFrame::cmdFirst_Click);
  connect(cmdPrevious, &QPushButton::clicked, this, &RecordViewFrame::cmdPrevious_Click);
  connect(cmdNext, &QPushButton::clicked, this, &RecordViewFrame::cmdNext_Click);
  connect(cmdLast, &QPushButton::clicked, this, &RecordViewFrame::cmdLast_Click);
}

QLabel* RecordViewFrame::AddRowLabel() {
  QLabel* label = forms::NewLabel(picFields, "lblOrHdr");
  // Measured from the last caption, so calls stack: the third row lies 720 twips below the first.
  label->setGeometry(lblOrHdr.last()->geometry().translated(0, screen::ToPixels(kRowHeight)));
  // A child widget added to a window already on screen stays hidden until it is shown.
  label->show();
  lblOrHdr << label;
  return label;
}

QLineEdit* RecordViewFrame::AddRowText() {
  auto* text = forms::NewControl<QLineEdit>(picFields, "txtOrHdr");
  text->setReadOnly(true);
  text->setGeometry(txtOrHdr.last()->geometry().translated(0, screen::ToPixels(kRowHeight)));
  text->show();
  txtOrHdr << text;
  return text;
}

void RecordViewFrame::OpenFrame() {
  viewing::PlaceViewer(this);
  forms::SetProgramIcon(this);
  LoadTagCaptions();
  for (QLineEdit* t : txtOrHdr) t->clear();
  forms::SetNavPictures(cmdFirst, cmdPrevious, cmdNext, cmdLast);
  for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast}) b->setEnabled(false);
  basCommon::PaintHelpButton(this, cmdHelp);
}

void RecordViewFrame::ShowCount(qint32 n, qint32 k) {
  // With n = 12 and k = 3 the text is 3, resource string 33002, then 12.
  lblCount->setText(n > 0 ? QStringLiteral("%1 %2 %3").arg(k).arg(LoadResString(33002)).arg(n)
                          : LoadResString(33003));
  forms::GrowLabelAboutAlignment(lblCount);
}

void RecordViewFrame::Move(const char* handler, qint32 code) {
  basCommon::TraceProc(Name(), handler);
  // With no open table the step is skipped but DisplayData still runs, so each subclass must cope
  // with a closed table.
  if (table_.IsOpen()) table_.Go(code);
  DisplayData();
}

void RecordViewFrame::cmdOK_Click() {
  basCommon::TraceProc(Name(), "cmdOK_Click");
  Unload();
}
