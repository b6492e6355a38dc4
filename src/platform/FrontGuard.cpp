#include "platform/FrontGuard.h"

#include <QApplication>
#include <QEvent>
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

}  // namespace frontguard
