#pragma once
// What the download, the install and the HotSync user chooser keep between
// calls: one struct, read through handheld::State(). The folders above
// change it only through the functions below.
#include <QString>

namespace handheld {

struct HandheldState {
  QString SelectedHSUser;  // the HotSync user chosen in frmHSID
};

// The one instance; tests put it back with State() = {}.
HandheldState& State();

// The HotSync user for the first links record: chosen, or none yet.
void ChooseHSUser(const QString& user);
void ForgetHSUser();

}  // namespace handheld
