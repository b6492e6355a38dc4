// Every engine that reads a table takes a table's tail and header by one
// rule: a file cut before its counted records end, or holding records
// beyond its count that the start would count in, is refused by each in
// the same words, naming the table, and nothing is changed; an unfinished
// rest after the count and a header length that is not the field list's
// are taken by each, and each reads the same records from them.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "DbfFixture.h"
#include "OrderSets.h"
#include "ProgramFolder.h"
#include "configurator/SearchKey.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfStructure.h"
#include "export/OrderTables.h"
#include "handheld/HandheldDownload.h"
#include "handheldsim/PalmDb.h"
#include "hotsync/AppendMerge.h"
#include "import/ImportEngine.h"
#include "import/frmImport1.h"
#include "platform/MsgBox.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/StructureCopy.h"
#include "storage/TableSet.h"
#include "tableprep/PrepProgress.h"
#include "tableprep/TablePrep.h"

namespace {

using namespace basCommon;

// A sound table's bytes and what its header says.
struct Sound {
  QByteArray bytes;
  // The header's own figures, as the parser gives them: the header length that the field list
  // comes to, the bytes in one record with its deletion flag, and the number of records counted.
  qint64 plain = 0, rl = 0, count = 0;
};

// The check is an EXPECT because an ASSERT can't stand in a function that returns a value. A table
// that fails to parse is reported, and the test goes on with whatever figures the header got.
Sound Read(const QString& path) {
  Sound s{ReadAll(path)};
  dbf::Header h;
  EXPECT_EQ(dbf::Parse(s.bytes.constData(), s.bytes.size(), &h), dbf::Damage::None) << path.toStdString();
  s.plain = h.PlainLength();
  s.rl = h.recordLength;
  s.count = h.count;
  return s;
}

// Writes the two low bytes of the length at offset 8 and nothing else. The file keeps its size and
// its records their place, so a caller that claims a longer header must also insert the bytes.
void PutHeaderLength(QByteArray& b, qint64 length) { dbf::PutLE(b.data() + 8, quint32(length), 2); }

struct Damage {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must differ from the other entries.
  const char* name;
  // Gets the sound table by const reference and returns a changed copy, so the same Sound can then
  // be given to reason for its figures.
  std::function<QByteArray(const Sound&)> make;
  // What every engine says of it; empty: every engine takes it.
  std::function<QString(const Sound&)> reason;
};

const Damage kDamages[] = {
    {"CountOneShort",
     [](const Sound& s) {
       QByteArray b = s.bytes;
       // With the three customers of SetUp the header now says 2 while three whole records stand
       // in the file, so the message must speak of 1 record beyond the 2.
       SetCount(b, qint32(s.count - 1));
       return b;
     },
     [](const Sound& s) {
       return QStringLiteral("its file holds 1 records beyond the %1 its header counts; it is left as it is so that "
                             "none is lost")
           .arg(s.count - 1);
     }},
    {"CountZero",
     [](const Sound& s) {
       QByteArray b = s.bytes;
       SetCount(b, 0);
       return b;
     },
     [](const Sound& s) {
       return QStringLiteral("its file holds %1 records beyond the 0 its header counts; it is left as it is so that "
                             "none is lost")
           .arg(s.count);
     }},
    {"CutInsideTheLastRecord",
     [](const Sound& s) { return s.bytes.left(s.bytes.size() - 1 - 10); },
     [](const Sound& s) {
       // One arg call fills both places of %1, so three calls serve four places. The cut takes the
       // end mark's one byte and ten bytes of the last record; with records of 100 bytes the text
       // would read "after 90 of the 100 bytes".
       return QStringLiteral("the table is cut: its header counts %1 records, and the file ends after %2 of the %3 "
                             "bytes of record %1")
           .arg(s.count)
           .arg(s.rl - 10)
           .arg(s.rl);
     }},
    {"CountOneAhead",
     [](const Sound& s) {
       QByteArray b = s.bytes;
       // Three customers become a count of 4. Only the end mark stands where record 4 would begin,
       // and it must not pass for the start of a record: the expected words are "before record 4",
       // not "after 1 of the" bytes.
       SetCount(b, qint32(s.count + 1));
       return b;
     },
     [](const Sound& s) {
       return QStringLiteral("the table is cut: its header counts %1 records, and the file ends before record %1")
           .arg(s.count + 1);
     }},
    // A kill inside an editor's Add: part of the next record after the
    // end mark's place.
    {"UnfinishedRecordAfterTheCount",
     [](const Sound& s) { return s.bytes.left(s.bytes.size() - 1) + " NEW" + QByteArray(s.rl / 2, 'x'); }, {}},
    {"HeaderLengthInsideTheFieldList",
     [](const Sound& s) {
       QByteArray b = s.bytes;
       // A field's entry takes 32 bytes, so this length ends one entry early while the records
       // stay where they were. An engine that went by the stated length alone would start reading
       // inside the field list.
       PutHeaderLength(b, s.plain - 32);
       return b;
     },
     {}},
    {"HeaderPaddedByOneByte",
     [](const Sound& s) {
       QByteArray b = s.bytes;
       // Here the records really do move by one byte and the header says so. An engine that went
       // by the field list alone would read every record one byte off, so this case and the one
       // before it rule out both simple answers.
       b.insert(s.plain, '\0');
       PutHeaderLength(b, s.plain + 1);
       return b;
     },
     {}},
};

struct Ran {
  bool done = false;
  QString said;
};

struct Engine {
  const char* name;
  const char* table;    // the file it reads, in the data folder
  // False leaves out only the check for the path in the message; the reason itself is still looked
  // for.
  bool namesTheTable;   // the handheld's side is given bytes, not a file
  // Some engines find their table themselves and ignore the path, so the damaged file must stand
  // in the data folder under its usual name.
  std::function<Ran(const QString& path)> run;
};

// The parameter is an index into kDamages. SetUp runs once for each damage, not for each engine,
// which is why the test calls PutBack between engines.
class TableTail : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<ProgramFolder>();
    const auto& f = storage::Folders();
    // QFile::copy makes no folders, so these must exist before the tables are copied.
    for (const QString& p : {f.DBFPath, f.DBFEmptyPath, f.DataInPath, f.BackupPath}) QDir().mkpath(p);
    for (const QString& t : QDir(f.InstallPath).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      QFile::copy(f.InstallPath + t, f.DBFPath + t);
      QFile::copy(f.InstallPath + t, f.DBFEmptyPath + t);
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument
    // in two.
    ASSERT_TRUE((OrderSet{QStringLiteral("A"), 3}.Put(f.DBFEmptyPath, f.DBFPath)));
    // Copied only after the orders are in, so that the saved copy has records to be cut or
    // miscounted.
    ASSERT_TRUE(QFile::copy(f.DBFPath + "KEMORHDR.DBF", f.DBFPath + "KEMORHDR.DAP"));
    // Out of order on purpose, so that the sorting engines have records to move.
    ASSERT_TRUE(WriteAll(f.DBFPath + "KEMCUST.DBF",
                         TableWithRecords(ReadAll(f.DBFEmptyPath + "KEMCUST.DBF"), {{"C3"}, {"C1"}, {"C2"}})));
    ASSERT_TRUE(WriteAll(f.DataInPath + "new.csv", "N1,New\r\nN2,Ned\r\n"));
    // Must hold each table that Engines() names. One left out would keep its damage, and the next
    // engine to use it would start from a table that is not sound.
    for (const char* t : {"KEMCUST.DBF", "KEMORHDR.DBF", "KEMORLIN.DBF", "KEMORHDR.DAP"})
      sound_.insert(QString::fromLatin1(t), ReadAll(f.DBFPath + t));
    SetMessageHook([this](const QString& text, MsgIcon, const QString&) { said_ << text; });
    answers_ = std::make_unique<vbmsg::ScopedResponder>([](const vbmsg::Call& c) {
      // The low three bits hold the set of buttons and the icon sits above them: 36, yes/no with a
      // question mark, gives 4, which is vbYesNo.
      return (c.buttons & 7) == vbmsg::vbYesNo ? vbmsg::vbYes : vbmsg::vbOK;
    });
  }
  void TearDown() override {
    // The hook holds this fixture's pointer, so it goes first. The folder goes last; left to the
    // destructors it would go before the responder, as members are destroyed in reverse order of
    // declaration.
    SetMessageHook({});
    answers_.reset();
    folder_.reset();
  }

  // The data folder's files and their bytes.
  static QMap<QString, QByteArray> Files() {
    QMap<QString, QByteArray> out;
    // Hidden files are listed too, so a working file left behind shows up in the comparison.
    // Subfolders are not entered.
    QDirIterator it(storage::Folders().DBFPath, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
      const QString path = it.next();
      out.insert(path, ReadAll(path));
    }
    return out;
  }
  QString Said() {
    const QString text = said_.join(QStringLiteral("\n---\n"));
    // Emptied on reading, so that one engine's messages can't be taken for the next one's.
    said_.clear();
    return text;
  }
  // Every table back as it was before the engine before ran.
  void PutBack() {
    // Rewrites only the tables kept in SetUp; other files an engine made stay. The test takes its
    // list of files after this, so they don't count against the next engine. A failed ASSERT here
    // leaves only this function.
    for (auto it = sound_.begin(); it != sound_.end(); ++it)
      ASSERT_TRUE(WriteAll(storage::Folders().DBFPath + it.key(), it.value()));
    said_.clear();
  }

  std::vector<Engine> Engines() {
    return {
        {"table object", "KEMCUST.DBF", true,
         [](const QString& path) {
           DBFEdit t;
           const bool done = t.FileOpen(path);
           t.FileClose();
           // Read after the close, so the table object has to keep its reason through FileClose.
           return Ran{done, t.LastError()};
         }},
        {"sort", "KEMCUST.DBF", true,
         [](const QString& path) {
           DBFEdit t;
           const bool done = t.FileOpen(path) && t.SortFile(1, 0);
           t.FileClose();
           return Ran{done, t.LastError()};
         }},
        {"pack", "KEMCUST.DBF", true,
         [](const QString& path) {
           DBFEdit t;
           const bool done = t.FileOpen(path) && t.ReIndex(path);
           return Ran{done, t.LastError()};
         }},
        {"master sort", "KEMCUST.DBF", true,
         [](const QString& path) {
           // The host keeps a pointer to this, so it has to outlive the sort.
           tableprep::QuietProgress quiet;
           tableprep::PrepHost host;
           host.progress = &quiet;
           const tableprep::PrepResult r = tableprep::SortCustFile(path, host);
           return Ran{r.ok, r.message};
         }},
        {"import", "KEMCUST.DBF", true,
         [this](const QString& path) {
           import::ImportSettings s;
           s.tablePath = path;
           s.dataFilePath = storage::Folders().DataInPath + "new.csv";
           s.delimiter = import::Delimiter::Csv;
           // In the order of the file's columns: N1 goes to C_CODE and New to C_NAME.
           s.fields = QStringList{"C_CODE", "C_NAME"};
           import::ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
           import::ImportEngine e(s);
           // The import gives a report, not a reason string. Showing it sends the text through the
           // message hook into said_, so this must come before Said().
           frmImport1::ShowReport(e.ImportDataFile());
           return Ran{!e.ImportMismatch, Said()};
         }},
        {"search keys", "KEMCUST.DBF", true,
         [](const QString& path) {
           QString why;
           const bool done =
               configurator::RewriteSearchKeys(path, configurator::CustomerTable(), QStringLiteral("Code"), &why, {});
           return Ran{done, why};
         }},
        {"download check", "KEMCUST.DBF", true,
         [](const QString&) {
           QString why;
           const bool done =
               HandheldDownload::SendableTest(HandheldTemplate::Kind::Download, {QStringLiteral("KEMCUST.DBF")}, &why);
           return Ran{done, why};
         }},
        {"handheld's reader", "KEMCUST.DBF", false,
         [](const QString& path) {
           palmdb::Table t;
           QString why;
           const bool done = palmdb::TableFromDbf(ReadAll(path), &t, &why);
           return Ran{done, why};
         }},
        {"structure copy", "KEMCUST.DBF", false,
         [](const QString& path) {
           QString why;
           // Braces evaluate from left to right, so why is filled before it is copied. In an
           // ordinary call's argument list that order would not be certain.
           return Ran{basCommon::IsValidTable(path, &why), why};
         }},
        {"export's sort", "KEMORHDR.DBF", true,
         [](const QString&) {
           exportrun::OrderGrids g;
           QString why;
           // Both steps write to the same why, and the sort runs only if the opening succeeded, so
           // the text is that of the step that refused.
           const bool done = exportrun::OpenOrderTables(g, &why) && exportrun::SortOrHdrFile(g, &why);
           return Ran{done, why};
         }},
        {"export's sort of loaded grids", "KEMORLIN.DBF", true,
         [](const QString&) {
           exportrun::OrderGrids g;
           QString why;
           const bool done = exportrun::LoadOrderTables(g, &why) && exportrun::SortOrLinFile(g, &why);
           return Ran{done, why};
         }},
        {"merge's reading of the saved copy", "KEMORHDR.DAP", true,
         [](const QString& path) {
           DBFEdit t;
           QString why;
           AppendMerge::TextDump dump;
           const bool done = AppendMerge::DBFtoText("frmAppend", t, path, storage::Folders().DBFPath + "OLDHDR.TXT",
                                                    &dump, &why);
           // The dump is written into the data folder, so it is removed before the test lists that
           // folder again.
           QFile::remove(storage::Folders().DBFPath + "OLDHDR.TXT");
           return Ran{done, why};
         }},
    };
  }

  QMap<QString, QByteArray> sound_;
  QStringList said_;
  std::unique_ptr<vbmsg::ScopedResponder> answers_;
  std::unique_ptr<ProgramFolder> folder_;
};

TEST_P(TableTail, EveryEngineRefusesOrTakesTheTableByTheOneRule) {
  const Damage& d = kDamages[GetParam()];
  for (const Engine& e : Engines()) {
    SCOPED_TRACE(e.name);
    PutBack();
    const QString path = storage::Folders().DBFPath + e.table;
    const Sound sound = Read(path);
    ASSERT_TRUE(WriteAll(path, d.make(sound)));
    // Taken after the damage is done: a refusal must leave the damaged bytes as they are, not mend
    // them.
    const QMap<QString, QByteArray> before = Files();
    const Ran ran = e.run(path);
    // An empty reason means the table has to be taken. The engine may then rightly rewrite it, so
    // the files are not compared.
    if (!d.reason) {
      EXPECT_TRUE(ran.done) << ran.said.toStdString();
      continue;
    }
    EXPECT_FALSE(ran.done);
    // Looks for the reason within the message, since an engine may put words of its own around it.
    EXPECT_TRUE(ran.said.contains(d.reason(sound))) << ran.said.toStdString();
    if (e.namesTheTable) {
      EXPECT_TRUE(ran.said.contains(path + QStringLiteral(" is not a usable table: "))) << ran.said.toStdString();
    }
    const QMap<QString, QByteArray> after = Files();
    // The names are compared first, as the loop below goes through the earlier files only and
    // would miss a new one.
    EXPECT_EQ(QStringList(after.keys()).join(QLatin1Char('\n')).toStdString(),
              QStringList(before.keys()).join(QLatin1Char('\n')).toStdString());
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
  }
}

std::string DamageName(const ::testing::TestParamInfo<int>& info) { return kDamages[info.param].name; }

// The range follows the array's size, so a new entry in kDamages is run without a change here.
INSTANTIATE_TEST_SUITE_P(EveryDamage, TableTail, ::testing::Range(0, int(std::size(kDamages))), DamageName);

// The table object, the handheld's reader and the structure's reader find
// the same records in a table whose header length is not the field list's.
TEST(TableHeader, EveryReaderFindsTheSameRecordsWhateverTheHeaderLengthSays) {
  const QByteArray sound = Table({Rec(' ', {"ALPHA", "A1", "1.5", "20030805"}), Rec('*', {"BETA", "B2"}),
                                  Rec(' ', {"GAMMA", "C3", "-3"})},
                                 "\x1a");
  // The file header, four field entries and the closing byte: 161 bytes. The two variants below
  // claim 160 and 162.
  const qint64 plain = 32 + 32 * 4 + 1;
  QByteArray inside = sound;
  PutHeaderLength(inside, plain - 1);
  QByteArray padded = sound;
  padded.insert(plain, '\0');
  PutHeaderLength(padded, plain + 1);
  const ProgramFolder folder(false);
  for (const QByteArray& bytes : {sound, inside, padded}) {
    const QString path = folder.file("T.DBF");
    ASSERT_TRUE(WriteAll(path, bytes));
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(path)) << t.LastError().toStdString();
    const qsizetype rl = t.View().RecordLength();
    // Filled with question marks so that bytes the read leaves untouched show up as a difference.
    QByteArray all(t.NoRecords * rl, '?');
    ASSERT_TRUE(t.ReadRecords(1, t.NoRecords, all.data())) << t.LastError().toStdString();
    t.FileClose();
    QList<QByteArray> live;
    for (qsizetype at = 0; at < all.size(); at += rl) {
      // Drops the records flagged as deleted, and the flag byte of the others, to match the form
      // in which the other two give their records.
      if (all[at] != '*') live << all.mid(at + 1, rl - 1);
    }
    palmdb::Table handheld;
    QString why;
    ASSERT_TRUE(palmdb::TableFromDbf(bytes, &handheld, &why)) << why.toStdString();
    EXPECT_EQ(handheld.records, live);
    dbf::Header h;
    ASSERT_TRUE(ReadDbfHeader(bytes, &h, &why)) << why.toStdString();
    EXPECT_EQ(LiveRecords(bytes, h), live);
    // ALPHA and GAMMA. Without this, three empty lists would also agree.
    EXPECT_EQ(live.size(), 2);
  }
}

}  // namespace
