#include "TestRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace testrun {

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

// Runs between tests, after the fixture is gone, so that the next test
// starts as it would in a process of its own.
class LeftBehind : public ::testing::EmptyTestEventListener {
 public:
  LeftBehind(QString temp, QString store, std::function<void()> endCheck)
      : temp_(std::move(temp)), store_(std::move(store)), endCheck_(std::move(endCheck)) {}

  void OnTestEnd(const ::testing::TestInfo&) override {
    if (endCheck_) endCheck_();
    const QStringList files = Empty(temp_);
    Empty(store_);
    EXPECT_TRUE(files.isEmpty()) << "the test left files in the temporary folder: "
                                 << files.join(QStringLiteral("; ")).toStdString();
  }

 private:
  QString temp_, store_;
  std::function<void()> endCheck_;
};

}  // namespace

Process::Process()
    : store_(base_.path() + QStringLiteral("/store")), temp_(base_.path() + QStringLiteral("/tmp")) {
  const QString runtime = base_.path() + QStringLiteral("/runtime");
  for (const QString& d : {store_, temp_, runtime}) QDir().mkpath(d);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Never touch the real per-user store from a test.
  qputenv("KEM_CONFIG_DIR", store_.toLocal8Bit());
  // Nor the per-user data folder, where the default data set lives.
  qputenv("XDG_DATA_HOME", store_.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  // Every temporary file of this process in a folder of its own, which the
  // check between tests can see.
  qputenv("TMPDIR", temp_.toLocal8Bit());
}

int Process::RunAllTests(int& argc, char** argv, std::function<void()> endCheck) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test ends reach the listeners last appended first: this one runs before
  // the printer, so that what it finds shows with its test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftBehind(temp_, store_, std::move(endCheck)));
  return RUN_ALL_TESTS();
}

}  // namespace testrun
