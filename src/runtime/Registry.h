#pragma once
// The registry under the current user, kept in the per-user store
// (userstore::File("Registry"), INI format). Keys are written as the old
// system wrote them, with backslashes: "Software\\U.S. Robotics\\...".
#include <QString>

namespace registry {

// Palm Desktop's key and its two values: the HotSync Manager program and
// the Palm Desktop folder.
inline const QString kPalmDesktopKey = QStringLiteral("Software\\U.S. Robotics\\Pilot Desktop\\Core");
inline const QString kHotSyncPath = QStringLiteral("HotSyncPath");
inline const QString kPath = QStringLiteral("Path");

// The text of a value; empty when the key or the value is missing, when
// the value is not a single text or number, or when the store is unreadable.
QString GetString(const QString& key, const QString& valueName);

// Writes one value. Refuses (false, with a message) when the store cannot
// be read, so that a damaged store is never overwritten.
bool SetString(const QString& key, const QString& valueName, const QString& value,
               QString* error = nullptr);

}  // namespace registry
