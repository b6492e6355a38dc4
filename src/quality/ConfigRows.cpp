/*
 * Opens the window that belongs to a table row of the Configurator and supplies the row's hover
 * hints. Configure sends the customer, item and sales tax rows straight to the lambda open; the
 * other three go through edit, which first builds a table request and then calls open too.
 */
#include "quality/ConfigRows.h"

#include "forms/FormUtils.h"
#include "forms/TableRequest.h"
#include "forms/Forms.h"
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/QualityState.h"
#include "storage/Trace.h"

namespace quality {

namespace {
// The windows a row opens, above this folder: the Configurator's master and
// sales tax windows take no request, the editors a table request.
constexpr forms::WindowName<void> kConfigCust{"frmConfigCust"};
constexpr forms::WindowName<void> kConfigItem{"frmConfigItem"};
constexpr forms::WindowName<void> kConfigSTax{"frmConfigSTax"};
constexpr forms::WindowName<forms::TableRequest> kPaymentsEditor{"frmPay"};
constexpr forms::WindowName<forms::TableRequest> kItemEditor{"frmEditItem"};
constexpr forms::WindowName<forms::TableRequest> kLinksEditor{"frmChgLink"};
}  // namespace

void Configure(ConfigRow row) {
  using namespace basCommon;
  struct Editor {
    const char* handler;
    forms::WindowName<forms::TableRequest> window;
    forms::Table table;
    bool fromConfigurator;
  };
  // The pack is empty for windows that take no request and holds one request for the editors.
  auto open = [](const char* handler, const auto& window, auto&&... request) {
    TraceProc(QStringLiteral("frmConfig:") + QLatin1String(handler));
    // Unloading comes before opening, or the new window would be among those unloaded. CheckRun
    // applies the same QCWaiting rule to the Configurator.
    if (!quality::State().QCWaiting) UnloadOtherForms(kConfigurator.Name());
    forms::Open(window, request...);
  };
  auto edit = [&open](const Editor& e) {
    forms::TableRequest request = forms::RequestFor(e.table);
    request.FromConfigurator = e.fromConfigurator;
    open(e.handler, e.window, request);
  };
  switch (row) {
    case ConfigRow::Customers: open("cmdCust1_Click", kConfigCust); break;
    case ConfigRow::Items: open("cmdItems1_Click", kConfigItem); break;
    case ConfigRow::SalesTax: open("cmdSTax1_Click", kConfigSTax); break;
    case ConfigRow::Payments: edit({"cmdPay1_Click", kPaymentsEditor, forms::Table::Payments, true}); break;
    // The only editor row whose request has FromConfigurator false.
    case ConfigRow::BarCodes: edit({"cmdBarcode1_Click", kItemEditor, forms::Table::Item, false}); break;
    case ConfigRow::Links: edit({"cmdLinks1_Click", kLinksEditor, forms::Table::Links, true}); break;
  }
}

QString RowHint(ConfigRow row, RowButton button) {
  // Tested first, so Bar Codes gets the same Check hint as the other rows.
  if (button == RowButton::Check) return Res(43042);
  return row == ConfigRow::BarCodes ? QString() : Res(43035);
}

}  // namespace quality
