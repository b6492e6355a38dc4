#include "Messages.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/ResStrings.h"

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
  QMessageBox::Icon qi = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::Information: qi = QMessageBox::Information; break;
    case MsgIcon::Exclamation: qi = QMessageBox::Warning; break;
    case MsgIcon::Question: qi = QMessageBox::Question; break;
    case MsgIcon::Critical: qi = QMessageBox::Critical; break;
    case MsgIcon::None: break;
  }
  QMessageBox box(qi, caption, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

}  // namespace basCommon
