// Every writer of the program on a disk that refuses room: each refuses its
// whole run, says why in the system's words, and leaves every table and
// file of the program folder byte for byte as it was. The disk refuses in
// three ways: a file size limit (RLIMIT_FSIZE: the reservation passes and
// the write after it fails), the table layer's refusal of the reservation
// itself (diskrefusal), and a disk with no byte left free (diskrefusal's
// LeftFree: the reservation of a block and of the bytes asked both fail),
// the last two for the writers whose every growing write goes through the
// table layer. A nearly full disk still takes a write that fits.
//
// The same writers against a file another program holds (a shared or an
// exclusive flock, a POSIX record lock, or a read lease, taken by a child
// process): each writer that replaces a file refuses its whole run, says
// so, and leaves every file as it was; against a lease, so does each that
// writes a table in place (an open for writing would take the lease, after
// waiting for it), and none takes the lease.
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "FileSizeLimit.h"
#include "OrderSets.h"
#include "OtherProgram.h"
#include "ProgramFolder.h"
#include "configurator/SearchKey.h"
#include "editing/RecordTable.h"
#include "export/AfterExport.h"
#include "forms/Forms.h"
#include "hotsync/AppendMerge.h"
#include "import/ImportEngine.h"
#include "import/frmImport1.h"
#include "maintenance/BackupList.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/PCClear.h"
#include "maintenance/RestoreTables.h"
#include "quickbuttons/ActivityTemplate.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "quickbuttons/frmQBImport.h"
#include "dbf/DiskRefusal.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "storage/Backup.h"
#include "storage/DBFEdit.h"
#include "storage/IniFile.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "support/NotesFile.h"
#include "tableprep/TablePrep.h"

namespace {

using namespace basCommon;

// What a writer's run left to see: whether it said it was done, and every
// message and error text it gave.
struct Ran {
  bool done = false;
  QString said;
};

struct Writer {
  const char* name;
  bool throughTables;  // every write that makes a file longer goes through the table layer
  std::function<Ran()> run;
  std::function<void()> before = {};  // puts the folder as this writer finds it, while the disk takes writes
  // The file the writer replaces (none: it replaces no file), and what it
  // says when another program holds that file: its window's message, or
  // for an engine the text of its failure, which names the file.
  QString replaces = {};
  QString whenHeld = {};
  // The table it writes in place, if it replaces none: a lease holds it
  // from the writer too.
  QString writes = {};
};

// The text the safe rewrite refuses a held file with; the writers that
// show their window's locked-table message instead say what it says.
const QString kHeld = QStringLiteral("locked or opened by another application");

class EveryWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<ProgramFolder>();
    for (const QString& f : {storage::Folders().DBFPath, storage::Folders().DBFEmptyPath, storage::Folders().ImagesPath,
                             storage::Folders().BackupPath, storage::Folders().ClearPCTemplatePath,
                             storage::Folders().DataInPath, storage::Folders().DataOutPath})
      QDir().mkpath(f);
    for (const QString& f : QDir(storage::Folders().InstallPath).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFPath + f);
      QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFEmptyPath + f);
    }
    ASSERT_TRUE((OrderSet{QStringLiteral("A"), 3}.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath)));
    QList<QStringList> customers;
    for (int i = 300; i > 0; --i) customers.append({QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))});
    ASSERT_TRUE(WriteAll(storage::Folders().DBFPath + "KEMCUST.DBF",
                         TableWithRecords(ReadAll(storage::Folders().DBFEmptyPath + "KEMCUST.DBF"), customers)));
    QByteArray csv;
    for (int i = 0; i < 5000; ++i) csv += "N" + QByteArray::number(i) + ",Name\r\n";
    ASSERT_TRUE(WriteAll(storage::Folders().DataInPath + "new.csv", csv));
    // A backup to restore from, made while the disk still takes writes.
    const QString backup = storage::Folders().BackupPath + "00101000001/";
    QDir().mkpath(backup);
    for (const auto& t : tableset::BackupTables) WriteAll(backup + t, ReadAll(storage::Folders().DBFEmptyPath + t));
    ASSERT_TRUE((OrderSet{QStringLiteral("B"), 2}.Put(storage::Folders().DBFEmptyPath, backup)));
    WriteAll(backup + "Backup.txt", "CLEAR\r\n");
    support::NoteRecord note;
    note.NoteNo = 1;
    note.Issue = QStringLiteral("the printer");
    QString why;
    ASSERT_TRUE(support::WriteNote(storage::Folders().DBFPath + "Notes.dat", 1, note, &why)) << why.toStdString();
    UpdateIniFile();
    ASSERT_TRUE(QFile::exists(storage::Folders().IniFilePath));
    // The saved copy of an upload, dumped before the disk fills.
    QList<QStringList> saved;
    for (int i = 0; i < 5000; ++i) saved.append({QStringLiteral("S%1").arg(i)});
    ASSERT_TRUE(WriteAll(storage::Folders().DBFPath + "KEMORHDR.DAP",
                         TableWithRecords(ReadAll(storage::Folders().DBFEmptyPath + "KEMORHDR.DBF"), saved)));
    DBFEdit t;
    ASSERT_TRUE(AppendMerge::DBFtoText("frmAppend", t, storage::Folders().DBFPath + "KEMORHDR.DAP",
                                       storage::Folders().DBFPath + "OLDHDR.TXT", &dump_, &why))
        << why.toStdString();

    SetMessageHook([this](const QString& text, MsgIcon, const QString&) { said_ << text; });
    answers_ = std::make_unique<vbmsg::ScopedResponder>([](const vbmsg::Call& c) {
      return (c.buttons & 7) == vbmsg::vbYesNo ? vbmsg::vbYes : vbmsg::vbOK;
    });
  }
  void TearDown() override {
    SetMessageHook({});
    answers_.reset();
    folder_.reset();
  }

  // Every file of the program folder and its bytes; left out are the event
  // log, which only the trace writes, and the text a restore carries a
  // table's records through, which stays after every restore, done or not.
  static QMap<QString, QByteArray> Files() {
    QMap<QString, QByteArray> out;
    QDirIterator it(storage::Folders().AppPath, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (it.fileName() != QLatin1String("Events.log") && it.fileName() != QLatin1String(tableset::DBFCOPY_TXT))
        out.insert(path, ReadAll(path));
    }
    return out;
  }
  // The messages shown since the last call, one after another.
  QString Said() {
    const QString text = said_.join(QStringLiteral("\n---\n"));
    said_.clear();
    return text;
  }

  std::vector<Writer> Writers() {
    return {
        {"import", true,
         [this] {
           import::ImportSettings s;
           s.tablePath = storage::Folders().DBFPath + "KEMCUST.DBF";
           s.dataFilePath = storage::Folders().DataInPath + "new.csv";
           s.delimiter = import::Delimiter::Csv;
           s.fields = QStringList{"C_CODE", "C_NAME"};
           import::ImportEngine::CountLines(s.dataFilePath, &s.lineTotal);
           import::ImportEngine e(s);
           frmImport1::ShowReport(e.ImportDataFile());
           return Ran{!e.ImportMismatch, Said()};
         },
         {},
         Data("KEMCUST.DBF"),
         kHeld},
        {"Import QuickButton", true,
         [this] {
           RegisterQuickButtonWindows();
           frmQBImport* f = forms::Load<frmQBImport>();
           f->Show();
           f->cboMaster->setCurrentIndex(f->cboMaster->findText(QStringLiteral("Daily")));
           f->cboMaster_Click();
           f->cmdOK_Click();
           const bool done = f->FailedRows() == 0;
           forms::UnloadAllExcept({});
           return Ran{done, Said()};
         },
         [] {
           QDir().mkpath(storage::Folders().QuickButtonsPath);
           QDir().mkpath(storage::Folders().ImportTemplatePath);
           ASSERT_TRUE(ActivityTemplate::Write(ActivityTemplate::Kind::Import, QStringLiteral("Daily"),
                                               QStringLiteral("Cust.cst"), QString()));
           ASSERT_TRUE(WriteAll(storage::Folders().ImportTemplatePath + "Cust.cst",
                                "new.csv\r\nCSV\r\nStartLine=1\r\n[FIELDS]\r\nC_CODE\r\nC_NAME\r\n[LITERALS]\r\n"));
         },
         Data("KEMCUST.DBF"),
         kHeld},
        {"export with emptying", false,
         [this] {
           QList<exportrun::Notice> notices;
           const exportrun::DeleteOutcome out = exportrun::OfferDeletion(
               11042, 11043, 11044, [](const QString&) { return true; }, &notices);
           for (const exportrun::Notice& n : notices) basCommon::ShowMessage(n.text, n.icon);
           return Ran{out == exportrun::DeleteOutcome::Emptied, Said()};
         },
         {},
         Data("KEMORHDR.DBF"),
         LoadResString(144)},
        {"upload merge", true,
         [this] {
           DBFEdit t;
           QString why;
           AppendMerge::PendingAppend p;
           const bool done = AppendMerge::TextToDBF("frmAppend", t, storage::Folders().DBFPath + "KEMORHDR.DBF",
                                                    storage::Folders().DBFPath + "OLDHDR.TXT", dump_, {}, &p, &why);
           QList<AppendMerge::PendingAppend> pending{p};
           const bool committed = done && AppendMerge::Commit(&pending, &why);
           return Ran{committed, why + Said()};
         },
         {},
         Data("KEMORHDR.DBF"),
         Data("KEMORHDR.DBF")},
        {"upload dump", false,
         [this] {
           DBFEdit t;
           QString why;
           AppendMerge::TextDump dump;
           const bool done = AppendMerge::DBFtoText("frmAppend", t, storage::Folders().DBFPath + "KEMORHDR.DAP",
                                                    storage::Folders().DBFPath + "OLDLIN.TXT", &dump, &why);
           return Ran{done, why + Said()};
         }},
        // Its folder and files ask the disk for room as the table writer does.
        {"backup", true,
         [this] {
           const bool done = MakeBackup(QStringLiteral("CLEAR")) == -1;
           return Ran{done, (done ? QString() : BackupRefusedMessage()) + Said()};
         },
         {},
         Data("KEMORHDR.DBF"),
         LoadResString(144)},
        {"restore", false,
         [this] {
           const QString folder = storage::Folders().BackupPath + "00101000001/";
           const restoretables::Outcome out =
               restoretables::Restore(folder, BackupList::OrderTables(folder), restoretables::PlainCarry);
           return Ran{out.restored, out.why + Said()};
         },
         {},
         Data("KEMORHDR.DBF"),
         Data("KEMORHDR.DBF")},
        {"PC clear", false,
         [this] {
           QList<int> values(ClearPCTemplate::GroupCount, 0);
           values[ClearPCTemplate::OrderTables] = 1;
           const PCClear::Outcome out = PCClear::Run(values);
           return Ran{out.ok(), out.why + Said()};
         },
         {},
         Data("KEMORHDR.DBF"),
         Data("KEMORHDR.DBF")},
        {"editor save", true,
         [this] {
           editing::RecordTable t;
           bool done = t.Open(storage::Folders().DBFPath + "KEMCUST.DBF") && t.Append() &&
                       t.Write({{QStringLiteral("C_CODE"), QStringLiteral("NEW1")}});
           const QString why = t.Error();
           t.Close();
           return Ran{done, why + Said()};
         },
         {},
         {},
         kHeld,
         Data("KEMCUST.DBF")},
        {"master sort", true,
         [this] {
           DBFEdit t;
           bool done = t.FileOpen(storage::Folders().DBFPath + "KEMCUST.DBF") && t.SortFile(1, 0);
           const QString why = t.LastError();
           t.FileClose();
           return Ran{done, why + Said()};
         },
         {},
         Data("KEMCUST.DBF"),
         kHeld},
        {"table preparation sort", false,
         [this] {
           const tableprep::PrepResult r = tableprep::SortCustFile(Data("KEMCUST.DBF"));
           return Ran{r.ok, r.message + Said()};
         },
         {},
         Data("KEMCUST.DBF"),
         kHeld},
        {"search keys", false,
         [this] {
           QString why;
           const bool done = configurator::RewriteSearchKeys(Data("KEMCUST.DBF"), configurator::CustomerTable(),
                                                             LoadResString(3510), &why);
           return Ran{done, why + Said()};
         },
         {},
         Data("KEMCUST.DBF"),
         kHeld},
        {"master pack", true,
         [this] {
           editing::RecordTable t;
           const bool done = t.Open(storage::Folders().DBFPath + "KEMCUST.DBF") && t.Go(2) && t.DeleteCurrent();
           const QString why = t.Error();
           t.Close();
           return Ran{done, why + Said()};
         },
         {},
         Data("KEMCUST.DBF"),
         kHeld},
        {"notes", false,
         [this] {
           support::NoteRecord note;
           note.NoteNo = 2;
           note.Issue = QStringLiteral("the scanner");
           QString why;
           const bool done = support::WriteNote(storage::Folders().DBFPath + "Notes.dat", 2, note, &why);
           return Ran{done, why + Said()};
         },
         {},
         Data("Notes.dat"),
         kHeld},
        {"first note", false,
         [this] {
           support::NoteRecord note;
           note.NoteNo = 1;
           note.Issue = QStringLiteral("the first");
           QString why;
           const bool done = support::WriteNote(storage::Folders().DBFPath + "Notes.dat", 1, note, &why);
           return Ran{done, why + Said()};
         },
         [] { ASSERT_TRUE(QFile::remove(storage::Folders().DBFPath + "Notes.dat")); }},
        {"settings file", false,
         [this] {
           storage::State().PurgeDays = qint16(storage::State().PurgeDays == 9 ? 8 : 9);
           UpdateIniFile();
           const QString said = Said();
           return Ran{said.isEmpty(), said};
         },
         {},
         storage::Folders().IniFilePath,
         LoadResString(126)},
    };
  }

  static QString Data(const char* name) { return storage::Folders().DBFPath + QLatin1String(name); }

  // Every file of the program folder is as it was, and no file came.
  static void ExpectUnchanged(const QMap<QString, QByteArray>& before) {
    const QMap<QString, QByteArray> after = Files();
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_TRUE(after.contains(it.key()) && after.value(it.key()) == it.value())
          << it.key().toStdString() << (after.contains(it.key()) ? " changed" : " is gone");
    for (const QString& path : after.keys())
      EXPECT_TRUE(before.contains(path)) << path.toStdString() << " came";
  }

  QStringList said_;
  AppendMerge::TextDump dump_;
  std::unique_ptr<vbmsg::ScopedResponder> answers_;
  std::unique_ptr<ProgramFolder> folder_;
};

constexpr int kWriters = 16;
// The writers' names in the cases' names, in the order of Writers().
const char* const kWriterNames[kWriters] = {
    "Import",     "ImportQuickButton",    "ExportWithEmptying", "UploadMerge", "UploadDump", "Backup",
    "Restore",    "PCClear",              "EditorSave",         "MasterSort",  "TablePreparationSort",
    "SearchKeys", "MasterPack",           "Notes",              "FirstNote",   "SettingsFile"};

enum class Disk { SizeLimit, RefusedReservation, NoRoomLeft };

class FullDisk : public EveryWriter, public ::testing::WithParamInterface<std::tuple<int, Disk>> {};

TEST_P(FullDisk, TheWriterRefusesItsWholeRunWithTheDisksReasonAndChangesNoFile) {
  const auto [index, disk] = GetParam();
  const std::vector<Writer> writers = Writers();
  ASSERT_EQ(writers.size(), size_t(kWriters));
  const Writer& w = writers[size_t(index)];
  if (disk != Disk::SizeLimit && !w.throughTables) GTEST_SKIP() << "writes outside the table layer";
  SCOPED_TRACE(w.name);
  if (w.before) w.before();
  const QMap<QString, QByteArray> before = Files();
  Ran run;
  int error = 0;
  if (disk == Disk::SizeLimit) {
    error = EFBIG;
    const FileSizeLimit full(0);
    run = w.run();
  } else if (disk == Disk::RefusedReservation) {
    error = ENOSPC;
    const diskrefusal::Scope full(error);
    run = w.run();
  } else {
    error = ENOSPC;
    const diskrefusal::LeftFree full(0);
    run = w.run();
  }
  EXPECT_FALSE(run.done);
  EXPECT_TRUE(run.said.contains(QString::fromLocal8Bit(std::strerror(error)))) << run.said.toStdString();
  // The disk is to blame, never the data.
  EXPECT_FALSE(run.said.contains(QStringLiteral("lines successfully imported"))) << run.said.toStdString();
  ExpectUnchanged(before);
}

std::string DiskCaseName(const ::testing::TestParamInfo<std::tuple<int, Disk>>& info) {
  static const char* disks[] = {"_SizeLimit", "_RefusedReservation", "_NoRoomLeft"};
  return std::string(kWriterNames[std::get<0>(info.param)]) + disks[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FullDisk,
                         ::testing::Combine(::testing::Range(0, kWriters),
                                            ::testing::Values(Disk::SizeLimit, Disk::RefusedReservation,
                                                              Disk::NoRoomLeft)),
                         DiskCaseName);

enum class Lock { SharedFlock, ExclusiveFlock, RecordLock, Lease };

class HeldFile : public EveryWriter, public ::testing::WithParamInterface<std::tuple<int, Lock>> {};

TEST_P(HeldFile, TheWriterRefusesItsWholeRunSaysSoAndChangesNoFile) {
  const auto [index, lock] = GetParam();
  const std::vector<Writer> writers = Writers();
  ASSERT_EQ(writers.size(), size_t(kWriters));
  const Writer& w = writers[size_t(index)];
  const QString held = w.replaces.isEmpty() && lock == Lock::Lease ? w.writes : w.replaces;
  if (held.isEmpty()) GTEST_SKIP() << "replaces no file";
  SCOPED_TRACE(w.name);
  if (w.before) w.before();
  const QMap<QString, QByteArray> before = Files();
  Ran run;
  {
    const OtherProgram::Hold holds[] = {OtherProgram::Hold::SharedFlock, OtherProgram::Hold::ExclusiveFlock,
                                        OtherProgram::Hold::RecordLock, OtherProgram::Hold::Lease};
    const OtherProgram other(held, holds[int(lock)]);
    ASSERT_TRUE(other.locked());
    run = w.run();
    // No open for writing took the lease (nor waited for it).
    EXPECT_FALSE(other.LeaseBroken());
  }
  EXPECT_FALSE(run.done);
  EXPECT_TRUE(run.said.contains(w.whenHeld)) << run.said.toStdString();
  ExpectUnchanged(before);
}

std::string LockCaseName(const ::testing::TestParamInfo<std::tuple<int, Lock>>& info) {
  static const char* locks[] = {"_SharedFlock", "_ExclusiveFlock", "_RecordLock", "_Lease"};
  return std::string(kWriterNames[std::get<0>(info.param)]) + locks[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, HeldFile,
                         ::testing::Combine(::testing::Range(0, kWriters),
                                            ::testing::Values(Lock::SharedFlock, Lock::ExclusiveFlock,
                                                              Lock::RecordLock, Lock::Lease)),
                         LockCaseName);

// A disk with 256 KB left, less than the block the table reserves ahead:
// the editor's new customer, which fits, is saved, and the table holds it
// after the others.
TEST(NearlyFullDisk, TheEditorSavesANewRecordThatFits) {
  const ProgramFolder folder;
  QDir().mkpath(storage::Folders().DBFPath);
  const QString table = storage::Folders().DBFPath + "KEMCUST.DBF";
  QList<QStringList> customers;
  for (int i = 1; i <= 300; ++i) customers.append({QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))});
  ASSERT_TRUE(WriteAll(table, TableWithRecords(ReadAll(storage::Folders().InstallPath + "KEMCUST.DBF"), customers)));
  {
    const diskrefusal::LeftFree nearlyFull(256 << 10);
    editing::RecordTable t;
    ASSERT_TRUE(t.Open(table));
    EXPECT_TRUE(t.Append() && t.Write({{QStringLiteral("C_CODE"), QStringLiteral("NEW1")}})) << t.Error().toStdString();
    t.Close();
    EXPECT_TRUE(t.Error().isEmpty()) << t.Error().toStdString();
  }
  DBFEdit saved;
  ASSERT_TRUE(saved.FileOpen(table));
  ASSERT_EQ(saved.NoRecords, 301);
  ASSERT_TRUE(saved.Go(301));
  EXPECT_EQ(saved.GetData(QStringLiteral("C_CODE")).toString().trimmed(), QStringLiteral("NEW1"));
  ASSERT_TRUE(saved.Go(300));
  EXPECT_EQ(saved.GetData(QStringLiteral("C_SEARCH")).toString().trimmed(), QStringLiteral("C0300"));
  saved.FileClose();
}

}  // namespace
