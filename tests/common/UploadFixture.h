#pragma once
// A program folder with live tables, a simulated Palm Desktop with the
// HotSync user "Bob", and small order tables on the PC and on Bob's
// handheld: the PC holds 2 headers and 3 lines, the handheld 3 and 4.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "Waits.h"
#include "hotsync/HotSyncState.h"
#include "runtime/Files.h"
#include "runtime/Registry.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/PalmDb.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

struct Row {
  QList<std::pair<const char*, QString>> values;
};

inline palmdb::Table MakeTable(const QString& table, const QList<Row>& rows) {
  palmdb::Table t;
  t.fields = handheldsim::SuppliedFields(table);
  for (const Row& row : rows) {
    const int r = t.AppendBlank();
    for (const auto& [field, value] : row.values) t.SetValue(r, t.FieldIndex(QLatin1String(field)), value);
  }
  return t;
}

inline QList<Row> Headers(const QStringList& codes) {
  QList<Row> rows;
  for (const QString& c : codes) rows.append(Row{{{"H_ORDCODE", c}}});
  return rows;
}

// Lines as "code:price".
inline QList<Row> Lines(const QStringList& lines) {
  QList<Row> rows;
  for (const QString& l : lines) rows.append(Row{{{"L_ORDCODE", l.section(':', 0, 0)}, {"L_TOTPRICE", l.section(':', 1)}}});
  return rows;
}

// The first field of every record, trimmed: order codes, HotSync ids.
inline QStringList Column(const QString& path, const char* field) { return TableColumn(path, field); }

class UploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    palm = dir.path() + QStringLiteral("/Palm");
    ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Bob"), &bob, &error)) << error.toStdString();
    handheldsim::Manager::Instance().SetProgressLinger(0);
    Fresh();
  }
  // The data folder and Bob's handheld as at the start (a table of cases
  // runs each case on them).
  void Fresh() {
    QDir(storage::Folders().DBFPath).removeRecursively();
    QDir().mkpath(storage::Folders().DBFPath);
    for (const QString& name : QDir(pf.file(QStringLiteral("Install"))).entryList({QStringLiteral("*.DBF")}, QDir::Files))
      ASSERT_TRUE(QFile::copy(pf.file(QStringLiteral("Install/")) + name, storage::Folders().DBFPath + name));

    WritePc(tableset::KEMLINK, MakeTable(QStringLiteral("KEMLINK"),
                                         {Row{{{"LK_HOTSYNC", QStringLiteral("Ann")}}},
                                          Row{{{"LK_HOTSYNC", QStringLiteral(" bob")}, {"LK_MACH_ID", QStringLiteral("1")}}}}));
    WritePc(tableset::KEMORHDR, MakeTable(QStringLiteral("KEMORHDR"), Headers({"P1", "P2"})));
    WritePc(tableset::KEMORLIN, MakeTable(QStringLiteral("KEMORLIN"), Lines({"P1:1.50", "P1:2.25", "P2:10.00"})));

    // Bob's identification is the links record written here, as on a real
    // handheld: no simulator file of its own to put other numbers back.
    QFile::remove(handheldsim::HandheldDir(palm, bob) + QStringLiteral("/Simulator.ini"));
    WriteHandheld(QStringLiteral("KEMLINK"),
                  MakeTable(QStringLiteral("KEMLINK"), {Row{{{"LK_HOTSYNC", QStringLiteral("Bob")},
                                                             {"LK_SERIAL", QStringLiteral("SN-42")},
                                                             {"LK_MACH_ID", QStringLiteral("7")},
                                                             {"LK_LSTONUM", QStringLiteral("0012")},
                                                             {"LK_SFUSER", QStringLiteral("bob sf")}}}}));
    WriteHandheld(QStringLiteral("KEMORHDR"), MakeTable(QStringLiteral("KEMORHDR"), Headers({"710", "711", "712"})));
    WriteHandheld(QStringLiteral("KEMORLIN"),
                  MakeTable(QStringLiteral("KEMORLIN"), Lines({"710:1.00", "711:2.00", "711:3.00", "712:4.00"})));
    WriteHandheld(QStringLiteral("KEMAUDTH"), MakeTable(QStringLiteral("KEMAUDTH"), {Row{}}));
    WriteHandheld(QStringLiteral("KEMPRN"), MakeTable(QStringLiteral("KEMPRN"), {Row{{{"PRN_LINE", QStringLiteral("x")}}}}));
  }
  void TearDown() override { hotsync::State().HSQueueRunning = false; }

  void WritePc(const QString& table, const palmdb::Table& t) {
    ASSERT_TRUE(WriteAll(files::Find(storage::Folders().DBFPath + table), palmdb::DbfFromTable(t, QDate(2024, 1, 2))));
  }
  void WriteHandheld(const QString& table, const palmdb::Table& t) {
    QString error;
    ASSERT_TRUE(handheldsim::WriteHandheldTable(handheldsim::HandheldDir(palm, bob), table, t, &error)) << error.toStdString();
  }
  QString Pc(const QString& table) const { return files::Find(storage::Folders().DBFPath + table); }

  // Bob presses the HotSync button once the flush waits.
  void PressLater(const handheldsim::SessionOptions& options = {}) {
    testwait::WhenTrue(
        &timers, [] { return handheldsim::Manager::Instance().FlushWaiting(); },
        [options] {
          QString error;
          EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(QStringLiteral("Bob"), options, &error))
              << error.toStdString();
        });
  }

  // Timers of one test die with it rather than fire in the next.
  QObject timers;
  ProgramFolder pf;
  QTemporaryDir dir;
  QString palm;
  handheldsim::HotSyncUser bob;
};
