#include "quality/ConfigRows.h"

#include "forms/FormUtils.h"
#include "forms/Forms.h"
#include "quality/CheckTexts.h"
#include "storage/ModuleVars.h"
#include "storage/Trace.h"

namespace quality {

void Configure(ConfigRow row) {
  using namespace basCommon;
  struct Step {
    const char* handler;
    const char* window;
    qint16* tableFlag;    // set after the flags are cleared; none: flags kept
    bool fromConfigurator;
    bool onlyWhileShowing;  // FromConfigurator back to 0 once shown
  };
  Step s{};
  switch (row) {
    case ConfigRow::Customers: s = {"cmdCust1_Click", "frmConfigCust", nullptr, true, false}; break;
    case ConfigRow::Items: s = {"cmdItems1_Click", "frmConfigItem", nullptr, true, false}; break;
    case ConfigRow::SalesTax: s = {"cmdSTax1_Click", "frmConfigSTax", &TblStax, false, false}; break;
    case ConfigRow::Payments: s = {"cmdPay1_Click", "frmPay", &TblPayments, true, true}; break;
    case ConfigRow::BarCodes: s = {"cmdBarcode1_Click", "frmEditItem", &TblItem, false, false}; break;
    case ConfigRow::Links: s = {"cmdLinks1_Click", "frmChgLink", &TblLinks, true, true}; break;
  }
  TraceProc(QStringLiteral("frmConfig:") + QLatin1String(s.handler));
  if (!IsSet(QCWaiting)) UnloadOtherForms(QStringLiteral("frmConfig"));
  if (s.fromConfigurator) FromConfigurator = -1;
  if (s.tableFlag) {
    ClearTableFlags();
    *s.tableFlag = -1;
  }
  forms::Show(QLatin1String(s.window));
  if (s.onlyWhileShowing) FromConfigurator = 0;
}

QString RowHint(ConfigRow row, RowButton button) {
  if (button == RowButton::Check) return Res(43042);
  return row == ConfigRow::BarCodes ? QString() : Res(43035);
}

}  // namespace quality
