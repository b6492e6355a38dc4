#pragma once
// Every message box of the shared services goes through here, so that the
// program's own box can take over in one place and tests can record a
// message instead of waiting on a modal box.
#include <QString>
#include <functional>

#include "platform/MsgBox.h"

namespace basCommon {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };

// The system message box with one OK button; an empty title gives the
// program's title (string 101).
void ShowMessage(const QString& text, MsgIcon icon, const QString& title = QString());

using MessageHook = std::function<void(const QString& text, MsgIcon icon, const QString& title)>;
// Replaces the box until reset with an empty hook. The title passed on is
// the one shown.
void SetMessageHook(MessageHook hook);

// A box with the given vbmsg buttons and icon (vbmsg::vbYesNo +
// vbmsg::vbQuestion) and the title string 101; the answer is vbmsg::vbYes,
// vbNo, vbOK ... Tests answer it with a vbmsg::ScopedResponder.
int MsgBox(const QString& prompt, int buttons);

// A reason (the system's words, a table and its holder) set on a line of
// its own in a message: trimmed, and ending in a full stop as the
// message's own sentences do. Empty stays empty.
QString ReasonLine(const QString& why);

// Whether a reason in the system's words is a disk out of room (full, or
// its quota reached): what making room on it mends, unlike a lock.
bool IsDiskFull(const QString& why);

}  // namespace basCommon
