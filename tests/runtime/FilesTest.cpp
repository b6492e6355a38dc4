/*
 * Builds small folders on disk and checks how a path is matched to what is there when the case
 * differs, and how two parts are joined. The test with two names needs a file system that keeps
 * a.dbf and A.DBF apart.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "runtime/Files.h"

namespace {
// The assertion leaves only this helper on failure; the calling test runs on.
void Touch(const QString& p, const QByteArray& bytes = "x") {
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
}  // namespace

TEST(Files, ResolvesWithoutRegardToCase) {
  QTemporaryDir d;
  QDir(d.path()).mkpath(QStringLiteral("DBFFiles"));
  Touch(d.path() + QStringLiteral("/DBFFiles/KEMCUST.dbf"));
  auto r = files::Resolve(d.path() + QStringLiteral("/dbffiles/KEMCUST.DBF"));
  EXPECT_TRUE(r.exists);
  EXPECT_FALSE(r.ambiguous);
  EXPECT_EQ(r.path, d.path() + QStringLiteral("/DBFFiles/KEMCUST.dbf"));
  // A missing file resolves to the name asked for, so a write creates it.
  auto m = files::Resolve(d.path() + QStringLiteral("/DBFFiles/NEW.DBF"));
  EXPECT_FALSE(m.exists);
  EXPECT_EQ(m.path, d.path() + QStringLiteral("/DBFFiles/NEW.DBF"));
}

TEST(Files, ReportsNamesThatDifferOnlyInCase) {
  QTemporaryDir d;
  Touch(d.path() + QStringLiteral("/a.dbf"));
  Touch(d.path() + QStringLiteral("/A.DBF"));
  EXPECT_TRUE(files::Resolve(d.path() + QStringLiteral("/A.dbf")).ambiguous);
  // An exact match does not settle it: the twin still makes the name ambiguous.
  EXPECT_TRUE(files::Resolve(d.path() + QStringLiteral("/A.DBF")).ambiguous);
  EXPECT_FALSE(files::Exists(d.path() + QStringLiteral("/a.Dbf")));
}

TEST(Files, Join) {
  // Exactly one slash joins the parts, whichever side brings it.
  EXPECT_EQ(files::Join(QStringLiteral("/a/"), QStringLiteral("b")), "/a/b");
  EXPECT_EQ(files::Join(QStringLiteral("/a"), QStringLiteral("/b")), "/a/b");
}
