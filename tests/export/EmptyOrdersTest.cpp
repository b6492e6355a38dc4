// The order tables emptied after an export: the headers and their lines go
// together, whatever stops the emptying (a kill is recovered by the start:
// tests/mainwindow/InterruptedWorkTest.cpp).
#include <QDir>

#include "ExportFixture.h"
#include "OrderSets.h"
#include "export/ExportRun.h"
#include "storage/StorageState.h"

using namespace exportrun;

namespace {

class EmptyOrdersTest : public ExportTest {
 protected:
  const OrderSet A{QStringLiteral("A"), 3};
  void SetUp() override {
    ExportTest::SetUp();
    ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  }
  static QStringList Leftovers() {
    QStringList out =
        QDir(storage::Folders().DBFPath).entryList({"*.emp", "*.REC", "*.new", "KEMOR*.DBF.*"}, QDir::Files);
    for (const QString& b : QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (!QFile::exists(storage::Folders().BackupPath + b + "/Backup.txt")) out << b;
    return out;
  }
};

TEST_F(EmptyOrdersTest, LinesThatCannotBeEmptiedKeepTheirHeaders) {
  ASSERT_TRUE(QFile::remove(storage::Folders().DBFEmptyPath + "KEMORLIN.DBF"));
  EXPECT_EQ(BackupAndEmptyOrderTables(), EmptyOutcome::CopyFailed);
  EXPECT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "A");
  EXPECT_EQ(Leftovers(), QStringList());
}

}  // namespace
