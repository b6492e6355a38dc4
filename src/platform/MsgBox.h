#pragma once
// The system message box with the old button and icon codes, and a way for
// tests to answer it without a window.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vbmsg {

// Buttons (low bits) and icons, added together as of old.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

struct Call {
  QString prompt;
  int buttons = 0;
  QString title;
};

// Shows a modal box owned by BoxOwner() and returns the button pressed;
// closing it counts as Cancel (or No where there is no Cancel, OK for a box
// with OK alone). The box has no minimise button: it goes and comes back
// with its owner, never apart from it.
int MsgBox(const QString& prompt, int buttons, const QString& title);

// The window a box of the program belongs to: the modal window that is
// up, else the active window, else the newest of the program's shown
// windows that is not minimised (nullptr when none is shown).
QWidget* BoxOwner();

// While an object of this class lives, boxes are not shown: each call is
// recorded and answered by answer (vbOK, or the first button, when unset).
class ScopedResponder {
 public:
  explicit ScopedResponder(std::function<int(const Call&)> answer = {});
  ~ScopedResponder();
  ScopedResponder(const ScopedResponder&) = delete;
  ScopedResponder& operator=(const ScopedResponder&) = delete;
  const QList<Call>& calls() const { return calls_; }
  // The prompts of the recorded calls, in order.
  QStringList prompts() const;

 private:
  std::function<int(const Call&)> answer_;
  QList<Call> calls_;
  ScopedResponder* outer_;
  friend int MsgBox(const QString&, int, const QString&);
};

}  // namespace vbmsg
