// The order tables replaced as one set by the restore and the PC clear:
// whatever stops them, the headers and their lines come from one set (a
// kill is recovered by the start: tests/mainwindow/InterruptedWorkTest.cpp).
#include <QDir>

#include "MaintenanceFixture.h"
#include "OrderSets.h"
#include "maintenance/BackupList.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/PCClear.h"
#include "maintenance/RestoreTables.h"
#include "storage/StorageState.h"

namespace {

namespace G = ClearPCTemplate;
using namespace basCommon;

class OrderSetTest : public MaintenanceTest {
 protected:
  const OrderSet A{QStringLiteral("A"), 2}, B{QStringLiteral("B"), 1};

  // Nothing of a write cut short is left.
  static QStringList Leftovers() {
    QStringList out =
        QDir(storage::Folders().DBFPath).entryList({"*.rst", "*.emp", "*.REC", "*.new", "*.idx"}, QDir::Files);
    for (const QString& b : QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (!QFile::exists(storage::Folders().BackupPath + b + "/Backup.txt")) out << b;
    return out;
  }
  static QList<int> Chosen(const QList<int>& groups) {
    QList<int> v(G::GroupCount, 0);
    for (int g : groups) v[g] = 1;
    return v;
  }
};

TEST_F(OrderSetTest, ABackupWithoutItsLinesRestoresNothing) {
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  const QString folder = PutBackup("00101000001", B);
  ASSERT_TRUE(QFile::remove(folder + "KEMORLIN.DBF"));
  const restoretables::Outcome out =
      restoretables::Restore(folder, BackupList::OrderTables(folder), restoretables::PlainCarry);
  EXPECT_FALSE(out.restored);
  EXPECT_EQ(out.failed, QStringList{"KEMORLIN.DBF"});
  EXPECT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "A");
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(OrderSetTest, AClearThatCannotEmptyTheLinesLeavesTheHeadersToo) {
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  ASSERT_TRUE(QFile::remove(Empty("KEMORLIN.DBF")));
  const PCClear::Outcome out = PCClear::Run(Chosen({G::OrderTables}));
  EXPECT_EQ(out.failed, PCClear::Step::Copy);
  EXPECT_EQ(WhichSet(storage::Folders().DBFPath, {A}), "A");
  EXPECT_EQ(Leftovers(), QStringList());
  EXPECT_EQ(QDir(storage::Folders().ImagesPath).entryList(QDir::Files).size(),
            2);  // the signatures stay with their orders
}

}  // namespace
