#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "ProgramFolder.h"
#include "Waits.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "forms/frmProgress.h"
#include "tableprep/TablePrep.h"

namespace {

// A click through the window system, as the operator's mouse gives one
// (a click sent to the widget itself would pass any modal window).
void OperatorClick(QWidget* w) {
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

// The same click, queued as a busy program receives it.
void QueuedClick(QWidget* w) {
  QWindow* win = w->window()->windowHandle();
  const QPointF at = w->mapTo(w->window(), w->rect().center());
  const QPointF global = win->mapToGlobal(at);
  QCoreApplication::postEvent(
      win, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {}));
  QCoreApplication::postEvent(
      win, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {}));
}

}  // namespace

TEST(ProgressWindow, NothingElseStartsWhileATableIsSorted) {
  ProgramFolder pf(false);
  QDir().mkpath(storage::Folders().DBFPath);
  const QString path = storage::Folders().DBFPath + "KEMSTAX.DBF";
  ASSERT_TRUE(QFile::copy(BuildAppDir() + "/Install/" + "KEMSTAX.DBF", path));

  QPushButton other("Check");
  int clicks = 0;
  QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

  int depth = -1;
  QString modal, label;
  // Once the progress window is up, while the sort runs.
  QObject scope;
  testwait::WhenTrue(&scope, [] { return forms::Find<frmProgress>() && forms::Find<frmProgress>()->isVisible(); }, [&] {
    depth = forms::State().HourglassDepth;
    if (QWidget* w = QApplication::activeModalWidget()) {
      modal = w->objectName();
      if (auto* l = w->findChild<QLabel*>("lblProgress")) label = l->text();
    }
    OperatorClick(&other);
  });
  {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(path));
    t.Go(-2);
    t.KillEOFFlag();
    t.Go(-5);
    t.WriteData(1, "TX");
    t.UpDate();
    t.FileClose();
  }
  tableprep::PrepHost host;  // the program's progress window
  int max = -1;
  host.storeCheck = [&](qint32) {
    if (auto* f = forms::Find<frmProgress>()) max = f->Maximum();
    QueuedClick(&other);  // clicked while the work runs, after the pause
    return true;
  };
  ASSERT_TRUE(tableprep::SortSTaxFile(path, host).ok);
  QCoreApplication::processEvents();

  EXPECT_EQ(depth, 1);
  EXPECT_EQ(modal, "frmProgress");
  EXPECT_EQ(label, LoadResString(28006));
  EXPECT_EQ(max, 6);  // one record read and written, and 4
  EXPECT_EQ(clicks, 0) << "a click during the sort reached another window";
  EXPECT_EQ(forms::State().HourglassDepth, 0);
  EXPECT_FALSE(forms::IsLoaded("frmProgress"));
  OperatorClick(&other);
  EXPECT_EQ(clicks, 1);
}

