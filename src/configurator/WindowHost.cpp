/*
 * Hands one process-wide progress pointer to window hosts as they prepare tables; whoever installs
 * it keeps it alive.
 */
#include "configurator/WindowHost.h"

namespace configurator {
namespace {
tableprep::PrepProgress* g_progress = nullptr;
}

tableprep::PrepHost WindowHost::Preparation() const {
  tableprep::PrepHost h = CheckHost::Preparation();
  h.progress = g_progress;
  return h;
}

void SetCheckProgress(tableprep::PrepProgress* progress) { g_progress = progress; }

}  // namespace configurator
