// A set of tables replaced as one refuses as a whole when another program
// holds any of its tables: asked of every table before the first rename.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OtherProgram.h"
#include "ProgramFolder.h"
#include "runtime/FileLock.h"
#include "storage/ReplaceSet.h"

namespace {

TEST(ReplaceSet, ASetWithATableAnotherProgramHoldsIsRefusedBeforeItsFirstRename) {
  QTemporaryDir dir;
  const QString record = dir.filePath(QStringLiteral("merge.rec"));
  const QList<replaceset::Step> set = {
      {dir.filePath(QStringLiteral("KEMORHDR.new")), dir.filePath(QStringLiteral("KEMORHDR.DBF")), {}},
      {dir.filePath(QStringLiteral("KEMORLIN.new")), dir.filePath(QStringLiteral("KEMORLIN.DBF")), {}}};
  auto put = [&] {
    return WriteAll(set[0].target, "old headers") && WriteAll(set[1].target, "old lines") && WriteAll(set[0].work, "headers") &&
           WriteAll(set[1].work, "lines");
  };
  for (bool record_lock : {false, true}) {
    SCOPED_TRACE(record_lock ? "record lock" : "flock");
    ASSERT_TRUE(put());
    QString why;
    {
      const OtherProgram other(set[1].target, record_lock);
      ASSERT_TRUE(other.locked());
      EXPECT_FALSE(replaceset::Replace(record, set, &why));
    }
    EXPECT_TRUE(why.contains(set[1].target)) << why.toStdString();
    EXPECT_EQ(ReadAll(set[0].target), "old headers");
    EXPECT_EQ(ReadAll(set[1].target), "old lines");
    EXPECT_FALSE(replaceset::Pending(record));
    // The work copies stay the caller's to keep or remove.
    EXPECT_EQ(ReadAll(set[0].work), "headers");
  }
  // A table this program has open itself does not stop the set.
  QFile ours(set[0].target);
  ASSERT_TRUE(ours.open(QIODevice::ReadOnly) && filelock::LockShared(ours.handle()));
  QString why;
  ASSERT_TRUE(replaceset::Replace(record, set, &why)) << why.toStdString();
  EXPECT_EQ(ReadAll(set[0].target), "headers");
  EXPECT_EQ(ReadAll(set[1].target), "lines");
  filelock::Unlock(ours.handle());
}

}  // namespace
