#pragma once
// The supplied master tables in a test's program folder (ProgramFolder.h
// sets the data folder): the empty table the build installs, its live copy,
// and live tables filled with records given as field values. A fixture
// takes them as a base, so that its tests name them as their own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <initializer_list>

#include "ProgramFolder.h"
#include "storage/StorageState.h"

struct MasterTables {
  static QString Installed(const QString& table) { return BuildAppDir() + "/Install/" + table; }
  static QString Path(const QString& table) { return storage::Folders().DBFPath + table; }

  // The installed empty tables copied into the data folder as the live ones.
  static void CopyInstalled(std::initializer_list<const char*> tables) {
    ASSERT_TRUE(QDir().mkpath(storage::Folders().DBFPath));
    for (const char* t : tables) ASSERT_TRUE(QFile::copy(Installed(t), Path(t))) << t;
  }
  // header: an empty table's bytes; records: field values from field 1.
  static QByteArray Make(QByteArray header, const QList<QStringList>& records) {
    return TableWithRecords(header, records);
  }
  // The live table: the installed empty one with these records.
  static void Put(const QString& table, const QList<QStringList>& records) {
    ASSERT_TRUE(WriteAll(Path(table), Make(ReadAll(Installed(table)), records)));
  }
};
