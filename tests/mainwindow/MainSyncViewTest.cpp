// The main window as a HotSync's display: it registers itself while it
// exists, and every step of the display reaches its panel.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "ProgramFolder.h"
#include "TextFit.h"
#include "forms/Controls.h"
#include "forms/MainWidgets.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/MainSyncDisplay.h"
#include "mainwindow/frmMain1.h"
#include "runtime/ResStrings.h"
#include "storage/IniFile.h"
#include "storage/StorageState.h"

namespace {

using namespace MainSyncDisplay;

// The base line of a label's text as the window draws it (window
// coordinates): the row most of its columns' ink ends on, so that the
// letters that reach below it do not count.
double BaseLineOf(QLabel* label) {
  const QImage shot = label->grab().toImage();
  const QColor ground = shot.pixelColor(0, 0), ink = label->palette().color(QPalette::WindowText);
  const auto distance = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  };
  const int full = distance(ink, ground);
  QMap<int, int> ends;
  for (int x = 0; x < shot.width(); ++x)
    for (int y = shot.height() - 1; y >= 0; --y)
      if (2 * distance(shot.pixelColor(x, y), ground) > full) {
        ++ends[y + 1];
        break;
      }
  int row = -1;
  for (auto it = ends.begin(); it != ends.end(); ++it)
    if (row < 0 || it.value() > ends[row]) row = it.key();
  return label->mapTo(label->window(), QPoint(0, 0)).y() + row / shot.devicePixelRatio();
}

class MainSyncView : public ::testing::Test {
 protected:
  void SetUp() override {
    basCommon::ResetModuleVariables();
    storage::SetFolders(pf.path());
    w = std::make_unique<frmMain1>();
    w->PreparePanels();
    w->show();
    QApplication::processEvents();
    d = Registered();
    ASSERT_NE(d, nullptr);
  }
  void TearDown() override { w.reset(); }
  bool Shown(const QWidget* c) const { return c->isVisibleTo(w.get()); }

  ProgramFolder pf;
  std::unique_ptr<frmMain1> w;
  MainSyncDisplay::Display* d = nullptr;
};

TEST_F(MainSyncView, TheWindowIsTheDisplayWhileItExists) {
  EXPECT_EQ(d->Window(), w.get());
  EXPECT_EQ(MainWindow(), w.get());
  w.reset();
  EXPECT_EQ(Registered(), nullptr);
  EXPECT_EQ(MainWindow(), nullptr);
}

// A selection the settings file holds as any number but 0 is on (read as
// true at the file's edge): its row shows active with its template.
TEST_F(MainSyncView, ARowReadsItsFlagAsTheSettingsFileWritesIt) {
  storage::State().UploadSelect = true;
  storage::State().UploadSelSettings = QStringLiteral("Orders");
  d->ShowRows();
  EXPECT_EQ(w->lblULActive->text(), LoadResString(36013));
  EXPECT_EQ(w->lblULTemplate->text(), "Orders");
  basCommon::UpdateIniFile();
  EXPECT_TRUE(ReadAll(storage::Folders().IniFilePath).contains("UploadSelect=True"));
  storage::State().UploadSelect = false;
}

TEST_F(MainSyncView, TheActiveAndInactiveLooksLockAndFreeTheCommands) {
  storage::State().UploadSelect = true;
  storage::State().UploadSelSettings = QStringLiteral("Orders");
  d->ShowActive(QStringLiteral("Daily"));
  EXPECT_EQ(w->lblRemote->text(), "Daily");
  EXPECT_EQ(w->lblRemoteSync->text(), LoadResString(17038));
  EXPECT_EQ(w->lblULActive->text(), LoadResString(36013));
  EXPECT_EQ(w->lblULTemplate->text(), "Orders");
  EXPECT_TRUE(Shown(w->cmdStopRemoteSync));
  EXPECT_TRUE(Shown(w->aniHSWait));
  EXPECT_FALSE(Shown(w->picQB));
  for (QWidget* c : std::initializer_list<QWidget*>{w->lblImportBtn, w->lblUploadBtn, w->cmdPCTotals, w->cmdReset})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  EXPECT_FALSE(w->MenuEntry(QStringLiteral("mnuFile"))->isEnabled());

  storage::State().UploadSelect = false;
  d->ShowRows();
  EXPECT_EQ(w->lblULActive->text(), LoadResString(36014));
  EXPECT_EQ(w->lblULTemplate->text(), "");

  d->HideToolsPages();
  for (QWidget* c : std::initializer_list<QWidget*>{w->imgTools, w->lblNext, w->lblSysCust, w->lblHelpCompany})
    EXPECT_FALSE(Shown(c)) << c->objectName().toStdString();

  d->ShowInactive();
  EXPECT_NE(w->lblRemoteSync->text(), LoadResString(17038));
  EXPECT_FALSE(Shown(w->cmdStopRemoteSync));
  EXPECT_TRUE(w->lblImportBtn->isEnabled());
  EXPECT_TRUE(w->cmdPCTotals->isEnabled());
  EXPECT_TRUE(w->MenuEntry(QStringLiteral("mnuFile"))->isEnabled());
}

TEST_F(MainSyncView, AHotSyncShowsItsUserItsMarksAndTheWaitAfter) {
  d->ShowActive(QStringLiteral("Daily"));
  d->ShowSynchronizing(QStringLiteral("Bob"));
  EXPECT_EQ(w->lblHSID->text(), "Bob");
  EXPECT_TRUE(Shown(w->lblHSID));
  EXPECT_TRUE(Shown(w->lblSyncMsg));
  EXPECT_TRUE(Shown(w->aniHSStatus));
  EXPECT_FALSE(Shown(w->aniHSWait));
  EXPECT_FALSE(Shown(w->imgUpload));

  d->SetMark(Upload, Cross, false);
  EXPECT_EQ(d->MarkOf(Upload), Cross);
  EXPECT_FALSE(Shown(w->imgUpload));
  d->SetMark(Upload, Tick, true);
  d->SetMark(Clear, Tick, true);
  EXPECT_EQ(d->MarkOf(Upload), Tick);
  EXPECT_EQ(d->MarkOf(Download), 0);
  EXPECT_TRUE(Shown(w->imgUpload));
  EXPECT_FALSE(w->imgUpload->pixmap().isNull());
  d->ShowMarks(false);
  EXPECT_FALSE(Shown(w->imgClear));
  d->ShowMarks(true);
  EXPECT_TRUE(Shown(w->imgClear));

  d->ShowWaiting();
  EXPECT_FALSE(Shown(w->lblHSID));
  EXPECT_FALSE(Shown(w->aniHSStatus));
  EXPECT_TRUE(Shown(w->aniHSWait));
  EXPECT_TRUE(Shown(w->imgUpload));

  d->ShowSynchronizing(QStringLiteral("Ann"));
  d->EndSynchronizing();
  EXPECT_FALSE(Shown(w->aniHSStatus));
  EXPECT_FALSE(Shown(w->lblSyncMsg));
  EXPECT_FALSE(Shown(w->lblHSID));
}

// The user's name shows whole beside "Synchronizing:", inside the display's
// box: a name of the design's length, one of twelve characters and one as
// long as the status file keeps; one longer than any HotSync user's ends
// in an ellipsis, whole in its tool tip. The test runs once more at twice
// the scale on a 1 920 x 1 080 screen (CMakeLists.txt).
TEST_F(MainSyncView, TheUsersWholeNameShowsBesideTheMessage) {
  d->ShowActive(QStringLiteral("Daily"));
  const QRect name = w->lblHSID->geometry(), message = w->lblSyncMsg->geometry();
  const QFont font = w->lblHSID->font();
  const auto ours = [](const QStringList& faults) {
    QStringList out;
    for (const QString& f : faults)
      if (f.contains(QLatin1String("lblHSID")) || f.contains(QLatin1String("lblSyncMsg"))) out << f;
    return out.join(QLatin1Char('\n')).toStdString();
  };
  const struct {
    QString user;
    bool inTheLabel;
  } cases[] = {{QStringLiteral("Sales 104"), true},
               {QStringLiteral("Sales Person"), true},
               {QStringLiteral("Sales Representative Northwest"), true},
               {QString(60, QLatin1Char('W')), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    d->ShowSynchronizing(c.user);
    QApplication::processEvents();
    EXPECT_EQ(w->lblHSID->text() == c.user, c.inTheLabel);
    EXPECT_EQ(forms::WholeText(w->lblHSID), c.user);
    EXPECT_EQ(ours(CutTexts(w.get())), "");
    EXPECT_EQ(ours(OverlappingTexts(w.get())), "");
    // Covered also when the name passes the box it stands in.
    EXPECT_EQ(ours(CoveredTexts(w.get())), "");
    d->ShowWaiting();
  }
  // A short name after a long one stands where the design puts it, on the
  // message's base line.
  d->ShowSynchronizing(QStringLiteral("Bob"));
  EXPECT_EQ(w->lblSyncMsg->geometry(), message);
  EXPECT_EQ(w->lblHSID->x(), name.x());
  EXPECT_EQ(w->lblHSID->height(), name.height());
  EXPECT_NEAR(BaseLineOf(w->lblHSID), BaseLineOf(w->lblSyncMsg), 1);
  EXPECT_EQ(w->lblHSID->font(), font);
}

// Whatever size a name takes to show whole, it stands on the base line of
// "Synchronizing:" beside it.
TEST_F(MainSyncView, TheUsersNameStandsOnTheMessagesBaseLine) {
  d->ShowActive(QStringLiteral("Daily"));
  const QFont design = w->lblHSID->font();
  const struct {
    QString user;
    bool smaller;
  } cases[] = {{QStringLiteral("Sales 104"), false},
               {QStringLiteral("Sales Representative Northwest"), true},
               {QString(40, QLatin1Char('W')), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    d->ShowSynchronizing(c.user);
    QApplication::processEvents();
    EXPECT_EQ(w->lblHSID->font().pointSizeF() < design.pointSizeF(), c.smaller);
    EXPECT_NEAR(BaseLineOf(w->lblHSID), BaseLineOf(w->lblSyncMsg), 1);
    d->ShowWaiting();
  }
}

TEST_F(MainSyncView, TheStopAndTheEnginesEndBothEndTheMode) {
  for (const bool byOperator : {true, false}) {
    SCOPED_TRACE(byOperator);
    d->ShowActive(QStringLiteral("Daily"));
    hotsync::State().RemoteSyncActive = true;
    byOperator ? d->Stop() : d->ModeEnded();
    EXPECT_FALSE(hotsync::State().RemoteSyncActive);
    EXPECT_FALSE(Shown(w->cmdStopRemoteSync));
    EXPECT_TRUE(w->lblImportBtn->isEnabled());
  }
}

}  // namespace
