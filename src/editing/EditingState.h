#pragma once
// What the record editors keep between calls: one struct, read through
// editing::State(). The folders above change it only through the
// functions below.
#include <QtGlobal>

namespace editing {

struct EditingState {
  bool SetupLoadSilent = false;  // the setup editor loads unseen
};

// The one instance; tests put it back with State() = {}.
EditingState& State();

// The start-up's unseen pass over the setup editor begins and ends: a load
// in between runs OK itself.
void BeginSilentSetupLoad();
void EndSilentSetupLoad();

}  // namespace editing
