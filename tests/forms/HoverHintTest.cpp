// The hint box of a window (forms/HoverHint.h), driven by the mouse events
// the program's windows get: a frame holding a hinted button and a label
// without a hint, a lone hinted button, and the window's bare background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "forms/HoverHint.h"

namespace {

using Rule = forms::HoverHint::Rule;
using Reset = forms::HoverHint::Reset;
using Inner = forms::HoverHint::Inner;

struct HintWindow {
  explicit HintWindow(Rule rule) {
    window.resize(300, 200);
    box = new QLabel(&window);
    box->setGeometry(10, 150, 280, 40);
    frame = new QGroupBox(&window);
    frame->setGeometry(10, 10, 150, 60);
    inFrame = new QPushButton(frame);
    inFrame->setGeometry(5, 20, 40, 20);
    plain = new QLabel(QStringLiteral("plain"), frame);
    plain->setGeometry(60, 20, 60, 20);
    // Tracked, or its moves would stop at it: it passes them on unhandled.
    plain->setMouseTracking(true);
    lone = new QPushButton(&window);
    lone->setGeometry(10, 100, 60, 20);
    hints = new forms::HoverHint(box, &window, rule);
    hints->Watch({frame, inFrame},
                 [this](const QObject* w) { return QString::fromLatin1(w == frame ? "frame" : "button"); });
    hints->Add(lone, QStringLiteral("lone"));
    hints->SetDefault(&window, QStringLiteral("window"));
    window.show();
    box->setText(QStringLiteral("start"));
  }
  // A move at the given point of w, passed on up as the application does.
  QString MoveOver(QWidget* w, QPoint at = QPoint(2, 2)) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapTo(&window, at)), QPointF(w->mapToGlobal(at)),
                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return box->text();
  }
  QString Enter(QWidget* w) {
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(w, &e);
    return box->text();
  }

  QWidget window;
  QLabel* box;
  QGroupBox* frame;
  QPushButton* inFrame;
  QLabel* plain;
  QPushButton* lone;
  forms::HoverHint* hints;
};

TEST(HoverHint, EachRuleSettlesOnTheHintItsWindowsShow) {
  enum Target { Plain, InFrame, Background, Lone };
  const struct {
    const char* what;
    Rule rule;
    Target target;
    const char* shown;
  } cases[] = {
      {"any move resets, over a plain label", {Reset::AnyMove, Inner::Shows}, Plain, "window"},
      {"any move resets, over a hinted button", {Reset::AnyMove, Inner::Shows}, InFrame, "window"},
      {"background only: the frame shows past its label", {Reset::Background, Inner::Shows}, Plain, "frame"},
      {"background only: the frame shows past its button", {Reset::Background, Inner::Shows}, InFrame, "frame"},
      {"any inner control keeps the text", {Reset::Background, Inner::AnyKeeps}, Plain, "start"},
      {"any inner control keeps the button's hint", {Reset::Background, Inner::AnyKeeps}, InFrame, "button"},
      {"an unhinted inner control does not keep", {Reset::Background, Inner::HintedKeeps}, Plain, "frame"},
      {"a hinted inner control keeps its hint", {Reset::Background, Inner::HintedKeeps}, InFrame, "button"},
      {"off hinted: a label lets the window's hint back", {Reset::OffHinted, Inner::Shows}, Plain, "window"},
      {"off hinted: a hinted button stays", {Reset::OffHinted, Inner::HintedKeeps}, InFrame, "button"},
      {"the bare background resets", {Reset::Background, Inner::Shows}, Background, "window"},
      {"off hinted: the bare background resets", {Reset::OffHinted, Inner::Shows}, Background, "window"},
      {"a tracked lone button shows its hint", {Reset::Background, Inner::Shows}, Lone, "lone"},
      {"an untracked control tells no move", {Reset::Background, Inner::Shows, false}, Lone, "start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HintWindow w(c.rule);
    QWidget* target = c.target == Plain ? static_cast<QWidget*>(w.plain)
                      : c.target == InFrame ? static_cast<QWidget*>(w.inFrame)
                      : c.target == Lone ? static_cast<QWidget*>(w.lone)
                                         : &w.window;
    const QPoint at = c.target == Background ? QPoint(290, 5) : QPoint(2, 2);
    EXPECT_EQ(w.MoveOver(target, at), QString::fromLatin1(c.shown));
  }
}

TEST(HoverHint, TheMouseArrivingShowsTheHintAsItIsThen) {
  HintWindow w(Rule{Reset::Background, Inner::Shows, false});
  EXPECT_EQ(w.Enter(w.lone), "lone");
  w.hints->Add(w.lone, QStringLiteral("changed"));
  EXPECT_EQ(w.Enter(w.lone), "changed");
  EXPECT_EQ(w.Enter(w.frame), "frame");
  // Arriving at a control nobody watches leaves the box alone.
  EXPECT_EQ(w.Enter(w.plain), "frame");
  // An empty hint empties the box.
  w.hints->Add(w.lone, QString());
  EXPECT_EQ(w.Enter(w.lone), "");
  EXPECT_EQ(w.hints->FixedHints(), QStringList{QString()});
}

}  // namespace
