#pragma once
// Small tables for the merge tests, built in code byte for byte.
#include <QByteArray>
#include <QList>

#include "dbf/DbfStructure.h"

// A table of the given fields and records; each record is its flag and the
// values, each cut or padded to its field's width.
inline QByteArray MakeTable(const QList<DbfFieldDef>& fields, const QList<QList<QByteArray>>& records,
                            char flagOfFirst = ' ') {
  QByteArray t = BuildEmptyTable(fields);
  const quint32 n = quint32(records.size());
  for (int i = 0; i < 4; ++i) t[4 + i] = char((n >> (8 * i)) & 0xFF);
  bool first = true;
  for (const QList<QByteArray>& values : records) {
    t += first ? flagOfFirst : ' ';
    first = false;
    for (int k = 0; k < fields.size(); ++k) {
      const QByteArray v = k < values.size() ? values[k] : QByteArray();
      t += v.left(fields[k].length).leftJustified(fields[k].length, ' ');
    }
  }
  return t + '\x1a';
}

// The records of a table's bytes, each as its data bytes (no flag).
inline QList<QByteArray> Records(const QByteArray& table, int fieldCount, int recordLength) {
  QList<QByteArray> out;
  if (table.size() < 8) return out;
  const quint32 n = quint8(table[4]) | quint8(table[5]) << 8 | quint8(table[6]) << 16 |
                    quint32(quint8(table[7])) << 24;
  const int start = 32 * fieldCount + 33;
  for (quint32 r = 0; r < n; ++r) out.append(table.mid(start + r * recordLength + 1, recordLength - 1));
  return out;
}
