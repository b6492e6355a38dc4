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

}  // namespace userstore
