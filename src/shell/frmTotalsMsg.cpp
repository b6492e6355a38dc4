/*
 * Shows order, line and dollar totals in a small fixed dialog, below the last HotSync user and
 * order number. The constructor creates and places the controls and tags those with a fixed
 * caption; Form_Load then fills in captions and figures. The figures come from shared variables
 * that are read once, so they must be set before the form loads. The OK button unloads the form.
 */
#include "frmTotalsMsg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/Screen.h"
#include "platform/VB.h"
#include "forms/FormUtils.h"
#include "storage/ModuleVars.h"
#include "storage/Trace.h"

using namespace basCommon;

namespace {

// A tag of 0 means no tag: such a label starts empty and gets its text in Form_Load. The table
// flag chooses the narrow, right-aligned form used for figures and their headings.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int tag, bool bold = false,
                  bool table = false) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  if (tag) forms::SetTag(l, QString::number(tag));
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  // The nine table labels are right-aligned in a column of their own.
  if (table) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  screen::Place(l, left, top, table ? 1035 : 2400, 285);
  return l;
}

}  // namespace

frmTotalsMsg::frmTotalsMsg() : Form(QString::fromLatin1(kName)) {
  // Fixed border, no control box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Tag = QStringLiteral("29007");
  lblHotSync = MakeLabel(this, "lblHotSync", 300, 240, 29008);
  lblHHHotsync = MakeLabel(this, "lblHHHotsync", 2880, 240, 0, true);
  lblLastONum = MakeLabel(this, "lblLastONum", 300, 660, 29009);
  lblHHLastOnum = MakeLabel(this, "lblHHLastOnum", 2880, 660, 0, true);
  // The table columns start 1200 apart (1680, 2880, 4080), so labels 1035 wide leave a gap of 165
  // between them.
  lblOrders = MakeLabel(this, "lblOrders", 1680, 1080, 29003, false, true);
  lblLines = MakeLabel(this, "lblLines", 2880, 1080, 29004, false, true);
  lblDollars = MakeLabel(this, "lblDollars", 4080, 1080, 29005, false, true);
  lblCur = MakeLabel(this, "lblCur", 300, 1500, 29001);
  lblCurOrd = MakeLabel(this, "lblCurOrd", 1680, 1500, 0, false, true);
  lblCurLin = MakeLabel(this, "lblCurLin", 2880, 1500, 0, false, true);
  lblCurDol = MakeLabel(this, "lblCurDol", 4080, 1500, 0, false, true);
  lblCum = MakeLabel(this, "lblCum", 300, 1920, 29002);
  lblCumOrd = MakeLabel(this, "lblCumOrd", 1680, 1920, 0, false, true);
  lblCumLin = MakeLabel(this, "lblCumLin", 2880, 1920, 0, false, true);
  lblCumDol = MakeLabel(this, "lblCumDol", 4080, 1920, 0, false, true);
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  forms::SetTag(cmdOK, QStringLiteral("29006"));
  cmdOK->setDefault(true);
  screen::Place(cmdOK, 3960, 2460, 1215, 375);
  connect(cmdOK, &QPushButton::clicked, this, &frmTotalsMsg::cmdOK_Click);
  SetSize(5445, 3090);
  FitHeightToControls();
  // Centering comes last because it depends on the height the step before settles.
  CenterOnScreen();
}

void frmTotalsMsg::Form_Load() {
  TraceProc(QStringLiteral("frmTotalsMsg:Form_Load"));
  KeepOnScreen(this);
  LoadTagCaptions();
  // At -1 the upload was added to earlier ones, so the current row shows the difference: 12 orders
  // now and 9 before give 3, with 12 in the row below. Otherwise both rows show the same totals.
  if (PCTotalsUploadAdd == -1) {
    lblCurDol->setText(vb::Format00(CurLinTotal - PrevLinTotal));
    lblCurLin->setText(QString::number(CurLinCount - PrevLinCount));
    lblCurOrd->setText(QString::number(CurHdrCount - PrevHdrCount));
  } else {
    lblCurDol->setText(vb::Format00(CurLinTotal));
    lblCurLin->setText(QString::number(CurLinCount));
    lblCurOrd->setText(QString::number(CurHdrCount));
  }
  lblCumDol->setText(vb::Format00(CurLinTotal));
  lblCumLin->setText(QString::number(CurLinCount));
  lblCumOrd->setText(QString::number(CurHdrCount));
  lblHHHotsync->setText(LastHSUser);
  lblHHLastOnum->setText(SyncLastOrder);
  BringToFront(this);
}

void frmTotalsMsg::cmdOK_Click() {
  TraceProc(QStringLiteral("frmTotalsMsg:cmdOK_Click"));
  Unload();
}

// The flag is cleared here rather than in cmdOK_Click, so that it follows the unloading and not
// the button. Cancel is left as it came.
void frmTotalsMsg::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  ChildFormOpen = 0;
}
