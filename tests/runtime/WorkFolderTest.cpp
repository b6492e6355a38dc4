// A run's work folder goes with it, and the start's sweep takes only the
// folders such a run makes: a folder or a link of the operator's stays,
// and what a link named like a work folder leads to stays whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "runtime/WorkFolder.h"

namespace {

bool Put(const QString& path) { return QDir().mkpath(QFileInfo(path).absolutePath()) && WriteAll(path, "x"); }

}  // namespace

TEST(WorkFolder, GoesWithItsRunAndTheSweepTakesOnlyTheFoldersRunsMake) {
  QTemporaryDir dir;
  const QString root = dir.path() + QStringLiteral("/");
  QString why;
  {
    workfolder::Folder work;
    ASSERT_TRUE(work.Make(root + QStringLiteral("new"), QStringLiteral("LiveInstall"), &why)) << why.toStdString();
    EXPECT_TRUE(workfolder::IsWorkFolderName(QFileInfo(work.Path()).fileName()));
    ASSERT_TRUE(WriteAll(work.FilePath(QStringLiteral("KEMORHDR.DBF")), "x"));
  }
  EXPECT_EQ(QDir(root + QStringLiteral("new")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

  // Left by killed runs, and the operator's own.
  const QStringList left{QStringLiteral("LiveInstall.a1B2c3.kemwork"), QStringLiteral("Other.ZZZZZZ.kemwork")};
  for (const QString& d : left) ASSERT_TRUE(Put(root + d + QStringLiteral("/Handheld/KEMORHDR.DBF")));
  const QStringList kept{QStringLiteral("LiveInstall.backup/KEMORHDR.DBF"), QStringLiteral("Mine.kemwork/notes.txt"),
                         QStringLiteral("LiveInstall.a1B2c3.kemwork.old/KEMORHDR.DBF"),
                         QStringLiteral("Elsewhere/KEMORHDR.DBF")};
  for (const QString& f : kept) ASSERT_TRUE(Put(root + f));
  ASSERT_TRUE(QFile::link(root + QStringLiteral("Elsewhere"), root + QStringLiteral("Linked.q1w2e3.kemwork")));
  ASSERT_TRUE(WriteAll(root + QStringLiteral("Plain.a1b2c3.kemwork"), "a file, not a folder"));

  QStringList removed = workfolder::RemoveLeft(root);
  removed.sort();
  EXPECT_EQ(removed, QStringList({root + left[0], root + left[1]}));
  for (const QString& d : left) EXPECT_FALSE(QFileInfo::exists(root + d)) << d.toStdString();
  for (const QString& f : kept) EXPECT_TRUE(QFile::exists(root + f)) << f.toStdString();
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("Linked.q1w2e3.kemwork")).isSymLink());
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("Plain.a1b2c3.kemwork")));
}
