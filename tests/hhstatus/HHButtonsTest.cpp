/*
 * Drives the handheld buttons through the status functions and checks what they show. Each test
 * fills the links table and usually the status file, then calls GetHHBricks or GetHHBricksStd,
 * which reach the registered Panel through the mainstatus::View interface. Panel builds one of its
 * two button arrays there, and the tests read the tags, places and painted faces of the result.
 * The install window's test hands over its own array instead. Pictures are told apart by comparing
 * pixels, so the font and the tile position matter to the outcome.
 */
#include <gtest/gtest.h>

#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTableWidget>

#include "storage/StorageState.h"
#include "HHStatusFixture.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "forms/Forms.h"
#include "platform/Screen.h"
#include "runtime/VB.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/InstallStatus.h"
#include "hhstatus/MainStatusView.h"
#include "hhstatus/RecentUploads.h"

using namespace basCommon;

namespace {

// Places the button in twips and leaves it hidden, since it only lends its font, size and position
// to the buttons built from it. The parent owns it.
QPushButton* Template(QWidget* parent, int left, int top) {
  auto* b = new QPushButton(parent);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(9.75);
  f.setBold(true);
  b->setFont(f);
  b->setText("template");
  screen::Place(b, left, top, 915, 375);
  b->hide();
  return b;
}

// The Handheld Status panel as the main window lays it out, shown as the
// main window shows it.
struct Panel : mainstatus::View {
  // Must stay the first member: the initializers below create their widgets as its children, and
  // members are initialized in the order of their declaration.
  QWidget frame;
  HHButtonArray std{Template(&frame, 480, 240)};
  HHButtonArray check{Template(&frame, 480, 240)};
  QLabel* image = new QLabel(&frame);
  QTableWidget* grid = new QTableWidget(&frame);
  // Registering makes this object the view that the status functions reach. The destructor takes
  // it out again, so no later test calls into a destroyed panel.
  Panel() {
    frame.resize(400, 400);
    mainstatus::Register(this);
  }
  ~Panel() override { mainstatus::Unregister(this); }

  QWidget* Window() override { return &frame; }
  // The array for the wanted kind is passed first and the other one second. After the call the
  // second is back to its template alone, so just one of the two views has buttons at a time.
  void ShowButtons(mainstatus::Buttons kind, const mainstatus::Pictures& picture) override {
    const bool sent = kind == mainstatus::Buttons::Sent;
    BuildMainButtons(sent ? &std : &check, sent ? &check : &std, image, picture);
  }
  // Fills this panel's own grid, whose row count the reset test looks at.
  bool FillRecentUploads(QString* error) override { return GetPCTotals(grid, error); }
  void ShowSystemSummary() override {}
  mainstatus::ProgressAnchor RecentUploadsAnchor() const override { return {}; }
  void ShowRecentUploads(bool) override {}
  void WatchForProgress() override {}
  void WatchForProgressGone() override {}
};

// Which status picture a button's face shows.
QString PictureOf(const QPushButton* b) {
  const QImage face = ButtonFace(b).toImage();
  const QPoint at(screen::ToPixels(620), screen::ToPixels(60));
  const struct {
    const char* name;
    QPixmap pic;
  } known[] = {{"green", GoodTile()}, {"red", BadTile()}, {"icon", HotSyncIcon()}};
  for (const auto& k : known) {
    // QImage comparison takes the format into account, so the picture is first brought to the
    // format of the face. A picture that failed to load is passed over.
    const QImage img = k.pic.toImage().convertToFormat(face.format());
    if (!img.isNull() && face.copy(QRect(at, img.size())) == img) return k.name;
  }
  return "none";
}

// Gives each test a Panel, a known icon and an empty install store. The helpers write the status
// file and read back what the buttons hold.
class HHButtonsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A HotSync icon of our own in the graphics folder.
    QDir().mkpath(storage::Folders().GraphicsPath);
    // A plain blue square is enough, as it only has to differ from the green and red tiles when
    // PictureOf compares them.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(20, 60, 200));
    QImageWriter w(storage::Folders().GraphicsPath + "Hotsync16-256.ico", "ico");
    ASSERT_TRUE(w.write(icon)) << w.errorString().toStdString();
    // Removed before and after each test, so that installs marked by one test do not put icons on
    // the buttons of another.
    QFile::remove(InstallStoreFile());
  }
  void TearDown() override { QFile::remove(InstallStoreFile()); }

  // Writes the whole status file with CRLF line ends, replacing what was there. A failed ASSERT
  // leaves only this helper, and the calling test runs on, though marked as failed.
  void Status(const QStringList& lines) {
    QByteArray b;
    for (const QString& l : lines) b += l.toLatin1() + "\r\n";
    ASSERT_TRUE(WriteAll(StatusFile(), b));
  }
  // Built with the formatter under use, so the columns are right: the id fills 30 characters, the
  // letter is the 31st and the mark the 61st.
  static QString Line(const QString& id, const QString& check, const QString& mark) {
    return FormatHHStatusLine(id, check, mark);
  }
  // Count() includes the template, so the buttons made for the links are numbered 1 to Count() -
  // 1.
  static QStringList Tags(const HHButtonArray& a) {
    QStringList t;
    for (int i = 1; i < a.Count(); ++i) t << forms::TagOf(a.Element(i));
    return t;
  }
  static QStringList Pictures(const HHButtonArray& a) {
    QStringList t;
    for (int i = 1; i < a.Count(); ++i) t << PictureOf(a.Element(i));
    return t;
  }
  // Constructed with the fixture, before SetUp runs, and destroyed after TearDown. The view is
  // therefore registered during the whole test.
  Panel panel;
};

// Seven links need a second row. The id given with blanks around it also has to come out trimmed
// in the tag.
TEST_F(HHButtonsTest, FiveButtonsToARowBelowTheTemplate) {
  AddLinks({"HH01", "HH02", " HH03 ", "HH04", "HH05", "HH06", "HH07"});
  GetHHBricksStd();
  ASSERT_EQ(panel.std.Count(), 8);
  EXPECT_EQ(Tags(panel.std), QStringList({"HH01", "HH02", "HH03", "HH04", "HH05", "HH06", "HH07"}));
  QList<QPoint> places;
  for (int i = 1; i <= 7; ++i) {
    const QPushButton* b = panel.std.Element(i);
    EXPECT_FALSE(b->isHidden());
    EXPECT_EQ(b->text(), "");
    places << QPoint(screen::LeftOf(b), screen::TopOf(b));
  }
  // Widgets stand on whole pixels, so the expected twips take the same way to pixels and back.
  // Columns are 915 + 60 = 975 twips apart, giving 480, 1455 and so on. The first row lies at 240
  // + 375 + 60 = 675 and the next 435 lower, at 1110.
  auto px = [](int l, int t) { return QPoint(screen::ToTwips(screen::ToPixels(l)), screen::ToTwips(screen::ToPixels(t))); };
  EXPECT_EQ(places, QList<QPoint>({px(480, 675), px(1455, 675), px(2430, 675), px(3405, 675), px(4380, 675),
                                   px(480, 1110), px(1455, 1110)}));
  EXPECT_TRUE(panel.std.Template()->isHidden());
  EXPECT_EQ(panel.std.Template()->text(), "");
  EXPECT_EQ(panel.check.Count(), 1);
}

TEST_F(HHButtonsTest, PicturesFollowTheEntriesByPosition) {
  AddLinks({"HH01", "HH02", "HH03", "HH04"});
  // Three lines for four links, with lower-case letters in the first and an id in the third that
  // is not in the links table.
  Status({Line("HH01", "g", "s"), Line("HH02", "B", ""), Line("XX", "", "S")});
  GetHHBricks();
  EXPECT_EQ(Pictures(panel.check), QStringList({"green", "red", "none", "none"}));
  EXPECT_EQ(panel.std.Count(), 1);
  GetHHBricksStd();
  // Button 3 takes line 3's mark whatever id the line holds; button 4 has no line.
  EXPECT_EQ(Pictures(panel.std), QStringList({"icon", "none", "icon", "none"}));
  EXPECT_EQ(Tags(panel.std)[2], "HH03");
  EXPECT_EQ(panel.check.Count(), 1);
}

// With no links only the template remains, so Count() is 1 and not 0.
TEST_F(HHButtonsTest, AnEmptyLinksTableGivesNoButtons) {
  GetHHBricksStd();
  EXPECT_EQ(panel.std.Count(), 1);
  EXPECT_EQ(panel.std.Template()->text(), "");
  EXPECT_EQ(ReadAll(StatusFile()), QByteArray());
}

// Five of these ids end in 4, so a caption that kept one character would read the same on all
// five. The two Salesman ids need three characters to differ.
TEST_F(HHButtonsTest, IdsThatDifferInTheirLastCharactersReadApartWithAndWithoutAPicture) {
  const QStringList ids = {"Sales 04", "Sales 14", "Sales 24", "Sales 34", "Sales 44", "Salesman 101", "Salesman 201"};
  AddLinks(ids);
  for (bool withPicture : {false, true}) {
    SCOPED_TRACE(withPicture);
    QStringList lines;
    // The letter G puts a tile on the button and leaves less room for the caption. An empty letter
    // leaves the whole face.
    for (const QString& id : ids) lines << Line(id, withPicture ? "G" : "", "");
    Status(lines);
    GetHHBricks();
    ASSERT_EQ(panel.check.Count(), ids.size() + 1);
    QStringList fits;
    for (int i = 0; i < ids.size(); ++i) {
      const QPushButton* b = panel.check.Element(i + 1);
      EXPECT_EQ(b->toolTip(), ids[i]);
      const QString fit = FitCaption(ids[i], b->font(), withPicture);
      // What is kept is the id's end.
      QString kept = fit;
      // The ellipsis may be the single character or three dots, so both forms are taken out before
      // the rest is compared with the id.
      kept.remove(QChar(0x2026));
      kept.remove(QStringLiteral("..."));
      EXPECT_TRUE(ids[i].endsWith(kept)) << fit.toStdString();
      EXPECT_GE(kept.size(), 2) << fit.toStdString();
      fits << fit;
    }
    // Equal captions collapse in the set, so its size matches the number of ids only if no two
    // captions are the same.
    EXPECT_EQ(QSet<QString>(fits.begin(), fits.end()).size(), ids.size()) << fits.join(" | ").toStdString();
  }
}

TEST_F(HHButtonsTest, ALongIdIsElidedAtItsStartAndKeptWholeInTheTagAndToolTip) {
  const QStringList ids = {"A HOTSYNC ID OF THIRTY CHARS", "Salesman North 1", "Salesman North 2", "HH1"};
  AddLinks(ids);
  QStringList lines;
  for (const QString& id : ids) lines << Line(id, "G", "");
  Status(lines);
  GetHHBricks();
  for (bool withPicture : {true, false}) {
    // The caption has 630 twips beside a picture and 910 without one. At 15 twips to a pixel that
    // is 42 and about 60.7 pixels.
    const double limit = (withPicture ? 630 : 910) / 15.0;
    QStringList fits;
    for (int i = 0; i < ids.size(); ++i) {
      const QPushButton* b = panel.check.Element(i + 1);
      SCOPED_TRACE(ids[i].toStdString());
      EXPECT_EQ(forms::TagOf(b), ids[i]);
      EXPECT_EQ(b->toolTip(), ids[i]);
      // The buttons are built once, with tiles. The second pass only asks FitCaption for the wider
      // limit and does not rebuild them.
      const QString fit = FitCaption(ids[i], b->font(), withPicture);
      EXPECT_LE(QFontMetricsF(b->font()).horizontalAdvance(fit), limit);
      EXPECT_EQ(fit.right(1), ids[i].right(1));
      fits << fit;
    }
    EXPECT_EQ(fits[3], "HH1");  // a short id stays whole
    EXPECT_NE(fits[1], fits[2]);
  }
}

// Names of up to 8 characters cut beside their tiles widen every button of
// the view alike, the tile moving along; the rows hold as many as fit where
// five of the template's width stand, and a short name keeps the template.
TEST_F(HHButtonsTest, NamesThatWouldBeCutBesideTheirTilesWidenTheButtons) {
  const QFont font = panel.check.Template()->font();
  const double cutAt = 630 / 15.0;
  // The test rests on this name being wider than 42 pixels. With a narrower font nothing would be
  // cut and no button would need widening.
  ASSERT_GT(QFontMetricsF(font).horizontalAdvance("Sales 01"), cutAt) << "the font shows the fault no more";
  const struct {
    QStringList ids;
    bool widened;
  } cases[] = {{{"HH1", "HH2", "HH3", "HH4", "HH5", "HH6"}, false},
               {{"Sales 01", "Sales 02", "Sales 03", "Sales 04", "Sales 05", "Sales 06", "Salesman North 1"}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ids.join(",").toStdString());
    // AddLinks adds to the table that is there, so each case begins with a new copy from the
    // install folder. Otherwise the second case would also have the links of the first.
    QFile::remove(Table("KEMLINK.DBF"));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + "KEMLINK.DBF", Table("KEMLINK.DBF")));
    AddLinks(c.ids);
    QStringList lines;
    for (const QString& id : c.ids) lines << Line(id, "G", "");
    Status(lines);
    GetHHBricks();
    ASSERT_EQ(panel.check.Count(), c.ids.size() + 1);
    const QPushButton* first = panel.check.Element(1);
    // Twips gained over the template's 915. It is passed to FitCaption further down as the extra
    // room for the caption.
    const int widened = screen::WidthOf(first) - 915;
    EXPECT_EQ(widened > 0, c.widened) << widened;
    // The right edge of five template-wide buttons with four gaps of 60 twips, 4575 + 240 = 4815
    // from the left of the first. Wider buttons must stay within it by standing fewer to a row.
    const int rowRight = screen::LeftOf(first) + 5 * 915 + 4 * 60;
    for (int i = 1; i < panel.check.Count(); ++i) {
      const QPushButton* b = panel.check.Element(i);
      SCOPED_TRACE(i);
      EXPECT_EQ(b->width(), first->width());
      // The 15 twips allow for one pixel of rounding.
      EXPECT_LE(screen::LeftOf(b) + screen::WidthOf(b), rowRight + 15);
      if (i > 1) {
        const QPushButton* before = panel.check.Element(i - 1);
        // Each button stands either in a lower row than the one before or wholly to its right.
        EXPECT_TRUE(b->y() > before->y() || b->x() >= before->x() + before->width()) << "buttons overlap";
      }
      const QString id = c.ids[i - 1];
      const QString fit = FitCaption(id, font, true, widened);
      if (id.size() <= 8) {
        EXPECT_EQ(fit, id);
      } else {
        // An id of more than 8 characters does not decide the width, so it may still be cut, with
        // the ellipsis in front and its own ending behind.
        EXPECT_TRUE(fit.startsWith(QChar(0x2026)) && id.endsWith(fit.mid(1))) << fit.toStdString();
      }
    }
    if (!c.widened) {
      // Checked for unwidened buttons only, because PictureOf looks at the fixed place that the
      // tile leaves when a button grows.
      EXPECT_EQ(Pictures(panel.check), QStringList(c.ids.size(), "green"));
      EXPECT_EQ(screen::LeftOf(panel.check.Element(6)), screen::LeftOf(first));  // five to a row
    }
  }
}

// MarkSent and MarkUploadCheck each store their mark and then show the view it belongs to, so the
// buttons change from one array to the other. The marks are kept apart: the letter set for HH01
// leaves the sent mark of HH02 in the file.
TEST_F(HHButtonsTest, AHotSyncMarksTheFirstEntryOfItsUser) {
  AddLinks({"HH01", "HH02"});
  GetHHBricksStd();
  // Given in lower case to show that the entry HH02 is found all the same and keeps its own
  // spelling in the file.
  MarkSent("hh02");
  EXPECT_EQ(Pictures(panel.std), QStringList({"none", "icon"}));
  MarkUploadCheck("HH01", "B");
  EXPECT_EQ(panel.std.Count(), 1);
  EXPECT_EQ(Pictures(panel.check), QStringList({"red", "none"}));
  MarkUploadCheck("NOBODY", "G");  // nothing marked, the view rebuilt all the same
  EXPECT_EQ(Pictures(panel.check), QStringList({"red", "none"}));
  EXPECT_EQ(ReadAll(StatusFile()),
            (Line("HH01", "B", "") + "\r\n" + Line("HH02", "", "S") + "\r\n").toLatin1());
}

TEST_F(HHButtonsTest, ResetAsksFirstAndThenClearsEveryStatus) {
  AddLinks({"HH01", "HH02"});
  Status({Line("HH01", "G", "S"), Line("HH02", "B", "")});
  AddRecords(Table("KEMTOTALPC.DBF"), {{1, 2, 3, 0, 0, 0, "", "UPLOAD-ADD", "8/5/2003 9:30:00 AM", "HH01", ""}});
  ASSERT_TRUE(GetPCTotals());
  GetHHBricks();
  // Taken after the buttons are built, so the comparison covers only what the reset does.
  const QByteArray before = ReadAll(StatusFile());
  {
    // Answers the message boxes while it is in scope and records them. The block ends it before
    // the next responder, which says yes, takes over.
    vbmsg::ScopedResponder no([](const vbmsg::Call&) { return vbmsg::vbNo; });
    cmdReset_Click();
    ASSERT_EQ(no.calls().size(), 1);
    EXPECT_EQ(no.calls()[0].prompt, LoadResString(17091));
    EXPECT_EQ(no.calls()[0].buttons, vbmsg::vbYesNo + vbmsg::vbQuestion);
    EXPECT_EQ(no.calls()[0].title, "KEM Plovix PC");
  }
  // After a No the reset time, the file, the buttons and the grid must all be as before.
  EXPECT_FALSE(storage::State().LastReset.isValid());
  EXPECT_EQ(ReadAll(StatusFile()), before);
  EXPECT_EQ(Pictures(panel.check), QStringList({"green", "red"}));
  EXPECT_EQ(panel.grid->rowCount(), 1);
  {
    vbmsg::ScopedResponder yes([](const vbmsg::Call&) { return vbmsg::vbYes; });
    cmdReset_Click();
  }
  // The reset time comes from the test's clock, so it can be compared exactly.
  EXPECT_EQ(storage::State().LastReset, hooks.now);
  // The ids stay, padded to 60 characters, while letters and marks are blank. The panel then shows
  // the sent view, which is why the check array is down to its template.
  EXPECT_EQ(ReadAll(StatusFile()), (QString("HH01").leftJustified(60) + "\r\n" + QString("HH02").leftJustified(60) + "\r\n").toLatin1());
  EXPECT_EQ(panel.check.Count(), 1);
  EXPECT_EQ(Pictures(panel.std), QStringList({"none", "none"}));
  EXPECT_EQ(panel.grid->rowCount(), 0);
}

TEST_F(HHButtonsTest, TheInstallWindowsButtonsShowTheInstalls) {
  AddLinks({"HH01", "HH02", "HH03"});
  // Declared before the array and the label: locals are destroyed in reverse order, so the label
  // is gone before its parent would try to delete it.
  QWidget window;
  HHButtonArray inst(Template(&window, 540, 300));
  QLabel image(&window);
  ASSERT_TRUE(GetHHBricksInst(&inst, &image));
  EXPECT_EQ(Pictures(inst), QStringList({"none", "none", "none"}));
  MarkInstalled("HH02", "Live Data");
  // The buttons are built again because the install was marked after the first build.
  ASSERT_TRUE(GetHHBricksInst(&inst, &image));
  EXPECT_EQ(Pictures(inst), QStringList({"none", "icon", "none"}));
  // One gap below the template: 300 + 375 + 60 = 735 twips.
  EXPECT_EQ(screen::TopOf(inst.Element(1)), screen::ToTwips(screen::ToPixels(735)));
  // The main window's views are not touched.
  EXPECT_EQ(panel.std.Count(), 1);
}

// The index reported is the one Element() takes, counted from 1 for the first link.
TEST_F(HHButtonsTest, AClickReportsTheButtonsIndex) {
  AddLinks({"HH01", "HH02"});
  GetHHBricksStd();
  int clicked = 0;
  panel.std.Click = [&](int i) { clicked = i; };
  panel.std.Element(2)->click();
  EXPECT_EQ(clicked, 2);
}

}  // namespace
