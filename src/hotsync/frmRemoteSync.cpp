/*
 * Switches the unattended mode on by loading a window that stays hidden. StartUnattended stores
 * the template name in the shared storage state, and Form_Load picks it up there, then either
 * begins the mode or ends it and unloads itself. The outcome comes back through RemoteSyncActive,
 * as the load returns none.
 */
#include "frmRemoteSync.h"

#include "forms/FormsState.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/UnattendedTemplate.h"
#include "runtime/ResStrings.h"
#include "handheldsim/HotSyncManager.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

frmRemoteSync::frmRemoteSync() : Form(QString::fromLatin1(kName)) {}

void frmRemoteSync::Form_Load() {
  basCommon::TraceProc(QStringLiteral("frmRemoteSync:Form_Load"));
  using namespace UnattendedTemplate;
  // Read works on a copy of the current settings; Apply runs only after Done, so a template that
  // fails partway is not applied.
  Settings s = Current();
  QString error;
  const Result r = Read(FileOf(storage::State().RemoteSyncSettings), &s, &error);
  if (r != Result::Done) {
    // The mode may still be on from an earlier start, and Form_Unload does not call this.
    hotsync::EndRemoteSync();
    MainSyncDisplay::ApplyInactiveLook();
    basCommon::ShowMessage(LoadResString(2101).arg(storage::State().RemoteSyncSettings, error),
                           basCommon::MsgIcon::Exclamation);
    Unload();
    return;
  }
  Apply(s);
  hotsync::BeginRemoteSync();
  hide();
  MainSyncDisplay::ApplyActiveLook();
  // The mode waits for every HotSync; HotSync Manager shows that it does.
  handheldsim::Manager::Instance().BeginWait(objectName(), LoadResString(113) + QStringLiteral("..."));
}

void frmRemoteSync::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  basCommon::TraceProc(QStringLiteral("frmRemoteSync:Form_Unload"));
  // Also runs after a failed load, where BeginWait was not reached.
  handheldsim::Manager::Instance().EndWait(objectName());
  forms::EndChildWait();
}

namespace UnattendedMode {

bool StartUnattended(const QString& name) {
  storage::NameUnattendedTemplate(name);
  // Seam: a template that downloads passes the Configurator's quality check
  // here once that exists; a fatal result ends the start before the window.
  MainSyncDisplay::HideToolsPages();
  // Form_Load must run again to read the newly named template.
  forms::Unload(QString::fromLatin1(frmRemoteSync::kName));
  forms::Load<frmRemoteSync>();
  return hotsync::State().RemoteSyncActive;
}

bool Started() {
  return hotsync::State().RemoteSyncActive && forms::IsLoaded(QString::fromLatin1(frmRemoteSync::kName));
}

void cmdStopRemoteSync_Click() {
  MainSyncDisplay::Stop();
}

}  // namespace UnattendedMode
