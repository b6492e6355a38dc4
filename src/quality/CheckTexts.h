#pragma once
// Joining the checks' texts from words of the string table.
#include <QString>
#include <initializer_list>

#include "runtime/ResStrings.h"

namespace quality {

inline QString Res(int id) { return LoadResString(id); }

// String-table words joined by single blanks.
inline QString Words(std::initializer_list<int> ids) {
  QString out;
  for (int id : ids) {
    if (!out.isEmpty()) out += QLatin1Char(' ');
    out += LoadResString(id);
  }
  return out;
}

// A field literal such as " (C_CODE) ", with a blank on either side.
inline QString FieldTag(const char* field) { return QStringLiteral(" (%1) ").arg(QLatin1String(field)); }

// The record line after an issue: LF, "Records:", a blank, the list.
inline QString RecordTail(const QString& list) { return QLatin1Char('\n') + Res(50019) + QLatin1Char(' ') + list; }

inline QString Fatal() { return Res(50015); }
inline QString Warn() { return Res(50016); }

}  // namespace quality
