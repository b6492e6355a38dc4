// Test entry: a QApplication so that windows can be driven headless, and a
// check after every test that it left no window open and no file behind.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include "handheldsim/HotSyncManager.h"

namespace {

// Empties a folder, keeping the folder itself; its names as they were.
QStringList Empty(const QString& folder) {
  const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    const QFileInfo info(folder + QLatin1Char('/') + name);
    if (info.isDir() && !info.isSymLink()) QDir(info.filePath()).removeRecursively();
    else QFile::remove(info.filePath());
  }
  return names;
}

// A test that ends the program (the main window's unload exits the event
// loop) leaves the exit pending: every later modal window and wait of the
// process would return at once. The application's own loop clears it as
// it ends.
bool ClearPendingExit() {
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

// Runs between tests, after the fixture is gone. A window still shown, a
// form of the program still there or a file left in the temporary folder
// fails the test that left it; each is cleared away. The per-user store,
// the simulated HotSync Manager and an exit the test asked for are put
// back as at the start, so that the next test starts as it would in a
// process of its own.
class LeftBehind : public ::testing::EmptyTestEventListener {
 public:
  LeftBehind(QString temp, QString store) : temp_(std::move(temp)), store_(std::move(store)) {}

  void OnTestEnd(const ::testing::TestInfo&) override {
    // The manager plays another program, which a test may leave running.
    handheldsim::Manager::Instance().Reset();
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
    const QStringList files = Empty(temp_);
    Empty(store_);
    EXPECT_TRUE(windows.isEmpty()) << "the test left windows open: " << windows.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(files.isEmpty()) << "the test left files in the temporary folder: "
                                 << files.join(QStringLiteral("; ")).toStdString();
  }

 private:
  QString temp_, store_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QTemporaryDir base;
  const QString store = base.path() + QStringLiteral("/store"), temp = base.path() + QStringLiteral("/tmp"),
                runtime = base.path() + QStringLiteral("/runtime");
  for (const QString& d : {store, temp, runtime}) QDir().mkpath(d);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Never touch the real per-user store from a test.
  qputenv("KEM_CONFIG_DIR", store.toLocal8Bit());
  // Nor the per-user data folder, where the default data set lives.
  qputenv("XDG_DATA_HOME", store.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  // Every temporary file of this process in a folder of its own, which the
  // check between tests can see.
  qputenv("TMPDIR", temp.toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Test ends reach the listeners last appended first: this one runs before
  // the printer, so that what it finds shows with its test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftBehind(temp, store));
  return RUN_ALL_TESTS();
}
