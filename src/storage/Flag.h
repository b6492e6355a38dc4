#pragma once
// The program's flags hold -1 (set) or 0 (clear). Every test of a flag
// that is read in more than one place goes through IsSet, so that any
// other value means the same everywhere: set, as the settings file writes
// True for it.
#include <QtGlobal>

namespace basCommon {

constexpr bool IsSet(qint16 flag) { return flag != 0; }

}  // namespace basCommon
