/*
 * Creates scratch folders under random names and clears them away again. Folder::Make makes the
 * directory and keeps its path, which FilePath and Remove then work from, while RemoveLeft finds
 * leftovers on disk by name through IsWorkFolderName. Make's naming and that pattern each spell
 * out the six characters and the suffix, so the two must change together.
 */
#include "runtime/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "runtime/Files.h"

namespace workfolder {

namespace {

constexpr char kSuffix[] = ".kemwork";

QString RandomPart() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString out;
  for (int i = 0; i < 6; ++i) out += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
  return out;
}

}  // namespace

bool Folder::Make(const QString& parent, const QString& stem, QString* why) {
  // A second Make deletes the folder of the first, so an object holds one folder at most, and
  // path_ stays empty after a failure.
  Remove();
  const QString where = files::Find(parent);
  if (!QDir().mkpath(where)) {
    *why = QStringLiteral("%1: the folder cannot be created").arg(QDir::toNativeSeparators(where));
    return false;
  }
  // mkdir fails on a name already there: a folder made is this run's alone.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString path = files::Join(where, stem + QLatin1Char('.') + RandomPart() + QLatin1String(kSuffix));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0777) == 0) {
      path_ = path;
      return true;
    }
    // Only a taken name is worth another draw; an error such as a refused permission ends the
    // attempts at once.
    if (errno != EEXIST) {
      *why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
      return false;
    }
  }
  *why = QStringLiteral("%1: no free name for a work folder").arg(QDir::toNativeSeparators(where));
  return false;
}

QString Folder::FilePath(const QString& name) const { return files::Join(path_, name); }

void Folder::Remove() {
  // QDir of an empty path stands for the working directory, which would then be deleted whole.
  if (path_.isEmpty()) return;
  QDir(path_).removeRecursively();
  path_.clear();
}

bool IsWorkFolderName(const QString& name) {
  // Something must stand before the first dot: a.b1C2d3.kemwork matches, .b1C2d3.kemwork does not.
  static const QRegularExpression marked(QStringLiteral("^.+\\.[A-Za-z0-9]{6}\\.kemwork$"));
  return marked.match(name).hasMatch();
}

QStringList RemoveLeft(const QString& parent) {
  QStringList removed;
  const QDir dir(files::Find(parent));
  if (!dir.exists()) return removed;
  // A link of that name is not ours to follow: what it leads to stays.
  for (const QFileInfo& e : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
    if (IsWorkFolderName(e.fileName()) && QDir(e.filePath()).removeRecursively()) removed << e.filePath();
  return removed;
}

}  // namespace workfolder
