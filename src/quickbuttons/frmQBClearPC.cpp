/*
 * Runs the two settings of a Clear PC activity one after the other once the operator has
 * confirmed. FrameLayout gives the base frame its texts and kind, and BeforeSetup puts the Setup
 * request into the clear mode. In cmdOK_Click each row goes through ClearSetting, and failures_
 * collects the rows that were not cleared for the closing line.
 */
#include "frmQBClearPC.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "forms/FormsState.h"
#include "runtime/ResStrings.h"
#include "quickbuttons/ClearPCActivity.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "storage/Messages.h"
#include "storage/Trace.h"

QBFrameLayout frmQBClearPC::FrameLayout() {
  QBFrameLayout s = NarrowFrameLayout();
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
  s.designHeight = 2070;
  return s;
}

frmQBClearPC::frmQBClearPC() : QBRunFrame(FrameLayout()) {}

void frmQBClearPC::BeforeSetup(forms::OptionsRequest& request) {
  request.SelectClearMode = request.SelectPCMode = true;
}

void frmQBClearPC::cmdOK_Click() {
  using namespace qbclearpc;
  Trace("cmdOK_Click");
  if (!ConfirmQuickButtonRun(51010, ActivityName(), 51011)) return;

  FormHold hold(this);
  forms::SetErrorCount(0);
  failures_ = 0;
  lblProgress->setText(QString());
  BeginRun(51015);

  // A failed row does not stop the run: if row 0 fails and row 1 is cleared, failures_ ends at 1.
  // Rows without a setting are neither marked nor counted.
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

  EndRun(failures_, 51019, 51023);
}
