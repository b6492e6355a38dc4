#pragma once
// The quality-check gate: the one way a download, the unattended start, the
// live install and the Quick Start guide ask for the quality checks to run
// unseen before they go on.
//
// The requester's part, in this order:
//  1. it shows message 135 ("The system will now perform a Quality Check
//     ...") itself;
//  2. the download and install windows unload every other window but
//     themselves (the unattended start does not);
//  3. it calls QualityCheckGate(caller) and goes on only when it returns
//     true; on false it gives its operation up without a message of its own
//     (the gate or the checks have told the operator) and changes nothing.
//
// What QualityCheckGate does: with QCWaiting and QCOnLoad set it loads the
// Configurator frmConfig unseen and runs Check All on it
// (frmConfig::RunCheckAllUnseen; a Configurator already loaded is unloaded
// first, so that the run starts from a fresh window). Check All
// (CheckAll.h) shows its messages (50017, or 136 / 142 and the
// results window) and gives its verdict in QCFatalFound. The gate reads it
// and clears it:
//  - fatal: QCFatalFound clear, QCWaiting clear, the results window open and the
//    unseen Configurator left loaded until the results window's OK;
//    returns false;
//  - no fatal row: QCWaiting and QCOnLoad clear, the Configurator loaded and
//    unseen; returns true.
// For the unattended start UAFromMain is 0 after the gate, whatever the
// verdict.
// Any failure of the run itself (no Configurator to load, a check already
// running, a run that gave no verdict) refuses: the operator is told
// (50150, or 50123 for a running check), QCWaiting, QCOnLoad and
// QCFatalFound are clear and the result is false. The gate never waits.
#include <QString>
#include <functional>

namespace configurator {

enum class GateCaller {
  Download,         // the download window's OK
  UnattendedStart,  // the unattended start
  LiveInstall,      // the installation window's live install
  QuickStart,       // the Quick Start guide
};

// True when the caller may go on: the checks ran and found nothing fatal.
bool QualityCheckGate(GateCaller caller);

// The main window's Quality Check of all processes, once the operator said
// Yes and the other windows are unloaded: Check All run unseen on a fresh
// Configurator, which is unloaded again when it returns. A results window
// left showing ends the run at its OK (QCOnLoad -1 until then); without
// one QCOnLoad is 0 afterwards, as no window is left to clear it.
void QualityCheckAllUnseen();

// For tests of the requesters: a double that stands for the whole run of
// the checks (it shows what it likes and returns true for a fatal verdict,
// or sets QCFatalFound). While one is installed the Configurator is not
// loaded. An empty function removes it.
using GateChecks = std::function<bool(GateCaller caller)>;
void SetQualityGateChecks(GateChecks checks);
bool HasQualityGateChecks();

}  // namespace configurator
