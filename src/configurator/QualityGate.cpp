#include "QualityGate.h"

#include "platform/ResStrings.h"
#include "quality/RunAllChecks.h"
#include "storage/Messages.h"
#include "storage/ModuleVars.h"
#include "storage/Trace.h"

namespace configurator {

namespace {
constexpr int kResGateUnavailable = 50150;

GateChecks& Checks() {
  static GateChecks c;
  return c;
}
}  // namespace

void SetQualityGateChecks(GateChecks checks) { Checks() = std::move(checks); }

bool HasQualityGateChecks() { return bool(Checks()); }

bool QualityCheckGate(GateCaller caller) {
  using namespace basCommon;
  TraceProc(QStringLiteral("basCommon:QualityCheckGate"));
  if (!Checks()) {
    // A gate that cannot check must not let a download through.
    ShowMessage(LoadResString(kResGateUnavailable), MsgIcon::Exclamation);
    QCFatalFound = 0;
    return false;
  }
  QCWaiting = -1;
  QCOnLoad = -1;
  QCFatalFound = 0;
  const bool fatal = Checks()(caller);
  QCWaiting = 0;
  if (fatal || QCFatalFound == -1) {
    // QCOnLoad stays as the checks left it: their results window reads it.
    QCFatalFound = 0;
    return false;
  }
  QCOnLoad = 0;
  return true;
}

void InstallTableChecks() {
  SetQualityGateChecks([](GateCaller) {
    using namespace basCommon;
    QString findings;
    const bool fatal = quality::RunAllChecksUnseen(&findings);
    if (fatal) ShowMessage(LoadResString(136) + QStringLiteral("\r\n\r\n") + findings, MsgIcon::Exclamation);
    else ShowMessage(LoadResString(50017), MsgIcon::Information);
    return fatal;
  });
}

}  // namespace configurator
