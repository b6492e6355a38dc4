// The program's windows as the program registers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QScreen>
#include <QWidget>
#include <typeindex>

#include "ButtonReach.h"
#include "ProgramWindowsFixture.h"
#include "TextFit.h"
#include "forms/Forms.h"
#include "forms/ScreenFit.h"
#include "hotsync/MainSyncDisplay.h"
#include "platform/MsgBox.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain1.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "configurator/ConfiguratorState.h"

namespace {

TEST_F(ProgramWindows, AFirstStartWritesTheSetupRecordAndTheSearchFields) {
  ASSERT_NE(Start(), nullptr) << hooks.messages.join('\n').toStdString();
  DBFEdit t;
  ASSERT_TRUE(t.FileOpen(storage::Folders().DBFPath + "KEMSETUP.DBF"));
  EXPECT_EQ(t.NoRecords, 1);
  ASSERT_TRUE(t.Go(1));
  EXPECT_EQ(t.GetData("SU_HHBAKUP").toString().trimmed(), "REPLACE");
  EXPECT_EQ(t.GetData("SU_SRCHCUS").toString().trimmed(), "Code");
  EXPECT_EQ(t.GetData("SU_SRCHITM").toString().trimmed(), "Code");
  t.FileClose();
  EXPECT_EQ(configurator::State().CustSearchBy, "Code");
  EXPECT_EQ(configurator::State().ItemSearchBy, "Code");
  EXPECT_FALSE(forms::IsLoaded("frmChSetup"));
}

// The program registers each window once (a second registration would
// silently replace the first) and every window the main window's commands
// open.
TEST_F(ProgramWindows, EachWindowIsRegisteredOnceAndEveryCommandFindsItsWindow) {
  forms::RegistrationWatch watch;
  RegisterProgramWindows();
  EXPECT_EQ(watch.Repeated().join(", ").toStdString(), "");
  for (const QString& target : maincmd::TargetWindows())
    EXPECT_TRUE(forms::IsRegistered(target)) << target.toStdString();
}

// Every window the program registers says which request it takes. Opened
// by name on an empty request of that type, each takes it while it loads;
// a request of any other type is refused and opens nothing.
TEST_F(ProgramWindows, EveryWindowTakesTheRequestOfItsTypeAndRefusesAnother) {
  ASSERT_NE(Start(), nullptr);
  struct Stranger {};
  QStringList taking;
  for (const QString& name : forms::RegisteredNames()) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_NE(forms::RequestTypeOf(name), std::type_index(typeid(forms::AnyRequest)));
    const forms::ErasedRequest request = forms::EmptyRequestOf(name);
    if (request.Empty()) {
      EXPECT_EQ(forms::RequestTypeOf(name), std::type_index(typeid(void)));
      continue;
    }
    taking << name;
    forms::Unload(name);
    forms::RequestWatch watch;
    EXPECT_EQ(forms::detail::Load(name, forms::ErasedRequest::Of(Stranger{})), nullptr);
    EXPECT_EQ(watch.Refused(), QStringList{name});
    EXPECT_FALSE(forms::IsLoaded(name));
    // A window that waits modally for an answer while loading gets none.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    guard.start(200);
    forms::detail::Load(name, request);
    guard.stop();
    EXPECT_EQ(watch.Refused(), QStringList{name});
    EXPECT_TRUE(watch.Untaken().isEmpty()) << "the window did not take its request";
    forms::Unload(name);
  }
  // The windows opened on something are among them.
  for (const char* w : {"frmViewGrid", "frmEditCust", "frmNotes", "frmExport1", "frmTableSelectPC", "frmTotalsMsg"})
    EXPECT_TRUE(taking.contains(QLatin1String(w))) << w;
}

// The same in a data folder of a given path length: a short temporary
// folder, and one as deep as a long home folder's.
class ProgramWindowsInAFolder : public ProgramWindows, public ::testing::WithParamInterface<int> {
 protected:
  ProgramWindowsInAFolder() : ProgramWindows(GetParam()) {}
};

// Each registered window, loaded after a start as the operator would meet
// it: it lies on its screen, as high as its client leaves room for the
// desktop's title bar above it (a window designed taller gives up height
// there, forms/ScreenFit.h), every control it shows lies
// inside its client area and its parent, shows its whole text, no text is
// covered or crossed by another control, and a click reaches every button
// and hotspot where it shows, whatever the length of the data folder's
// path. The main window is looked at on each page of its Tools panel. The
// suite runs once more at twice the scale on a 1 920 x 1 080 screen
// (CMakeLists.txt).
TEST_P(ProgramWindowsInAFolder, EveryWindowShowsItsControlsInsideItsClientArea) {
  ASSERT_NE(Start(), nullptr);
  const QStringList names = forms::RegisteredNames();
  ASSERT_TRUE(names.contains("frmMain1"));
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    Form* f = LoadAndShow(name);
    if (!f) continue;  // unloaded itself while loading
    // The name's window is the class of that name, no stand-in.
    EXPECT_EQ(QString::fromLatin1(f->metaObject()->className()).section("::", -1).toStdString(),
              name.toStdString());
    const QRect outer = f->frameGeometry();
    EXPECT_TRUE(OnItsScreen(f)) << "off the screen: " << outer.x() << "," << outer.y() << " " << outer.width()
                                << "x" << outer.height();
    // The test platform's frame is thinner than a desktop's; a maximized
    // window is the desktop's to size.
    if (!f->isMaximized()) {
      EXPECT_LE(f->height(), forms::ClientRoom(f)) << "no room for the title bar";
    }
    EXPECT_GE(f->width(), TitleRoom(f)) << "title cut: " << f->windowTitle().toStdString();
    auto* main = qobject_cast<frmMain1*>(f);
    for (int page = 0; page < (main ? 3 : 1); ++page) {
      SCOPED_TRACE(main ? main->ToolsPage.toStdString() : std::string());
      const QRect client = f->rect();
      for (QWidget* w : f->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || !w->isVisibleTo(f)) continue;
        if (w->isWindow()) continue;
        const QRect r(w->mapTo(f, QPoint(0, 0)), w->size());
        EXPECT_TRUE(client.contains(r)) << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                        << r.width() << "x" << r.height() << " outside " << client.width() << "x"
                                        << client.height();
      }
      const QStringList over = OverlappingTexts(f);
      EXPECT_TRUE(over.isEmpty()) << "overlapping: " << over.join(QStringLiteral("; ")).toStdString();
      const QStringList cut = CutTextsOnEveryPage(f);
      EXPECT_TRUE(cut.isEmpty()) << "text cut: " << cut.join(QStringLiteral("; ")).toStdString();
      const QStringList layout = LayoutFaultsOnEveryPage(f);
      EXPECT_TRUE(layout.isEmpty()) << "layout: " << layout.join(QStringLiteral("; ")).toStdString();
      const QStringList unreached = OnEveryPage(f, [f](QWidget*) { return UnreachedControls(f); });
      EXPECT_TRUE(unreached.isEmpty()) << "out of reach: " << unreached.join(QStringLiteral("; ")).toStdString();
      if (main) main->lblNext_Click();
    }
    if (!StaysLoaded(name)) forms::Unload(name);
  }
}

INSTANTIATE_TEST_SUITE_P(DataPaths, ProgramWindowsInAFolder, ::testing::Values(0, 100));

// The main window's panel as the unattended mode shows it: its title and
// its Stop button show their whole texts.
TEST_F(ProgramWindows, TheUnattendedPanelShowsItsWholeTexts) {
  frmMain1* w = Start();
  ASSERT_NE(w, nullptr);
  w->show();
  MainSyncDisplay::ApplyActiveLook();
  QCoreApplication::processEvents();
  EXPECT_EQ(CutTexts(w).join("; ").toStdString(), "");
  MainSyncDisplay::ApplyInactiveLook();
}

}  // namespace
