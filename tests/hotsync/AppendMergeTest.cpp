#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "FileSizeLimit.h"
#include "MergeFixture.h"
#include "OtherProgram.h"
#include "ProgramFolder.h"
#include "Waits.h"
#include "hotsync/AppendMerge.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/frmAppend.h"
#include "platform/MsgBox.h"
#include "storage/DBFEdit.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace ts = tableset;

namespace {

// Saved copy: three fields; the live table has the first under another
// case, H_DATE2 where the copy has H_DATE, and a field of its own.
const QList<DbfFieldDef> kSaved = {{"h_ordcode", 'C', 6, 0}, {"H_DATE", 'C', 8, 0}, {"H_NOTE", 'C', 10, 0}};
const QList<DbfFieldDef> kLive = {{"H_ORDCODE", 'C', 8, 0}, {"H_DATE2", 'C', 8, 0}, {"H_EXTRA", 'C', 5, 0}};
constexpr int kLiveRecordLength = 1 + 8 + 8 + 5;

const QList<QList<QByteArray>> kUploaded = {
    {"HH1", "20240101", "x"}, {"HH2"}, {"HH3"}, {"HH4"}, {"HH5", "", "e"}};
const QList<QList<QByteArray>> kSavedRecords = {{"  PC1", "20231231", "note 1"}, {"PC2 "}, {"PC3", "", "  n3  "}};

class Merge : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(pf.file("DBFFiles"))); }
  QString Data(const QString& name) const { return pf.file("DBFFiles/" + name); }
  void Put(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(WriteAll(Data(name), bytes)); }
  QByteArray Get(const QString& name) const { return ReadAll(Data(name)); }
  QStringList Files() const { return QDir(pf.file("DBFFiles")).entryList(QDir::Files, QDir::Name); }
  // The same as one line, to read in a failure.
  std::string FileNames() const { return Files().join(' ').toStdString(); }

  ProgramFolder pf{false};
};

// The saved copy at dap dumped to txt, then (after between) merged into the
// table at live and committed, each step asserted to succeed.
void DumpMergeCommit(const QString& dap, const QString& txt, const QString& live, const std::function<void()>& between) {
  DBFEdit t;
  AppendMerge::TextDump dump;
  QString error;
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, dap, txt, &dump, &error)) << error.toStdString();
  between();
  AppendMerge::PendingAppend p;
  ASSERT_TRUE(AppendMerge::TextToDBF("frmAppend", t, live, txt, dump, {}, &p, &error)) << error.toStdString();
  QList<AppendMerge::PendingAppend> pending{p};
  ASSERT_TRUE(AppendMerge::Commit(&pending, &error)) << error.toStdString();
}

}  // namespace

TEST_F(Merge, DumpFormatAndAnEmptyCopy) {
  const QList<DbfFieldDef> f = {{"A1", 'C', 3, 0}, {"A2", 'C', 4, 0}, {"A3", 'N', 5, 0}};
  Put("ONE.DAP", MakeTable(f, {{"A", "", "   12"}}, '*'));
  DBFEdit t;
  AppendMerge::TextDump dump;
  QString error;
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("ONE.DAP"), Data("ONE.TXT"), &dump, &error)) << error.toStdString();
  // The deleted flag is no part of the dump: the record comes back live.
  EXPECT_EQ(Get("ONE.TXT"), QByteArray("A\xA5\xA5" "12\xA5\r\n"));
  EXPECT_EQ(dump.fields, (QStringList{"A1", "A2", "A3"}));

  Put("NONE.DAP", MakeTable(kSaved, {}));
  Put("LIVE.DBF", MakeTable(kLive, kUploaded));
  const QByteArray before = Get("LIVE.DBF");
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("NONE.DAP"), Data("NONE.TXT"), &dump, &error));
  EXPECT_EQ(Get("NONE.TXT"), QByteArray());
  AppendMerge::PendingAppend p;
  ASSERT_TRUE(AppendMerge::TextToDBF("frmAppend", t, Data("LIVE.DBF"), Data("NONE.TXT"), dump, {}, &p, &error));
  QList<AppendMerge::PendingAppend> pending{p};
  ASSERT_TRUE(AppendMerge::Commit(&pending, &error));
  EXPECT_EQ(Get("LIVE.DBF"), before);
  EXPECT_TRUE(QFile::exists(Data("NONE.TXT")));  // an empty dump stays
}

// Fields wider than a few words, starting off any boundary: each value is
// trimmed on both sides however far its blanks reach, dumped, and merged
// back left-aligned.
TEST_F(Merge, WideFieldsAreTrimmedWhereverTheirValuesLie) {
  const QList<DbfFieldDef> f = {{"W1", 'C', 3, 0}, {"WIDE", 'C', 150, 0}, {"W3", 'C', 70, 0}};
  const QByteArray b61(61, ' '), b64(64, ' '), b69(69, ' '), b149(149, ' ');
  const struct {
    QList<QByteArray> saved;
    QByteArray line;  // without the line end
  } cases[] = {
      {{"", "", ""}, "\xA5\xA5\xA5"},
      {{"a", "x", "y"}, "a\xA5x\xA5y\xA5"},
      {{"  b", b149 + "z", b69 + "q"}, "b\xA5z\xA5q\xA5"},
      {{" c ", b61 + "m  n" + b64 + "o", b64 + "r s"}, "c\xA5m  n" + b64 + "o\xA5r s\xA5"},
      {{"", b64 + b64 + "tail", "w" + b64 + "e"}, "\xA5tail\xA5w" + b64 + "e\xA5"},
  };
  QList<QList<QByteArray>> saved;
  QByteArray lines;
  for (const auto& c : cases) saved.append(c.saved), lines += c.line + "\r\n";
  Put("W.DAP", MakeTable(f, saved));
  Put("W.DBF", MakeTable(f, {}));
  ASSERT_NO_FATAL_FAILURE(
      DumpMergeCommit(Data("W.DAP"), Data("W.TXT"), Data("W.DBF"), [&] { EXPECT_EQ(Get("W.TXT"), lines); }));
  const QList<QByteArray> recs = Records(Get("W.DBF"), 3, 1 + 3 + 150 + 70);
  ASSERT_EQ(recs.size(), qsizetype(std::size(cases)));
  for (qsizetype i = 0; i < recs.size(); ++i) {
    QByteArray want;
    for (qsizetype k = 0; k < f.size(); ++k)
      want += cases[i].saved[k].trimmed().leftJustified(f[k].length, ' ');
    EXPECT_EQ(recs[i], want) << "record " << i;
  }
}

TEST_F(Merge, SavedRecordsFollowTheUploadedOnesByWholeFieldName) {
  Put("KEMORHDR.DAP", MakeTable(kSaved, kSavedRecords));
  Put("KEMORHDR.DBF", MakeTable(kLive, kUploaded));
  const QList<QByteArray> uploaded = Records(Get("KEMORHDR.DBF"), 3, kLiveRecordLength);
  DBFEdit t;
  AppendMerge::TextDump dump;
  QString error;
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("KEMORHDR.DAP"), Data("OLDHDR.TXT"), &dump, &error));
  QList<std::pair<int, int>> bar;
  AppendMerge::PendingAppend p;
  ASSERT_TRUE(AppendMerge::TextToDBF("frmAppend", t, Data("KEMORHDR.DBF"), Data("OLDHDR.TXT"), dump,
                                     [&](int v, int m) { bar.append({v, m}); }, &p, &error))
      << error.toStdString();
  // Nothing changes until the merge is committed.
  EXPECT_EQ(Records(Get("KEMORHDR.DBF"), 3, kLiveRecordLength), uploaded);
  QList<AppendMerge::PendingAppend> pending{p};
  ASSERT_TRUE(AppendMerge::Commit(&pending, &error));

  const QList<QByteArray> recs = Records(Get("KEMORHDR.DBF"), 3, kLiveRecordLength);
  ASSERT_EQ(recs.size(), 8);
  EXPECT_EQ(recs.mid(0, 5), uploaded);
  // Trimmed, H_DATE not written into H_DATE2, H_NOTE dropped, H_EXTRA blank.
  EXPECT_EQ(recs[5], QByteArray("PC1     " "        " "     "));
  EXPECT_EQ(recs[6], QByteArray("PC2     " "        " "     "));
  EXPECT_EQ(recs[7], QByteArray("PC3     " "        " "     "));
  const QByteArray file = Get("KEMORHDR.DBF");
  EXPECT_EQ(file.at(32 * 3 + 33 + 5 * kLiveRecordLength), ' ');  // the old end mark is a live flag
  EXPECT_FALSE(QFile::exists(Data("OLDHDR.TXT")));
  EXPECT_FALSE(QFile::exists(Data("KEMORHDR.mrg")));
  // With three lines the bar ends one short of its maximum.
  EXPECT_EQ(bar.front(), std::make_pair(0, 3));
  EXPECT_EQ(bar.back(), std::make_pair(2, 3));
}

TEST_F(Merge, ValuesWithTheSeparatorOrLineBreaksTravelWhole) {
  const QList<DbfFieldDef> f = {{"V1", 'C', 6, 0}, {"V2", 'C', 6, 0}, {"V3", 'C', 6, 0}};
  const QList<QList<QByteArray>> recs = {
      {"a\xA5" "b", "c\r\nd", "e\nf"}, {"plain", "", "x"}, {"\xA5", "\r", "last"}};
  Put("S.DAP", MakeTable(f, recs));
  Put("S.DBF", MakeTable(f, {}));
  DBFEdit t;
  AppendMerge::TextDump dump;
  QString error;
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("S.DAP"), Data("S.TXT"), &dump, &error));
  const QByteArray text = Get("S.TXT");
  EXPECT_EQ(text.count("\r\n"), 3);
  EXPECT_TRUE(text.contains(QByteArray("plain\xA5\xA5x\xA5\r\n")));
  AppendMerge::PendingAppend p;
  ASSERT_TRUE(AppendMerge::TextToDBF("frmAppend", t, Data("S.DBF"), Data("S.TXT"), dump, {}, &p, &error));
  QList<AppendMerge::PendingAppend> pending{p};
  ASSERT_TRUE(AppendMerge::Commit(&pending, &error));
  EXPECT_EQ(Records(Get("S.DBF"), 3, 19), Records(Get("S.DAP"), 3, 19));
}

// A saved copy read in many runs of records: each line stands in its
// record's place, and records to carry travel whole wherever they lie
// (first, last, either side of a run's end).
TEST_F(Merge, ALongCopyDumpsEachRecordInItsPlace) {
  const QList<DbfFieldDef> f = {{"V1", 'C', 6, 0}, {"V2", 'C', 6, 0}, {"V3", 'C', 6, 0}};
  constexpr int kCount = 40000;
  const QList<qint64> special = {0, 13796, 13797, 27594, kCount - 1};
  QList<QList<QByteArray>> recs;
  for (int i = 0; i < kCount; ++i)
    recs.append(special.contains(i) ? QList<QByteArray>{"a\r\nb", QByteArray::number(i), "\xA5"}
                                    : QList<QByteArray>{"p" + QByteArray::number(i), "", "x"});
  Put("L.DAP", MakeTable(f, recs));
  Put("L.DBF", MakeTable(f, {}));
  DBFEdit t;
  AppendMerge::TextDump dump;
  QString error;
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("L.DAP"), Data("L.TXT"), &dump, &error)) << error.toStdString();
  const QList<QByteArray> lines = Get("L.TXT").split('\n');
  ASSERT_EQ(lines.size(), kCount + 1);
  for (int i = 0; i < kCount; ++i) {
    if (special.contains(i)) {
      ASSERT_EQ(lines[i], "a  b\xA5" + QByteArray::number(i) + "\xA5 \xA5\r") << i;
    } else {
      ASSERT_EQ(lines[i], "p" + QByteArray::number(i) + "\xA5\xA5x\xA5\r") << i;
    }
  }
  QList<qint64> carried = dump.carried.keys();
  std::sort(carried.begin(), carried.end());
  EXPECT_EQ(carried, special);
  AppendMerge::PendingAppend p;
  ASSERT_TRUE(AppendMerge::TextToDBF("frmAppend", t, Data("L.DBF"), Data("L.TXT"), dump, {}, &p, &error));
  QList<AppendMerge::PendingAppend> pending{p};
  ASSERT_TRUE(AppendMerge::Commit(&pending, &error));
  EXPECT_EQ(Records(Get("L.DBF"), 3, 19), Records(Get("L.DAP"), 3, 19));
}

TEST_F(Merge, WindowsMergeOnlyTheirChosenGroups) {
  const QList<DbfFieldDef> aud = {{"A_CODE", 'C', 4, 0}};
  for (const char* t : {"KEMORHDR", "KEMORLIN", "KEMAUDTH", "KEMAUDTL", "KEMAUDHH"}) {
    Put(QString(t) + ".DAP", MakeTable(aud, {{"OLD1"}}));
    Put(QString(t) + ".DBF", MakeTable(aud, {{"NEW1"}, {"NEW2"}}));
  }
  auto count = [&](const char* t) { return Records(Get(QString(t) + ".DBF"), 1, 5).size(); };
  RegisterAppendWindows();
  const AppendGroups ordersAndAudits{true, true, false};
  {
    QPointer<frmAppend> w = forms::Load<frmAppend>(ordersAndAudits);
    EXPECT_EQ(w->windowTitle(), "Append Tables");
    EXPECT_EQ(w->lblProgress->text(), "Updating Tables, please wait....");
    // A second activation while the window pauses must not merge again.
    testwait::WhenTrue(
        w, [] { return basCommon::TraceRing[0] == QStringLiteral("frmAppend:Form_GotFocus"); },
        [w] {
          QEvent e(QEvent::WindowActivate);
          QApplication::sendEvent(w, &e);
        });
    w->Show(Form::Modal);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(w->pgbProgress->value(), 0);  // one line: the bar stays at 0
  }
  EXPECT_FALSE(hotsync::State().AppendMergeFailed);
  EXPECT_EQ(count("KEMORHDR"), 3);
  EXPECT_EQ(count("KEMORLIN"), 3);
  EXPECT_EQ(count("KEMAUDTH"), 2);  // not frmAppend's tables

  EXPECT_TRUE(frmAppendAudit::Run(nullptr, ordersAndAudits));
  EXPECT_EQ(count("KEMAUDTH"), 3);
  EXPECT_EQ(count("KEMAUDTL"), 3);
  EXPECT_EQ(count("KEMAUDHH"), 2);
  EXPECT_FALSE(QFile::exists(Data("OLDAUDHH.TXT")));

  const AppendGroups handheldTotalsOnly{false, false, true};
  EXPECT_TRUE(frmAppendAudit::Run(nullptr, handheldTotalsOnly));
  EXPECT_EQ(count("KEMAUDTH"), 3);
  EXPECT_EQ(count("KEMAUDHH"), 3);
  EXPECT_TRUE(frmAppend::Run(nullptr, handheldTotalsOnly));
  EXPECT_EQ(count("KEMORHDR"), 3);

  const QStringList before = Files();
  EXPECT_TRUE(frmAppendIndex::Run(nullptr, ordersAndAudits));
  EXPECT_EQ(Files(), before);
  // The saved copies are only read.
  EXPECT_EQ(Records(Get("KEMORHDR.DAP"), 1, 5), QList<QByteArray>{"OLD1"});
  forms::UnloadAllExcept({});
}

// A value never stops a merge. Where the uploaded table's field is the
// saved copy's own, the PC's record goes back as it stood, number or not
// ("-", "1,5"); where it is another, the table engine's fit rules decide in
// the field's form (its decimals), and a value they refuse leaves its field
// blank. Every value that changed on the way is named with its record and
// field.
TEST_F(Merge, SavedValuesGoBackAsTheyStoodOrFittedAndNamed) {
  const QList<DbfFieldDef> saved = {{"H_ORDCODE", 'C', 4, 0}, {"H_DISCOUNT", 'N', 10, 2}, {"H_NOTE", 'C', 8, 0}};
  const QList<DbfFieldDef> same = saved;
  const QList<DbfFieldDef> narrower = {{"H_ORDCODE", 'C', 4, 0}, {"H_DISCOUNT", 'N', 6, 2}, {"H_NOTE", 'C', 4, 0}};
  const struct {
    const QList<DbfFieldDef>* live;
    QList<QByteArray> value;      // H_DISCOUNT, H_NOTE of the saved record PC2
    QByteArray appended;          // PC2 as the merged table holds it
    QStringList named;            // what the notes must name; empty: none
  } cases[] = {
      {&same, {"12.50", "abc"}, "PC2 12.50     abc     ", {}},
      {&same, {"-", "abc"}, "PC2 -         abc     ", {}},
      {&same, {"1,5", "abc"}, "PC2 1,5       abc     ", {}},
      {&narrower, {"12.50", "abc"}, "PC2 12.50 abc ", {}},
      {&narrower, {"1234567.50", "abc"}, "PC2       abc ", {"record 2", "H_DISCOUNT", "1234567.50", "blank"}},
      {&narrower, {"-", "abcdefg"}, "PC2       abcd", {"H_DISCOUNT", "\"-\"", "H_NOTE", "\"abcd\""}},
      // Into another field a number takes that field's decimals, rounded.
      {&narrower, {"1.23456", "abc"}, "PC2 1.23  abc ", {"\"1.23456\" became \"1.23\""}},
      {&narrower, {"12.345", "abc"}, "PC2 12.35 abc ", {"\"12.345\" became \"12.35\""}},
      {&narrower, {"-0.004", "abc"}, "PC2 0.00  abc ", {"\"-0.004\" became \"0.00\""}},
      {&same, {"1.23456", "abc"}, "PC2 1.23456   abc     ", {}},
  };
  for (const auto& c : cases) {
    Put("KEMORHDR.DAP", MakeTable(saved, {{"PC1", "", ""}, {"PC2", c.value[0], c.value[1]}}));
    Put("KEMORHDR.DBF", MakeTable(*c.live, {{"HH1", "1.00", ""}}));
    DBFEdit t;
    AppendMerge::TextDump dump;
    QString error;
    ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("KEMORHDR.DAP"), Data("OLDHDR.TXT"), &dump, &error));
    AppendMerge::PendingAppend p;
    ASSERT_TRUE(AppendMerge::TextToDBF("frmAppend", t, Data("KEMORHDR.DBF"), Data("OLDHDR.TXT"), dump, {}, &p, &error))
        << error.toStdString();
    QList<AppendMerge::PendingAppend> pending{p};
    ASSERT_TRUE(AppendMerge::Commit(&pending, &error)) << error.toStdString();
    const int width = c.live == &same ? 22 : 14;
    EXPECT_EQ(Records(Get("KEMORHDR.DBF"), 3, width + 1).last(), c.appended) << c.value[0].constData();
    const QString notes = p.changed.join('\n');
    EXPECT_EQ(p.changed.isEmpty(), c.named.isEmpty()) << notes.toStdString();
    for (const QString& n : c.named) EXPECT_TRUE(notes.contains(n)) << n.toStdString() << " in " << notes.toStdString();
  }
}

// A dump changed between the two steps is merged from its lines as they
// stand: each value trimmed and cut to its field, missing values blank,
// values past the last field dropped.
TEST_F(Merge, AChangedDumpIsReadAsItsLinesStand) {
  const QList<DbfFieldDef> f = {{"H_CODE", 'C', 4, 0}, {"H_QTY", 'N', 6, 2}, {"H_NOTE", 'C', 20, 0}};
  const struct {
    QByteArray line;  // without the line end
    QByteArray stored;
  } cases[] = {
      {"AB\xA5" "1.5\xA5" "note\xA5", "AB  1.5   note                "},
      {" AB \xA5" " 2.25\xA5" "  spaced note  \xA5", "AB  2.25  spaced note         "},
      {"ABCDEFG\xA5" "3\xA5" "a note longer than twenty bytes\xA5", "ABCD3     a note longer than t"},
      {"XY\xA5" "4", "XY  4                         "},
      {"P\xA5" "5\xA5" "n\xA5" "extra\xA5" "more\xA5", "P   5     n                   "},
  };
  QList<QList<QByteArray>> saved;
  QByteArray lines;
  for (const auto& c : cases) saved.append({"S"}), lines += c.line + "\r\n";
  Put("C.DAP", MakeTable(f, saved));
  Put("C.DBF", MakeTable(f, {}));
  ASSERT_NO_FATAL_FAILURE(DumpMergeCommit(Data("C.DAP"), Data("C.TXT"), Data("C.DBF"), [&] { Put("C.TXT", lines); }));
  const QList<QByteArray> recs = Records(Get("C.DBF"), 3, 1 + 4 + 6 + 20);
  ASSERT_EQ(recs.size(), qsizetype(std::size(cases)));
  for (qsizetype i = 0; i < recs.size(); ++i) EXPECT_EQ(recs[i], cases[i].stored) << "line " << i;
}

// A dump that lost or gained lines since it was written is not merged:
// the table stays as it was and no work copy is left.
TEST_F(Merge, ADumpOfAnotherLineCountIsRefused) {
  const struct {
    const char* name;
    QByteArray dump;  // in place of the three lines written
    const char* held;
  } cases[] = {{"a line lost", "PC1\xA5\xA5\xA5\r\nPC2\xA5\xA5\xA5\r\n", "holds 2 lines"},
               {"a line more", "a\xA5\r\nb\xA5\r\nc\xA5\r\nd\xA5\r\n", "holds 4 lines"},
               {"emptied", "", "holds 0 lines"}};
  for (const auto& c : cases) {
    Put("KEMORHDR.DAP", MakeTable(kSaved, kSavedRecords));
    Put("KEMORHDR.DBF", MakeTable(kLive, kUploaded));
    const QByteArray before = Get("KEMORHDR.DBF");
    DBFEdit t;
    AppendMerge::TextDump dump;
    QString error;
    ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("KEMORHDR.DAP"), Data("OLDHDR.TXT"), &dump, &error));
    Put("OLDHDR.TXT", c.dump);
    AppendMerge::PendingAppend p;
    EXPECT_FALSE(AppendMerge::TextToDBF("frmAppend", t, Data("KEMORHDR.DBF"), Data("OLDHDR.TXT"), dump, {}, &p, &error))
        << c.name;
    EXPECT_TRUE(error.contains(c.held) && error.contains("3 records")) << c.name << ": " << error.toStdString();
    EXPECT_EQ(Get("KEMORHDR.DBF"), before) << c.name;
    EXPECT_FALSE(QFile::exists(Data("KEMORHDR.mrg"))) << c.name;
    EXPECT_TRUE(p.workFile.isEmpty()) << c.name;
  }
}

TEST_F(Merge, AFailedMergeChangesNoTableAndSaysSo) {
  const QList<DbfFieldDef> f = {{"H_ORDCODE", 'C', 4, 0}};
  Put("KEMORHDR.DAP", MakeTable(f, {{"OLD1"}}));
  Put("KEMORHDR.DBF", MakeTable(f, {{"NEW1"}}));
  Put("KEMORLIN.DAP", MakeTable(f, {{"OLD2"}}));
  Put("KEMORLIN.DBF", QByteArray("not a table"));
  const QByteArray hdr = Get("KEMORHDR.DBF");
  const QByteArray lin = Get("KEMORLIN.DBF");
  const QByteArray saved = Get("KEMORHDR.DAP");
  const AppendGroups orders{true, false, false};

  vbmsg::ScopedResponder boxes;
  EXPECT_FALSE(frmAppend::Run(nullptr, orders));
  EXPECT_TRUE(hotsync::State().AppendMergeFailed);
  ASSERT_EQ(boxes.calls().size(), 1);
  EXPECT_TRUE(boxes.calls()[0].prompt.contains("could not be added back")) << boxes.calls()[0].prompt.toStdString();
  EXPECT_EQ(boxes.calls()[0].buttons, vbmsg::vbCritical);
  EXPECT_EQ(Get("KEMORHDR.DBF"), hdr);
  EXPECT_EQ(Get("KEMORLIN.DBF"), lin);
  EXPECT_EQ(Get("KEMORHDR.DAP"), saved);
  EXPECT_FALSE(QFile::exists(Data("KEMORHDR.mrg")));
  // The dumps are the merge's own: a refused merge leaves none.
  EXPECT_EQ(FileNames(), "KEMORHDR.DAP KEMORHDR.DBF KEMORLIN.DAP KEMORLIN.DBF");

  // A table another program holds is not replaced: what it writes there
  // would go into a file no longer in the folder.
  Put("KEMORLIN.DBF", MakeTable(f, {{"NEW2"}}));
  const QByteArray lin2 = Get("KEMORLIN.DBF");
  {
    OtherProgram other(Data("KEMORLIN.DBF"), false, true);
    ASSERT_TRUE(other.locked());
    EXPECT_FALSE(frmAppend::Run(nullptr, orders));
  }
  ASSERT_EQ(boxes.calls().size(), 2);
  EXPECT_TRUE(boxes.calls()[1].prompt.contains("KEMORLIN.DBF")) << boxes.calls()[1].prompt.toStdString();
  EXPECT_EQ(Get("KEMORHDR.DBF"), hdr);
  EXPECT_EQ(Get("KEMORLIN.DBF"), lin2);
  EXPECT_EQ(FileNames(), "KEMORHDR.DAP KEMORHDR.DBF KEMORLIN.DAP KEMORLIN.DBF");

  // A saved copy that cannot be read fails at the dump: nothing is appended.
  QFile::remove(Data("KEMORLIN.DAP"));
  EXPECT_FALSE(frmAppend::Run(nullptr, orders));
  EXPECT_EQ(Get("KEMORHDR.DBF"), hdr);
  EXPECT_EQ(boxes.calls().size(), 3);
  EXPECT_EQ(FileNames(), "KEMORHDR.DAP KEMORHDR.DBF KEMORLIN.DBF");
  forms::UnloadAllExcept({});
}

TEST_F(Merge, AnInterruptedCommitIsCompletedAndItsWorkFilesAreKept) {
  const QList<DbfFieldDef> f = {{"H_ORDCODE", 'C', 4, 0}};
  auto codes = [&](const char* t) { return Records(Get(t), 1, 5); };
  Put("KEMORHDR.DAP", MakeTable(f, {{"OLD1"}}));
  Put("KEMORHDR.DBF", MakeTable(f, {{"NEW1"}}));
  Put("KEMORLIN.DAP", MakeTable(f, {{"OLD2"}}));
  Put("KEMORLIN.DBF", MakeTable(f, {{"NEW2"}}));
  DBFEdit t;
  QString error;
  QList<AppendMerge::PendingAppend> pending;
  for (const char* name : {"KEMORHDR", "KEMORLIN"}) {
    AppendMerge::TextDump dump;
    const QString txt = Data(QString(name) + ".TXT");
    ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data(QString(name) + ".DAP"), txt, &dump, &error));
    AppendMerge::PendingAppend p;
    ASSERT_TRUE(AppendMerge::TextToDBF("frmAppend", t, Data(QString(name) + ".DBF"), txt, dump, {}, &p, &error));
    pending.append(p);
  }
  // The lines' rename fails after the headers' went through (a directory
  // stands in the table's place), as a crash between the two would.
  const QByteArray lines = Get("KEMORLIN.DBF");
  ASSERT_TRUE(QFile::remove(Data("KEMORLIN.DBF")));
  ASSERT_TRUE(QDir().mkpath(Data("KEMORLIN.DBF/x")));
  EXPECT_FALSE(AppendMerge::Commit(&pending, &error));
  EXPECT_EQ(codes("KEMORHDR.DBF"), QList<QByteArray>({"NEW1", "OLD1"}));
  ASSERT_TRUE(QFile::exists(Data("KEMORLIN.mrg")));
  AppendMerge::Discard(&pending);
  EXPECT_TRUE(QFile::exists(Data("KEMORLIN.mrg"))) << "the only copy of the merged lines";
  QDir(Data("KEMORLIN.DBF")).removeRecursively();
  Put("KEMORLIN.DBF", lines);

  // The next merge first completes the interrupted one: it neither deletes
  // the waiting lines nor merges the saved headers twice.
  Put("KEMORHDR.DAP", MakeTable(f, {{"OLD3"}}));
  AppendMerge::TextDump dump;
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("KEMORHDR.DAP"), Data("KEMORHDR.TXT"), &dump, &error));
  AppendMerge::PendingAppend p;
  ASSERT_TRUE(AppendMerge::TextToDBF("frmAppend", t, Data("KEMORHDR.DBF"), Data("KEMORHDR.TXT"), dump, {}, &p, &error))
      << error.toStdString();
  EXPECT_EQ(codes("KEMORLIN.DBF"), QList<QByteArray>({"NEW2", "OLD2"}));
  QList<AppendMerge::PendingAppend> next{p};
  ASSERT_TRUE(AppendMerge::Commit(&next, &error)) << error.toStdString();
  EXPECT_EQ(codes("KEMORHDR.DBF"), QList<QByteArray>({"NEW1", "OLD1", "OLD3"}));
  EXPECT_EQ(Files(), QStringList({"KEMORHDR.DAP", "KEMORHDR.DBF", "KEMORLIN.DAP", "KEMORLIN.DBF"}));
}

// The appended records are gathered into blocks: a block the disk refuses
// fails the merge, and the live table and the folder stay as they were.
TEST_F(Merge, AWorkCopyTheDiskRefusesChangesNoTable) {
  const QList<DbfFieldDef> f = {{"H_ORDCODE", 'C', 8, 0}, {"H_NOTE", 'C', 92, 0}};
  const qint64 room = 3 << 19;  // the first gathered block and half the second
  QList<QList<QByteArray>> saved;
  for (qint64 i = 0; i < 2 * room / 101; ++i) saved.append({"PC" + QByteArray::number(i), "note"});
  Put("KEMORHDR.DAP", MakeTable(f, saved));
  Put("KEMORHDR.DBF", MakeTable(f, {{"HH1"}}));
  const QByteArray before = Get("KEMORHDR.DBF");
  DBFEdit t;
  AppendMerge::TextDump dump;
  QString error;
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("KEMORHDR.DAP"), Data("OLDHDR.TXT"), &dump, &error));
  const QStringList files = Files();
  AppendMerge::PendingAppend p;
  {
    FileSizeLimit limit(rlim_t(before.size() + room));
    EXPECT_FALSE(AppendMerge::TextToDBF("frmAppend", t, Data("KEMORHDR.DBF"), Data("OLDHDR.TXT"), dump, {}, &p, &error));
  }
  EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
  EXPECT_TRUE(p.workFile.isEmpty());
  EXPECT_EQ(Get("KEMORHDR.DBF"), before);
  EXPECT_EQ(Files(), files);
}

// A disk that takes only part of a block of dump lines: the refusal names
// the disk's reason (Qt gives none for a write cut short), and no dump is
// left behind, whether it was there before (a leftover the dump empties) or
// not.
TEST_F(Merge, ADumpTheDiskCutsShortNamesTheReasonAndLeavesNoDump) {
  const QList<DbfFieldDef> f = {{"H_ORDCODE", 'C', 8, 0}, {"H_NOTE", 'C', 92, 0}};
  QList<QList<QByteArray>> saved;
  for (int i = 0; i < 2000; ++i) saved.append({"PC" + QByteArray::number(i), "a note long enough to fill blocks"});
  Put("KEMORHDR.DAP", MakeTable(f, saved));
  for (const bool leftover : {false, true}) {
    SCOPED_TRACE(leftover ? "over a leftover dump" : "no dump before");
    if (leftover) Put("OLDHDR.TXT", "an earlier dump");
    DBFEdit t;
    AppendMerge::TextDump dump;
    QString error;
    bool done = true;
    {
      FileSizeLimit limit(1000);  // less than the first block of lines
      done = AppendMerge::DBFtoText("frmAppend", t, Data("KEMORHDR.DAP"), Data("OLDHDR.TXT"), &dump, &error);
    }
    EXPECT_FALSE(done);
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    EXPECT_FALSE(error.contains("Unknown error")) << error.toStdString();
    EXPECT_EQ(FileNames(), "KEMORHDR.DAP");
  }
}

TEST_F(Merge, ADamagedCommitRecordStopsTheNextMergeAndDeletesNothing) {
  const QList<DbfFieldDef> f = {{"H_ORDCODE", 'C', 4, 0}};
  Put("KEMORHDR.DAP", MakeTable(f, {{"OLD1"}}));
  Put("KEMORHDR.DBF", MakeTable(f, {{"NEW1"}}));
  Put("KEMORLIN.mrg", "the only copy");
  Put(ts::MergeRecord, "KEM replace set 1\nKEMORLIN.mrg");  // cut off
  DBFEdit t;
  QString error;
  AppendMerge::TextDump dump;
  ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, Data("KEMORHDR.DAP"), Data("OLDHDR.TXT"), &dump, &error));
  AppendMerge::PendingAppend p;
  EXPECT_FALSE(AppendMerge::TextToDBF("frmAppend", t, Data("KEMORHDR.DBF"), Data("OLDHDR.TXT"), dump, {}, &p, &error));
  EXPECT_TRUE(error.contains(ts::MergeRecord)) << error.toStdString();
  EXPECT_EQ(Get("KEMORLIN.mrg"), "the only copy");
  EXPECT_FALSE(QFile::exists(Data("KEMORHDR.mrg")));
}

