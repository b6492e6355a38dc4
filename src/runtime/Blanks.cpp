/*
 * Moves two indexes inward past the blanks, then copies once what lies between.
 */
#include "Blanks.h"

namespace blanks {

QString TrimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == QLatin1Char(' ')) ++from;
  while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
  // All blanks: from reaches to, so the length is 0.
  return s.mid(from, to - from);
}

QByteArray TrimBlankBytes(const QByteArray& b) {
  qsizetype from = 0, to = b.size();
  while (from < to && b[from] == ' ') ++from;
  while (to > from && b[to - 1] == ' ') --to;
  // For " ab  " from is 1 and to 3, so two bytes remain.
  return b.mid(from, to - from);
}

}  // namespace blanks
