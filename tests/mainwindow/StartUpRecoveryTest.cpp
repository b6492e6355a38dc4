// The start settles what an append stopped before its record count
// followed leaves in the program's tables: whole records beyond the count
// are counted, an unfinished rest (a record cut short however short, bytes
// that are no record, a blank record never filled in) is dropped. The tables then sort
// and pack as any other.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include "DbfFixture.h"
#include "ProgramFolder.h"
#include "mainwindow/StartUp.h"
#include "runtime/FileNumbers.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

namespace {

const QByteArray kA = Rec(' ', {"ALPHA", "A1", "1.5", "20030805"});
const QByteArray kB = Rec(' ', {"BETA", "B2", "20", "20040101"});
const QByteArray kC = Rec('*', {"GAMMA", "C3", "-3", ""});
const QByteArray kBlank = Rec(' ', {});

QByteArray Counting(QByteArray table, qint32 n) {
  SetCount(table, n);
  return table;
}

TEST(StartUpRecovery, RecordsBeyondTheCountAreCountedWhenWholeAndDroppedWhenUnfinished) {
  ProgramFolder pf(false);
  const QString data = pf.file("DBFFiles/");
  ASSERT_TRUE(QDir().mkpath(data));
  const QByteArray end("\x1a");
  const struct {
    const char* table;
    QByteArray before;
    QByteArray after;
  } cases[] = {
      // A kill inside the editor's Add: the record and its end mark are
      // there, the count is not.
      {"KEMCUST.DBF", Counting(Table({kA, kB, kC}, end), 2), Table({kA, kB, kC}, end)},
      // A table counting 0 that holds records.
      {"KEMITEM.DBF", Counting(Table({kA, kB}, end), 0), Table({kA, kB}, end)},
      // Whole records without the end mark are whole all the same.
      {"KEMSTAX.DBF", Counting(Table({kA, kB}), 1), Table({kA, kB}, end)},
      // A blank record appended and never filled in holds nothing to keep.
      {"KEMPAY.DBF", Counting(Table({kA, kBlank}, end), 1), Table({kA}, end)},
      // A write cut short: its whole records stay, the piece goes.
      {"KEMORHDR.DBF", Counting(Table({kA, kB}, kC.left(10)), 1), Table({kA, kB}, end)},
      // Zeros where the records should be (a cut power): no record at all.
      {"KEMORLIN.DBF", Table({kA}, QByteArray(2 * kA.size(), '\0')), Table({kA}, end)},
      // A kill inside the editor's Add before the whole record was
      // written: the piece of it goes, however short.
      {"KEMCOMP.DBF", Table({kA}, kB.left(20)), Table({kA}, end)},
      {"KEMSETUP.DBF", Table({kA}, " " + kB.left(1)), Table({kA}, end)},
      // Nothing beyond the count, one byte after it, or a file cut before
      // its counted records end (no append leaves one): left as it is.
      {"KEMLINK.DBF", Table({kA, kB}, end), Table({kA, kB}, end)},
      {"KEMBARIN.DBF", Table({kA, kB}, " "), Table({kA, kB}, " ")},
      {"KEMHELP.DBF", Counting(Table({kA, kB}, end), 3), Counting(Table({kA, kB}, end), 3)},
  };
  for (const auto& c : cases) ASSERT_TRUE(WriteAll(data + c.table, c.before)) << c.table;
  // Another program's table is not the start's to settle.
  const QByteArray foreign = Counting(Table({kA, kB}, end), 1);
  ASSERT_TRUE(WriteAll(data + "MYTABLE.DBF", foreign));

  ASSERT_TRUE(startup::RecoverInterruptedWork());
  for (const auto& c : cases) EXPECT_EQ(ReadAll(data + c.table).toHex(' '), c.after.toHex(' ')) << c.table;
  EXPECT_EQ(ReadAll(data + "MYTABLE.DBF"), foreign);
  QString traced;
  for (const QString& line : basCommon::TraceRing) traced += line + QLatin1Char('\n');
  EXPECT_TRUE(traced.contains("KEMCUST.DBF: 1 records beyond the count of 2 counted")) << traced.toStdString();

  // What the sort and the pack refused before, they now do.
  for (const char* table : {"KEMCUST.DBF", "KEMITEM.DBF"}) {
    DBFEdit db;
    ASSERT_TRUE(db.FileOpen(data + table)) << db.LastError().toStdString();
    EXPECT_TRUE(db.SortFile("C_SEARCH", 0)) << table << ": " << db.LastError().toStdString();
    EXPECT_TRUE(db.ReIndex(data + table)) << table << ": " << db.LastError().toStdString();
    filenumbers::CloseAll();
  }
  // A second start finds nothing more to do.
  const QByteArray settled = ReadAll(data + "KEMPAY.DBF");
  ASSERT_TRUE(startup::RecoverInterruptedWork());
  EXPECT_EQ(ReadAll(data + "KEMPAY.DBF"), settled);
}

}  // namespace
