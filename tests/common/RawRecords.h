#pragma once
// Records added to a table file byte for byte, as another program would
// write them, for tests that need a table in a state the engine would not
// leave it in (deleted records, a count just raised).
#include <QByteArray>
#include <QList>
#include <QMap>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "dbf/DbfStructure.h"

using RawRecord = QMap<QString, QByteArray>;  // field name -> text; the rest blank

// Appends records after the table's last record; flag '*' marks them deleted.
inline void AddRecords(const QString& path, const QList<RawRecord>& records, char flag = ' ') {
  QByteArray t = ReadAll(path);
  dbf::Header h;
  QString error;
  ASSERT_TRUE(ReadDbfHeader(t, &h, &error)) << error.toStdString();
  t.truncate(h.headerLength + qsizetype(h.recordLength) * h.count);
  for (const RawRecord& r : records) {
    QByteArray rec(1, flag);
    for (const DbfFieldDef& f : FieldDefs(h))
      rec += r.value(f.name).left(f.length).leftJustified(f.length, ' ');
    t += rec;
  }
  const quint32 n = quint32(h.count + records.size());
  for (int i = 0; i < 4; ++i) t[4 + i] = char((n >> (8 * i)) & 0xFF);
  ASSERT_TRUE(WriteAll(path, t));
}
