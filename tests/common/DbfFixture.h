#pragma once
// Small tables built in code, byte for byte.
#include <QByteArray>
#include <QList>

#include "dbf/DbfStructure.h"

// C_SEARCH C 10, C_CODE C 6, C_AMT N 8, C_DATE D 8: record length 33.
inline QList<DbfFieldDef> SmallFields() {
  return {{QStringLiteral("C_SEARCH"), 'C', 10, 0},
          {QStringLiteral("C_CODE"), 'C', 6, 0},
          {QStringLiteral("C_AMT"), 'N', 8, 2},
          {QStringLiteral("C_DATE"), 'D', 8, 0}};
}

// One record: its flag, then each value cut or padded to its field's width.
inline QByteArray Rec(char flag, const QList<QByteArray>& values,
                      const QList<DbfFieldDef>& fields = SmallFields()) {
  QByteArray r(1, flag);
  for (int k = 0; k < fields.size(); ++k) {
    QByteArray v = k < values.size() ? values[k] : QByteArray();
    r += v.left(fields[k].length).leftJustified(fields[k].length, ' ');
  }
  return r;
}

inline void SetCount(QByteArray& table, qint32 n) {
  for (int i = 0; i < 4; ++i) table[4 + i] = char((quint32(n) >> (8 * i)) & 0xFF);
}

// A table with the given records, its count set, then the tail bytes.
inline QByteArray Table(const QList<QByteArray>& records, const QByteArray& tail = {},
                        const QList<DbfFieldDef>& fields = SmallFields()) {
  QByteArray t = BuildEmptyTable(fields);
  SetCount(t, qint32(records.size()));
  for (const QByteArray& r : records) t += r;
  return t + tail;
}
