#include "Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace files {

namespace {

// How many entries of dir (the current folder when empty) equal name with
// case ignored, the first of them in *found. Read straight from the folder:
// a listing through QDir sorts and describes every entry, and every file
// look-up of the program comes here.
int CountMatches(const QString& dir, const QString& name, QString* found, QStringList* all = nullptr) {
  DIR* d = ::opendir(QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir).constData());
  if (!d) return 0;
  int count = 0;
  while (const dirent* e = ::readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    const QString entry = QFile::decodeName(n);
    if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (count == 0 && found) *found = entry;
    if (all) *all << entry;
    ++count;
  }
  ::closedir(d);
  return count;
}

// Matches one name inside dir; returns the count of case-insensitive matches.
int MatchEntry(const QString& dir, const QString& name, QString* found) {
  QFileInfo exact(dir.isEmpty() ? name : dir + QLatin1Char('/') + name);
  if (exact.exists()) {
    *found = name;
    return 1;
  }
  return CountMatches(dir, name, found);
}

}  // namespace

Resolved Resolve(const QString& path) {
  Resolved r;
  r.path = path;
  if (path.isEmpty()) return r;
  if (QFileInfo::exists(path)) {
    // An exact hit is taken, but a sibling differing only in case still
    // makes the name ambiguous.
    QFileInfo fi(path);
    r.exists = true;
    r.ambiguous = CountMatches(fi.absolutePath(), fi.fileName(), nullptr) > 1;
    return r;
  }
  QString clean = QDir::cleanPath(path);
  bool absolute = clean.startsWith(QLatin1Char('/'));
  QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString cur = absolute ? QStringLiteral("/") : QString();
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part == QLatin1String("..") || part == QLatin1String(".")) {
      cur = cur.isEmpty() ? part : (cur.endsWith(QLatin1Char('/')) ? cur + part : cur + QLatin1Char('/') + part);
      continue;
    }
    QString found;
    int n = MatchEntry(cur == QLatin1String("/") ? QStringLiteral("/") : cur, part, &found);
    if (n == 0) return r;  // missing: the path as asked
    if (n > 1) {
      r.ambiguous = true;
      return r;
    }
    if (cur.isEmpty()) cur = found;
    else if (cur.endsWith(QLatin1Char('/'))) cur += found;
    else cur += QLatin1Char('/') + found;
  }
  r.path = cur;
  r.exists = true;
  return r;
}

QString Find(const QString& path) {
  Resolved r = Resolve(path);
  return r.ambiguous ? path : r.path;
}

bool Exists(const QString& path) {
  Resolved r = Resolve(path);
  return r.exists && !r.ambiguous;
}

QStringList Entries(const QString& path) {
  const QFileInfo fi(path);
  const QString dir = Find(fi.path());
  QStringList names;
  CountMatches(dir, fi.fileName(), nullptr, &names);
  names.sort();
  QStringList out;
  for (const QString& n : names) out << Join(dir, n);
  return out;
}

QString Join(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  QString f = folder;
  while (f.endsWith(QLatin1Char('/')) && f.size() > 1) f.chop(1);
  QString n = name;
  while (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
  return f + QLatin1Char('/') + n;
}

}  // namespace files
