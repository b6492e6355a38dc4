#pragma once
// How the export's engines talk with the operator without a window of
// their own: a question goes to the window's Ask, and what the operator is
// to be told comes back as notices, which the window shows in their order.
#include <QString>
#include <functional>

#include "storage/Messages.h"

namespace exportrun {

// A message box's text and icon.
struct Notice {
  QString text;
  basCommon::MsgIcon icon = basCommon::MsgIcon::None;
  bool operator==(const Notice&) const = default;
};

// A Yes/No question put to the operator; true for Yes.
using Ask = std::function<bool(const QString& question)>;

}  // namespace exportrun
