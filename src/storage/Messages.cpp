/*
 * Puts messages on screen through the platform's box, or hands them to a hook while one is set;
 * two helpers work on the text of failure reasons. MsgBox goes straight to vbmsg and does not
 * consult the hook.
 */
#include "Messages.h"

#include <cerrno>
#include <cstring>

#include "runtime/ResStrings.h"

namespace basCommon {

namespace {
MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}
}  // namespace

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

void ShowMessage(const QString& text, MsgIcon icon, const QString& title) {
  const QString caption = title.isEmpty() ? LoadResString(101) : title;
  if (Hook()) {
    Hook()(text, icon, caption);
    return;
  }
  int flags = vbmsg::vbOKOnly;
  switch (icon) {
    case MsgIcon::Information: flags += vbmsg::vbInformation; break;
    case MsgIcon::Exclamation: flags += vbmsg::vbExclamation; break;
    case MsgIcon::Question: flags += vbmsg::vbQuestion; break;
    case MsgIcon::Critical: flags += vbmsg::vbCritical; break;
    case MsgIcon::None: break;
  }
  vbmsg::MsgBox(text, flags, caption);
}

int MsgBox(const QString& prompt, int buttons) { return vbmsg::MsgBox(prompt, buttons, LoadResString(101)); }

QString ReasonLine(const QString& why) {
  // "  Disk full " comes back as "Disk full.", while "Retry?" keeps its own ending.
  QString line = why.trimmed();
  if (line.isEmpty() || line.endsWith(QLatin1Char('.')) || line.endsWith(QLatin1Char('!')) ||
      line.endsWith(QLatin1Char('?')))
    return line;
  return line + QLatin1Char('.');
}

// Compares wording, not codes: strerror's text for one of the two errors must occur somewhere in
// the reason, so both have to be in the same language.
bool IsDiskFull(const QString& why) {
  for (int error : {ENOSPC, EDQUOT})
    if (why.contains(QString::fromLocal8Bit(std::strerror(error)))) return true;
  return false;
}

}  // namespace basCommon
