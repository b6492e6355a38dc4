#include "forms/TabOrder.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace forms {

namespace {

// A control, or a frame with the controls inside it, where it stands in
// its parent.
struct Item {
  QRect place;
  QList<QWidget*> controls;
};

bool IsButton(const QWidget* w) { return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w); }

bool TakesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// Widgets that hold controls of their own even though Tab reaches them.
bool HoldsControls(const QWidget* w) {
  return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QScrollArea*>(w) ||
         qobject_cast<const QGroupBox*>(w);
}

// Top to bottom; within a row left to right. The lower of two controls is
// in the upper one's row when its top is less than half the smaller of
// their heights below the row's top.
void SortByPlace(QList<Item>& items) {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.place.top() != b.place.top() ? a.place.top() < b.place.top() : a.place.left() < b.place.left();
  });
  for (qsizetype first = 0; first < items.size();) {
    const QRect row = items[first].place;
    qsizetype end = first + 1;
    while (end < items.size() &&
           items[end].place.top() < row.top() + std::min(row.height(), items[end].place.height()) / 2)
      ++end;
    std::stable_sort(items.begin() + first, items.begin() + end,
                     [](const Item& a, const Item& b) { return a.place.left() < b.place.left(); });
    first = end;
  }
}

void Collect(const QWidget* parent, QList<QWidget*>& out) {
  QList<Item> items;
  for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isWindow()) continue;
    Item item{c->geometry(), {}};
    QWidget* proxy = c->focusProxy();
    if (HoldsControls(c)) {
      // A checkable frame's own box comes before what it holds.
      if (qobject_cast<QGroupBox*>(c) && TakesTab(c) && !proxy) item.controls << c;
      Collect(c, item.controls);
    } else if (proxy && proxy->isAncestorOf(c)) {
      // A part that hands its focus to the box around it (a scroll area's
      // viewport): the controls on it are the box's.
      Collect(c, item.controls);
    } else if (proxy) {
      // A box whose focus goes to a part of it (an editable list, a spin
      // box) is one control; one that hands it elsewhere is none.
      if (TakesTab(c) && c->isAncestorOf(proxy)) item.controls << c;
    } else if (TakesTab(c)) {
      item.controls << c;
    } else {
      Collect(c, item.controls);
    }
    if (!item.controls.isEmpty()) items << item;
  }
  SortByPlace(items);
  for (const Item& i : items) out << i.controls;
}

}  // namespace

QList<QWidget*> ControlsInTabOrder(const QWidget* window) {
  QList<QWidget*> controls;
  if (!window) return controls;
  Collect(window, controls);
  std::stable_partition(controls.begin(), controls.end(), [](const QWidget* w) { return !IsButton(w); });
  return controls;
}

void OrderTabsByPlace(QWidget* window) {
  const QList<QWidget*> controls = ControlsInTabOrder(window);
  for (qsizetype i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1], controls[i]);
}

bool FocusFirstField(QWidget* window) {
  for (QWidget* c : ControlsInTabOrder(window)) {
    if (IsButton(c)) break;
    if (c->isVisibleTo(window) && c->isEnabled()) {
      c->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

void BeginOnAField(QWidget* window) {
  if (window->focusWidget()) return;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
    if (!TakesTab(w) || w->focusProxy() || !w->isVisibleTo(window) || !w->isEnabled()) continue;
    if (IsButton(w)) FocusFirstField(window);
    return;
  }
}

}  // namespace forms
