// What the backups hold: the backup of a HotSync and the next backup each
// the PC's order tables as they found them, whatever is written into the
// live tables later, in place or by rename; a table that did not change
// from one backup to the next takes no second room.
#include <QDir>
#include <sys/stat.h>

#include "UnattendedFixture.h"
#include "storage/Backup.h"

namespace {

// The backup tables as they stand in folder.
QMap<QString, QByteArray> Tables(const QString& folder) {
  QMap<QString, QByteArray> out;
  for (const auto& t : tableset::BackupTables) out.insert(t, ReadAll(folder + t));
  return out;
}

}  // namespace

TEST_F(Unattended, EachBackupHoldsTheTablesAsItFoundThem) {
  AddHandheld(QStringLiteral("Bob"), "Bob", 2);
  AddPCOrders({QStringLiteral("PC1")});
  AddRecords(Data(tableset::KEMAUDTH), {{{"A_ORDCODE", "GONE1"}}});
  Templates(kOrdersOnly, "Order Tables=1\r\n", "");
  Start();
  QList<QMap<QString, QByteArray>> found{Tables(storage::Folders().DBFPath)};
  ASSERT_TRUE(Press(QStringLiteral("Bob")));
  // The check before an export backs the tables up again.
  found << Tables(storage::Folders().DBFPath);
  ASSERT_EQ(basCommon::MakeBackup(QStringLiteral("QUALCHECK")), -1);
  const QStringList backups = QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  ASSERT_EQ(backups.size(), 2);
  const QString first = storage::Folders().BackupPath + backups[0] + "/", second = storage::Folders().BackupPath + backups[1] + "/";
  EXPECT_EQ(Column(first + tableset::KEMORHDR, "H_ORDCODE"), QStringList({"PC1"}));
  EXPECT_EQ(Column(second + tableset::KEMORHDR, "H_ORDCODE").size(), 3);
  // The audits were not uploaded: one file serves both backups.
  EXPECT_EQ(FileAt(first + tableset::KEMAUDTH), FileAt(second + tableset::KEMAUDTH));
  for (const auto& t : tableset::BackupTables)
    for (const QString& b : {first, second}) EXPECT_NE(FileAt(b + t), FileAt(Data(t))) << (b + t).toStdString();

  // Another program writes into the live tables where they stand.
  AddRecords(Data(tableset::KEMAUDTH), {{{"A_ORDCODE", "GONE2"}}});
  AddRecords(Data(tableset::KEMORHDR), {{{"H_ORDCODE", "HAND"}}});
  EXPECT_EQ(Tables(first), found[0]);
  EXPECT_EQ(Tables(second), found[1]);
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_TRUE(responder->prompts().isEmpty()) << responder->prompts().join('\n').toStdString();
}
