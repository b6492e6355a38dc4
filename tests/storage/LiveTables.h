#pragma once
// Live tables for tests: the supplied empty tables copied into DBFFiles, and
// records added byte for byte.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "platform/DbfStructure.h"
#include "storage/StorageState.h"

using RawRecord = QMap<QString, QByteArray>;  // field name -> text; the rest blank

inline void InstallLiveTables(const ProgramFolder& pf) {
  ASSERT_TRUE(CopyTree(pf.file(QStringLiteral("Install")), pf.file(QStringLiteral("DBFFiles"))));
}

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

inline QString Live(const char* table) { return storage::Folders().DBFPath + QLatin1String(table); }
