#pragma once
// The quality-check gate: the one way a download, the unattended start, the
// live install and the Quick Start check ask for every quality check to run
// unseen before they go on.
//
// Contract:
//  - QualityCheckGate(caller) sets QCWaiting and QCOnLoad to -1, hands over
//    to the installed checks and returns once they have given their verdict.
//  - The checks run every quality check, show their own messages (the fatal
//    notice and the results window, or "No fatal problems found in data
//    tables!") and return true when a check found a "Fatal" problem.
//  - On a fatal verdict QCFatalFound is -1 while the checks' windows show
//    it, and the gate clears it to 0 before it returns false: the caller
//    stops without queuing anything. Otherwise QCWaiting and QCOnLoad are 0
//    and the gate returns true.
//  - Without installed checks the gate never passes silently: it tells the
//    operator that the quality check is not available and returns false,
//    as after a fatal finding.
// The Configurator installs its checks when it registers; tests install a
// double.
#include <QString>
#include <functional>

namespace configurator {

enum class GateCaller {
  Download,         // the download window's OK
  UnattendedStart,  // the main window's unattended start
  LiveInstall,      // the installation window's live install
  QuickStart,       // the Quick Start guide's check
};

// Runs every check unseen, shows what it found; true when fatal.
using GateChecks = std::function<bool(GateCaller caller)>;

// Installs the checks (an empty function removes them).
void SetQualityGateChecks(GateChecks checks);
bool HasQualityGateChecks();

// True when the caller may go on: the checks ran and found nothing fatal.
bool QualityCheckGate(GateCaller caller);

// Installs the table checks of the quality folder as the gate's checks, with
// their findings told in a message box until the results window takes
// them over: a fatal finding shows 136 and the fatal rows' problems; a clean
// run shows 50017.
void InstallTableChecks();

}  // namespace configurator
