/*
 * Gives the target the bytes of a source file without writing them again when an equal file
 * already exists. CopyOver goes through the twins in order and compares contents; the first match
 * is either already the target itself or gets a second name that is renamed over the target. A
 * link that fails is not reported as an error: control falls through to the plain copy, whose
 * result and reason the caller gets.
 */
#include "runtime/TwinCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/SafeRewrite.h"

namespace twincopy {

namespace {

bool SameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A second name of twin under a work name beside target (one the start
// removes as a leftover, saferewrite::IsWorkFileName), renamed over target.
bool Link(const QString& twin, const QString& target) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const QByteArray from = QFile::encodeName(twin);
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString work = target + QLatin1Char('.');
    for (int i = 0; i < 6; ++i) work += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    work += QStringLiteral(".kemnew");
    const QByteArray to = QFile::encodeName(work);
    // A taken work name is the one failure worth another draw of letters; other errors, such as a
    // second file system, would come back each time.
    if (::link(from.constData(), to.constData()) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (saferewrite::Replace(work, target)) return true;
    ::unlink(to.constData());
    return false;
  }
  return false;
}

}  // namespace

bool SameBytes(const QString& a, const QString& b) {
  const QFileInfo ia(a), ib(b);
  if (!ia.isFile() || !ib.isFile() || ia.size() != ib.size()) return false;
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 kBlock = qint64(1) << 20;
  QByteArray ba(kBlock, Qt::Uninitialized), bb(kBlock, Qt::Uninitialized);
  for (;;) {
    const qint64 na = fa.read(ba.data(), kBlock), nb = fb.read(bb.data(), kBlock);
    if (na < 0 || nb < 0 || na != nb) return false;
    if (na == 0) return fa.atEnd() && fb.atEnd();
    if (std::memcmp(ba.constData(), bb.constData(), size_t(na)) != 0) return false;
  }
}

bool CopyOver(const QString& from, const QString& target, const QStringList& twins, QString* error, Made* made) {
  if (made) *made = Made::Copied;
  // A link at the target names the file that is replaced: CopyOver's.
  if (!QFileInfo(target).isSymLink()) {
    for (const QString& twin : twins) {
      if (twin.isEmpty() || QFileInfo(twin).isSymLink() || !SameBytes(from, twin)) continue;
      // This has to come before Link: renaming one name of a file over another name of the same
      // file does nothing, and the work name would stay behind.
      if (SameFile(twin, target)) {
        if (made) *made = Made::Kept;
        return true;
      }
      if (Link(twin, target)) {
        if (made) *made = Made::Linked;
        return true;
      }
      // One failed link ends the search, and the plain copy below takes over.
      break;
    }
  }
  return saferewrite::CopyOver(from, target, error);
}

}  // namespace twincopy
