#include "QualityGate.h"

#include <QCoreApplication>

#include "configurator/CheckAll.h"
#include "configurator/ConfiguratorState.h"
#include "configurator/frmConfig.h"
#include "forms/Forms.h"
#include "platform/MsgBox.h"
#include "platform/ResStrings.h"
#include "quality/CheckFrame.h"
#include "quality/QualityState.h"
#include "storage/Trace.h"
#include "configurator/frmConfigMsg.h"

namespace configurator {

namespace {
constexpr int kResGateUnavailable = 50150;
constexpr int kResCheckRunning = 50123;

GateChecks& Double() {
  static GateChecks c;
  return c;
}

// A gate run that could not give a verdict: nothing may pass, and nothing
// is left waiting.
bool Refuse(int message) {
  using namespace basCommon;
  if (message) vbmsg::MsgBox(LoadResString(message), vbmsg::vbOKOnly + vbmsg::vbExclamation, LoadResString(101));
  QCWaiting = 0;
  QCOnLoad = 0;
  QCFatalFound = 0;
  return false;
}

bool RunDouble(GateCaller caller) {
  using namespace basCommon;
  QCWaiting = -1;
  QCOnLoad = -1;
  QCFatalFound = 0;
  const bool fatal = Double()(caller);
  QCWaiting = 0;
  if (fatal || QCFatalFound == -1) {
    QCFatalFound = 0;
    return false;
  }
  QCOnLoad = 0;
  return true;
}

bool RunConfigurator() {
  using namespace basCommon;
  const QString name = QStringLiteral("frmConfig");
  if (!forms::IsRegistered(name)) return Refuse(kResGateUnavailable);
  if (quality::CheckRunning()) {
    // The flags belong to the run under way: only this request is refused.
    vbmsg::MsgBox(LoadResString(kResCheckRunning), vbmsg::vbOKOnly + vbmsg::vbExclamation, LoadResString(101));
    return false;
  }
  // The run starts from a fresh window: one the operator has open goes.
  if (forms::IsLoaded(name) && (!forms::Unload(name) || forms::IsLoaded(name))) return Refuse(kResGateUnavailable);

  ForgetLastVerdict();
  QCWaiting = -1;
  QCOnLoad = -1;
  try {
    frmConfig::RunCheckAllUnseen();
  } catch (...) {
    // Whatever broke the run, the requester must not wait nor pass.
    forms::Unload(name);
    return Refuse(kResGateUnavailable);
  }
  // The whole run happened inside the call: a requester that still waits
  // now would wait forever.
  QCoreApplication::processEvents();
  const std::optional<Verdict> verdict = LastVerdict();
  if (!verdict || *verdict == Verdict::NotRun || IsSet(QCWaiting)) {
    // A run that could not start has said why itself.
    forms::Unload(name);
    return Refuse(verdict ? 0 : kResGateUnavailable);
  }
  QCWaiting = 0;
  if (QCFatalFound == -1) {
    QCFatalFound = 0;
    return false;
  }
  return *verdict == Verdict::NoFatal;
}

}  // namespace

void SetQualityGateChecks(GateChecks checks) { Double() = std::move(checks); }

bool HasQualityGateChecks() { return bool(Double()); }

void QualityCheckAllUnseen() {
  using namespace basCommon;
  QCOnLoad = -1;
  frmConfig::RunCheckAllUnseen();
  forms::Unload(QString::fromLatin1(frmConfig::kName));
  if (!forms::IsLoaded(QString::fromLatin1(frmConfigMsg::kName))) QCOnLoad = 0;
}

bool QualityCheckGate(GateCaller caller) {
  using namespace basCommon;
  TraceProc(QStringLiteral("basCommon:QualityCheckGate"));
  const bool pass = Double() ? RunDouble(caller) : RunConfigurator();
  // The unattended window's origin matters for this run only.
  if (caller == GateCaller::UnattendedStart) UAFromMain = 0;
  return pass;
}

}  // namespace configurator
