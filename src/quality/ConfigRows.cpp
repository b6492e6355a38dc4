#include "quality/ConfigRows.h"

#include "forms/FormUtils.h"
#include "forms/TableRequest.h"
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
    forms::TableFlag tableFlag;  // the table the window opens on; none: no request
    bool fromConfigurator;
    bool onlyWhileShowing;  // FromConfigurator back to 0 once shown
  };
  Step s{};
  switch (row) {
    case ConfigRow::Customers: s = {"cmdCust1_Click", "frmConfigCust", nullptr, true, false}; break;
    case ConfigRow::Items: s = {"cmdItems1_Click", "frmConfigItem", nullptr, true, false}; break;
    case ConfigRow::SalesTax: s = {"cmdSTax1_Click", "frmConfigSTax", &forms::TableRequest::TblStax, false, false}; break;
    case ConfigRow::Payments: s = {"cmdPay1_Click", "frmPay", &forms::TableRequest::TblPayments, true, true}; break;
    case ConfigRow::BarCodes: s = {"cmdBarcode1_Click", "frmEditItem", &forms::TableRequest::TblItem, false, false}; break;
    case ConfigRow::Links: s = {"cmdLinks1_Click", "frmChgLink", &forms::TableRequest::TblLinks, true, true}; break;
  }
  TraceProc(QStringLiteral("frmConfig:") + QLatin1String(s.handler));
  if (!IsSet(QCWaiting)) UnloadOtherForms(QStringLiteral("frmConfig"));
  if (s.fromConfigurator) FromConfigurator = -1;
  if (s.tableFlag) forms::Open(QLatin1String(s.window), forms::RequestFor(s.tableFlag));
  else forms::Show(QLatin1String(s.window));
  if (s.onlyWhileShowing) FromConfigurator = 0;
}

QString RowHint(ConfigRow row, RowButton button) {
  if (button == RowButton::Check) return Res(43042);
  return row == ConfigRow::BarCodes ? QString() : Res(43035);
}

}  // namespace quality
