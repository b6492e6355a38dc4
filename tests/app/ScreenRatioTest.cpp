// The program's pictures at the screen's device pixel ratio: run once at
// the plain scale and once more at twice the scale (a 1 920 x 1 080 screen
// at ratio 2, see CMakeLists.txt), every picture drawn in code or taken from an icon file
// has as many pixels as the screen shows in its place, none is enlarged.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "HHStatusFixture.h"
#include "ServiceHooks.h"
#include "ProgramFolder.h"
#include "ProgramWindowsEnd.h"
#include "Waits.h"
#include "forms/Forms.h"
#include "forms/MainWidgets.h"
#include "forms/frmMessage.h"
#include "hhstatus/HHStatus.h"
#include "import/frmConvert.h"
#include "quickbuttons/frmOptions.h"
#include "handheld/frmHHInstall.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain1.h"
#include "platform/MainArt.h"
#include "platform/MsgBox.h"
#include "hhstatus/HHButtons.h"
#include "storage/StorageState.h"

void RegisterProgramWindows();  // src/app/main.cpp

namespace {

// The pixel ratio the screen asks for: 2 when the scale factor says so.
qreal ScreenRatio() {
  const qreal dpr = qApp->devicePixelRatio();
  if (qgetenv("QT_SCALE_FACTOR") == "2") {
    EXPECT_EQ(dpr, 2.0);
  }
  return dpr;
}

// A picture is drawn at the ratio when it carries it and holds the pixels
// of the logical size it is shown at.
void ExpectSharp(const QPixmap& pm, QSize shown, const std::string& what) {
  SCOPED_TRACE(what);
  const qreal dpr = ScreenRatio();
  ASSERT_FALSE(pm.isNull());
  EXPECT_EQ(pm.devicePixelRatio(), dpr);
  EXPECT_EQ(pm.size(), shown * dpr);
}

// A button's caption as the window shows it: the window grabbed at the
// screen's ratio and the button's inside (its frame off, and the right
// part cut) scanned for the text's dark pixels.
struct CaptionInk {
  int left = -1;         // pixels from the button's left edge to the first ink
  double width = 0;      // pixels from the first ink to the last
  double mixed = 0;      // 2x2 blocks of device pixels with ink that hold more than one shade, a share
};
CaptionInk InkOf(QWidget* window, const QWidget* b, int rightCut = 0) {
  const QImage shot = window->grab().toImage();
  const qreal dpr = shot.devicePixelRatio();
  const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
  const QRect inside((r.topLeft() + QPoint(3, 3)) * dpr, (r.size() - QSize(6 + rightCut, 6)) * dpr);
  CaptionInk ink;
  int first = -1, last = -1, blocks = 0, mixed = 0;
  for (int x = inside.left(); x + 1 <= inside.right(); x += 2)
    for (int y = inside.top(); y + 1 <= inside.bottom(); y += 2) {
      int darkest = 255, lightest = 0;
      for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        const int g = qGray(shot.pixel(QPoint(x, y) + d));
        darkest = std::min(darkest, g);
        lightest = std::max(lightest, g);
        if (g < 110) {
          if (first < 0 || x + d.x() < first) first = x + d.x();
          last = std::max(last, x + d.x());
        }
      }
      if (darkest >= 110) continue;
      ++blocks;
      if (lightest - darkest > 40) ++mixed;
    }
  if (first < 0) return ink;
  ink.left = int(first / dpr) - r.left();
  ink.width = (last - first + 1) / dpr;
  ink.mixed = blocks ? double(mixed) / blocks : 0;
  return ink;
}

// The help button of a window beside its neighbour: the caption as sharp
// as the neighbour's (at twice the ratio a caption drawn at the plain ratio
// and enlarged has every 2x2 block of one shade) and as far from the edge
// as a push button keeps its text.
void ExpectHelpLikeItsNeighbour(QWidget* window, QAbstractButton* help, QAbstractButton* neighbour) {
  SCOPED_TRACE(window->objectName().toStdString());
  window->show();
  const CaptionInk h = InkOf(window, help, 22), n = InkOf(window, neighbour);
  ASSERT_GE(h.left, 0) << "no Help caption painted";
  ASSERT_GE(n.left, 0);
  if (ScreenRatio() == 2.0) {
    EXPECT_GT(n.mixed, 0.2);
    EXPECT_GE(h.mixed, n.mixed * 0.6) << "Help " << h.mixed << ", neighbour " << n.mixed;
  }
  const QStyle* st = help->style();
  const int padding = st->pixelMetric(QStyle::PM_ButtonMargin) / 2 + st->pixelMetric(QStyle::PM_DefaultFrameWidth);
  EXPECT_GE(h.left, padding);
}

// How much finer than its logical pixels an image of device pixels is: the
// mean gray difference between it and itself brought down to the logical
// pixels and back up, over the pixels either shows something on.
double Detail(const QImage& shot, QRgb background) {
  const qreal dpr = shot.devicePixelRatio();
  const QSize logical = (QSizeF(shot.size()) / dpr).toSize();
  QImage back = shot.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
  back.setDevicePixelRatio(dpr);
  double sum = 0;
  int count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.pixel(x, y) == background && back.pixel(x, y) == background) continue;
      sum += std::abs(qGray(shot.pixel(x, y)) - qGray(back.pixel(x, y)));
      ++count;
    }
  return count ? sum / count : 0;
}

// A picture painted in its label at the label's ratio: how much more
// detail it shows than the same painting enlarged from its logical pixels
// (1 for a picture drawn at the plain ratio and enlarged; one drawn for
// the ratio keeps its sharp edges, which enlarging blurs).
double DetailOverEnlarged(QLabel* picture) {
  QImage shot = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb background = shot.pixel(0, 0);
  const qreal dpr = shot.devicePixelRatio();
  QImage enlarged = shot.scaled((QSizeF(shot.size()) / dpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
  enlarged.setDevicePixelRatio(dpr);
  const double reference = Detail(enlarged, background);
  return reference > 0 ? Detail(shot, background) / reference : 0;
}

class AtTheScreensRatio : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgramWindows(); }
  void TearDown() override { EndProgramWindows(); }
  ProgramFolder pf;
  ServiceHooks hooks;
};

// The main window's help buttons and handheld buttons (their names and the
// HotSync mark), and the install window's alike.
TEST_F(AtTheScreensRatio, TheHelpAndHandheldButtonsAreDrawnAtTheScreensRatio) {
  vbmsg::ScopedResponder box;
  frmMain1* w = forms::Load<frmMain1>();
  ASSERT_TRUE(w && !w->Ended());
  w->show();
  AddRecords(storage::Folders().DBFPath + "KEMLINK.DBF", {{"Sales 01"}, {"Sales 02"}});
  basCommon::GetHHBricksStd();
  for (QLabel* help : {w->imgQBHelp, w->imgToolsHelp, w->imgHHStatusHelp, w->imgMatrixHelp})
    ExpectSharp(help->pixmap(), help->size(), help->objectName().toStdString());
  ASSERT_GE(w->cmdHHHSIDStd->Count(), 3);
  for (int i = 1; i < w->cmdHHHSIDStd->Count(); ++i) {
    const QPushButton* b = w->cmdHHHSIDStd->Element(i);
    ExpectSharp(basCommon::ButtonFace(b), b->size(), "handheld button " + std::to_string(i));
  }
  ExpectSharp(basCommon::HotSyncIcon(ScreenRatio()), {16, 16}, "HotSync mark");
  ExpectSharp(basCommon::GoodTile(ScreenRatio()), {16, 16}, "green tile");

  auto* install = forms::Load<frmHHInstall>();
  ASSERT_NE(install, nullptr);
  install->show();
  for (QLabel* help : {install->imgQBHelp, install->imgHHStatusHelp})
    ExpectSharp(help->pixmap(), help->size(), "install " + help->objectName().toStdString());
  for (int i = 1; i < install->cmdHHHSID->Count(); ++i) {
    const QPushButton* b = install->cmdHHHSID->Element(i);
    ExpectSharp(basCommon::ButtonFace(b), b->size(), "install handheld button " + std::to_string(i));
  }
}

// The small pictures of the windows (the Configurator's at the bottom left,
// the handheld's, the editors', viewers', Setup PC's, the notes', the
// install window's, the logos, the guide's icons): each carries the
// screen's ratio and as many pixels as it is shown at, and at twice the
// ratio it is painted with edges sharper than an enlarged one's.
TEST_F(AtTheScreensRatio, TheWindowsPicturesAreDrawnAtTheScreensRatio) {
  vbmsg::ScopedResponder box;
  frmMain1* main = forms::Load<frmMain1>();
  ASSERT_TRUE(main && !main->Ended());
  main->show();
  const struct {
    const char* window;
    const char* picture;
  } cases[] = {{"frmConfigCust", "imgForm"}, {"frmConfigCust", "imgHandHeld"}, {"frmConfigItem", "imgForm"},
               {"frmConfig", "imgForm"},     {"frmConfigPrint", "imgForm"},     {"frmConfigSTax", "imgForm"},
               {"frmTableSelectPC", "imgForm"}, {"frmOptions", "imgForm"},     {"frmHHInstall", "imgForm"},
               {"frmNotes", "imgForm"},      {"frmFindNotes", "imgForm"},       {"frmEditCust", "imgForm"},
               {"frmViewSign", "imgForm"},   {"frmAbout", "imgLogo"},           {"frmEventLog", "imgLogo"},
               {"frmQuickStart4", "imgCompany"}, {"frmQuickStart6", "imgOrders"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.picture);
    QTimer guard;  // a window that asks while it loads gets no answer
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    guard.start(200);
    forms::Show(QLatin1String(c.window));
    guard.stop();
    Form* f = forms::Find(QLatin1String(c.window));
    ASSERT_NE(f, nullptr);
    auto* picture = f->findChild<QLabel*>(QLatin1String(c.picture));
    ASSERT_NE(picture, nullptr);
    const QPixmap pm = picture->pixmap();
    ExpectSharp(pm, pm.deviceIndependentSize().toSize(), "picture");
    EXPECT_GE(pm.deviceIndependentSize().width(), std::min(picture->width(), picture->height()) - 1);
    if (ScreenRatio() == 2.0) {
      // Enlarged pictures measure 1.3 to 1.7, pictures drawn for the ratio
      // 1.9 to 4.7.
      EXPECT_GT(DetailOverEnlarged(picture), 1.8);
    }
    forms::Unload(QLatin1String(c.window));
  }
}

// The logo as each window paints it, against the logo drawn at the ratio
// with all its shades over the same background: every column of the
// drawing that holds a pixel's worth of ink shows at least half of it, so
// no part of a stroke goes missing (the last stroke of the M did at 2x).
TEST_F(AtTheScreensRatio, TheLogoIsPaintedWholeWhereverItShows) {
  vbmsg::ScopedResponder box;
  frmMain1* main = forms::Load<frmMain1>();
  ASSERT_TRUE(main && !main->Ended());
  main->show();
  for (const char* window : {"frmMain1", "frmQuickStart3", "frmAbout", "frmEventLog"}) {
    SCOPED_TRACE(window);
    QTimer guard;  // a window that asks while it loads gets no answer
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    guard.start(200);
    if (Form* f = forms::Find(QLatin1String(window)); !f || !f->isVisible()) forms::Show(QLatin1String(window));
    guard.stop();
    Form* f = forms::Find(QLatin1String(window));
    ASSERT_NE(f, nullptr);
    auto* logo = f->findChild<QLabel*>(QStringLiteral("imgLogo"));
    ASSERT_NE(logo, nullptr);
    const QSizeF shown = logo->pixmap().deviceIndependentSize();
    ASSERT_FALSE(shown.isEmpty());
    const QImage shot =
        f->grab(QRect(logo->mapTo(f, QPoint(0, 0)), logo->size())).toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(dpr, ScreenRatio());
    const QRgb background = shot.pixel(0, 0);
    // The logo drawn at the ratio with all its shades, where the label
    // shows its picture (at the left, in the middle of its height).
    QImage design(shot.size(), QImage::Format_RGB32);
    design.setDevicePixelRatio(dpr);
    design.fill(background);
    {
      QPainter p(&design);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF(QPointF(0, (logo->height() - shown.height()) / 2), shown), mainart::Logo(2.0));
    }
    const auto ink = [background](const QImage& img, int x) {
      int sum = 0;
      for (int y = 0; y < img.height(); ++y) sum += std::max(0, qGray(background) - qGray(img.pixel(x, y)));
      return sum;
    };
    // A column counts from a pixel's worth of ink: one of the darkest.
    int darkest = 255;
    for (int y = 0; y < design.height(); ++y)
      for (int x = 0; x < design.width(); ++x) darkest = std::min(darkest, qGray(design.pixel(x, y)));
    const int pixel = qGray(background) - darkest;
    ASSERT_GT(pixel, 0);
    for (int x = 0; x < design.width(); ++x) {
      const int drawn = ink(design, x), painted = ink(shot, x);
      if (drawn < pixel) continue;
      EXPECT_GE(painted * 2, drawn) << "column " << x << " of " << shot.width() << ": drawn " << drawn << ", painted "
                                    << painted;
    }
    if (f != main) forms::Unload(QLatin1String(window));
  }
}

// The Help buttons of the import chooser, Setup PC and the question box.
TEST_F(AtTheScreensRatio, HelpButtonsAreAsSharpAndPaddedAsTheirNeighbours) {
  forms::Show(QStringLiteral("frmConvert"));
  frmConvert* chooser = forms::Find<frmConvert>();
  ASSERT_NE(chooser, nullptr);
  ExpectHelpLikeItsNeighbour(chooser, chooser->cmdHelp, chooser->cmdCancel);
  forms::UnloadAllExcept({});

  frmOptions* setup = forms::Load<frmOptions>();
  ASSERT_NE(setup, nullptr);
  ExpectHelpLikeItsNeighbour(setup, setup->cmdHelp, setup->cmdCancel);
  forms::UnloadAllExcept({});

  bool seen = false;
  QObject scope;
  testwait::WhenTrue(&scope, [] { return forms::Find<frmMessage>() && forms::Find<frmMessage>()->isVisible(); },
                     [&] {
                       frmMessage* m = forms::Find<frmMessage>();
                       seen = true;
                       ExpectHelpLikeItsNeighbour(m, m->cmdHelp, m->cmdNo);
                       m->cmdNo->click();
                     });
  basCommon::MessageFormAsk("Update the PC's HotSync users?", 139, 140, "Update_Hotsync_Users.htm");
  EXPECT_TRUE(seen);
}

// A name of up to 8 characters shows whole beside its tile, and no name,
// however long, runs into its tile.
TEST_F(AtTheScreensRatio, HandheldNamesShowWholeBesideTheirTiles) {
  vbmsg::ScopedResponder box;
  frmMain1* w = forms::Load<frmMain1>();
  ASSERT_TRUE(w && !w->Ended());
  w->show();
  const QStringList names = {"Sales 1", "Sales 02", "HH000001", "Salesman North 1"};
  QList<QVariantList> rows;
  for (const QString& n : names) rows << QVariantList{n};
  AddRecords(storage::Folders().DBFPath + "KEMLINK.DBF", rows);
  basCommon::MakeHHStatusFile();
  basCommon::GetHHStatus();
  for (const QString& n : names) basCommon::MarkUploadCheck(n, "G");
  int checked = 0;
  for (int i = 1; i < w->cmdHHHSID->Count(); ++i) {
    QPushButton* b = w->cmdHHHSID->Element(i);
    const QString name = forms::TagOf(b);
    if (!names.contains(name)) continue;
    SCOPED_TRACE(name.toStdString());
    ++checked;
    const QImage face = b->grab().toImage();
    const qreal dpr = face.devicePixelRatio();
    // The tile: the green columns.
    int tile = -1;
    for (int x = 0; x < face.width() && tile < 0; ++x)
      for (int y = 0; y < face.height(); ++y) {
        const QColor c = face.pixelColor(x, y);
        if (c.green() > c.red() + 30 && c.green() > c.blue() + 40) {
          tile = x;
          break;
        }
      }
    ASSERT_GE(tile, 0) << "no tile";
    // The caption up to the tile's left edge.
    const CaptionInk ink = InkOf(b, b, b->width() - int(tile / dpr) - 3);
    ASSERT_GE(ink.left, 0);
    EXPECT_LT(ink.left + ink.width, tile / dpr) << "the name runs into the tile";
    if (name.size() <= 8) {
      const QRectF whole = QFontMetricsF(b->font()).tightBoundingRect(name);
      // The ink's faint edges aside, as wide as the whole name.
      EXPECT_GT(ink.width, whole.width() - 4) << "the name is cut";
      EXPECT_LE(ink.width, whole.width() + 1);
    }
  }
  EXPECT_EQ(checked, names.size());
}

// A question box: its icon and the pictures of its Yes and No buttons.
TEST_F(AtTheScreensRatio, AMessageBoxsIconAndButtonPicturesAreDrawnAtTheScreensRatio) {
  bool seen = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!m || !m->isVisible()) return;
    look.stop();
    seen = true;
    auto* icon = m->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    ASSERT_NE(icon, nullptr);
    const QPixmap pm = icon->pixmap();
    ExpectSharp(pm, pm.deviceIndependentSize().toSize(), "icon");
    EXPECT_GE(pm.deviceIndependentSize().width(), 32);
    for (QAbstractButton* b : m->buttons()) {
      SCOPED_TRACE(b->text().toStdString());
      if (b->icon().isNull()) continue;
      const QPixmap face = b->icon().pixmap(b->iconSize(), ScreenRatio());
      ExpectSharp(face, b->iconSize(), "button picture");
    }
    m->done(QMessageBox::No);
  });
  look.start(10);
  EXPECT_EQ(vbmsg::MsgBox("Delete the backups?", vbmsg::vbYesNo + vbmsg::vbQuestion, "KEM Plovix PC"), vbmsg::vbNo);
  EXPECT_TRUE(seen);
}

}  // namespace
