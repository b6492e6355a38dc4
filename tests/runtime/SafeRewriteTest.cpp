/*
 * Checks the ways of replacing a file whole: through a work file in the target's folder that takes
 * the target's name on commit, by copying, or by moving a finished file into place. Each test sets
 * up files in its own temporary folder, runs a rewrite, then reads the target back and lists the
 * folder. The listing matters as much as the content, since a work file left behind shows only
 * there. Failures are brought about with a file size limit, missing sources, folders in the way
 * and locks held by another program.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "FileSizeLimit.h"
#include "OtherProgram.h"
#include "runtime/FileLock.h"
#include "runtime/SafeRewrite.h"

namespace {

// A file that cannot be opened reads as "<missing>", so a comparison with empty bytes passes only
// when the file is there and really empty.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every name in the folder, sorted.
QStringList Names(const QString& folder) {
  // Hidden entries are listed too, or a leftover whose name starts with a dot would go unseen.
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// gtest builds a new fixture for each test, so each gets an empty folder, which QTemporaryDir
// deletes with its contents at the end.
class SafeRewrite : public ::testing::Test {
 protected:
  QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
  QTemporaryDir dir;
};

TEST_F(SafeRewrite, TheNewFileTakesThePlaceWholeAndNothingIsLeftBeside) {
  const QString target = file("KEMCUST.DBF");
  ASSERT_TRUE(Write(target, "old content"));
  // Read and write for the owner plus read for the group is 0600 + 0040 = 0640, a mode a newly
  // made file would hardly get by default. Finding it after the rewrite shows that the old file's
  // permissions were carried over.
  ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  QString error;
  ASSERT_TRUE(saferewrite::WriteWhole(target, "new", &error)) << error.toStdString();
  EXPECT_EQ(Read(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(dir.path()), QStringList{"KEMCUST.DBF"});

  // A new file, the same way; through a link, the file it names.
  ASSERT_TRUE(saferewrite::WriteWhole(file("new.txt"), QByteArray()));
  EXPECT_EQ(Read(file("new.txt")), QByteArray());
  ASSERT_TRUE(QFile::link(target, file("link.DBF")));
  ASSERT_TRUE(saferewrite::WriteWhole(file("link.DBF"), "through the link"));
  // A rename onto the link's own name would have put a plain file there and left the target with
  // its old content.
  EXPECT_TRUE(QFileInfo(file("link.DBF")).isSymLink());
  EXPECT_EQ(Read(target), "through the link");
  // Without the disk sync (the trace's way), still whole and nothing beside.
  ASSERT_TRUE(saferewrite::WriteWhole(target, "unsynced", nullptr, saferewrite::Sync::AtomicOnly));
  EXPECT_EQ(Read(target), "unsynced");

  // A writer that opens the work file by its path.
  saferewrite::Rewrite r(file("copy.DBF"));
  ASSERT_TRUE(r.Open());
  EXPECT_TRUE(saferewrite::IsWorkFileName(QFileInfo(r.WorkPath()).fileName()));
  // A rename is atomic only within one file system, hence a work file beside its target.
  EXPECT_EQ(QFileInfo(r.WorkPath()).absolutePath(), dir.path());
  ASSERT_TRUE(Write(r.WorkPath(), "by path"));
  ASSERT_TRUE(r.Commit());
  EXPECT_EQ(Read(file("copy.DBF")), "by path");
  // r is still alive here, so it is Commit, not the destructor, that has taken the work file away.
  // Capitals sort before small letters.
  EXPECT_EQ(Names(dir.path()), QStringList({"KEMCUST.DBF", "copy.DBF", "link.DBF", "new.txt"}));
}

TEST_F(SafeRewrite, AFailureAnywhereLeavesTheOldFileWholeAndNoWorkFile) {
  const QByteArray old(5000, 'o');
  // At 1 MiB this is far over the 4096 byte limit set in the cases below.
  const QByteArray big(1 << 20, 'n');
  const struct {
    const char* what;
    std::function<bool(const QString& target)> rewrite;
  } cases[] = {
      {"a write the disk refuses",
       [&](const QString& t) {
         FileSizeLimit limit(4096);
         return saferewrite::WriteWhole(t, big);
       }},
      {"a record the caller could not make",
       [&](const QString& t) {
         saferewrite::Rewrite r(t);
         // Each case is expected to return false, so a set-up step that fails returns true to make
         // the test fail rather than pass for the wrong reason.
         if (!r.Open()) return true;
         r.File().write("half of it");
         // Commit must refuse after Fail, even though the bytes written so far went through.
         r.Fail(QStringLiteral("record 2 could not be made"));
         return r.Commit();
       }},
      {"a rewrite never committed",
       [&](const QString& t) {
         saferewrite::Rewrite r(t);
         if (!r.Open()) return true;
         r.File().write(big);
         // Flushing puts the bytes into the work file itself, so there is a real file to clear
         // away when r goes out of scope uncommitted. The false returned next is fixed; this case
         // is judged by the content and the folder listing.
         r.File().flush();
         return false;
       }},
      {"a copy whose source is missing",
       [&](const QString& t) { return saferewrite::CopyOver(t + QStringLiteral(".none"), t); }},
      {"a copy the disk refuses",
       [&](const QString& t) {
         // The source is written before the limit is set, because the limit would stop it as well.
         if (!Write(t + QStringLiteral(".src"), big)) return true;
         FileSizeLimit limit(4096);
         const bool ok = saferewrite::CopyOver(t + QStringLiteral(".src"), t);
         // The source has to go, since the listing afterwards allows the target alone.
         QFile::remove(t + QStringLiteral(".src"));
         return ok;
       }},
  };
  for (const auto& c : cases) {
    const QString target = file("KEMORHDR.DBF");
    ASSERT_TRUE(Write(target, old));
    EXPECT_FALSE(c.rewrite(target)) << c.what;
    EXPECT_EQ(Read(target), old) << c.what;
    EXPECT_EQ(Names(dir.path()), QStringList{"KEMORHDR.DBF"}) << c.what;
  }
}

TEST_F(SafeRewrite, AFolderStandingAtTheTargetIsNotReplaced) {
  const QString target = file("Notes.dat");
  ASSERT_TRUE(QDir().mkpath(target));
  // With a file inside, the test can also tell whether the folder was emptied or made anew.
  ASSERT_TRUE(Write(target + QStringLiteral("/inside"), "kept"));
  QString error;
  EXPECT_FALSE(saferewrite::WriteWhole(target, "new", &error));
  EXPECT_TRUE(error.contains(target)) << error.toStdString();
  EXPECT_EQ(Read(target + QStringLiteral("/inside")), "kept");
  EXPECT_EQ(Names(dir.path()), QStringList{"Notes.dat"});
  // A folder that is not there cannot take the work file.
  EXPECT_FALSE(saferewrite::WriteWhole(file("none/KEMCUST.DBF"), "new", &error));
  // The missing parent folder must not be created on the way to failing.
  EXPECT_FALSE(QFileInfo::exists(file("none")));
}

TEST_F(SafeRewrite, AFileMadeByAnotherWriterReplacesTheTargetOrBothStay) {
  ASSERT_TRUE(Write(file("KEMCUST.DBF"), "old"));
  ASSERT_TRUE(Write(file("KEMCUST.DBF.imp"), "imported"));
  ASSERT_TRUE(saferewrite::Replace(file("KEMCUST.DBF.imp"), file("KEMCUST.DBF")));
  EXPECT_EQ(Read(file("KEMCUST.DBF")), "imported");
  // The source's name is gone: Replace moves the file and does not copy it.
  EXPECT_EQ(Names(dir.path()), QStringList{"KEMCUST.DBF"});

  // This makes Images as well as the folder A1.bmp that stands in the way of the move.
  ASSERT_TRUE(QDir().mkpath(file("Images/A1.bmp")));
  ASSERT_TRUE(Write(file("Images/A1"), "the only copy"));
  QString error;
  EXPECT_FALSE(saferewrite::Replace(file("Images/A1"), file("Images/A1.bmp"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Read(file("Images/A1")), "the only copy");
  EXPECT_TRUE(QFileInfo(file("Images/A1.bmp")).isDir());
  EXPECT_FALSE(saferewrite::Replace(file("Images/none"), file("KEMCUST.DBF")));
  EXPECT_EQ(Read(file("KEMCUST.DBF")), "imported");
}

TEST_F(SafeRewrite, AFileThatHoldsTheBytesAlreadyIsLeftAlone) {
  const QString target = file("HSStatus.dat");
  ASSERT_TRUE(Write(target, "HH01\r\n"));
  struct stat was {}, is {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &was), 0);
  ASSERT_TRUE(saferewrite::WriteWholeIfChanged(target, "HH01\r\n"));
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &is), 0);
  // A replacement is written while the old file still exists, so it would have another inode
  // number. An equal number means nothing was put in its place.
  EXPECT_EQ(is.st_ino, was.st_ino) << "the same file, not a copy put in its place";
  EXPECT_EQ(Names(dir.path()), QStringList{"HSStatus.dat"});
  // Other bytes, a longer or a shorter file: replaced as by WriteWhole.
  for (const QByteArray& bytes : {QByteArray("HH02\r\n"), QByteArray("HH01\r\nHH02\r\n"), QByteArray()}) {
    // Each pass starts from what the last one left: 6 bytes to 6 others, then 6 to 12, then 12 to
    // none. The first keeps the length, so comparing sizes alone would miss the change.
    ASSERT_TRUE(saferewrite::WriteWholeIfChanged(target, bytes));
    EXPECT_EQ(Read(target), bytes);
  }
  ASSERT_TRUE(saferewrite::WriteWholeIfChanged(file("new.dat"), QByteArray()));
  EXPECT_TRUE(QFileInfo(file("new.dat")).isFile()) << "a missing file is made, empty or not";
  // What could not be replaced fails, whatever it holds.
  EXPECT_FALSE(saferewrite::WriteWholeIfChanged(file("none/HSStatus.dat"), QByteArray()));
  ASSERT_TRUE(QDir().mkpath(file("Folder.dat")));
  // Neither a folder nor a missing path may pass for a file that is already empty, though the
  // bytes asked for are none.
  EXPECT_FALSE(saferewrite::WriteWholeIfChanged(file("Folder.dat"), QByteArray()));
  EXPECT_EQ(Names(dir.path()), QStringList({"Folder.dat", "HSStatus.dat", "new.dat"}));
}

// A file another program holds, by any lock, is not replaced by any way of
// replacing: the writer gets the reason naming the file, the file stays
// byte for byte, and no work file of the rewrite is left (a work file the
// caller made is the caller's). Our own shared lock, which every open table
// carries, does not stop it; nor does a holder of a file written with
// Holders::Ignore.
TEST_F(SafeRewrite, AFileAnotherProgramHoldsIsNotReplaced) {
  const QString target = file("KEMCUST.DBF");
  const QString source = file("source.bin");
  const QByteArray old("the customers as they were");
  const struct {
    const char* what;
    std::function<bool(QString* error)> rewrite;
  } ways[] = {
      {"Commit",
       [&](QString* error) {
         saferewrite::Rewrite r(target);
         // Commit is called even if Open failed, so the refusal may come at either step and
         // ErrorString still gives the reason.
         if (r.Open()) r.File().write("new");
         const bool ok = r.Commit();
         *error = r.ErrorString();
         return ok;
       }},
      {"WriteWhole", [&](QString* error) { return saferewrite::WriteWhole(target, "new", error); }},
      {"WriteWhole unsynced",
       [&](QString* error) { return saferewrite::WriteWhole(target, "new", error, saferewrite::Sync::AtomicOnly); }},
      {"WriteWholeIfChanged", [&](QString* error) { return saferewrite::WriteWholeIfChanged(target, "new", error); }},
      {"CopyOver", [&](QString* error) { return saferewrite::CopyOver(source, target, error); }},
      {"Replace",
       [&](QString* error) {
         const bool ok = Write(file("made.bin"), "new") && saferewrite::Replace(file("made.bin"), target, error);
         // A refused Replace leaves made.bin where it was, and it would upset the listing. After a
         // successful one there is nothing left to remove.
         QFile::remove(file("made.bin"));
         return ok;
       }},
  };
  enum class Lock { Shared, Exclusive, Record };
  for (const auto& w : ways) {
    for (Lock lock : {Lock::Shared, Lock::Exclusive, Lock::Record}) {
      SCOPED_TRACE(std::string(w.what) + " " + std::to_string(int(lock)));
      ASSERT_TRUE(Write(target, old));
      ASSERT_TRUE(Write(source, "new"));
      QString error;
      {
        // The inner block ends the holder before the target is read back and before the next pass
        // writes it afresh. Shared passes false, false; Exclusive false, true; Record true, false.
        const OtherProgram other(target, lock == Lock::Record, lock == Lock::Exclusive);
        ASSERT_TRUE(other.locked());
        EXPECT_FALSE(w.rewrite(&error));
      }
      EXPECT_TRUE(error.contains(target) && error.contains(QStringLiteral("another application")))
          << error.toStdString();
      EXPECT_EQ(Read(target), old);
      EXPECT_EQ(Names(dir.path()), QStringList({"KEMCUST.DBF", "source.bin"}));
    }
    // Held by this program alone (an open table of ours): replaced.
    SCOPED_TRACE(w.what);
    // The target is reset so that WriteWholeIfChanged has a difference to act on. The source still
    // holds "new" from the loop above, as CopyOver needs.
    ASSERT_TRUE(Write(target, old));
    QFile ours(target);
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly) && filelock::LockShared(ours.handle()));
    QString error;
    EXPECT_TRUE(w.rewrite(&error)) << error.toStdString();
    // Read opens the path again; the handle in ours may still refer to the file that was replaced.
    EXPECT_EQ(Read(target), "new");
    filelock::Unlock(ours.handle());
  }
  // The program's own constantly rewritten files go past a holder.
  ASSERT_TRUE(Write(target, old));
  const OtherProgram other(target, false);
  ASSERT_TRUE(other.locked());
  // The same call without Holders::Ignore is among the ways refused above.
  EXPECT_TRUE(saferewrite::WriteWhole(target, "trace", nullptr, saferewrite::Sync::AtomicOnly,
                                      saferewrite::Holders::Ignore));
  EXPECT_TRUE(saferewrite::WriteWholeIfChanged(target, "status", nullptr, saferewrite::Holders::Ignore));
  EXPECT_EQ(Read(target), "status");
  // Bytes the file holds already need no replacing, held or not.
  EXPECT_TRUE(saferewrite::WriteWholeIfChanged(target, "status"));
}

TEST_F(SafeRewrite, OnlyTheWorkFileNamesOfTheHelperAreItsOwn) {
  // A work file name is a file name, a dot, six letters or digits, and .kemnew at the very end.
  for (const char* name : {"KEMCUST.DBF.aB3dE9.kemnew", "Daily.ust.000000.kemnew", ".x.AAAAAA.kemnew"})
    EXPECT_TRUE(saferewrite::IsWorkFileName(QLatin1String(name))) << name;
  // In turn: no suffix, no six-character part, only five characters, the suffix missing, a dash
  // among the six, and the suffix not last.
  for (const char* name : {"KEMCUST.DBF", "x.kemnew", "KEMCUST.DBF.aB3dE.kemnew", "KEMCUST.DBF.aB3dE9",
                           "KEMCUST.DBF.aB-dE9.kemnew", "a.aB3dE9.kemnew.txt"})
    EXPECT_FALSE(saferewrite::IsWorkFileName(QLatin1String(name))) << name;
}

}  // namespace
