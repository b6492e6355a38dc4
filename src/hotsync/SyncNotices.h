#pragma once
// How the unattended mode tells what it met at a HotSync: among the main
// window's notices, with the handheld it speaks of, so that nobody has to
// answer before the next handheld may synchronize; and the few boxes the
// mode stops at until the operator answers.
#include <QString>

#include "storage/Messages.h"

namespace syncnotices {

// What the program met at this HotSync waits for the operator among the
// main window's notices, with the handheld it speaks of (the HotSync user
// under way): a box would hold up every handheld after it until someone
// came back to answer it. Only where no window keeps notices is it a box,
// which names the handheld first, unless the text opens with its name.
void Tell(const QString& text, basCommon::MsgIcon icon);

// The boxes the mode stops at until the operator answers: a handheld the
// links table does not know, which ends the mode, and a refused backup.
void Box(const QString& text, basCommon::MsgIcon icon);

}  // namespace syncnotices
