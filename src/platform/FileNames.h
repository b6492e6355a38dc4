#pragma once
// Names typed by the operator (templates, export files) become file names
// only when they name one file inside the folder they are meant for.
#include <QString>

namespace files {

// True when name can stand as a file name of its own: not empty or blank,
// no "/" or "\", no "..", no control character.
bool IsValidTypedName(const QString& name);

}  // namespace files
