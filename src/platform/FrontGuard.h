#pragma once
// A window brought to the front keeps it against the window system's late
// activations. The window system may hand the front to another window of
// the program after the one the program brought forward: a window's
// activation waits until it is mapped (the Configurator shown just before
// a guide page), or a closing window's front falls back to the window it
// was last taken from (the main window under a closed dialog). So, from
// Take() on, a program window that becomes active before the operator has
// pressed a key or a button in the program hands the front back; a
// question that must be answered (a modal window) and the guarded window's
// own windows keep it. One window is guarded at a time: a Take() ends the
// guard of any other, so two guards never take the front from each other.
//
// A modal window (a message box, a question) keeps the front for the whole
// program: KeepModalWindowsActive() sets up that rule once.
#include <QObject>
#include <functional>

class QWidget;
class QWindow;

namespace frontguard {

class FrontGuard : public QObject {
 public:
  // window: the guarded window, the guard's parent. held: while it holds,
  // another window may have the front (the HotSync Manager's session).
  explicit FrontGuard(QWidget* window, std::function<bool()> held = {});
  ~FrontGuard() override;

  // Raises and activates the window, then guards its front until the
  // operator acts, another guard takes the front or Stop().
  void Take();
  void Stop();
  bool Guarding() const { return guarding_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ComeForward();
  void OtherWindowActive(QWindow* now);

  QWidget* window_;
  std::function<bool()> held_;
  bool guarding_ = false;
};

// While a modal window is on the screen it stays the active window, so
// that the operator's keys reach it: when the window system activates a
// window it blocks (the operator clicked that window), or leaves the
// program with no active window while its keyboard focus is still on one
// of the program's windows (it turned down the box's own request for the
// front), the modal window takes the front back once the event loop turns.
// A window of the modal window's own (the help it opened) keeps the front,
// and so does another program's window. Set up once for the application:
// the message box and every window of the program call it.
void KeepModalWindowsActive();

}  // namespace frontguard
