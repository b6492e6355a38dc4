#pragma once
// The table checks, each run for a host window (CheckFrame.h). The
// Configurator's Check buttons (cmdCust2_Click, cmdSTax2_Click,
// cmdItems2_Click, cmdBarcode2_Click, cmdPay2_Click, cmdLinks2_Click), the
// Check buttons of frmConfigCust, frmConfigItem and frmConfigSTax
// (cmdQC_Click) and Quick Start page 4 (QCCust, QCItems) call these with
// themselves as the host; the host's name picks the trace text.
//
// Every check writes one result row per kind of problem, "Fatal" or "Warn",
// with the records concerned (the numbers of the table as its preparation
// rewrote it). A table without records adds no row. A table that is missing
// or cannot be read adds a "Fatal" row naming it (the bar-code check, which
// only warns, tells the operator instead when run alone).
namespace quality {

class CheckHost;

// KEMSTAX.DBF, then KEMCUST.DBF sorted; blank, duplicate and malformed
// customer keys and sales tax codes no sales tax record has. All Fatal.
void CustomerCheck(CheckHost& host);
// KEMSTAX.DBF sorted; blank, duplicate and malformed codes. All Fatal.
void SalesTaxCheck(CheckHost& host);
// KEMITEM.DBF sorted and KEMBARIN.DBF rebuilt; keys, codes and prices.
void ItemCheck(CheckHost& host);
// KEMITEM.DBF sorted and KEMBARIN.DBF rebuilt; the bar codes. All Warn.
void BarcodeCheck(CheckHost& host);
// KEMPAY.DBF, only read: codes CASH, CHECK or CARD.
void PaymentCheck(CheckHost& host);
// KEMLINK.DBF, only read, against the PC's HotSync users. Not part of a
// series of all checks.
void LinksCheck(CheckHost& host);

}  // namespace quality
