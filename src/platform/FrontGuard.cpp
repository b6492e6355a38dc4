#include "platform/FrontGuard.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/WinApi.h"

namespace frontguard {

namespace {
FrontGuard* guarding = nullptr;  // the one that guards now
}

FrontGuard::FrontGuard(QWidget* window, std::function<bool()> held)
    : QObject(window), window_(window), held_(std::move(held)) {
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { OtherWindowActive(now); });
}

FrontGuard::~FrontGuard() { Stop(); }

void FrontGuard::Take() {
  if (guarding && guarding != this) guarding->Stop();
  ComeForward();
  if (!guarding_) qApp->installEventFilter(this);
  guarding_ = true;
  guarding = this;
}

void FrontGuard::Stop() {
  if (guarding_) qApp->removeEventFilter(this);
  guarding_ = false;
  if (guarding == this) guarding = nullptr;
}

void FrontGuard::ComeForward() {
  winapi::Raise(window_);
  window_->activateWindow();
}

bool FrontGuard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  // The operator chooses the front from now on.
  if (t == QEvent::MouseButtonPress || t == QEvent::KeyPress || t == QEvent::TouchBegin) Stop();
  return QObject::eventFilter(watched, event);
}

void FrontGuard::OtherWindowActive(QWindow* now) {
  if (!guarding_ || !now || !window_->isVisible() || (held_ && held_())) return;
  if (now->modality() != Qt::NonModal || QApplication::activeModalWidget()) return;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowHandle() != now) continue;
    for (QWidget* w = top; w; w = w->parentWidget())
      if (w == window_) return;
  }
  ComeForward();
}

namespace {

// Whether modal keeps the operator from window.
bool Blocks(const QWindow* modal, const QWindow* window) {
  if (window == modal || modal->isAncestorOf(window, QWindow::IncludeTransients)) return false;
  if (window->type() == Qt::Popup || window->type() == Qt::ToolTip) return false;
  if (modal->modality() == Qt::ApplicationModal) return true;
  return window->isAncestorOf(modal, QWindow::IncludeTransients);  // window modal: its own windows
}

// The X11 events the rule reads: their type is the first byte (its top bit
// marks an event another client sent).
constexpr quint8 kFocusIn = 9;
constexpr quint8 kFocusOut = 10;

// Whether the window system's keyboard focus is on a window of the program,
// as its last focus event says. Qt hands the focus from a window that a
// modal one blocks on to the modal window; when the window system turns
// that down, Qt has no active window while the focus is still on one of
// the program's windows, and the keys go nowhere.
class FocusWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !message) return false;
    const quint8 kind = *static_cast<const quint8*>(message) & 0x7F;
    if (kind == kFocusIn) inside = true;
    else if (kind == kFocusOut) inside = false;
    return false;
  }
  bool inside = false;
};

void TakeBack(QWindow* modal) {
  QTimer::singleShot(0, modal, [m = QPointer<QWindow>(modal)] {
    if (!m || !m->isVisible() || QGuiApplication::modalWindow() != m || QGuiApplication::focusWindow() == m) return;
    // The offscreen platform of the tests keeps no order to raise in.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) m->raise();
    m->requestActivate();
  });
}

}  // namespace

void KeepModalWindowsActive() {
  static FocusWatch watch;
  static QPointer<QCoreApplication> setUpFor;
  if (!qApp || setUpFor == qApp) return;
  setUpFor = qApp;
  qApp->installNativeEventFilter(&watch);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !modal->isVisible()) return;
    if (now ? Blocks(modal, now) : watch.inside) TakeBack(modal);
  });
}

}  // namespace frontguard
