#pragma once
// How the unattended mode tells what it met at a HotSync: among the main
// window's notices, with the handheld it speaks of, so that nobody has to
// answer before the next handheld may synchronize; and the few boxes the
// mode stops at until the operator answers.
#include <QString>
#include <QStringList>

#include "storage/Messages.h"

class TransferLog;

namespace syncnotices {

// What the program met at this HotSync waits for the operator among the
// main window's notices, with the handheld it speaks of (the HotSync user
// under way): a box would hold up every handheld after it until someone
// came back to answer it. Only where no window keeps notices is it a box,
// which names the handheld first, unless the text opens with its name.
// A refused backup is such a notice too, whichever way it was refused.
void Tell(const QString& text, basCommon::MsgIcon icon);

// The one box the mode stops at until the operator answers: a handheld the
// links table does not know (or cannot know, its ID too long for a
// record), which ends the mode. It names the handheld first, as the
// notices do.
void Box(const QString& text, basCommon::MsgIcon icon);

// What an unattended HotSync tells of uploads that did not all arrive,
// one sentence a line: which groups did not (2105; 2128 with unrestored,
// the tables that wait to be put back), why each of their tables did not
// as far as the PC can tell (the handheld did not send it, another
// program held the PC's file, or the HotSync ended first), and which
// groups arrived whole and are in the PC's tables. Empty when every upload
// queued arrived.
QStringList NotArrived(const TransferLog& log, const QStringList& unrestored);

}  // namespace syncnotices
