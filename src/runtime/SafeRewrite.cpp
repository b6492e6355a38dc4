/*
 * Replaces a file as a whole: the new bytes go to a randomly named work file in the target's
 * folder, which then takes the target's name in one step. Rewrite does this through Open, writes
 * to its file and Commit; when Open or Commit fails, Failed keeps the reason and removes the work
 * file. WriteWhole, WriteWholeIfChanged and CopyOver are built on it, while Replace does only the
 * last step for a work file the caller names. Right before the rename a waiting merge or another
 * program's lock can still refuse it.
 */
#include "runtime/SafeRewrite.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/FileLock.h"
#include "runtime/MergeJournal.h"

namespace saferewrite {

namespace {

constexpr char kSuffix[] = ".kemnew";

// Reads errno, so it must come before any other call that may change it.
QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Length and letters must agree with the pattern in IsWorkFileName, or work files are no longer
// recognised.
QString RandomPart() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString out;
  for (int i = 0; i < 6; ++i) out += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
  return out;
}

// The file a link names, followed to its end; the path itself otherwise.
QString Followed(const QString& path) {
  QFileInfo info(path);
  // The limit ends a ring of links; the path then comes back as it was given.
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.filePath();
}

// Makes the rename inside the folder durable; the replace has happened
// whether or not this succeeds.
void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Asked as late as can be, right before the rename: a merge that waits
// for the target (runtime/MergeJournal.h), then another program's hold.
bool HeldElsewhere(const QString& target, Holders holders, QString* error) {
  if (const mergejournal::Refusal r = mergejournal::Ask(target)) {
    *error = r.text;
    return true;
  }
  // Ignore waives only the lock test: a waiting merge refuses the replace either way.
  if (holders == Holders::Ignore) return false;
  QString why;
  if (filelock::TestOthers(target, &why) != filelock::State::Locked) return false;
  *error = why + QStringLiteral("; it has not been replaced");
  return true;
}

// By path: a writer that wrote the work file by itself may have put a new
// file there.
bool SyncAndRename(const QString& work, const QString& target, QString* error, Sync sync = Sync::Durable,
                   Holders holders = Holders::Refuse) {
  // AtomicOnly makes no fsync: the name changes in one step, but after a power cut the new data
  // may not be on the disk.
  if (sync == Sync::AtomicOnly) {
    if (HeldElsewhere(target, holders, error)) return false;
    const QByteArray from = QFile::encodeName(work), to = QFile::encodeName(target);
    // Swapping the two names is as atomic as a rename over the target, but
    // the file system does not push the new file's data to the disk first
    // as it does when a rename replaces a file: that push made every trace
    // wait for the disk. The work name then holds the old file, which goes.
#ifdef RENAME_EXCHANGE
    struct stat old {};
    // Only a regular file is swapped, since the exchange would take a folder too and unlink could
    // not remove it. A missing target, or a file system without the exchange, falls through to the
    // plain rename.
    if (::stat(to.constData(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
      ::unlink(from.constData());
      return true;
    }
#endif
    if (::rename(from.constData(), to.constData()) == 0) return true;
    *error = QStringLiteral("%1 cannot be replaced: %2").arg(target, SystemError());
    return false;
  }
  const int fd = ::open(QFile::encodeName(work).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = QStringLiteral("%1: %2").arg(work, SystemError());
    return false;
  }
  // The data must be on the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  const bool synced = ::fsync(fd) == 0;
  // Taken before close, which may set errno anew.
  const QString syncError = SystemError();
  ::close(fd);
  if (!synced) {
    *error = QStringLiteral("%1: %2").arg(work, syncError);
    return false;
  }
  if (HeldElsewhere(target, holders, error)) return false;
  if (::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0) {
    *error = QStringLiteral("%1 cannot be replaced: %2").arg(target, SystemError());
    return false;
  }
  SyncFolder(QFileInfo(target).absolutePath());
  return true;
}

// Whatever is buffered reaches the file. A write cut short leaves Qt
// without the system's reason: the rest goes once more, which either
// finishes or fails with it.
bool Flushed(QFile& f) {
  if (f.flush()) return true;
  if (!f.flush()) return false;
  // The first try's error would otherwise still stand when the file's error is looked at later.
  f.unsetError();
  return true;
}

}  // namespace

bool WriteAll(QFile& f, const char* p, qint64 n, QString* why) {
  for (qint64 done = 0; done < n;) {
    const qint64 w = f.write(p + done, n - done);
    // A write may take fewer bytes than asked, and the loop goes on from there. Zero counts as a
    // failure, since the loop would never end on it.
    if (w <= 0) {
      *why = f.errorString();
      return false;
    }
    done += w;
  }
  return true;
}

Rewrite::Rewrite(const QString& target, Sync sync, Holders holders)
    : target_(Followed(target)), sync_(sync), holders_(holders) {}

// Without a successful Commit the work file goes and the target keeps its old content.
Rewrite::~Rewrite() { Discard(); }

bool Rewrite::Open() {
  if (open_) return true;
  error_.clear();
  const QFileInfo info(target_);
  if (target_.isEmpty()) return Failed(QStringLiteral("no file name"));
  // Asked here because a rename needs rights only on the folder and would replace a read-only file
  // as well.
  if (info.exists() && !info.isWritable()) return Failed(QStringLiteral("%1 may not be written").arg(target_));
  const QString stem = info.absolutePath() + QLatin1Char('/') + info.fileName() + QLatin1Char('.');
  struct stat old {};
  const bool replacing = ::stat(QFile::encodeName(target_).constData(), &old) == 0;
  int fd = -1;
  QString work;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    work = stem + RandomPart() + QLatin1String(kSuffix);
    // In the target's own folder, as a rename cannot cross file systems. O_EXCL makes a name
    // already in use fail with EEXIST, the one error worth another random name.
    fd = ::open(QFile::encodeName(work).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Failed(QStringLiteral("no work file can be made beside %1: %2").arg(target_, SystemError()));
  workPath_ = work;
  // Set before the steps that can still fail, so that Failed removes the work file just made.
  open_ = true;
  // The new file takes the old one's permissions: a target with 0600 would otherwise come out as
  // 0644 under a umask of 022. fchmod is not subject to the umask.
  if (replacing && !S_ISDIR(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
    const QString why = QStringLiteral("%1: %2").arg(work, SystemError());
    ::close(fd);
    return Failed(why);
  }
  if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return Failed(QStringLiteral("%1: %2").arg(work, file_.errorString()));
  }
  return true;
}

void Rewrite::Fail(const QString& why) {
  // The first reason stays, as later ones often only follow from it.
  if (error_.isEmpty()) error_ = why;
}

bool Rewrite::Commit() {
  // After a failed Open this repeats its reason, so callers may go straight to Commit and check
  // for errors once.
  if (!open_) return Failed(error_.isEmpty() ? QStringLiteral("%1 was not opened").arg(target_) : error_);
  if (!error_.isEmpty()) return Failed(error_);
  if (file_.error() != QFileDevice::NoError || !Flushed(file_))
    return Failed(QStringLiteral("%1: %2").arg(workPath_, file_.errorString()));
  // Closed before the rename, so that an error in closing still leaves the target untouched.
  file_.close();
  if (file_.error() != QFileDevice::NoError) return Failed(QStringLiteral("%1: %2").arg(workPath_, file_.errorString()));
  QString why;
  if (!SyncAndRename(workPath_, target_, &why, sync_, holders_)) return Failed(why);
  // The work name is used up, so the destructor has nothing to remove.
  open_ = false;
  workPath_.clear();
  return true;
}

void Rewrite::Discard() {
  if (!open_) return;
  file_.close();
  QFile::remove(workPath_);
  open_ = false;
  workPath_.clear();
}

bool Rewrite::Failed(const QString& why) {
  error_ = why;
  Discard();
  return false;
}

bool WriteWhole(const QString& target, const QByteArray& bytes, QString* error, Sync sync, Holders holders) {
  Rewrite r(target, sync, holders);
  QString why;
  if (r.Open() && !WriteAll(r.File(), bytes.constData(), bytes.size(), &why)) r.Fail(why);
  const bool ok = r.Commit();
  if (!ok && error) *error = r.ErrorString();
  return ok;
}

bool WriteWholeIfChanged(const QString& target, const QByteArray& bytes, QString* error, Holders holders) {
  Rewrite r(target, Sync::Durable, holders);
  if (r.Open()) {
    // Compared only after Open, so a target that may not be written fails even when its bytes
    // already match. On a match the empty work file goes, and neither merge nor lock is asked
    // about.
    if (HoldsExactly(r.TargetPath(), bytes)) {
      r.Discard();
      return true;
    }
    QString why;
    if (!WriteAll(r.File(), bytes.constData(), bytes.size(), &why)) r.Fail(why);
  }
  const bool ok = r.Commit();
  if (!ok && error) *error = r.ErrorString();
  return ok;
}

bool HoldsExactly(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  const QFileInfo info(path);
  // The size is compared first, which spares reading a file that cannot match.
  if (!info.isFile() || info.size() != bytes.size() || !f.open(QIODevice::ReadOnly)) return false;
  return f.readAll() == bytes && f.error() == QFileDevice::NoError;
}

bool CopyOver(const QString& from, const QString& target, QString* error) {
  QFile in(from);
  if (!QFileInfo(from).isFile() || !in.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("%1: %2").arg(from, in.errorString());
    return false;
  }
  Rewrite r(target);
  if (r.Open()) {
    while (!in.atEnd()) {
      // Blocks of 1 MiB keep memory small for a large file. An error in reading is noted through
      // Fail, so Commit refuses and no partial copy replaces the target.
      const QByteArray block = in.read(1 << 20);
      if (in.error() != QFileDevice::NoError) {
        r.Fail(QStringLiteral("%1: %2").arg(from, in.errorString()));
        break;
      }
      QString why;
      if (!WriteAll(r.File(), block.constData(), block.size(), &why)) {
        r.Fail(QStringLiteral("%1: %2").arg(r.WorkPath(), why));
        break;
      }
    }
  }
  const bool ok = r.Commit();
  if (!ok && error) *error = r.ErrorString();
  return ok;
}

// Always durable, and refused while another program holds the target. Unlike Rewrite it leaves the
// work file in place on failure and does not carry over the target's permissions.
bool Replace(const QString& work, const QString& target, QString* error) {
  QString why;
  if (SyncAndRename(work, Followed(target), &why)) return true;
  if (error) *error = why;
  return false;
}

bool IsWorkFileName(const QString& name) {
  // "a.db.x7Kq2Z.kemnew" matches; "x7Kq2Z.kemnew" does not, as a name must stand before the random
  // part.
  static const QRegularExpression pattern(QStringLiteral("^.+\\.[A-Za-z0-9]{6}") +
                                          QRegularExpression::escape(QLatin1String(kSuffix)) + QLatin1Char('$'));
  return pattern.match(name).hasMatch();
}

}  // namespace saferewrite
