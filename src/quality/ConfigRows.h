#pragma once
// The Configure buttons and hover hints of the Configurator's table rows,
// for the Configurator window to wire up: its cmdCust1_Click calls
// Configure(ConfigRow::Customers), the MouseMove of cmdCust2 puts
// RowHint(ConfigRow::Customers, RowButton::Check) into lblInfo, and so on.
//
// Configure opens the row's window by name (frmConfigCust, frmConfigItem,
// frmConfigSTax, frmPay, frmEditItem, frmChgLink) without waiting for it;
// no window is unloaded while a requester of the quality-check gate waits.
#include <QString>

namespace quality {

enum class ConfigRow { Customers, Items, Links, SalesTax, Payments, BarCodes };
enum class RowButton { Configure, Check };

void Configure(ConfigRow row);

// The hint for lblInfo; empty where the button has none (Bar Codes'
// Configure), which leaves the label as it was.
QString RowHint(ConfigRow row, RowButton button);

}  // namespace quality
