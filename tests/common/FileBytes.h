#pragma once
// Files as whole byte arrays, and a folder tree copied: on Qt Core alone,
// for every suite.
#include <QByteArray>
#include <QString>
#include <sys/types.h>

// The build's program folder (build/app/), or KEM_BUILD_APP_DIR.
QString BuildAppDir();

// Copies a folder tree; false when any file fails.
bool CopyTree(const QString& from, const QString& to);

// The file that stands at path (its inode; 0 for none): a table replaced by
// rename is another file, whatever bytes it holds.
ino_t FileAt(const QString& path);

// Whole contents of a file, or an empty array when it cannot be read.
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);
