/*
 * Checks that string values set in the registry store come back under the key and name they were
 * set with, and that a damaged store makes a write fail instead of being replaced. The fixture
 * deletes the store file before and after each test, so the first read in a test meets no store at
 * all and must give an empty string.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "runtime/Registry.h"
#include "runtime/UserStore.h"

namespace {

QString Store() { return userstore::File(QStringLiteral("Registry")); }

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { QFile::remove(Store()); }
  void TearDown() override { QFile::remove(Store()); }
};

TEST_F(RegistryTest, ValuesRoundTripUnderTheirKey) {
  EXPECT_EQ(registry::GetString(registry::kPalmDesktopKey, registry::kHotSyncPath), QString());
  // Blanks, a non-ASCII letter and the signs , = ; # often carry meaning in settings files, so the
  // value has to survive them unchanged.
  const QString path = QStringLiteral("/home/op/Palm Desktop/Hot Sync ä,=;#/HotSync.exe");
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, path));
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kPath, QStringLiteral("C:\\Palm\\")));
  EXPECT_EQ(registry::GetString(registry::kPalmDesktopKey, registry::kHotSyncPath), path);
  EXPECT_EQ(registry::GetString(registry::kPalmDesktopKey, registry::kPath), QStringLiteral("C:\\Palm\\"));
  // Another key, and a value under it that was never written.
  EXPECT_EQ(registry::GetString(QStringLiteral("Software\\Other"), registry::kPath), QString());
  EXPECT_EQ(registry::GetString(registry::kPalmDesktopKey, QStringLiteral("Missing")), QString());
}

TEST_F(RegistryTest, DamagedStoreIsNeverOverwritten) {
  // Neither the section bracket nor the quote is closed.
  const QByteArray damaged("[Software\nHotSyncPath=\"unterminated\n");
  ASSERT_TRUE(WriteAll(Store(), damaged));
  QString error;
  EXPECT_FALSE(registry::SetString(registry::kPalmDesktopKey, registry::kPath, QStringLiteral("/x"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadAll(Store()), damaged);
}

}  // namespace
