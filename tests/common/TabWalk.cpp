#include "TabWalk.h"

#include "KeyPress.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace {

// A grid may take Tab from cell to cell before it lets the focus go.
constexpr int kMostPresses = 5000;

bool IsButton(const QWidget* w) { return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w); }

// The control a focused widget belongs to: the outermost box around it
// whose focus goes to a part of it (a tab widget's pages are controls of
// their own).
QWidget* ControlOf(QWidget* w, const QWidget* window) {
  QWidget* control = w;
  for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
    QWidget* proxy = p->focusProxy();
    if (proxy && p->isAncestorOf(proxy) && !qobject_cast<QTabWidget*>(p)) control = p;
  }
  return control;
}

QString NameOf(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The shown, enabled controls Tab can reach.
QList<QWidget*> Reachable(QWidget* window) {
  QList<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || w->focusProxy()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisibleTo(window) || !w->isEnabled()) continue;
    QWidget* c = ControlOf(w, window);
    if (!out.contains(c)) out << c;
  }
  return out;
}

// a comes before b by their places: compared where they part, as the
// children of the innermost widget holding both.
bool Before(QWidget* a, QWidget* b, const QWidget* window) {
  QList<QWidget*> ca, cb;
  for (QWidget* x = a; x && x != window; x = x->parentWidget()) ca.prepend(x);
  for (QWidget* x = b; x && x != window; x = x->parentWidget()) cb.prepend(x);
  qsizetype k = 0;
  while (k < ca.size() && k < cb.size() && ca[k] == cb[k]) ++k;
  if (k == ca.size()) return true;  // a holds b
  if (k == cb.size()) return false;
  const QRect ra = ca[k]->geometry(), rb = cb[k]->geometry();
  const int half = std::min(ra.height(), rb.height()) / 2;
  if (std::abs(ra.top() - rb.top()) < half) return ra.left() < rb.left();
  return ra.top() < rb.top();
}

// With the tab character, as the keyboard sends it: a text box that takes
// Tab as a character types it and keeps the focus.
void PressTab(QWidget* focus) { PressKey(focus, Qt::Key_Tab, QStringLiteral("\t")); }

struct Walk {
  QList<QWidget*> controls;
  QWidget* stuckIn = nullptr;
};

Walk WalkWindow(QWidget* window) {
  Walk walk;
  QWidget* start = window->focusWidget();
  if (!start) {
    const QList<QWidget*> reachable = Reachable(window);
    if (reachable.isEmpty()) return walk;
    reachable.first()->setFocus(Qt::TabFocusReason);
    start = window->focusWidget();
    if (!start) return walk;
  }
  walk.controls << ControlOf(start, window);
  for (int i = 0; i < kMostPresses; ++i) {
    QWidget* before = window->focusWidget();
    PressTab(before);
    QWidget* now = window->focusWidget();
    if (!now || now == start) return walk;
    if (now == before && !qobject_cast<QAbstractItemView*>(now)) break;
    QWidget* c = ControlOf(now, window);
    if (c != walk.controls.last()) walk.controls << c;
  }
  walk.stuckIn = ControlOf(window->focusWidget(), window);
  return walk;
}

}  // namespace

QList<QWidget*> TabWalk(QWidget* window) { return WalkWindow(window).controls; }

QStringList NamesOf(const QList<QWidget*>& controls) {
  QStringList out;
  for (const QWidget* w : controls) out << NameOf(w);
  return out;
}

QStringList TabOrderFaults(QWidget* window) {
  QStringList faults;
  const Walk walk = WalkWindow(window);
  if (walk.stuckIn) faults << QStringLiteral("Tab stays in ") + NameOf(walk.stuckIn);
  for (QWidget* c : Reachable(window))
    if (!walk.controls.contains(c)) faults << QStringLiteral("never reached: ") + NameOf(c);
  QList<QWidget*> seq = walk.controls;
  const qsizetype n = seq.size();
  if (n < 2) return faults;
  // The walk is a ring: it begins with the field after the last button,
  // else after the one step that goes back up the window.
  QList<qsizetype> buttonToField, backwards;
  for (qsizetype i = 0; i < n; ++i) {
    QWidget* a = seq[i];
    QWidget* b = seq[(i + 1) % n];
    if (IsButton(a) && !IsButton(b)) buttonToField << (i + 1) % n;
    if (IsButton(a) == IsButton(b) && !Before(a, b, window)) backwards << (i + 1) % n;
  }
  if (buttonToField.size() > 1) faults << QStringLiteral("buttons among the fields: ") + NamesOf(seq).join(" > ");
  const qsizetype first = !buttonToField.isEmpty() ? buttonToField.first() : !backwards.isEmpty() ? backwards.first() : 0;
  std::rotate(seq.begin(), seq.begin() + first, seq.end());
  for (qsizetype i = 1; i < n; ++i)
    if (IsButton(seq[i - 1]) == IsButton(seq[i]) && !Before(seq[i - 1], seq[i], window))
      faults << NameOf(seq[i - 1]) + QStringLiteral(" before ") + NameOf(seq[i]) + QStringLiteral(" (") +
                    NamesOf(seq).join(" > ") + QStringLiteral(")");
  return faults;
}
