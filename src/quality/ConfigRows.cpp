#include "quality/ConfigRows.h"

#include "forms/FormUtils.h"
#include "forms/TableRequest.h"
#include "forms/Forms.h"
#include "quality/CheckTexts.h"
#include "quality/QualityState.h"
#include "storage/Trace.h"

namespace quality {

void Configure(ConfigRow row) {
  using namespace basCommon;
  struct Step {
    const char* handler;
    const char* window;
    forms::TableFlag tableFlag;  // the table the window opens on; none: no table
    bool fromConfigurator;
  };
  Step s{};
  switch (row) {
    case ConfigRow::Customers: s = {"cmdCust1_Click", "frmConfigCust", nullptr, true}; break;
    case ConfigRow::Items: s = {"cmdItems1_Click", "frmConfigItem", nullptr, true}; break;
    case ConfigRow::SalesTax: s = {"cmdSTax1_Click", "frmConfigSTax", &forms::TableRequest::TblStax, false}; break;
    case ConfigRow::Payments: s = {"cmdPay1_Click", "frmPay", &forms::TableRequest::TblPayments, true}; break;
    case ConfigRow::BarCodes: s = {"cmdBarcode1_Click", "frmEditItem", &forms::TableRequest::TblItem, false}; break;
    case ConfigRow::Links: s = {"cmdLinks1_Click", "frmChgLink", &forms::TableRequest::TblLinks, true}; break;
  }
  TraceProc(QStringLiteral("frmConfig:") + QLatin1String(s.handler));
  if (!quality::State().QCWaiting) UnloadOtherForms(QStringLiteral("frmConfig"));
  forms::TableRequest request = forms::RequestFor(s.tableFlag);
  request.FromConfigurator = s.fromConfigurator;
  forms::Open(QLatin1String(s.window), request);
}

QString RowHint(ConfigRow row, RowButton button) {
  if (button == RowButton::Check) return Res(43042);
  return row == ConfigRow::BarCodes ? QString() : Res(43035);
}

}  // namespace quality
