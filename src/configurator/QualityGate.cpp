#include "QualityGate.h"

#include <QCoreApplication>

#include "configurator/CheckAll.h"
#include "configurator/ConfiguratorState.h"
#include "configurator/frmConfig.h"
#include "forms/Forms.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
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
  quality::EndGateWait();
  configurator::State().QCOnLoad = false;
  quality::ClearFatal();
  return false;
}

bool RunDouble(GateCaller caller) {
  using namespace basCommon;
  quality::BeginGateWait();
  configurator::State().QCOnLoad = true;
  quality::ClearFatal();
  const bool fatal = Double()(caller);
  quality::EndGateWait();
  if (fatal || quality::State().QCFatalFound) {
    quality::ClearFatal();
    return false;
  }
  configurator::State().QCOnLoad = false;
  return true;
}

bool RunConfigurator() {
  using namespace basCommon;
  const QString name = QString::fromLatin1(frmConfig::kName);
  if (!forms::IsRegistered(name)) return Refuse(kResGateUnavailable);
  if (quality::CheckRunning()) {
    // The flags belong to the run under way: only this request is refused.
    vbmsg::MsgBox(LoadResString(kResCheckRunning), vbmsg::vbOKOnly + vbmsg::vbExclamation, LoadResString(101));
    return false;
  }
  // The run starts from a fresh window: one the operator has open goes.
  if (forms::IsLoaded(name) && (!forms::Unload(name) || forms::IsLoaded(name))) return Refuse(kResGateUnavailable);

  ForgetLastVerdict();
  quality::BeginGateWait();
  configurator::State().QCOnLoad = true;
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
  if (!verdict || *verdict == Verdict::NotRun || quality::State().QCWaiting) {
    // A run that could not start has said why itself.
    forms::Unload(name);
    return Refuse(verdict ? 0 : kResGateUnavailable);
  }
  quality::EndGateWait();
  if (quality::State().QCFatalFound) {
    quality::ClearFatal();
    return false;
  }
  return *verdict == Verdict::NoFatal;
}

}  // namespace

void SetQualityGateChecks(GateChecks checks) { Double() = std::move(checks); }

bool HasQualityGateChecks() { return bool(Double()); }

void QualityCheckAllUnseen() {
  using namespace basCommon;
  configurator::State().QCOnLoad = true;
  frmConfig::RunCheckAllUnseen();
  forms::Unload(QString::fromLatin1(frmConfig::kName));
  if (!forms::IsLoaded(QString::fromLatin1(frmConfigMsg::kName))) configurator::State().QCOnLoad = false;
}

bool QualityCheckGate(GateCaller caller) {
  using namespace basCommon;
  TraceProc(QStringLiteral("basCommon:QualityCheckGate"));
  const bool pass = Double() ? RunDouble(caller) : RunConfigurator();
  // The unattended window's origin matters for this run only.
  if (caller == GateCaller::UnattendedStart) configurator::State().UAFromMain = false;
  return pass;
}

}  // namespace configurator
