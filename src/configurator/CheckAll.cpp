/*
 * Runs a series of checks against one host window, between BeginSeries and EndSeries, and turns
 * what they left behind into one message and one Verdict. The checks report through the host's
 * results and ProblemsFound and through the shared QCFatalFound flag, which are read here only
 * after EndSeries. CheckAll also keeps its verdict for LastVerdict; QuickStartCheck does not.
 */
#include "configurator/CheckAll.h"

#include "configurator/ConfiguratorState.h"
#include "forms/FormUtils.h"
#include "platform/MsgBox.h"
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/QualityState.h"
#include "quality/ResultSink.h"
#include "quality/TableChecks.h"
#include "storage/Trace.h"

namespace configurator {
namespace {

std::optional<Verdict> g_last;

TemplateChecks& Hook() {
  static TemplateChecks checks;
  return checks;
}

void Box(int id, int icon) { vbmsg::MsgBox(quality::Res(id), vbmsg::vbOKOnly + icon, quality::Res(101)); }

// A run that cannot start (another check runs) still answers a waiting
// requester: QCWaiting is cleared and the verdict says nothing ran.
Verdict Busy() {
  Box(50123, vbmsg::vbExclamation);
  quality::EndGateWait();
  return Verdict::NotRun;
}

}  // namespace

static Verdict RunCheckAll(quality::CheckHost& host);

void SetTemplateChecks(TemplateChecks checks) { Hook() = std::move(checks); }

void CheckTemplates(TemplateCheck check, quality::CheckHost& host) {
  if (Hook()) Hook()(check, host);
  else RunTemplateCheck(host, check);
}

void NothingToCheck(quality::CheckHost& host, bool backupRow) {
  using namespace basCommon;
  TraceProc(host.TraceText(backupRow ? QStringLiteral("cmdBackup2_Click") : QStringLiteral("cmdPrinter2_Click")));
  // For example, in Check All with no requester waiting, the Backup row gives false and unloads
  // nothing, while the Printing row gives true and unloads the other windows.
  const bool unload = !quality::State().QCWaiting && !(backupRow && quality::State().QCCheckAll);
  if (unload) host.UnloadOtherForms();
  if (quality::State().QCCheckAll) return;
  Box(50005, vbmsg::vbInformation);
}

std::optional<Verdict> LastVerdict() { return g_last; }
void ForgetLastVerdict() { g_last.reset(); }

Verdict CheckAll(quality::CheckHost& host) {
  const Verdict v = RunCheckAll(host);
  // Stored here, outside RunCheckAll, so that each of its returns is recorded, the NotRun of a
  // refused run included.
  g_last = v;
  return v;
}

static Verdict RunCheckAll(quality::CheckHost& host) {
  using namespace basCommon;
  TraceProc(host.TraceText(QStringLiteral("cmdCheckAll_Click")));
  if (!quality::BeginSeries(host)) return Busy();
  for (TemplateCheck t : {TemplateCheck::Download, TemplateCheck::Upload, TemplateCheck::Import, TemplateCheck::Export,
                          TemplateCheck::QuickButtons, TemplateCheck::Unattended})
    CheckTemplates(t, host);
  NothingToCheck(host, true);
  quality::CustomerCheck(host);
  quality::ItemCheck(host);
  quality::SalesTaxCheck(host);
  quality::PaymentCheck(host);
  NothingToCheck(host, false);
  quality::BarcodeCheck(host);
  quality::EndSeries(host);

  quality::ResultSink& results = host.Results();
  // Both are needed: rows that are only warnings set ProblemsFound without QCFatalFound, and such
  // a run goes on to 50017 below.
  if (host.ProblemsFound && quality::State().QCFatalFound) {
    if (configurator::State().UAFromMain) {
      Box(142, vbmsg::vbExclamation);
      configurator::State().UAFromMain = false;
    } else {
      // QCWaiting has to be tested before EndGateWait below clears it; afterwards the fatal flag
      // would be cleared even for a waiting requester, who would then miss the result.
      if (!quality::State().QCWaiting) quality::ClearFatal();
      Box(136, vbmsg::vbExclamation);
    }
    quality::EndGateWait();
    results.Show();
    return Verdict::Fatal;
  }
  Box(50017, vbmsg::vbInformation);
  results.Unload();
  quality::EndGateWait();
  configurator::State().QCOnLoad = false;
  return Verdict::NoFatal;
}

Verdict QuickStartCheck(quality::CheckHost& page) {
  using namespace basCommon;
  TraceProc(page.TraceText(QStringLiteral("cmdQC_Click")));
  // Tested before anything changes, so that a run refused here leaves the other windows open and
  // ReturnForm as it was; BeginSeries can still refuse below, after both have changed.
  if (quality::CheckRunning()) return Busy();
  page.UnloadOtherForms();
  configurator::State().ReturnForm = page.Window();
  if (!quality::BeginSeries(page)) return Busy();
  quality::CustomerCheck(page);
  quality::ItemCheck(page);
  quality::EndSeries(page);

  quality::ResultSink& results = page.Results();
  if (page.ProblemsFound) {
    if (quality::State().QCFatalFound) {
      quality::ClearFatal();
      Box(136, vbmsg::vbExclamation);
      quality::EndGateWait();
      results.Show();
      return Verdict::Fatal;
    }
    Box(50017, vbmsg::vbInformation);
    results.Unload();
    return Verdict::NoFatal;
  }
  Box(50017, vbmsg::vbInformation);
  quality::EndGateWait();
  results.Unload();
  configurator::State().QCOnLoad = false;
  BringFormToFrontByName(page.Window());
  return Verdict::NoFatal;
}

}  // namespace configurator
