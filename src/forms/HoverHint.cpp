#include "forms/HoverHint.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ResStrings.h"

namespace forms {

HoverHint::HoverHint(QLabel* box, QObject* parent, Rule rule) : QObject(parent), box_(box), rule_(rule) {}

void HoverHint::Track(QWidget* control) {
  if (watched_.contains(control)) return;
  watched_.insert(control);
  if (rule_.trackControls) control->setMouseTracking(true);
  control->installEventFilter(this);
}

void HoverHint::Add(QWidget* control, const QString& hint) {
  Track(control);
  fixed_.insert(control, hint);
}

void HoverHint::Watch(const QList<QWidget*>& controls, Lookup hintOf) {
  lookup_ = std::move(hintOf);
  for (QWidget* w : controls) Track(w);
}

void HoverHint::WatchIds(const QList<QWidget*>& controls, std::function<int(const QObject*)> idOf) {
  Watch(controls, [idOf = std::move(idOf)](const QObject* w) {
    const int id = idOf(w);
    return id ? LoadResString(id) : QString();
  });
}

void HoverHint::SetDefault(QWidget* window, const QString& hint) {
  Default(window, [hint] { return hint; });
}

void HoverHint::SetDefault(QWidget* window, int textId) {
  Default(window, [textId] { return LoadResString(textId); });
}

void HoverHint::Default(QWidget* window, std::function<QString()> hint) {
  window->setMouseTracking(true);
  window->installEventFilter(this);
  window_ = window;
  default_ = std::move(hint);
}

bool HoverHint::Hinted(const QObject* control) const {
  return control && watched_.contains(control) && !HintOf(control).isEmpty();
}

QString HoverHint::HintOf(const QObject* control) const {
  const auto fixed = fixed_.constFind(control);
  if (fixed != fixed_.constEnd()) return *fixed;
  return lookup_ ? lookup_(control) : QString();
}

bool HoverHint::eventFilter(QObject* watched, QEvent* event) {
  const bool move = event->type() == QEvent::MouseMove;
  if (box_ && (move || event->type() == QEvent::Enter)) {
    // The control under the mouse, inside the watched one, for a move.
    const auto under = [&] {
      return static_cast<QWidget*>(watched)->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    };
    if (watched == window_) {
      if (move) {
        bool reset = true;
        if (rule_.reset == Reset::Background) reset = !under();
        else if (rule_.reset == Reset::OffHinted) reset = !Hinted(under());
        if (reset) box_->setText(default_());
      }
    } else if (watched_.contains(watched)) {
      bool keep = false;
      if (move && rule_.inner == Inner::AnyKeeps) keep = under();
      else if (move && rule_.inner == Inner::HintedKeeps) keep = Hinted(under());
      if (!keep) box_->setText(HintOf(watched));
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace forms
