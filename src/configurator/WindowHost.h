#pragma once
// The check host of a Configurator-family window (frmConfig, frmConfigCust,
// frmConfigItem, frmConfigSTax): the window's name, its table object, work
// grids and counters (quality/CheckFrame.h). Its table preparation reports
// to the progress window, or to what SetCheckProgress installed (tests).
#include "quality/CheckFrame.h"

namespace tableprep {
class PrepProgress;
}

namespace configurator {

class WindowHost final : public quality::CheckHost {
 public:
  using CheckHost::CheckHost;
  tableprep::PrepHost Preparation() const override;
};

// Where the preparation of every window host reports; nullptr (the start)
// the progress window.
void SetCheckProgress(tableprep::PrepProgress* progress);

}  // namespace configurator
