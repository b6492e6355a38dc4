#pragma once
// A program folder whose DBFFiles holds the supplied empty tables, records
// put in and read back through the table engine, and the editors
// registered; messages are recorded, boxes answered by a responder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QVariantList>

#include "ServiceHooks.h"
#include "ProgramFolder.h"
#include "editing/EditingWindows.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

class EditingTest : public ::testing::Test {
 protected:
  ProgramFolder pf;
  ServiceHooks hooks;

  void SetUp() override {
    QDir().mkpath(storage::Folders().DBFPath);
    for (const char* t : {"KEMCUST.DBF", "KEMITEM.DBF", "KEMSTAX.DBF", "KEMPAY.DBF", "KEMLINK.DBF", "KEMSETUP.DBF",
                          "KEMPRINT.DBF", "KEMCOMP.DBF", "KEMORHDR.DBF"})
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + t, storage::Folders().DBFPath + t)) << t;
    RegisterEditingWindows();
  }
  void TearDown() override {
    // A window's unload may load the HotSync engine window again.
    forms::UnloadAllExcept({});
    forms::UnloadAllExcept({});
  }

  QString Table(const char* name) const { return storage::Folders().DBFPath + name; }

  // The editor T loaded on a request for record start, and shown.
  template <class T>
  T* Open(qint32 start = 0) {
    T* w = forms::Load<T>(forms::RequestFor(forms::Table::None, start));
    if (w) w->Show();
    return w;
  }

  // Rows of (field name, value) pairs appended in order.
  void Add(const char* table, const QList<QList<QPair<QString, QVariant>>>& rows) {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(Table(table)));
    for (const auto& row : rows) {
      ASSERT_TRUE(t.Go(-5));
      for (const auto& [f, v] : row) ASSERT_TRUE(t.WriteData(f, v));
      ASSERT_TRUE(t.UpDate());
    }
    t.FileClose();
  }
  qint32 Count(const char* table) const {
    DBFEdit t;
    if (!t.FileOpen(Table(table))) return -1;
    const qint32 n = t.NoRecords;
    t.FileClose();
    return n;
  }
  QString Field(const char* table, int record, const QString& field) const {
    DBFEdit t;
    if (!t.FileOpen(Table(table)) || !t.Go(record)) return "<none>";
    const QString v = t.GetData(field).toString().trimmed();
    t.FileClose();
    return v;
  }
};
