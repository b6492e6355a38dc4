/*
 * Takes one application's settings through saving, reading and deleting, then damages the store
 * and checks that changes are refused with an error while its bytes stay as they were. Both halves
 * use the single file that userstore::File names, so the steps depend on their order.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "runtime/UserStore.h"
#include "runtime/VBSettings.h"

namespace {

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(VBSettings, SaveGetDeleteAndADamagedStoreIsLeftAlone) {
  const QString app = "KEM Plovix PC Test";
  // A run stopped by a failed ASSERT skips the removal at the end, so leftovers are cleared here
  // first.
  QFile::remove(userstore::File(app));
  EXPECT_EQ(vbsettings::GetSetting(app, "HH1", "HHSyncID", "none"), "none");
  ASSERT_TRUE(vbsettings::SaveSetting(app, "HH1", "HHSyncID", "Sales 1"));
  ASSERT_TRUE(vbsettings::SaveSetting(app, "HH1", "HHStatusInst", "S"));
  EXPECT_EQ(vbsettings::GetSetting(app, "HH1", "HHSyncID"), "Sales 1");
  EXPECT_EQ(vbsettings::GetAllSettings(app, "HH1").size(), 2);
  ASSERT_TRUE(vbsettings::DeleteSetting(app, "HH1", "HHStatusInst"));
  EXPECT_EQ(vbsettings::GetSetting(app, "HH1", "HHStatusInst", "gone"), "gone");
  ASSERT_TRUE(vbsettings::DeleteSetting(app, "HH1"));
  EXPECT_TRUE(vbsettings::GetAllSettings(app, "HH1").isEmpty());

  QFile f(userstore::File(app));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The section header lacks its closing bracket. The HHSyncID line is still legible, yet the read
  // below must give the default.
  f.write("[HH1\nHHSyncID=Sales 1\n\x01\x02garbage\n");
  f.close();
  const QByteArray before = ReadFile(userstore::File(app));
  QString error;
  EXPECT_FALSE(vbsettings::SaveSetting(app, "HH1", "HHSyncID", "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(vbsettings::DeleteSetting(app, "HH1"));
  EXPECT_EQ(vbsettings::GetSetting(app, "HH1", "HHSyncID", "default"), "default");
  EXPECT_EQ(ReadFile(userstore::File(app)), before);
  QFile::remove(userstore::File(app));
}

}  // namespace
