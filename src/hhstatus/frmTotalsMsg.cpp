#include "frmTotalsMsg.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "forms/Controls.h"
#include "platform/Screen.h"
#include "runtime/VB.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "storage/Trace.h"

using namespace basCommon;

frmTotalsMsg::frmTotalsMsg() : Form(QString::fromLatin1(kName)) {
  // Fixed border, no control box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Tag = QStringLiteral("29007");
  lblHotSync = forms::NewLabel(this, "lblHotSync", 29008, {300, 240, 2400, 285});
  lblHHHotsync = forms::NewLabel(this, "lblHHHotsync", 0, {2880, 240, 2400, 285});
  lblLastONum = forms::NewLabel(this, "lblLastONum", 29009, {300, 660, 2400, 285});
  lblHHLastOnum = forms::NewLabel(this, "lblHHLastOnum", 0, {2880, 660, 2400, 285});
  lblOrders = forms::NewLabel(this, "lblOrders", 29003, {1680, 1080, 1035, 285});
  lblLines = forms::NewLabel(this, "lblLines", 29004, {2880, 1080, 1035, 285});
  lblDollars = forms::NewLabel(this, "lblDollars", 29005, {4080, 1080, 1035, 285});
  lblCur = forms::NewLabel(this, "lblCur", 29001, {300, 1500, 2400, 285});
  lblCurOrd = forms::NewLabel(this, "lblCurOrd", 0, {1680, 1500, 1035, 285});
  lblCurLin = forms::NewLabel(this, "lblCurLin", 0, {2880, 1500, 1035, 285});
  lblCurDol = forms::NewLabel(this, "lblCurDol", 0, {4080, 1500, 1035, 285});
  lblCum = forms::NewLabel(this, "lblCum", 29002, {300, 1920, 2400, 285});
  lblCumOrd = forms::NewLabel(this, "lblCumOrd", 0, {1680, 1920, 1035, 285});
  lblCumLin = forms::NewLabel(this, "lblCumLin", 0, {2880, 1920, 1035, 285});
  lblCumDol = forms::NewLabel(this, "lblCumDol", 0, {4080, 1920, 1035, 285});
  for (QLabel* l : {lblHHHotsync, lblHHLastOnum}) forms::SetBold(l);
  // The nine table labels are right-aligned in a column of their own.
  for (QLabel* l :
       {lblOrders, lblLines, lblDollars, lblCurOrd, lblCurLin, lblCurDol, lblCumOrd, lblCumLin, lblCumDol})
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cmdOK = forms::NewButton(this, "cmdOK", 29006, {3960, 2460, 1215, 375});
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmTotalsMsg::cmdOK_Click);
  SetCancelButton(cmdOK);  // Escape closes it as Ok does
  SetWindowHelpTopic(QStringLiteral("Processing_Upload.htm"));
  SetSize(5445, 3090);
  FitHeightToControls();
  CenterOnScreen();
}

void frmTotalsMsg::Form_Load() {
  TraceProc(QStringLiteral("frmTotalsMsg:Form_Load"));
  KeepOnScreen(this);
  LoadTagCaptions();
  const Request request = forms::TakeRequest<Request>(Name());
  const basCommon::TotalsFigures f = request.Figures.value_or(basCommon::TotalsFigures::Now());
  if (request.UploadAdd) {
    lblCurDol->setText(vb::Format00(f.curTotal - f.prevTotal));
    lblCurLin->setText(QString::number(f.curLines - f.prevLines));
    lblCurOrd->setText(QString::number(f.curHeaders - f.prevHeaders));
  } else {
    lblCurDol->setText(vb::Format00(f.curTotal));
    lblCurLin->setText(QString::number(f.curLines));
    lblCurOrd->setText(QString::number(f.curHeaders));
  }
  lblCumDol->setText(vb::Format00(f.curTotal));
  lblCumLin->setText(QString::number(f.curLines));
  lblCumOrd->setText(QString::number(f.curHeaders));
  lblHHLastOnum->setText(f.lastOrder);
  FitColumns();
  // A HotSync id may hold 30 characters: its label reaches to the figures'
  // right edge, and an id wider still ends in an ellipsis, whole in its tool
  // tip.
  const int right = std::max(lblDollars->x() + lblDollars->width(), lblHHHotsync->x() + lblHHHotsync->width());
  lblHHHotsync->setGeometry(lblHHHotsync->x(), lblHHHotsync->y(), right - lblHHHotsync->x(), lblHHHotsync->height());
  forms::SetElidedText(lblHHHotsync, f.user);
  BringToFront(this);
}

// A column of figures narrower than its widest figure grows to the left's
// order: the columns after it move right, keeping their gap, and the window
// and its OK button follow the last column's right edge, the window staying
// centred where it stood.
void frmTotalsMsg::FitColumns() {
  const QList<QLabel*> columns[] = {{lblOrders, lblCurOrd, lblCumOrd},
                                    {lblLines, lblCurLin, lblCumLin},
                                    {lblDollars, lblCurDol, lblCumDol}};
  const int gap = lblLines->x() - (lblOrders->x() + lblOrders->width());
  const int margin = width() - (lblDollars->x() + lblDollars->width());
  const int okFromRight = width() - cmdOK->x();
  int left = lblOrders->x();
  for (const QList<QLabel*>& column : columns) {
    int need = column.first()->width();
    for (QLabel* l : column) need = std::max(need, l->fontMetrics().horizontalAdvance(l->text()) + 2);
    for (QLabel* l : column) l->setGeometry(left, l->y(), need, l->height());
    left += need + gap;
  }
  const int grown = lblDollars->x() + lblDollars->width() + margin - width();
  if (grown <= 0) return;
  resize(width() + grown, height());
  cmdOK->move(width() - okFromRight, cmdOK->y());
  move(x() - grown / 2, y());
  KeepOnScreen(this);
}

void frmTotalsMsg::cmdOK_Click() {
  TraceProc(QStringLiteral("frmTotalsMsg:cmdOK_Click"));
  Unload();
}

void frmTotalsMsg::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  forms::EndChildWait();
}
