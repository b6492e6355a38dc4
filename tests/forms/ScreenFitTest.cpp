// Windows on a screen lower than they are (forms/ScreenFit.h): built here in
// pixels against the height the test platform's screen leaves them, shown
// as the program shows a window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <memory>
#include <vector>

#include "ButtonReach.h"
#include "forms/Forms.h"
#include "forms/ScreenFit.h"
#include "platform/NCMetrics.h"
#include "platform/Screen.h"

namespace {

class ScreenFit : public ::testing::Test {
 protected:
  // A window of the given client height, 400 wide, at the screen's top left.
  Form* Window(int height, Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint) {
    windows_.push_back(std::make_unique<Form>(QStringLiteral("frmScreenFitTest")));
    Form* f = windows_.back().get();
    f->setWindowFlags(flags);
    f->setFixedSize(400, height);
    f->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    return f;
  }
  template <class W = QLabel>
  static W* Add(QWidget* parent, int top, int height, int left = 10, int width = 100) {
    auto* w = new W(parent);
    w->setObjectName(QStringLiteral("c%1_%2").arg(left).arg(top));
    w->setGeometry(left, top, width, height);
    return w;
  }
  static void Show(Form* f) {
    f->show();
    QApplication::processEvents();
  }
  // The window's frame, as the desktop draws it, inside the free area.
  static bool InsideWithItsFrame(const Form* f) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    return free.contains(QRect(f->pos(), f->size() + QSize(0, ncm::FramePixels().height())));
  }
  static int Room() {
    return QGuiApplication::primaryScreen()->availableGeometry().height() - ncm::FramePixels().height();
  }
  std::vector<std::unique_ptr<Form>> windows_;
};

// A window as high as the room its screen leaves keeps its design; a pixel
// more and it gives that pixel. A window without a title bar has the room
// of its borders alone.
TEST_F(ScreenFit, AWindowTheScreenHasRoomForKeepsItsDesign) {
  const int border = ncm::FramePixels().width();
  const struct {
    Qt::WindowFlags flags;
    int room;
  } cases[] = {{Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, Room()},
               {Qt::Dialog | Qt::CustomizeWindowHint, Room() + ncm::FramePixels().height() - border}};
  for (const auto& c : cases) {
    for (int over : {0, 1}) {
      SCOPED_TRACE(std::to_string(c.room) + " + " + std::to_string(over));
      Form* f = Window(c.room + over, c.flags);
      EXPECT_EQ(forms::ClientRoom(f), c.room);
      auto* text = Add<QPlainTextEdit>(f, 10, 200);
      forms::GivesHeight(text, 1500);
      auto* ok = Add<QPushButton>(f, c.room + over - 40, 25);
      const QRect textDesigned = text->geometry(), okDesigned = ok->geometry();
      Show(f);
      EXPECT_EQ(f->height(), c.room);
      EXPECT_EQ(text->height(), textDesigned.height() - over);
      EXPECT_EQ(ok->geometry(), okDesigned.translated(0, -over));
      EXPECT_TRUE(f->findChildren<QScrollArea*>().isEmpty());
    }
  }
}

// The part named to give goes first, down to the height it keeps; then the
// gaps, the tallest first, so that they end level. What lies above stays,
// what lies below moves up, and the window's frame ends inside the screen.
TEST_F(ScreenFit, ThePartThatGivesGoesFirstThenTheTallestGaps) {
  const int room = Room();
  // Rows: a label, the text box, 60 px, a button, 76 px, a label, 10 px.
  const int textHeight = room + 150 - (10 + 20 + 10 + 60 + 25 + 76 + 20 + 10);
  Form* f = Window(room + 150);
  auto* title = Add(f, 10, 20);
  auto* text = Add<QPlainTextEdit>(f, 40, textHeight);
  forms::GivesHeight(text, screen::ToTwips(textHeight - 100));  // gives 100
  auto* button = Add<QPushButton>(f, text->geometry().bottom() + 1 + 60, 25);
  auto* last = Add(f, button->geometry().bottom() + 1 + 76, 20);
  Show(f);
  EXPECT_EQ(f->height(), room);
  EXPECT_TRUE(InsideWithItsFrame(f));
  EXPECT_EQ(title->geometry(), QRect(10, 10, 100, 20));
  EXPECT_EQ(text->geometry(), QRect(10, 40, 100, textHeight - 100));
  // The other 50 from the gaps of 60 and 76: both to 43.
  const int gap1 = button->y() - (text->geometry().bottom() + 1), gap2 = last->y() - (button->geometry().bottom() + 1);
  EXPECT_EQ(gap1 + gap2, 60 + 76 - 50);
  EXPECT_LE(std::abs(gap1 - gap2), 1);
  EXPECT_EQ(f->height() - (last->geometry().bottom() + 1), 10);
  EXPECT_EQ(button->height(), 25);
}

// The room inside frames goes as well, and only rows empty across the
// window: frames side by side give alike and stay level, a tab control
// gives the room every page has, a backdrop (a control others lie on) the
// room between the controls on it, a list named to give alongside the room
// beside it what that room gives.
TEST_F(ScreenFit, FramesGiveTheRoomEmptyAcrossTheWindow) {
  const int room = Room(), need = 40, height = room + need - 20;
  {
    Form* f = Window(room + need);
    auto* left = Add<QGroupBox>(f, 10, height, 10, 180);
    auto* right = Add<QGroupBox>(f, 10, height, 200, 180);
    auto* high = Add<QPushButton>(left, 30, 25);
    auto* low = Add<QPushButton>(right, 90, 25);
    Show(f);
    EXPECT_EQ(f->height(), room);
    EXPECT_EQ(left->geometry(), QRect(10, 10, 180, height - need));
    EXPECT_EQ(right->geometry(), QRect(200, 10, 180, height - need));
    EXPECT_EQ(high->geometry(), QRect(10, 30, 100, 25));
    EXPECT_EQ(low->geometry(), QRect(10, 90, 100, 25));
  }
  {
    // The pages take their places as the window first shows, on room.
    Form* f = Window(room);
    auto* tabs = Add<QTabWidget>(f, 10, height, 10, 380);
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    tabs->addTab(page0, QStringLiteral("One"));
    tabs->addTab(page1, QStringLiteral("Two"));
    Show(f);
    f->hide();
    Add(page0, 5, 20);
    auto* low = Add(page1, page0->height() - 50, 20);
    f->setFixedSize(400, room + need);
    Show(f);
    EXPECT_EQ(f->height(), room);
    EXPECT_EQ(tabs->height(), height - need);
    EXPECT_EQ(page1->height() - (low->geometry().bottom() + 1), 30);
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(page1->rect().contains(low->geometry()));
  }
  {
    Form* f = Window(room + need);
    auto* backdrop = Add(f, 10, height, 10, 380);
    auto* high = Add(f, 20, 20);
    auto* low = Add(f, 10 + height - 30, 20);
    Show(f);
    EXPECT_EQ(f->height(), room);
    EXPECT_EQ(backdrop->geometry(), QRect(10, 10, 380, height - need));
    EXPECT_EQ(high->y(), 20);
    EXPECT_EQ(low->y(), 10 + height - 30 - need);
  }
  {
    Form* f = Window(room + need);
    auto* left = Add<QGroupBox>(f, 10, height, 10, 180);
    auto* list = Add<QPlainTextEdit>(f, 10, height, 200, 180);
    forms::GivesHeightAlongside(list, 300);
    auto* high = Add<QPushButton>(left, 30, 25);
    Show(f);
    EXPECT_EQ(f->height(), room);
    EXPECT_EQ(left->geometry(), QRect(10, 10, 180, height - need));
    EXPECT_EQ(list->geometry(), QRect(200, 10, 180, height - need));
    EXPECT_EQ(high->geometry(), QRect(10, 30, 100, 25));
  }
}

// When the parts and the gaps do not give enough, the window takes the
// room there is and its controls scroll inside it, each still in reach, a
// hidden one still hidden.
TEST_F(ScreenFit, WhenThatIsNotEnoughTheClientScrolls) {
  const int room = Room();
  Form* f = Window(2 * room);
  QList<QPushButton*> buttons;
  for (int top = 10; top + 25 <= 2 * room - 10; top += 30) buttons << Add<QPushButton>(f, top, 25);
  buttons[1]->hide();
  Show(f);
  EXPECT_EQ(f->height(), room);
  EXPECT_TRUE(InsideWithItsFrame(f));
  auto* area = f->findChild<QScrollArea*>(QStringLiteral("clientArea"));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->geometry(), f->rect());
  EXPECT_TRUE(buttons[1]->isHidden());
  for (QPushButton* b : buttons) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_TRUE(area->widget()->isAncestorOf(b));
    if (!b->isHidden()) {
      EXPECT_TRUE(Reachable(f, b));
    }
  }
}

}  // namespace
