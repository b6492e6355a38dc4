#pragma once
// A program folder with DBFFiles made from the supplied empty tables, and
// records added to them through the table engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantList>

#include "ServiceHooks.h"
#include "ProgramFolder.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

// Appends one record per row; row values go to fields 1, 2, ... in order.
inline void AddRecords(const QString& table, const QList<QVariantList>& rows) {
  DBFEdit t;
  ASSERT_TRUE(t.FileOpen(table)) << table.toStdString();
  for (const QVariantList& row : rows) {
    ASSERT_TRUE(t.Go(-5));
    for (int k = 0; k < row.size(); ++k) ASSERT_TRUE(t.WriteData(k + 1, row[k]));
    ASSERT_TRUE(t.UpDate());
  }
  t.FileClose();
}

class ShellTest : public ::testing::Test {
 protected:
  ProgramFolder pf;
  ServiceHooks hooks;

  void SetUp() override {
    QDir().mkpath(storage::Folders().DBFPath);
    QDir().mkpath(storage::Folders().HHTotalsPath);
    QDir().mkpath(storage::Folders().ImagesPath);
    for (const char* t : {"KEMLINK.DBF", "KEMTOTALPC.DBF", "KEMCUST.DBF", "KEMITEM.DBF", "KEMORHDR.DBF"})
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, storage::Folders().DBFPath + t)) << t;
  }

  QString Table(const char* name) const { return storage::Folders().DBFPath + name; }

  void AddLinks(const QStringList& ids) {
    QList<QVariantList> rows;
    for (const QString& id : ids) rows << QVariantList{id};
    AddRecords(Table("KEMLINK.DBF"), rows);
  }

  QString StatusFile() const { return storage::Folders().AppPath + "HSStatus.dat"; }
};
