#include "frmQBClearPC.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "platform/MsgBox.h"
#include "platform/ResStrings.h"
#include "quickbuttons/ClearPCActivity.h"
#include "storage/Messages.h"
#include "storage/ModuleVars.h"
#include "storage/Trace.h"

namespace {

constexpr int kCheck = 102;
constexpr int kCross = 103;

void SetBold(QLabel* l, bool bold) {
  QFont f = l->font();
  f.setBold(bold);
  l->setFont(f);
}

}  // namespace

QBFrameLayout frmQBClearPC::FrameLayout() {
  QBFrameLayout s;
  s.name = QString::fromLatin1(kName);
  s.kind = ActivityTemplate::Kind::ClearPC;
  s.captionId = 51001;
  s.selectId = 44002;
  s.okId = 51003;
  s.cancelId = 51004;
  s.setupId = 51024;
  s.patternId = 51005;
  s.openErrorId = 51007;
  s.headingId = 51008;
  s.noneId = 51009;
  s.designWidth = 5400;
  s.designHeight = 2070;
  s.closedHeight = 2025;
  s.closedButtonTop = 1080;
  s.openHeight = 3135;
  s.openButtonTop = 2220;
  s.loadTopConstant = 6870;
  s.resizeTopConstant = 6870;
  s.lblMaster = {240, 300, 1695, 255};
  s.cboMaster = {2040, 240, 1935, 315};
  s.cmdSetup = {4080, 240, 975, 315};
  s.lblProgress = {240, 240, 4815, 435};
  s.pgbProgress = {240, 720, 4815, 255};
  s.lblSSHeading = {240, 1020, 2475, 255};
  s.lblHead2 = {2820, 1020, 1905, 255};
  s.lblSS[0] = {240, 1380, 2475, 255};
  s.lblSS[1] = {240, 1740, 2475, 255};
  s.lblSST[0] = {2820, 1380, 1815, 255};
  s.lblSST[1] = {2820, 1740, 1815, 255};
  s.imgSuccess[0] = {4740, 1320, 315, 315};
  s.imgSuccess[1] = {4740, 1680, 315, 315};
  s.cmdOK = {1920, 1080, 975, 375};
  s.cmdCancel = {3000, 1080, 975, 375};
  s.cmdHelp = {4080, 1080, 975, 375};
  return s;
}

frmQBClearPC::frmQBClearPC() : QBRunFrame(FrameLayout()) {}

void frmQBClearPC::BeforeSetup() {
  basCommon::SelectClearMode = -1;
  basCommon::SelectPCMode = -1;
}

void frmQBClearPC::cmdSetup_Click() {
  QBRunFrame::cmdSetup_Click();
  // Left set, the flags would turn the next table screen into the PC clear.
  basCommon::EditTemplateMode = 0;
  basCommon::SelectClearMode = 0;
  basCommon::SelectPCMode = 0;
}

void frmQBClearPC::cmdOK_Click() {
  using namespace qbclearpc;
  Trace("cmdOK_Click");
  const QString question = LoadResString(51010) + QLatin1Char(' ') + ActivityName() + QStringLiteral(" - ") +
                           LoadResString(51011);
  if (basCommon::MsgBox(question, vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) return;

  FormHold hold(this);
  basCommon::ErrorCount = 0;
  failures_ = 0;
  SetRunning(true);
  cmdOK->setEnabled(false);
  cmdCancel->setEnabled(false);
  cmdSetup->setEnabled(false);
  lblMaster->hide();
  cboMaster->hide();
  lblProgress->setText(QString());
  lblProgress->show();
  lblHead2->setText(LoadResString(51015));
  lblHead2->show();

  for (int row = 0; row < 2; ++row) {
    const QString value = lblSST[row]->text();
    if (IsNone(value)) continue;
    SetBold(lblSS[row], true);
    lblProgress->setText(LoadResString(51018) + QLatin1Char(' ') + value);
    const RowOutcome outcome = ClearSetting(value);
    if (outcome == RowOutcome::Cleared) {
      SetRowIcon(row, kCheck);
    } else {
      ++failures_;
      SetRowIcon(row, kCross);
    }
    SetBold(lblSS[row], false);
    imgSuccess[row]->show();
    lblProgress->setText(QString());
  }

  SetRunning(false);
  QApplication::beep();
  lblProgress->setText(ResultLine(failures_));
  SetBold(lblProgress, true);
  cmdCancel->setText(LoadResString(51023));
  cmdCancel->setEnabled(true);
  cmdOK->hide();
  cmdSetup->hide();
}
