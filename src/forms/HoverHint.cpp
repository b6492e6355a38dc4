#include "forms/HoverHint.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "forms/ScreenFit.h"
#include "runtime/ResStrings.h"

namespace forms {

namespace {

// A control the window placed itself: it has a name of the window's own.
// Qt's own parts of a control are named "qt_..." or not at all.
bool OwnControl(const QWidget* w) {
  const QString name = w->objectName();
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !IsClientScroller(w);
}

// A hint as the box shows it. A label breaks its lines at line feeds only
// and draws a carriage return as a blank.
QString Shown(QString hint) {
  hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  hint.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return hint;
}

}  // namespace

HoverHint::HoverHint(QLabel* box, QWidget* window) : QObject(window), box_(box), window_(window) {
  // A move a control drops (it does not track the mouse) or passes on (a
  // button, a disabled control) reaches no filter of the window's; the
  // application's filters see every move first.
  qApp->installEventFilter(this);
}

void HoverHint::Track(QWidget* control) {
  if (watched_.contains(control)) return;
  watched_.insert(control);
  order_ << control;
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

void HoverHint::SetDefault(const QString& hint) {
  default_ = [hint] { return hint; };
}

void HoverHint::SetDefault(int textId) {
  default_ = [textId] { return LoadResString(textId); };
}

QList<QWidget*> HoverHint::Controls() const {
  QList<QWidget*> out;
  for (const QPointer<QWidget>& w : order_)
    if (w) out << w;
  return out;
}

QStringList HoverHint::Hints() const {
  QStringList out;
  for (QWidget* w : Controls()) out << HintOf(w);
  if (default_) out << DefaultHint();
  out.removeDuplicates();
  return out;
}

QString HoverHint::HintOf(const QObject* control) const {
  const auto fixed = fixed_.constFind(control);
  if (fixed != fixed_.constEnd()) return Shown(*fixed);
  return lookup_ ? Shown(lookup_(control)) : QString();
}

QString HoverHint::DefaultHint() const { return default_ ? Shown(default_()) : QString(); }

void HoverHint::ShowFor(QWidget* under) {
  for (QWidget* w = under; w != window_; w = w->parentWidget()) {
    if (watched_.contains(w)) {
      box_->setText(HintOf(w));
      return;
    }
    if (OwnControl(w)) return;  // a control without a hint leaves the box alone
  }
  if (default_) box_->setText(DefaultHint());
}

bool HoverHint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseMove || !box_ || !watched->isWidgetType()) return false;
  auto* under = static_cast<QWidget*>(watched);
  if (under->window() != window_) return false;
  // The move as the window system sent it, to the control under the mouse;
  // a copy passed on to a parent has a child of its under the point.
  if (under->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) return false;
  ShowFor(under);
  return false;
}

}  // namespace forms
