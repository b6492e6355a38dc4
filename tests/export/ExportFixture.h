/*
 * Gives the export tests tables on disk and the means to fill them and read them back. SetUp
 * copies the installed tables into both the live and the empty folder. A test then describes its
 * orders as Values, OrderTable makes records of them, and WriteOrders writes them over the live
 * files. The readers go back to the files each time, so they show what is on disk at that moment.
 */
#pragma once
// A program folder with live tables and small order tables built in code:
// headers as field/value pairs, lines likewise.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "runtime/Files.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/PalmDb.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

using Values = QList<std::pair<const char*, QString>>;

inline palmdb::Table OrderTable(const QString& table, const QList<Values>& rows) {
  palmdb::Table t;
  t.fields = handheldsim::SuppliedFields(table);
  for (const Values& row : rows) {
    const int r = t.AppendBlank();
    // Fields a row does not name stay as AppendBlank left them; the names given must be ones the
    // table has.
    for (const auto& [field, value] : row) t.SetValue(r, t.FieldIndex(QLatin1String(field)), value);
  }
  return t;
}

// Headers by order code alone.
inline QList<Values> Codes(const QStringList& codes) {
  QList<Values> rows;
  for (const QString& c : codes) rows.append(Values{{"H_ORDCODE", c}});
  return rows;
}

// Lines as "code:key".
inline QList<Values> LineKeys(const QStringList& lines) {
  QList<Values> rows;
  // The key is everything after the first colon, so "A1:K:2" gives code A1 and key K:2.
  for (const QString& l : lines) rows.append(Values{{"L_ORDCODE", l.section(':', 0, 0)}, {"L_KEY", l.section(':', 1)}});
  return rows;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace basCommon;
    for (const QString& dir :
         {storage::Folders().DBFPath, storage::Folders().DBFEmptyPath, storage::Folders().DataOutPath,
          storage::Folders().BackupPath, storage::Folders().ExportTemplatePath})
      ASSERT_TRUE(QDir().mkpath(dir));
    const QString install = pf.file(QStringLiteral("Install/"));
    for (const QString& name : QDir(install).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      // QFile::copy does not overwrite, so neither folder may hold these tables yet.
      ASSERT_TRUE(QFile::copy(install + name, storage::Folders().DBFPath + name));
      ASSERT_TRUE(QFile::copy(install + name, storage::Folders().DBFEmptyPath + name));
    }
  }

  void WriteOrders(const QList<Values>& headers, const QList<Values>& lines) {
    Write(tableset::KEMORHDR, OrderTable(QStringLiteral("KEMORHDR"), headers));
    Write(tableset::KEMORLIN, OrderTable(QStringLiteral("KEMORLIN"), lines));
  }
  void Write(const QString& table, const palmdb::Table& t) {
    // The fixed date keeps the file's bytes the same on every run. A failed ASSERT leaves only
    // this function; the caller goes on.
    ASSERT_TRUE(WriteAll(Live(table), palmdb::DbfFromTable(t, QDate(2024, 1, 2))));
  }
  static QString Live(const QString& table) { return files::Find(storage::Folders().DBFPath + table); }

  // One field of every record, trimmed.
  static QStringList Column(const QString& table, const char* field) { return TableColumn(Live(table), field); }
  // Record 1 of the PC totals table, trimmed fields.
  static QStringList PcTotalsRecord1() {
    palmdb::Table t;
    QString error;
    if (!palmdb::TableFromDbf(ReadAll(Live(tableset::KEMTOTALPC)), &t, &error) || t.records.isEmpty()) return {};
    QStringList out;
    for (int f = 0; f < t.fields.size(); ++f) out << t.Value(0, f).trimmed();
    return out;
  }
  static int PcTotalsCount() {
    palmdb::Table t;
    QString error;
    // -1 tells a table that cannot be read from one with no records, which gives 0.
    return palmdb::TableFromDbf(ReadAll(Live(tableset::KEMTOTALPC)), &t, &error) ? int(t.records.size()) : -1;
  }
  static QStringList Backups() {
    return QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  ProgramFolder pf;
};
