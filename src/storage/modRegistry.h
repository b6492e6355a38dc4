#pragma once
// Reading the registry under the current user (the per-user stand-in of the
// platform). Read only.
#include <QString>
#include <QVariant>

#include "runtime/Registry.h"

namespace modRegistry {

enum RootKey { HKEY_CURRENT_USER };

// The value under the current user, or def when it is empty or missing.
QString GetRegString(const QString& key, const QString& valueName, const QString& def);
// The value as text; empty when missing or not a single text or number.
QString ReadRegValue(RootKey root, const QString& keyPath, const QString& valueName);
// 0 with the value, 2 when there is none to read.
qint32 QueryRegValue(const QString& keyPath, const QString& valueName, QVariant* value);

}  // namespace modRegistry
