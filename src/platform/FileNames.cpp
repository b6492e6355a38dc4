/*
 * Checks a typed name without changing it.
 */
#include "FileNames.h"

namespace files {

bool IsValidTypedName(const QString& name) {
  if (name.trimmed().isEmpty()) return false;
  if (name.contains(QLatin1String(".."))) return false;
  for (QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    // Catches U+0080 to U+009F as well, which the ranges above let through.
    if (c.category() == QChar::Other_Control) return false;
  }
  return true;
}

}  // namespace files
