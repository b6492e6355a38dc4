// The record of a merge that waits is read as written or said to be
// damaged with what is wrong, and the door it keeps holds exactly the
// tables it names and their saved copies, for every writer but the
// merge's own work.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "runtime/MergeJournal.h"

using mergejournal::Read;
using mergejournal::Reason;
using mergejournal::Step;

namespace {

QString Place(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(QLatin1String(name));
  EXPECT_TRUE(WriteAll(path, bytes));
  return path;
}

// The record's bytes replaced as the program writes them: a new file
// renamed over the old one.
void PutRecord(const QTemporaryDir& dir, const QByteArray& bytes) {
  const QString work = dir.filePath(QStringLiteral("record.tmp"));
  ASSERT_TRUE(WriteAll(work, bytes));
  QFile::remove(dir.filePath(QLatin1String(mergejournal::kRecordName)));
  ASSERT_TRUE(QFile::rename(work, dir.filePath(QLatin1String(mergejournal::kRecordName))));
}

}  // namespace

TEST(MergeJournal, ARecordReadsAsWrittenOrSaysWhatIsDamaged) {
  const QByteArray v2 = "KEM pending merge 2\n";
  QByteArray repeated = v2;
  for (int i = 0; i < 30000; ++i) repeated += "append\tKEMORHDR.DBF\t10\tab\n";
  const struct {
    const char* name;
    QByteArray bytes;
    Read read;
    int entries;      // when whole
    const char* why;  // when damaged: a part of what it says
  } cases[] = {
      {"second version", v2 + "append\tKEMORHDR.DBF\t10\tab\nputback\tKEMCUST.DBF\t20\tcd\n", Read::Whole, 2, ""},
      {"first version, no copy ids", "KEM pending merge 1\nappend\tKEMORHDR.DBF\n", Read::Whole, 1, ""},
      {"an editor's CR LF", "KEM pending merge 2\r\nappend\tKEMORHDR.DBF\t10\tab\r\n", Read::Whole, 1, ""},
      {"30 000 repeated lines are one table", repeated, Read::Whole, 1, ""},
      {"empty", "", Read::Damaged, 0, "empty"},
      {"cut inside a line", v2 + "append\tKEMOR", Read::Damaged, 0, "cut short"},
      {"another version", "KEM pending merge 4\nappend\tKEMORHDR.DBF\n", Read::Damaged, 0, "another version"},
      {"no heading", "append\tKEMORHDR.DBF\t10\tab\n", Read::Damaged, 0, "first line"},
      {"an unknown step", v2 + "merge\tKEMORHDR.DBF\t10\tab\n", Read::Damaged, 0, "step it cannot hold"},
      {"a path, not a table", v2 + "append\t../KEMORHDR.DBF\t10\tab\n", Read::Damaged, 0, "no table"},
      // Not taken for some other table: what it was meant to name cannot
      // be told.
      {"a table's name damaged", v2 + "upload\tKEMORHDR.DBF\t10\tab\nupload\tKEMORL(IN.DBF\t10\tab\n", Read::Damaged,
       0, "no table an upload replaces (\"KEMORL(IN.DBF\")"},
      {"a table no upload replaces", v2 + "putback\tKEMSETUP.DBF\t10\tab\n", Read::Damaged, 0, "no table"},
      {"one table, two steps", v2 + "append\tKEMORHDR.DBF\t10\tab\nputback\tkemorhdr.dbf\t10\tab\n", Read::Damaged,
       0, "twice"},
      {"a bad count", v2 + "append\tKEMORHDR.DBF\t10\tab\ncount\tx\t2\t3\t1\t\t\t\n", Read::Damaged, 0, "count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    PutRecord(dir, c.bytes);
    mergejournal::Record record;
    QString why;
    ASSERT_EQ(mergejournal::ReadRecord(dir.path(), &record, &why), c.read) << why.toStdString();
    if (c.read == Read::Whole) {
      EXPECT_EQ(record.entries.size(), c.entries);
    } else {
      EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
      EXPECT_TRUE(record.entries.isEmpty());
    }
  }
}

// Each waiting upload's count is read back in its order, the totals its
// orders left with it where they were kept.
TEST(MergeJournal, WhatIsWrittenIsReadBackWithItsCounts) {
  QTemporaryDir dir;
  mergejournal::Record record;
  record.entries = {{Step::Append, QStringLiteral("KEMORHDR.DBF"), {1234, 0xfedcba9876543210ull}, {}},
                    {Step::PutBack, QStringLiteral("KEMCUST.DBF"), {}, QStringLiteral("Sales 1")},
                    {Step::Upload, QStringLiteral("KEMAUDTH.DBF"), {0, 1}, QStringLiteral("Sales\t2,%")}};
  // What a HotSync under way took, with a code that holds the list's mark.
  // and the upload's count it noted.
  record.taken = {{QStringLiteral("Sales\t2,%"),
                   {QStringLiteral("KEMORHDR.DBF"), QStringLiteral("KEMORLIN.DBF")},
                   {QStringLiteral("9000011"), QStringLiteral("A,1")},
                   mergejournal::Count{2, 4, 10.25, QStringLiteral("Sales\t2,%"), {},
                                       QStringLiteral("2026-12-17T09:00:00"), false, {}}},
                  {QStringLiteral("Sales 3"), {}, {}, {}}};
  record.counts = {mergejournal::Count{3, 7, 1234.5, QStringLiteral("Sales 104\t%"), QStringLiteral("7012"),
                                       QStringLiteral("2026-12-17T10:00:00"), true, mergejournal::OrderTotals{6, 13, 1300.25}},
                   mergejournal::Count{6, 13, 1300.25, QStringLiteral("Sales 2"), QStringLiteral("8003"),
                                       QStringLiteral("2026-12-17T10:05:00"), false, {}}};
  PutRecord(dir, mergejournal::Text(record));
  mergejournal::Record back;
  QString why;
  ASSERT_EQ(mergejournal::ReadRecord(dir.path(), &back, &why), Read::Whole) << why.toStdString();
  ASSERT_EQ(back.entries.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.entries[i].step, record.entries[i].step);
    EXPECT_EQ(back.entries[i].table, record.entries[i].table);
    EXPECT_EQ(back.entries[i].copy, record.entries[i].copy);
    EXPECT_EQ(back.entries[i].user, record.entries[i].user);
  }
  EXPECT_EQ(back.counts, record.counts);
  EXPECT_EQ(back.taken, record.taken);
}

// A taken line is read only whole: cut anywhere after its first field,
// and ended as a line again, the record is damaged, and nothing is taken
// from what is left of it. One of the last release, which carries no
// count of its codes, is read as it meant.
TEST(MergeJournal, ATakenLineCutAnywhereIsDamagedAndOneOfTheLastReleaseIsRead) {
  QTemporaryDir dir;
  mergejournal::Record record;
  record.entries = {{Step::Upload, QStringLiteral("KEMORHDR.DBF"), {10, 0xab}, QStringLiteral("Sales 032")},
                    {Step::Upload, QStringLiteral("KEMORLIN.DBF"), {10, 0xcd}, QStringLiteral("Sales 032")}};
  record.taken = {{QStringLiteral("Sales 032"),
                   {QStringLiteral("KEMORHDR.DBF"), QStringLiteral("KEMORLIN.DBF")},
                   {QStringLiteral("9000321"), QStringLiteral("9000322"), QStringLiteral("9000323"),
                    QStringLiteral("9000324"), QStringLiteral("9000325"), QStringLiteral("9000326"),
                    QStringLiteral("9000327"), QStringLiteral("9000328"), QStringLiteral("9000329"),
                    QStringLiteral("9000330")},
                   mergejournal::Count{1, 2, 3.5, QStringLiteral("Sales 032"), {}, {}, false, {}}}};
  const QByteArray whole = mergejournal::Text(record);
  ASSERT_TRUE(whole.startsWith("KEM pending merge 3\n"));
  const qsizetype at = whole.indexOf("taken\t");
  ASSERT_GT(at, 0);
  const qsizetype firstTab = at + 5;
  for (qsizetype cut = firstTab + 1; cut < whole.size() - 1; ++cut) {
    SCOPED_TRACE(whole.mid(at, cut - at).toStdString());
    PutRecord(dir, whole.left(cut) + '\n');
    mergejournal::Record back;
    QString why;
    ASSERT_EQ(mergejournal::ReadRecord(dir.path(), &back, &why), Read::Damaged);
    EXPECT_TRUE(why.contains(QLatin1String("not what a Hotsync took"))) << why.toStdString();
    EXPECT_TRUE(back.taken.isEmpty() && back.entries.isEmpty());
  }
  PutRecord(dir, whole);
  mergejournal::Record back;
  QString why;
  ASSERT_EQ(mergejournal::ReadRecord(dir.path(), &back, &why), Read::Whole) << why.toStdString();
  EXPECT_EQ(back.taken, record.taken);

  // The last release's line: four fields, no count of its codes.
  PutRecord(dir, "KEM pending merge 2\nupload\tKEMORHDR.DBF\t10\tab\tSales%20032\n"
                 "taken\tSales%20032\tKEMORHDR.DBF,KEMORLIN.DBF\t9000321,9000322\n");
  ASSERT_EQ(mergejournal::ReadRecord(dir.path(), &back, &why), Read::Whole) << why.toStdString();
  ASSERT_EQ(back.taken.size(), 1);
  EXPECT_EQ(back.taken[0].codes, QStringList({"9000321", "9000322"}));
  EXPECT_EQ(back.taken[0].count, std::nullopt);
  // A record without a taken line is written as the last release wrote it.
  record.taken.clear();
  EXPECT_TRUE(mergejournal::Text(record).startsWith("KEM pending merge 2\n"));
}

// A count as the last release wrote it (eight fields, one count) is read
// as a count whose totals after are still to be taken.
TEST(MergeJournal, ACountOfTheLastReleaseIsRead) {
  QTemporaryDir dir;
  PutRecord(dir, "KEM pending merge 2\nappend\tKEMORHDR.DBF\t10\tab\ncount\t2\t4\t4.5\t1\tSales%201\t77\t\n");
  mergejournal::Record back;
  QString why;
  ASSERT_EQ(mergejournal::ReadRecord(dir.path(), &back, &why), Read::Whole) << why.toStdString();
  ASSERT_EQ(back.counts.size(), 1);
  EXPECT_EQ(back.counts[0], (mergejournal::Count{2, 4, 4.5, QStringLiteral("Sales 1"), QStringLiteral("77"), {}, true, {}}));
  ASSERT_EQ(back.entries.size(), 1);
  EXPECT_EQ(back.entries[0].user, QString());  // its steps name no user
}

TEST(MergeJournal, ACopysIdStaysInACopyOfItAndNotInOtherBytes) {
  QTemporaryDir dir;
  QByteArray bytes(300 << 10, 'r');
  bytes[0] = 3;
  const QString a = Place(dir, "A.DAP", bytes);
  const QString copy = dir.filePath(QStringLiteral("sub/A.DAP"));
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))) && QFile::copy(a, copy));
  QByteArray lastChanged = bytes;
  lastChanged[lastChanged.size() - 1] = 'x';
  const QString other = Place(dir, "B.DAP", lastChanged);
  EXPECT_TRUE(mergejournal::IdOf(a).Known());
  EXPECT_EQ(mergejournal::IdOf(a), mergejournal::IdOf(copy));
  EXPECT_NE(mergejournal::IdOf(a), mergejournal::IdOf(other));
  EXPECT_FALSE(mergejournal::IdOf(dir.filePath(QStringLiteral("none.DAP"))).Known());
}

TEST(MergeJournal, TheDoorHoldsTheNamedTablesAndTheirCopiesUntilTheRecordGoes) {
  QTemporaryDir dir;
  const QString headers = Place(dir, "KEMORHDR.DBF", "uploaded"), copy = Place(dir, "KEMORHDR.DAP", "pc's"),
                lines = Place(dir, "KEMORLIN.DBF", "lines"), items = Place(dir, "KEMITEM.DBF", "items");
  const QString missing = dir.filePath(QStringLiteral("KEMAUDTH.DBF"));
  // No record: every change goes.
  for (const QString& p : {headers, copy, lines, items}) EXPECT_FALSE(mergejournal::Ask(p)) << p.toStdString();

  PutRecord(dir,
            "KEM pending merge 2\nappend\tKEMORHDR.DBF\t4\t0\nupload\tKEMORLIN.DBF\t5\t0\nappend\tKEMAUDTH.DBF\t1\t0\n");
  const struct {
    const char* name;
    QString path;
    mergejournal::Change change;
    Reason reason;
  } cases[] = {
      {"a named table", headers, mergejournal::Change::Ours, Reason::Waits},
      {"its saved copy", copy, mergejournal::Change::Ours, Reason::Waits},
      {"the name in another case", dir.filePath(QStringLiteral("kemorhdr.dbf")), mergejournal::Change::Ours,
       Reason::None},  // no such file: nothing of it to lose
      {"a table the record does not name", items, mergejournal::Change::Ours, Reason::None},
      {"an upload's table by a writer", lines, mergejournal::Change::Ours, Reason::Waits},
      {"an upload's table by its transfer", lines, mergejournal::Change::Upload, Reason::None},
      {"an appended table by a transfer", headers, mergejournal::Change::Upload, Reason::Waits},
      {"a named table that is not there", missing, mergejournal::Change::Ours, Reason::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const mergejournal::Refusal r = mergejournal::Ask(c.path, c.change);
    EXPECT_EQ(r.reason, c.reason) << r.text.toStdString();
    if (c.reason != Reason::None) {
      EXPECT_TRUE(r.text.contains(QLatin1String(mergejournal::kRecordName)));
    }
  }
  // The audits named in part are held whole.
  EXPECT_EQ(mergejournal::Held(dir.path()),
            QStringList({"KEMORHDR.DBF", "KEMORHDR.DAP", "KEMORLIN.DBF", "KEMORLIN.DAP", "KEMAUDTH.DBF", "KEMAUDTH.DAP",
                         "KEMAUDTL.DBF", "KEMAUDTL.DAP"}));
  {
    // The merge's own work passes on its own files alone, the name in any
    // case; what else the record names stays held meanwhile.
    const mergejournal::OwnWork ours({dir.filePath(QStringLiteral("kemorhdr.dbf")), copy});
    EXPECT_FALSE(mergejournal::Ask(headers));
    EXPECT_FALSE(mergejournal::Ask(copy));
    EXPECT_EQ(mergejournal::Ask(lines).reason, Reason::Waits);
    EXPECT_EQ(mergejournal::Ask(dir.filePath(QStringLiteral("KEMORLIN.DAP"))).reason, Reason::Waits);
    {
      const mergejournal::OwnWork upload({lines});
      EXPECT_FALSE(mergejournal::Ask(lines));
    }
    EXPECT_EQ(mergejournal::Ask(lines).reason, Reason::Waits);
  }
  EXPECT_TRUE(mergejournal::Ask(headers));
  // The record is read again as soon as it changes, and gone it holds
  // nothing.
  PutRecord(dir, "KEM pending merge 2\nputback\tKEMITEM.DBF\t5\t0\n");
  EXPECT_FALSE(mergejournal::Ask(headers));
  EXPECT_TRUE(mergejournal::Ask(items));
  ASSERT_TRUE(QFile::remove(dir.filePath(QLatin1String(mergejournal::kRecordName))));
  EXPECT_FALSE(mergejournal::Ask(items));
  EXPECT_TRUE(mergejournal::Held(dir.path()).isEmpty());
}

// A record that names one table of a group holds the others of it too,
// and their copies, at every stage and from the HotSync's transfer too:
// a group goes whole or not at all.
TEST(MergeJournal, TheDoorHoldsAGroupWholeWhereTheRecordNamesPartOfIt) {
  for (const char* step : {"append", "putback", "upload"}) {
    SCOPED_TRACE(step);
    QTemporaryDir dir;
    Place(dir, "KEMORHDR.DBF", "uploaded");
    Place(dir, "KEMORHDR.DAP", "pc's");
    const QString lines = Place(dir, "KEMORLIN.DBF", "lines"), linesCopy = Place(dir, "KEMORLIN.DAP", "pc's lines"),
                  audits = Place(dir, "KEMAUDTH.DBF", "audits");
    PutRecord(dir, QByteArray("KEM pending merge 2\n") + step + "\tKEMORHDR.DBF\t4\t0\n");
    for (const auto& [path, change] : {std::pair{lines, mergejournal::Change::Ours}, {lines, mergejournal::Change::Upload},
                                       {linesCopy, mergejournal::Change::Ours}}) {
      const mergejournal::Refusal r = mergejournal::Ask(path, change);
      EXPECT_EQ(r.reason, Reason::Waits) << path.toStdString();
      // Told by what the record names.
      EXPECT_TRUE(r.text.contains(QStringLiteral("KEMORHDR"))) << r.text.toStdString();
    }
    EXPECT_FALSE(mergejournal::Ask(audits));
    // A table of the group that is not there may be made.
    QFile::remove(lines);
    EXPECT_FALSE(mergejournal::Ask(lines));
    EXPECT_EQ(mergejournal::Held(dir.path()), QStringList({"KEMORHDR.DBF", "KEMORHDR.DAP", "KEMORLIN.DBF", "KEMORLIN.DAP"}));
  }
}

TEST(MergeJournal, ADamagedRecordHoldsEveryTableWhoseCopyLiesBesideItWithItsGroup) {
  QTemporaryDir dir;
  const QString headers = Place(dir, "KEMORHDR.DBF", "uploaded"), copy = Place(dir, "KEMORHDR.DAP", "pc's"),
                lines = Place(dir, "KEMORLIN.DBF", "lines"), customers = Place(dir, "KEMCUST.DBF", "customers");
  PutRecord(dir, "KEM pending merge 2\nappend\tKEMORHDR.DBF\t4");
  for (const QString& p : {headers, copy, lines}) {
    const mergejournal::Refusal r = mergejournal::Ask(p);
    EXPECT_EQ(r.reason, Reason::Damaged) << p.toStdString();
    EXPECT_TRUE(r.text.contains(QStringLiteral("cut short"))) << r.text.toStdString();
  }
  EXPECT_FALSE(mergejournal::Ask(customers));
  EXPECT_EQ(mergejournal::Held(dir.path()), QStringList({"KEMORHDR.DBF", "KEMORHDR.DAP", "KEMORLIN.DBF", "KEMORLIN.DAP"}));
  EXPECT_EQ(mergejournal::ReadNow(dir.path()), Read::Damaged);
}

// Each backup is a folder of its own, and the door is asked in all of
// them: what it keeps of folders starts again rather than grow, and a
// record is never forgotten for it.
TEST(MergeJournal, TheDoorHoldsAfterManyOtherFoldersWereAsked) {
  QTemporaryDir dir;
  const QString headers = Place(dir, "KEMORHDR.DBF", "uploaded");
  PutRecord(dir, "KEM pending merge 2\nappend\tKEMORHDR.DBF\t4\t0\n");
  ASSERT_TRUE(mergejournal::Ask(headers));
  QTemporaryDir others;
  for (int i = 0; i < 200; ++i) {
    const QString folder = others.filePath(QString::number(i));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(mergejournal::Ask(folder + QStringLiteral("/KEMORHDR.DBF")));
    if (i % 50 == 0) {
      EXPECT_TRUE(mergejournal::Ask(headers)) << "after " << i << " folders";
    }
  }
  EXPECT_TRUE(mergejournal::Ask(headers));
  EXPECT_EQ(mergejournal::Held(dir.path()), QStringList({"KEMORHDR.DBF", "KEMORHDR.DAP", "KEMORLIN.DBF", "KEMORLIN.DAP"}));
}

// A folder copied from a system that ignores case may hold the record in
// another case: it is the record all the same; two names that differ only
// in case are neither guessed, and the record counts as damaged.
TEST(MergeJournal, TheRecordInAnotherCaseIsTheRecord) {
  // The second name beside one in another case, or beside the record's own.
  for (const char* second : {"KemMerge.Pnd", "KEMMERGE.PND"}) {
    SCOPED_TRACE(second);
    QTemporaryDir dir;
    const QString headers = Place(dir, "KEMORHDR.DBF", "uploaded");
    Place(dir, "KEMORHDR.DAP", "pc's");
    ASSERT_FALSE(mergejournal::Ask(headers));
    Place(dir, "kemmerge.pnd", "KEM pending merge 2\nappend\tKEMORHDR.DBF\t4\t0\n");
    EXPECT_EQ(mergejournal::Ask(headers).reason, Reason::Waits);
    EXPECT_EQ(mergejournal::RecordIn(dir.path()), dir.filePath(QStringLiteral("kemmerge.pnd")));
    EXPECT_TRUE(mergejournal::SecondRecordIn(dir.path()).isEmpty());
    Place(dir, second, "KEM pending merge 2\nappend\tKEMORHDR.DBF\t4\t0\n");
    EXPECT_EQ(mergejournal::Ask(headers).reason, Reason::Damaged);
    EXPECT_EQ(QStringList({QFileInfo(mergejournal::RecordIn(dir.path())).fileName(),
                           QFileInfo(mergejournal::SecondRecordIn(dir.path())).fileName()})
                  .filter(QLatin1String(second))
                  .size(),
              1);
    mergejournal::Record record;
    QString why;
    EXPECT_EQ(mergejournal::ReadRecord(dir.path(), &record, &why), Read::Damaged);
    EXPECT_TRUE(why.contains("twice")) << why.toStdString();
    // One moved away: the other is the record.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("kemmerge.pnd"))));
    EXPECT_EQ(mergejournal::Ask(headers).reason, Reason::Waits);
    EXPECT_TRUE(mergejournal::SecondRecordIn(dir.path()).isEmpty());
  }
}

// The names fixed when the program is built are held to the copy rule at
// compile time by its twin: both name the same copy of every table.
TEST(MergeJournal, TheCopyRuleAndItsCompileTimeTwinAgree) {
  for (const char* table : {"KEMORHDR.DBF", "kemcust.dbf", "A.B.DBF", "NOEXT"}) {
    const QByteArray copy = mergejournal::SavedCopyOf(QLatin1String(table)).toLatin1();
    EXPECT_TRUE(mergejournal::IsSavedCopyName(copy.toStdString(), table)) << copy.toStdString();
  }
  for (const auto& [copy, table] : {std::pair{"KEMORLIN.DAP", "KEMORHDR.DBF"}, {"KEMORHDR.DBF", "KEMORHDR.DBF"},
                                    {"KEMORHDR.dap", "KEMORHDR.DBF"}, {"A.DAP", "A.B.DBF"}})
    EXPECT_FALSE(mergejournal::IsSavedCopyName(copy, table)) << copy << " for " << table;
}
