/*
 * Holds the single FormsState behind State() and the small functions that change it for other
 * folders; the state reset registered at start-up puts its fields back to their defaults.
 */
#include "forms/FormsState.h"

#include "forms/Forms.h"
#include "storage/StorageState.h"

namespace forms {

FormsState& State() {
  static FormsState state;
  return state;
}

void EndChildWait() { State().ChildFormOpen = false; }
void BeginChildWait() { State().ChildFormOpen = true; }
void SettleChildWait() { State().ChildFormOpen = OpenWaits() > 0; }

void NoteMainSyncLoaded(bool loaded) { State().MainSyncLoaded = loaded; }

void SetErrorCount(qint32 count) { State().ErrorCount = count; }

namespace {
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace forms
