#include "forms/ScreenFit.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/NCMetrics.h"
#include "platform/Screen.h"

namespace forms {
namespace {

constexpr char kGivesProperty[] = "kem_gives_height";
constexpr char kAlongsideProperty[] = "kem_gives_height_alongside";
constexpr int kGapTwips = 60;  // the least room left between two controls
// What a window's client scrolls in, when it must.
constexpr char kClientArea[] = "clientArea";
constexpr char kClientContent[] = "clientContent";

// A stretch of window rows, [top, bottom) in the window's pixels.
struct Span {
  int top, bottom;
};
using Spans = std::vector<Span>;

QList<QWidget*> Children(const QWidget* w) {
  QList<QWidget*> out;
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isWindow()) out << c;
  return out;
}

bool IsStack(const QWidget* w) { return qobject_cast<const QStackedWidget*>(w) != nullptr; }

// A frame whose controls lie where the window put them, so that room inside
// it can be taken out: our frames, panels and group boxes, a tab control and
// its pages. A control Qt builds of parts (a combo box, a grid) is not one.
bool IsFrame(const QWidget* w) {
  if (Children(w).isEmpty()) return false;
  if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w) || IsStack(w)) return true;
  const char* kind = w->metaObject()->className();
  return !w->layout() && (qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QFrame") == 0);
}

// A control that others lie on (inside its rectangle, above it): its room
// between them is room of the window's, as a frame's is.
bool IsBackdrop(const QWidget* w, const QList<QWidget*>& siblings) {
  const QRect r = w->geometry();
  bool above = false;
  for (const QWidget* s : siblings) {
    if (s == w) {
      above = true;
      continue;
    }
    if (above && !s->isHidden() && r.contains(s->geometry())) return true;
  }
  return false;
}

// A frame's top and bottom edge (its title, its border) keep their height;
// at least a pixel, so that the room inside a frame and the room outside it
// are gaps of their own.
void AddEdges(const QWidget* w, int top, int bottom, Spans& rigid) {
  const QMargins m = w->contentsMargins();
  rigid.push_back({top, std::min(bottom, top + std::max(1, m.top()))});
  rigid.push_back({std::max(top, bottom - std::max(1, m.bottom())), bottom});
}

// The rows the controls of parent hold (rigid) and those that the parts
// named to give may lose (give); origin is parent's top in the window.
void Collect(const QWidget* parent, int origin, Spans& rigid, Spans& give) {
  const QList<QWidget*> kids = Children(parent);
  for (const QWidget* c : kids) {
    if (c->isHidden() && !IsStack(parent)) continue;
    // A tab control's pages all lie at its stack's top, shown or not.
    const int top = origin + (IsStack(parent) ? 0 : c->y());
    const int bottom = top + (IsStack(parent) ? parent->height() : c->height());
    const QVariant keep = c->property(kGivesProperty);
    const QVariant alongside = c->property(kAlongsideProperty);
    if (keep.isValid()) {
      const int kept = std::min(bottom, top + screen::ToPixels(keep.toInt()));
      rigid.push_back({top, kept});
      if (kept < bottom) give.push_back({kept, bottom});
    } else if (alongside.isValid()) {
      rigid.push_back({top, std::min(bottom, top + screen::ToPixels(alongside.toInt()))});
    } else if (IsFrame(c)) {
      AddEdges(c, top, bottom, rigid);
      Collect(c, top, rigid, give);
    } else if (IsBackdrop(c, kids)) {
      AddEdges(c, top, bottom, rigid);
    } else {
      rigid.push_back({top, bottom});
    }
  }
}

Spans Merged(Spans s) {
  std::sort(s.begin(), s.end(), [](const Span& a, const Span& b) { return a.top < b.top; });
  Spans out;
  for (const Span& x : s) {
    if (x.bottom <= x.top) continue;
    if (!out.empty() && x.top <= out.back().bottom) out.back().bottom = std::max(out.back().bottom, x.bottom);
    else out.push_back(x);
  }
  return out;
}

// The rows between the merged spans and the window's margins above and
// below them (the window's height given).
Spans Gaps(const Spans& merged, int height) {
  Spans out;
  if (merged.empty()) return out;
  out.push_back({0, merged.front().top});
  for (size_t i = 1; i < merged.size(); ++i) out.push_back({merged[i - 1].bottom, merged[i].top});
  out.push_back({merged.back().bottom, height});
  return out;
}

// The parts of span that no rigid row covers.
Spans Uncovered(const Span& span, const Spans& rigidMerged) {
  Spans out;
  int from = span.top;
  for (const Span& r : rigidMerged) {
    if (r.bottom <= from) continue;
    if (r.top >= span.bottom) break;
    if (r.top > from) out.push_back({from, r.top});
    from = std::max(from, r.bottom);
  }
  if (from < span.bottom) out.push_back({from, span.bottom});
  return out;
}

// How much each strip gives of need, each keeping at least floor: the
// tallest first, down to one level, so that what is left stays as even as
// it can. Less than need in all when the strips hold less.
std::vector<int> Takes(const Spans& strips, int floor, int need) {
  std::vector<int> takes(strips.size(), 0);
  auto heldAbove = [&](int level) {
    long long sum = 0;
    for (const Span& s : strips) sum += std::max(0, s.bottom - s.top - level);
    return sum;
  };
  int highest = floor;
  for (const Span& s : strips) highest = std::max(highest, s.bottom - s.top);
  // The highest level at which the strips still hold need.
  int level = floor;
  if (heldAbove(floor) > need) {
    int lo = floor, hi = highest;  // heldAbove(lo) >= need > heldAbove(hi)
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      (heldAbove(mid) >= need ? lo : hi) = mid;
    }
    level = lo;
  }
  long long surplus = heldAbove(level) - need;
  for (size_t i = 0; i < strips.size(); ++i) {
    takes[i] = std::max(0, strips[i].bottom - strips[i].top - level);
    // The strips at the level give back one each until need is met exactly.
    if (surplus > 0 && takes[i] > 0) {
      --takes[i];
      --surplus;
    }
  }
  return takes;
}

// Takes the rows [at, at + by) of w's content out: what lies below moves
// up, what they cross grows as much shorter (a frame's controls with it).
void CutRows(QWidget* w, int at, int by) {
  const auto shifted = [&](int v) { return v - std::clamp(v - at, 0, by); };
  for (QWidget* c : Children(w)) {
    if (IsStack(w)) {
      // Each page as the stack: its own controls, its height.
      CutRows(c, at, by);
      c->resize(c->width(), shifted(w->height()));
      continue;
    }
    const int top = c->y(), bottom = top + c->height();
    const int newTop = shifted(top);
    // Only a frame, a backdrop or a part that gives is crossed by rows
    // taken out; a control hidden there keeps its height.
    const bool shrinks = IsFrame(c) || c->property(kGivesProperty).isValid() ||
                         c->property(kAlongsideProperty).isValid() || IsBackdrop(c, Children(w));
    const int newBottom = shrinks ? shifted(bottom) : newTop + c->height();
    if (newTop == top && newBottom == bottom) continue;
    if (newBottom - newTop != bottom - top && IsFrame(c)) CutRows(c, at - top, by);
    c->setGeometry(c->x(), newTop, c->width(), newBottom - newTop);
  }
}

void SetClientSize(QWidget* window, const QSize& size) {
  if (window->minimumSize() == window->maximumSize()) {
    window->setFixedSize(size);
    return;
  }
  window->setMinimumSize(window->minimumSize().boundedTo(size));
  window->resize(size);
}

// Takes what strips give of need out of window, the lowest first so that the
// higher ones keep their places; returns what they gave.
int TakeOut(QWidget* window, const Spans& strips, int floor, int need) {
  const std::vector<int> takes = Takes(strips, floor, need);
  int given = 0;
  for (size_t i = strips.size(); i-- > 0;) {
    if (takes[i] <= 0) continue;
    CutRows(window, strips[i].bottom - takes[i], takes[i]);
    given += takes[i];
  }
  if (given > 0) SetClientSize(window, QSize(window->width(), window->height() - given));
  return given;
}

// The window's controls into a scroll area over its whole client, the
// window as high as room.
void ScrollClient(QWidget* window, int room) {
  auto* area = window->findChild<QScrollArea*>(QLatin1String(kClientArea), Qt::FindDirectChildrenOnly);
  if (!area) {
    const QSize whole = window->size();
    area = new QScrollArea(window);
    area->setObjectName(QLatin1String(kClientArea));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QLatin1String(kClientContent));
    content->resize(whole);
    // In their stacking order, each as it was, shown or hidden.
    for (QWidget* c : Children(window)) {
      if (c == area) continue;
      const bool hidden = c->isHidden();
      const QRect place = c->geometry();
      c->setParent(content);
      c->setGeometry(place);
      c->setVisible(!hidden);
    }
    area->setWidget(content);
  }
  const QSize whole = area->widget()->size();
  const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
  SetClientSize(window, QSize(whole.width() + bar, std::max(room, 1)));
  area->setGeometry(window->rect());
  area->show();
}

// The frame the desktop puts around window: none for a frameless one, the
// borders alone for one without a title bar.
QSize FrameOf(const QWidget* window) {
  const Qt::WindowFlags f = window->windowFlags();
  if (f & Qt::FramelessWindowHint) return {};
  const QSize frame = ncm::FramePixels();
  if ((f & Qt::CustomizeWindowHint) && !(f & Qt::WindowTitleHint)) return {frame.width(), frame.width()};
  return frame;
}

const QScreen* ScreenOf(const QWidget* window) {
  return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

void GivesHeight(QWidget* part, int keepTwips) { part->setProperty(kGivesProperty, keepTwips); }

void GivesHeightAlongside(QWidget* part, int keepTwips) { part->setProperty(kAlongsideProperty, keepTwips); }

bool IsClientScroller(const QWidget* w) {
  const QWidget* p = w->parentWidget();
  return (w->objectName() == QLatin1String(kClientArea) && qobject_cast<const QScrollArea*>(w) && p && p->isWindow()) ||
         (w->objectName() == QLatin1String(kClientContent) && p && p->parentWidget() &&
          p->parentWidget()->objectName() == QLatin1String(kClientArea));
}

int ClientRoom(const QWidget* window) {
  const QScreen* s = ScreenOf(window);
  return s ? s->availableGeometry().height() - FrameOf(window).height() : window->height();
}

bool FitToScreen(QWidget* window) {
  const QScreen* s = ScreenOf(window);
  // A window a layout arranges is the layout's to fit (the main window's).
  if (!s || !window->isWindow() || window->layout() ||
      (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return false;
  const int room = ClientRoom(window);
  int need = window->height() - room;
  if (need <= 0) return false;
  const int floor = screen::ToPixels(kGapTwips);
  {
    Spans rigid, give;
    Collect(window, 0, rigid, give);
    const Spans fixed = Merged(rigid);
    Spans strips;
    for (const Span& g : Merged(give))
      for (const Span& u : Uncovered(g, fixed)) strips.push_back(u);
    need -= TakeOut(window, strips, 0, need);
  }
  if (need > 0) {
    Spans rigid, give;
    Collect(window, 0, rigid, give);
    rigid.insert(rigid.end(), give.begin(), give.end());
    need -= TakeOut(window, Gaps(Merged(rigid), window->height()), floor, need);
  }
  if (need > 0) ScrollClient(window, room);
  // The frame inside the free area, as far as it goes.
  const QRect free = s->availableGeometry();
  const QSize outer = window->size() + FrameOf(window);
  const int left = std::min(window->x(), free.right() + 1 - outer.width());
  const int top = std::min(window->y(), free.bottom() + 1 - outer.height());
  window->move(std::max(left, free.left()), std::max(top, free.top()));
  return true;
}

}  // namespace forms
