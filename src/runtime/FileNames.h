#pragma once
// Names typed by the operator (templates, export files) become file names
// only when they name one file inside the folder they are meant for.
#include <QString>
#include <QStringList>

namespace files {

// True when name can stand as a file name of its own: not empty or blank,
// no "/" or "\", no "..", no control character.
bool IsValidTypedName(const QString& name);

// The saved settings of one kind in a folder: the files ending in extension
// (".dst", case ignored) whose names a typed name could reach, sorted with
// case ignored. Without withExtension the extension is cut off.
QStringList ListTypedNames(const QString& folder, const QString& extension, bool withExtension = false);

// The index of name among entries, case ignored; -1 when absent.
int FindName(const QStringList& entries, const QString& name);

}  // namespace files
