#pragma once
// The per-user store that stands in for the registry under the current
// user: QSettings files in one folder, ~/.config/KEM Plovix PC unless
// KEM_CONFIG_DIR points elsewhere (tests, a second data set).
#include <QString>

namespace userstore {

QString Folder();

// The settings file of one store, e.g. "Registry" or "VB Settings":
// Folder() + "/" + name + ".ini". Open it with QSettings::IniFormat.
QString File(const QString& name);

// Whether a store file is well formed: every line blank, a comment, a closed
// section header or a key with "=". QSettings reads a damaged file silently
// (and reports it only once per process), then would write over it; callers
// check this before every write. A missing file counts as well formed.
bool WellFormed(const QString& path);

}  // namespace userstore
