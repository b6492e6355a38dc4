#pragma once
// File names are matched without regard to case, as the office's old file
// system did: every lookup goes through here.
#include <QString>
#include <QStringList>

namespace files {

struct Resolved {
  QString path;      // the existing entry's real path, or the path as asked
  bool exists = false;
  bool ambiguous = false;  // two entries differ only in case: not guessed
};

// Resolves each component of path against the real directory entries.
Resolved Resolve(const QString& path);

// The real path of an existing file or folder, or the path as asked when
// there is none (a new file is created under the name asked for). An
// ambiguous name resolves to the path as asked.
QString Find(const QString& path);

bool Exists(const QString& path);

// Every entry of path's folder whose name is path's last part with case
// ignored, as paths in that folder: none when no such file is there, two
// or more when the name stands there twice in names that differ only in
// case (then no look-up takes either of them for the name).
QStringList Entries(const QString& path);

// Joins a folder and a name with exactly one "/".
QString Join(const QString& folder, const QString& name);

}  // namespace files
