// Where the operator's data lives and where the supplied files are found:
// the data outside any build or install folder, the supplied files beside
// the program or under its install prefix, and a data set an earlier
// version kept beside the program moved once.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "mainwindow/StartUp.h"
#include "storage/StorageState.h"

namespace {

// Sets or clears an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
        old_(qgetenv(name)) {
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

void Touch(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).path());
  ASSERT_TRUE(WriteAll(path, bytes)) << path.toStdString();
}

}  // namespace

TEST(DataFolder, TheDefaultProgramFolderIsUnderThePerUserDataFolder) {
  QTemporaryDir home;
  ScopedEnv app("KEM_APP_PATH", QByteArray());
  ScopedEnv xdg("XDG_DATA_HOME", home.path().toLocal8Bit());
  EXPECT_EQ(basCommon::DefaultAppPath(), home.path() + "/KEM Plovix PC/Data/");
  ScopedEnv chosen("KEM_APP_PATH", (home.path() + "/Other").toLocal8Bit());
  EXPECT_EQ(basCommon::DefaultAppPath(), home.path() + "/Other/");
}

TEST(DataFolder, SuppliedFilesAreFoundBesideTheBuildOrUnderTheInstallPrefix) {
  QTemporaryDir root;
  const QString r = root.path();
  // A build: build/app/kem-plovix-pc with build/app/Install beside it.
  QDir().mkpath(r + "/build/app/Install");
  EXPECT_EQ(basCommon::InstallPathFor(r + "/build/app"), r + "/build/app/Install/");
  // An install: PREFIX/bin/kem-plovix-pc and PREFIX/share/kem-plovix-pc/Install.
  QDir().mkpath(r + "/prefix/bin");
  QDir().mkpath(r + "/prefix/share/kem-plovix-pc/Install");
  EXPECT_EQ(basCommon::InstallPathFor(r + "/prefix/bin"), r + "/prefix/share/kem-plovix-pc/Install/");
}

TEST(DataFolder, ADataSetBesideTheProgramMovesOnceWithItsStatusFile) {
  QTemporaryDir root;
  const QString old = root.path() + "/app/", data = root.path() + "/data/";
  Touch(old + "DBFFiles/KEMORHDR.DBF", "orders");
  Touch(old + "Backup/12150830001/Backup.txt", "b");
  Touch(old + "KEMPlovix.ini", "ini");
  Touch(old + "Install/HSStatus.dat", "status");
  Touch(old + "Install/KEMORHDR.DBF", "supplied");
  bool moved = false;
  QString error;
  ASSERT_TRUE(startup::MoveOldDataSet(old, data, &moved, &error)) << error.toStdString();
  EXPECT_TRUE(moved);
  EXPECT_EQ(ReadAll(data + "DBFFiles/KEMORHDR.DBF"), "orders");
  EXPECT_EQ(ReadAll(data + "Backup/12150830001/Backup.txt"), "b");
  EXPECT_EQ(ReadAll(data + "KEMPlovix.ini"), "ini");
  EXPECT_EQ(ReadAll(data + "HSStatus.dat"), "status");
  EXPECT_FALSE(QFileInfo::exists(old + "DBFFiles"));
  EXPECT_FALSE(QFileInfo::exists(old + "Install/HSStatus.dat"));
  EXPECT_EQ(ReadAll(old + "Install/KEMORHDR.DBF"), "supplied");  // the supplied files stay

  // A second start finds the data in place and moves nothing, even when an
  // old folder appears again beside a rebuilt program.
  Touch(old + "DBFFiles/KEMORHDR.DBF", "stale");
  ASSERT_TRUE(startup::MoveOldDataSet(old, data, &moved, &error));
  EXPECT_FALSE(moved);
  EXPECT_EQ(ReadAll(data + "DBFFiles/KEMORHDR.DBF"), "orders");
}
