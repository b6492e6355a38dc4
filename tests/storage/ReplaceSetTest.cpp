// A set of tables replaced as one refuses as a whole when another program
// holds any of its tables: asked of every table before the first rename.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OtherProgram.h"
#include "platform/FileLock.h"
#include "storage/ReplaceSet.h"

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(ReplaceSet, ASetWithATableAnotherProgramHoldsIsRefusedBeforeItsFirstRename) {
  QTemporaryDir dir;
  const QString record = dir.filePath(QStringLiteral("merge.rec"));
  const QList<replaceset::Step> set = {
      {dir.filePath(QStringLiteral("KEMORHDR.new")), dir.filePath(QStringLiteral("KEMORHDR.DBF")), {}},
      {dir.filePath(QStringLiteral("KEMORLIN.new")), dir.filePath(QStringLiteral("KEMORLIN.DBF")), {}}};
  auto put = [&] {
    return Write(set[0].target, "old headers") && Write(set[1].target, "old lines") && Write(set[0].work, "headers") &&
           Write(set[1].work, "lines");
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
    EXPECT_EQ(Read(set[0].target), "old headers");
    EXPECT_EQ(Read(set[1].target), "old lines");
    EXPECT_FALSE(replaceset::Pending(record));
    // The work copies stay the caller's to keep or remove.
    EXPECT_EQ(Read(set[0].work), "headers");
  }
  // A table this program has open itself does not stop the set.
  QFile ours(set[0].target);
  ASSERT_TRUE(ours.open(QIODevice::ReadOnly) && filelock::LockShared(ours.handle()));
  QString why;
  ASSERT_TRUE(replaceset::Replace(record, set, &why)) << why.toStdString();
  EXPECT_EQ(Read(set[0].target), "headers");
  EXPECT_EQ(Read(set[1].target), "lines");
}

}  // namespace
