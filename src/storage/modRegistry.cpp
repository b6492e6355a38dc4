/*
 * Reads text values through the registry layer, each function building on the one above it, down
 * to a default for the caller.
 */
#include "modRegistry.h"

namespace modRegistry {

namespace {
constexpr qint32 kNotFound = 2;
}

qint32 QueryRegValue(const QString& keyPath, const QString& valueName, QVariant* value) {
  const QString v = registry::GetString(keyPath, valueName);
  // An empty value counts as missing, so GetRegString gives def for both.
  if (v.isEmpty()) return kNotFound;
  *value = v;
  return 0;
}

// The root key is ignored; keyPath alone selects the key.
QString ReadRegValue(RootKey, const QString& keyPath, const QString& valueName) {
  QVariant v;
  if (QueryRegValue(keyPath, valueName, &v) != 0) return QString();
  return v.toString();
}

QString GetRegString(const QString& key, const QString& valueName, const QString& def) {
  const QString v = ReadRegValue(HKEY_CURRENT_USER, key, valueName);
  return v.isEmpty() ? def : v;
}

}  // namespace modRegistry
