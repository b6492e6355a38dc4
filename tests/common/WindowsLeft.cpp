// What a test of windows may leave behind, cleared between tests.
#include "WindowsLeft.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace testrun {

// A test that ends the program (the main window's unload exits the event
// loop) leaves the exit pending: every later modal window and wait of the
// process would return at once. The application's own loop clears it as
// it ends.
static bool ClearPendingExit() {
  auto pending = [] {
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    return probe.exec() == -1;
  };
  if (!pending()) return true;
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  return !pending();
}

// Runs between tests, after the fixture is gone. A window still shown or a
// form of the program still there fails the test that left it; each is
// cleared away. An exit the test asked for is put back as at the start.
void ClearWindows() {
  EXPECT_TRUE(ClearPendingExit()) << "the program's end, which the test asked for, could not be cleared";
  QToolTip::hideText();
  // Windows closed by the test may wait for their deferred deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QStringList windows;
  auto name = [](QWidget* w) {
    return QStringLiteral("%1 \"%2\" (%3)").arg(w->objectName(), w->windowTitle(),
                                               QLatin1String(w->metaObject()->className()));
  };
  // A form of the program still there, shown or not, would be found by
  // the next test: it goes.
  QList<QPointer<QWidget>> forms;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("Form")) forms << w;
  for (const QPointer<QWidget>& f : forms) {
    if (!f) continue;
    windows << name(f) + (f->isVisible() ? QString() : QStringLiteral(", loaded and hidden"));
    delete f.data();
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->inherits("QTipLabel")) continue;
    windows << name(w);
    w->hide();
  }
  EXPECT_TRUE(windows.isEmpty()) << "the test left windows open: " << windows.join(QStringLiteral("; ")).toStdString();
}

}  // namespace testrun

