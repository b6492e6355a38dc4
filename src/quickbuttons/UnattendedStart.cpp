/*
 * Takes a saved template to the running unattended mode in a fixed order: read, apply, quality
 * gate, switch. Each step that fails returns its own outcome at once, so later steps can rely on
 * the earlier ones.
 */
#include "UnattendedStart.h"

#include "configurator/QualityGate.h"
#include "forms/Forms.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/UnattendedTemplate.h"
#include "hotsync/frmRemoteSync.h"
#include "runtime/ResStrings.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"

namespace qbremote {

StartOutcome StartUnattended(const QString& name) {
  using namespace basCommon;
  // The file is read over a copy of the current settings, so a failed read returns before the
  // shared ones are touched.
  UnattendedTemplate::Settings s = UnattendedTemplate::Current();
  QString error;
  const UnattendedTemplate::Result r = UnattendedTemplate::Read(UnattendedTemplate::FileOf(name), &s, &error);
  if (r != UnattendedTemplate::Result::Done) {
    if (error.isEmpty()) error = name;
    ShowMessage(LoadResString(2101).arg(name, error), MsgIcon::Exclamation);
    return StartOutcome::Unreadable;
  }
  UnattendedTemplate::Apply(s);
  if (storage::State().RemoteSelect) {
    ShowMessage(LoadResString(135), MsgIcon::Information);
    // A fatal finding leaves the mode off and the main window untouched.
    if (!configurator::QualityCheckGate(configurator::GateCaller::UnattendedStart)) return StartOutcome::Refused;
  }
  // Both halves must hold: a start that reports success but leaves Started() false is undone below
  // like a failed one.
  if (UnattendedMode::StartUnattended(name) && UnattendedMode::Started()) return StartOutcome::Started;
  // The unattended window said why; nothing of the start may stay.
  hotsync::EndRemoteSync();
  forms::Unload(QString::fromLatin1(frmRemoteSync::kName));
  MainSyncDisplay::ApplyInactiveLook();
  return StartOutcome::Failed;
}

}  // namespace qbremote
