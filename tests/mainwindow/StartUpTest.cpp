#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "ServiceHooks.h"
#include "EngineStandIn.h"
#include "KillRun.h"
#include "OrderSets.h"
#include "ProgramFolder.h"
#include "configurator/ConfiguratorState.h"
#include "editing/EditingWindows.h"
#include "export/ExportRun.h"
#include "handheld/frmHSID.h"
#include "hotsync/AppendMerge.h"
#include "import/ImportEngine.h"
#include "import/ImportTemplate.h"
#include "maintenance/RestoreTables.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "hhstatus/HHStatus.h"
#include "storage/StructureCopy.h"
#include "support/NotesFile.h"
#include "runtime/ResStrings.h"
#include "quickstart/GuidePages.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/TempSetup.h"
#include "mainwindow/frmMain1.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "hhstatus/HHStatusState.h"
#include "mainwindow/MainWindowState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace {

// Every file and folder under root, relative, sorted.
QStringList Tree(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
  out.sort();
  return out;
}

qint32 Records(const QString& path) {
  DBFEdit t;
  if (!t.FileOpen(path)) return -1;
  const qint32 n = t.NoRecords;
  t.FileClose();
  return n;
}

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    basCommon::ResetTrace();
    // Other suites of this process register their own windows under these
    // names; the start needs the windows that do its work.
    forms::Register<frmMainSyncStandIn>();
    forms::Register<frmHSID>();
    RegisterQuickStartWindows();
    RegisterMainWindows();
  }
  void TearDown() override {
    if (frmMain1* w = forms::Find<frmMain1>()) w->Unload();
    forms::UnloadAllExcept({});
    startup::ReleaseProgramLock();
  }
  // The start as the program runs it: nullptr when it ended the program.
  frmMain1* Start() {
    frmMain1* w = forms::Load<frmMain1>();
    if (!w || w->Ended()) return nullptr;
    return w;
  }
  bool Shown(int id) const { return hooks.messages.join('\n').contains(LoadResString(id)); }

  ProgramFolder pf;
  ServiceHooks hooks;
};

// The whole start with the real setup editor in its place.
TEST_F(StartUp, AFirstStartLeavesTheSetupRecordAndBothSearchFields) {
  RegisterEditingWindows();
  frmMain1* w = Start();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(configurator::State().CustSearchBy, "Code");
  EXPECT_EQ(configurator::State().ItemSearchBy, "Code");
  EXPECT_FALSE(forms::IsLoaded("frmChSetup"));
  DBFEdit t;
  ASSERT_TRUE(t.FileOpen(pf.file("DBFFiles/KEMSETUP.DBF")));
  ASSERT_EQ(t.NoRecords, 1);
  t.Go(1);
  EXPECT_EQ(t.GetData("SU_SRCHCUS").toString().trimmed(), "Code");
  t.FileClose();
}

TEST_F(StartUp, SecondCopyRefusesAndTouchesNothing) {
  ASSERT_TRUE(WriteAll(pf.file("Events.log"), "frmMain1:Form_Load\r\n"));
  // Another process holds the program folder's lock.
  const int fd = ::open(QFile::encodeName(pf.file("KEMPlovix.lock")).constData(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const QStringList before = Tree(pf.path());
  frmMain1* w = forms::Load<frmMain1>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Ended());
  EXPECT_EQ(hooks.messages, QStringList{"KEM Plovix PC|Application is aready running!"});
  EXPECT_EQ(hooks.icons.value(0), basCommon::MsgIcon::Information);
  w->Unload();
  EXPECT_EQ(ReadAll(pf.file("Events.log")), "frmMain1:Form_Load\r\n");
  EXPECT_EQ(Tree(pf.path()), before);
  ::close(fd);
}

TEST_F(StartUp, FirstStartBuildsTheFolderTree) {
  QDir().mkpath(pf.file("DBFEmpty"));
  ASSERT_TRUE(WriteAll(pf.file("DBFEmpty/x.dbf"), "stray"));
  ASSERT_TRUE(WriteAll(pf.file("DBFEmpty/x.txt"), "kept"));
  ASSERT_TRUE(WriteAll(pf.file("a.csv"), "1,2\r\n"));
  QDir().mkpath(pf.file("DataIn"));
  ASSERT_TRUE(WriteAll(pf.file("DataIn/a.csv"), "old"));
  const QStringList install = Tree(pf.file("Install"));

  frmMain1* w = Start();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Started());
  EXPECT_TRUE(Shown(127));  // no Palm Desktop here: a notice, and the start goes on

  QStringList want = {"Backup", "DBFEmpty", "DBFFiles", "DBFFiles/HHTotals", "DBFFiles/Images",
                      "DBFFiles/Notes.dat", "DataIn", "DataIn/a.csv", "DataOut", "Events.log",
                      "KEMPlovix.ini", "KEMPlovix.lock", "Templates", "Updates", "DBFEmpty/x.txt",
                      "Install", "HSStatus.dat"};
  for (const char* t : {"Import", "Export", "Download", "Upload", "ClearPC", "QuickButtons", "UnattendedHotsync"}) {
    want << QStringLiteral("Templates/%1").arg(t) << QStringLiteral("Templates/Demo/%1").arg(t);
  }
  want << "Templates/Demo";
  for (const QString& t : startup::EmptyTableTemplates()) want << "DBFEmpty/" + t;
  for (const QString& f : install) {
    want << "Install/" + f;
    if (f.endsWith(".DBF")) want << "DBFFiles/" + f;
    if (f.startsWith("Plovix_Help.")) want << f;  // help beside the program
  }
  want.sort();
  EXPECT_EQ(Tree(pf.path()).join('\n').toStdString(), want.join('\n').toStdString());
  for (const QString& t : startup::EmptyTableTemplates()) EXPECT_EQ(Records(pf.file("DBFEmpty/" + t)), 0) << t.toStdString();
  EXPECT_EQ(ReadAll(pf.file("DataIn/a.csv")), "1,2\r\n");
  EXPECT_EQ(basCommon::TraceRing.back(), QString());  // the ring holds this run only
  EXPECT_NE(std::find(basCommon::TraceRing.begin(), basCommon::TraceRing.end(),
                      QStringLiteral("frmMain1:Form_Load moved a.csv > DataIn")),
            basCommon::TraceRing.end());

  // The Quick Start step: no HotSync user on this PC gives "100".
  DBFEdit links;
  ASSERT_TRUE(links.FileOpen(pf.file("DBFFiles/KEMLINK.DBF")));
  ASSERT_EQ(links.NoRecords, 1);
  links.Go(1);
  EXPECT_EQ(links.GetData(1).toString().trimmed(), "100");
  links.FileClose();
  EXPECT_EQ(ReadAll(pf.file("HSStatus.dat")), "100\r\n");
  EXPECT_TRUE(forms::State().MainSyncLoaded);
  EXPECT_EQ(storage::State().CreatorID, "KEM2");
}

// A start with no folder set finds the program folder and the supplied files
// as the program does (here through the environment) and takes every other
// folder from those two, as the folders of a self-contained folder are.
TEST_F(StartUp, EveryFolderFollowsFromTheProgramAndSuppliedFilesFolders) {
  const storage::FolderPaths want = storage::Folders();
  storage::ReplaceFolders({});
  struct Env {
    const char* name;
    QByteArray old;
    bool had;
  } envs[] = {{"KEM_APP_PATH", qgetenv("KEM_APP_PATH"), qEnvironmentVariableIsSet("KEM_APP_PATH")},
              {"KEM_INSTALL_PATH", qgetenv("KEM_INSTALL_PATH"), qEnvironmentVariableIsSet("KEM_INSTALL_PATH")}};
  qputenv("KEM_APP_PATH", QFile::encodeName(pf.path()));
  qputenv("KEM_INSTALL_PATH", QFile::encodeName(pf.file("Install")));
  const bool started = Start() != nullptr;
  for (const Env& e : envs) {
    if (e.had) qputenv(e.name, e.old);
    else qunsetenv(e.name);
  }
  ASSERT_TRUE(started);
  using F = storage::FolderPaths;
  const storage::FolderPaths& got = storage::Folders();
  for (QString F::*folder :
       {&F::AppPath, &F::InstallPath, &F::GraphicsPath, &F::IniFilePath, &F::DBFPath, &F::ImagesPath,
        &F::HHTotalsPath, &F::DBFEmptyPath, &F::DataInPath, &F::DataOutPath, &F::BackupPath, &F::TemplatesPath,
        &F::ImportTemplatePath, &F::ExportTemplatePath, &F::DownloadTemplatePath, &F::UploadTemplatePath,
        &F::ClearPCTemplatePath, &F::QuickButtonsPath, &F::UnattendedHotsyncPath, &F::UpdatesPath, &F::DBFNewPath}) {
    EXPECT_FALSE((want.*folder).isEmpty());
    EXPECT_EQ(got.*folder, want.*folder);
  }
}

TEST_F(StartUp, FirstStartOpensCentredAtTheDesignSizeAndRecordsIt) {
  frmMain1* w = Start();
  ASSERT_NE(w, nullptr);
  const QString ini = QString::fromLatin1(ReadAll(pf.file("KEMPlovix.ini")));
  EXPECT_TRUE(ini.contains(QStringLiteral("WindowState=0\r\n")));
  EXPECT_TRUE(ini.contains(QStringLiteral("MainHeight=%1\r\n").arg(w->Height())));
  EXPECT_TRUE(ini.contains(QStringLiteral("MainTop=%1\r\n").arg(w->Top())));
  EXPECT_EQ(w->Width(), 11880);
  EXPECT_EQ(w->Height(), 7860);
  const QRect screen = w->screen()->availableGeometry();
  // Centred at the design size; the minimum size may widen it afterwards.
  EXPECT_NEAR(w->frameGeometry().center().x(), screen.center().x(), 8);
}

TEST_F(StartUp, OnlyEmptyCopiesThatAreWrongAreMadeAgain) {
  ASSERT_NE(Start(), nullptr);
  forms::Find<frmMain1>()->Unload();
  startup::ReleaseProgramLock();
  const QString empty = pf.file("DBFEmpty/");
  // Every copy dated long ago, so a rewrite shows in its time.
  const QDateTime old = QDateTime::fromSecsSinceEpoch(981173106);
  QMap<QString, QByteArray> made;
  for (const QString& t : startup::EmptyTableTemplates()) {
    made[t] = ReadAll(empty + t);
    // What the table engine's emptying of the installed table leaves.
    const QString packed = pf.file("packed.DBF");
    ASSERT_TRUE(QFile::copy(pf.file("Install/") + t, packed));
    DBFEdit engine;
    ASSERT_TRUE(startup::EmptyTable(engine, packed));
    EXPECT_EQ(ReadAll(packed), made[t]) << t.toStdString();
    ASSERT_TRUE(QFile::remove(packed));
    QFile f(empty + t);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
  }
  // A copy holding a record, one cut short, one missing, one whose
  // installed table took another structure, and a stray table.
  {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(empty + "KEMCUST.DBF"));
    ASSERT_TRUE(t.Go(-5));
    t.FileClose();
  }
  ASSERT_EQ(Records(empty + "KEMCUST.DBF"), 1);
  ASSERT_TRUE(WriteAll(empty + "KEMITEM.DBF", made["KEMITEM.DBF"].chopped(1)));
  ASSERT_TRUE(QFile::remove(empty + "KEMPAY.DBF"));
  ASSERT_TRUE(QFile::remove(pf.file("Install/KEMVER.DBF")));
  ASSERT_TRUE(QFile::copy(pf.file("Install/KEMLINK.DBF"), pf.file("Install/KEMVER.DBF")));
  ASSERT_TRUE(WriteAll(empty + "kemcust.dbf", "stray"));
  const QStringList rebuilt = {"KEMCUST.DBF", "KEMITEM.DBF", "KEMPAY.DBF", "KEMVER.DBF"};

  ASSERT_NE(Start(), nullptr);
  EXPECT_FALSE(QFile::exists(empty + "kemcust.dbf"));
  for (const QString& t : startup::EmptyTableTemplates()) {
    const QFileInfo fi(empty + t);
    if (t == "KEMVER.DBF") {
      EXPECT_EQ(ReadAll(empty + t), made["KEMLINK.DBF"]);
    } else {
      EXPECT_EQ(ReadAll(empty + t), made[t]) << t.toStdString();
    }
    EXPECT_EQ(fi.lastModified() == old, !rebuilt.contains(t)) << t.toStdString();
  }
}

// A copy from another computer leaves a second name beside a file: neither
// is taken for missing or replaced, and the start names each pair once.
TEST_F(StartUp, ANameThereTwiceInCaseIsNeverMissingAndIsNamedOnce) {
  ASSERT_NE(Start(), nullptr);
  forms::Find<frmMain1>()->Unload();
  startup::ReleaseProgramLock();
  {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(pf.file("DBFFiles/KEMCUST.DBF")));
    ASSERT_TRUE(t.Go(-5));
    t.WriteData("C_CODE", "C001");
    ASSERT_TRUE(t.UpDate());
    t.FileClose();
  }
  ASSERT_TRUE(QFile::copy(pf.file("Install/KEMCUST.DBF"), pf.file("DBFFiles/kemcust.dbf")));
  // The links table, which the start reads for its handhelds, holds the
  // first start's record; its twin is the supplied empty one.
  ASSERT_EQ(Records(pf.file("DBFFiles/KEMLINK.DBF")), 1);
  ASSERT_TRUE(QFile::copy(pf.file("Install/KEMLINK.DBF"), pf.file("DBFFiles/kemlink.dbf")));
  ASSERT_TRUE(WriteAll(pf.file("DBFFiles/Notes.dat"), "the office's notes"));
  ASSERT_TRUE(WriteAll(pf.file("DBFFiles/NOTES.DAT"), "a copy's notes"));
  const QStringList pairs[] = {{"DBFFiles/KEMCUST.DBF", "DBFFiles/kemcust.dbf"},
                               {"DBFFiles/KEMLINK.DBF", "DBFFiles/kemlink.dbf"},
                               {"DBFFiles/NOTES.DAT", "DBFFiles/Notes.dat"}};
  QHash<QString, QByteArray> before;
  for (const QStringList& pair : pairs)
    for (const QString& f : pair) before[f] = ReadAll(pf.file(f));
  hooks.messages.clear();

  ASSERT_NE(Start(), nullptr);
  for (const QStringList& pair : pairs)
    for (const QString& f : pair) EXPECT_EQ(ReadAll(pf.file(f)), before[f]) << f.toStdString();
  const QString intro = LoadResString(2145).section(QLatin1Char(':'), 0, 0);
  const QStringList told = hooks.messages.filter(intro);
  ASSERT_EQ(told.size(), 1) << hooks.messages.join('\n').toStdString();
  for (const QStringList& pair : pairs)
    EXPECT_TRUE(told[0].contains(QFileInfo(pair[0]).fileName() + " and " + QFileInfo(pair[1]).fileName() + " in " +
                                 QDir::cleanPath(pf.file("DBFFiles"))))
        << told[0].toStdString();
  EXPECT_TRUE(told[0].contains("move the other one out of its folder")) << told[0].toStdString();
  EXPECT_FALSE(Shown(17007)) << hooks.messages.join('\n').toStdString();
}

// Files dropped to be taken in, two of them under one name in two cases
// with different contents: neither is taken in, dropped or replaced; both
// stay where the operator put them, and the one box of the start names
// every such pair. A single loose file still goes in.
TEST_F(StartUp, TwoLooseFilesOfOneNameInTwoCasesAreBothKeptAndNamed) {
  const struct {
    const char *a, *b, *target;
  } pairs[] = {
      {"Templates/DAY.UST", "Templates/Day.ust", "Templates/Upload/"},
      {"DBFNew/S200.bmp", "DBFNew/s200.BMP", "DBFFiles/Images/"},
      {"ORDERS.CSV", "Orders.csv", "DataIn/"},
  };
  QDir().mkpath(pf.file("Templates"));
  QDir().mkpath(pf.file("DBFNew"));
  for (const auto& p : pairs) {
    ASSERT_TRUE(WriteAll(pf.file(p.a), QByteArray("the first ") + p.a));
    ASSERT_TRUE(WriteAll(pf.file(p.b), QByteArray("the second ") + p.b));
  }
  ASSERT_TRUE(WriteAll(pf.file("Templates/Night.ust"), "alone"));
  ASSERT_TRUE(WriteAll(pf.file("DBFNew/S201.bmp"), "alone"));

  ASSERT_NE(Start(), nullptr);
  const QString intro = LoadResString(2145).section(QLatin1Char(':'), 0, 0);
  const QStringList told = hooks.messages.filter(intro);
  ASSERT_EQ(told.size(), 1) << hooks.messages.join('\n').toStdString();
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.a);
    EXPECT_EQ(ReadAll(pf.file(p.a)), QByteArray("the first ") + p.a);
    EXPECT_EQ(ReadAll(pf.file(p.b)), QByteArray("the second ") + p.b);
    for (const char* f : {p.a, p.b})
      EXPECT_FALSE(files::Exists(pf.file(p.target) + QFileInfo(QLatin1String(f)).fileName()));
    const QString named = QFileInfo(QLatin1String(p.a)).fileName() + " and " + QFileInfo(QLatin1String(p.b)).fileName() +
                          " in " + QDir::cleanPath(QFileInfo(pf.file(p.a)).path());
    EXPECT_TRUE(told[0].contains(named)) << told[0].toStdString();
  }
  EXPECT_EQ(ReadAll(pf.file("Templates/Upload/Night.ust")), "alone");
  EXPECT_EQ(ReadAll(pf.file("DBFFiles/Images/S201.bmp")), "alone");
  EXPECT_FALSE(QFile::exists(pf.file("Templates/Night.ust")));
}

TEST_F(StartUp, MissingInstalledTablesEndTheProgram) {
  ASSERT_TRUE(QFile::remove(pf.file("Install/KEMORHDR.DBF")));
  EXPECT_EQ(Start(), nullptr);
  EXPECT_TRUE(hooks.messages.contains("KEM Plovix PC|Tables missing! Please re-install this application."));
  EXPECT_EQ(hooks.icons.last(), basCommon::MsgIcon::Critical);
  EXPECT_FALSE(QFile::exists(pf.file("DBFEmpty")));
  EXPECT_TRUE(forms::LoadedNames().isEmpty());
}

TEST_F(StartUp, AFailedStartKeepsTheLastGoodSettingsAndStatus) {
  ASSERT_NE(Start(), nullptr);
  forms::Find<frmMain1>()->Unload();
  startup::ReleaseProgramLock();
  const QByteArray ini = ReadAll(pf.file("KEMPlovix.ini"));
  const QByteArray status = ReadAll(pf.file("HSStatus.dat"));
  ASSERT_FALSE(ini.isEmpty());
  // DBFEmpty cannot be rebuilt: a file stands where the folder goes.
  ASSERT_TRUE(QDir(pf.file("DBFEmpty")).removeRecursively());
  ASSERT_TRUE(WriteAll(pf.file("DBFEmpty"), "not a folder"));
  hooks.messages.clear();
  EXPECT_EQ(Start(), nullptr);
  EXPECT_TRUE(Shown(17007));
  EXPECT_EQ(ReadAll(pf.file("KEMPlovix.ini")), ini);
  EXPECT_EQ(ReadAll(pf.file("HSStatus.dat")), status);
}

TEST_F(StartUp, LooseTemplatesAreTakenIn) {
  // name, what lies in the sub-folder already, where it must end up.
  QDir().mkpath(pf.file("Templates/Export"));
  ASSERT_TRUE(WriteAll(pf.file("Templates/Export/old.xor"), "kept"));
  ASSERT_TRUE(WriteAll(pf.file("Templates/old.xor"), "loose"));
  ASSERT_TRUE(WriteAll(pf.file("Templates/New.DST"), "dst"));
  ASSERT_TRUE(WriteAll(pf.file("Templates/q.uhs"), "uhs"));
  ASSERT_TRUE(WriteAll(pf.file("Templates/m.ctm"), "ctm"));
  ASSERT_TRUE(WriteAll(pf.file("Templates/note.txt"), "other"));
  ASSERT_NE(Start(), nullptr);  // a fresh settings file refreshes the demonstration folders
  EXPECT_EQ(ReadAll(pf.file("Templates/Export/old.xor")), "kept");
  EXPECT_EQ(ReadAll(pf.file("Templates/Demo/Export/old.xor")), "loose");
  EXPECT_EQ(ReadAll(pf.file("Templates/Download/New.DST")), "dst");
  EXPECT_EQ(ReadAll(pf.file("Templates/Demo/Download/New.DST")), "dst");
  EXPECT_EQ(ReadAll(pf.file("Templates/UnattendedHotsync/q.uhs")), "uhs");
  EXPECT_EQ(ReadAll(pf.file("Templates/QuickButtons/m.ctm")), "ctm");
  for (const char* gone : {"Templates/old.xor", "Templates/New.DST", "Templates/q.uhs", "Templates/m.ctm"})
    EXPECT_FALSE(QFile::exists(pf.file(gone))) << gone;
  EXPECT_EQ(ReadAll(pf.file("Templates/note.txt")), "other");
  EXPECT_EQ(storage::Folders().TemplatesPath, pf.file("Templates/"));
  EXPECT_EQ(storage::Folders().ExportTemplatePath, pf.file("Templates/Export/"));
}

TEST_F(StartUp, WithoutDemoRefreshOnlyMissingTemplatesAreCopied) {
  ASSERT_TRUE(WriteAll(pf.file("KEMPlovix.ini"), "UpdateDemoTemplates=False\r\nRemoteSelect=True\r\n"
                                                 "RemoteSelSettings=Route\r\nPurgeBackup=False\r\n"));
  QDir().mkpath(pf.file("Templates/Download"));
  ASSERT_TRUE(WriteAll(pf.file("Templates/Route.dst"), "loose"));
  ASSERT_NE(Start(), nullptr);
  EXPECT_FALSE(QFile::exists(pf.file("Templates/Demo")));
  EXPECT_EQ(ReadAll(pf.file("Templates/Download/Route.dst")), "loose");
  // The check comes before the move: the template counted as missing.
  EXPECT_TRUE(Shown(17006));
  EXPECT_FALSE(storage::State().RemoteSelect);
  EXPECT_TRUE(ReadAll(pf.file("KEMPlovix.ini")).contains("RemoteSelect=False\r\n"));
}

TEST_F(StartUp, NewSignaturesAndStructuresAreTakenIn) {
  QDir().mkpath(pf.file("DBFNew"));
  QDir().mkpath(pf.file("DBFFiles/Images"));
  ASSERT_TRUE(WriteAll(pf.file("DBFFiles/Images/A1.bmp"), "old"));
  ASSERT_TRUE(WriteAll(pf.file("DBFNew/A1.bmp"), "new"));
  ASSERT_TRUE(WriteAll(pf.file("DBFNew/B2.bmp"), "b2"));
  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(ReadAll(pf.file("DBFFiles/Images/A1.bmp")), "old");
  EXPECT_EQ(ReadAll(pf.file("DBFFiles/Images/B2.bmp")), "b2");
  EXPECT_TRUE(QDir(pf.file("DBFNew")).entryList(QDir::Files).isEmpty());
}

TEST_F(StartUp, InterruptedWorkOfOursIsCompletedOrCleared) {
  QDir().mkpath(pf.file("DBFFiles"));
  const QString data = pf.file("DBFFiles/");
  ASSERT_TRUE(WriteAll(data + "KEMORHDR.DBF", "before the merge"));
  ASSERT_TRUE(QFile::copy(pf.file("Install/KEMCUST.DBF"), data + "KEMCUST.DBF"));
  // A merge whose commit was cut short after its record was written.
  ASSERT_TRUE(QFile::copy(pf.file("Install/KEMORHDR.DBF"), data + "KEMORHDR.mrg"));
  ASSERT_TRUE(WriteAll(data + "OLDHDR.TXT", "dump"));
  ASSERT_TRUE(WriteAll(data + "KEMMERGE.REC", "KEM replace set 1\nKEMORHDR.mrg\tKEMORHDR.DBF\tOLDHDR.TXT\n"));
  // Work files of rewrites that never finished, and files of others (among
  // them names that earlier versions gave their work files, which an
  // operator may give a file too).
  const QStringList leftovers = {"KEMCUST.DBF.a1B2c3.kemnew", "KEMCUST.idx", "qt_temp.q1w2e3"};
  const QStringList others = {"notes.a1B2c3.tmp", "KEMCUST.tmp",     "KEMTOTALPC.bak", "copy-1.tmp",
                              "KEMCUST.a1B2c3.tmp", "KEMTOTALPC.Xy12ab", "DBFCOPY.abcdef", "DBFNEW.ABC123",
                              "copy-q1w2e3.tmp"};
  for (const QString& f : leftovers + others) ASSERT_TRUE(WriteAll(data + f, "x"));

  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(ReadAll(data + "KEMORHDR.DBF"), ReadAll(pf.file("Install/KEMORHDR.DBF")));
  QStringList left = QDir(data).entryList(QDir::Files);
  for (const QString& f : leftovers + QStringList{"KEMORHDR.mrg", "OLDHDR.TXT", "KEMMERGE.REC"})
    EXPECT_FALSE(left.contains(f)) << f.toStdString();
  for (const QString& f : others) EXPECT_TRUE(left.contains(f)) << f.toStdString();
}

TEST_F(StartUp, EveryWorkFileOurWritersLeaveGoesAndNothingElse) {
  namespace ts = tableset;
  const QString data = pf.file("DBFFiles/");
  ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(pf.file("DBFEmpty")));
  for (const char* t : {"KEMCUST.DBF", "KEMORHDR.DBF", "KEMORLIN.DBF", "MYTABLE.DBF"}) {
    ASSERT_TRUE(WriteAll(data + t, "table"));
    ASSERT_TRUE(WriteAll(pf.file("DBFEmpty/") + t, "table"));
  }
  // The work files, by the names the writers give them, each where a kill
  // leaves it.
  const QStringList work = {
      // Data folder: a pack or sort, the import and its pack, the sets'
      // copies, the commit record's own, the safe rewrite's, a copy Qt
      // makes where a file cannot be nameless; the signature viewer's and
      // a start-up copy of an earlier version.
      ts::WorkFileOf(data + "KEMCUST.DBF"), ts::ImportWorkOf(data + "KEMCUST.DBF"),
      ts::WorkFileOf(ts::ImportWorkOf(data + "KEMCUST.DBF")), ts::EmptyWorkOf(data + "KEMORHDR.DBF"),
      ts::RestoreWorkOf(data + "KEMORLIN.DBF"), data + "KEMORHDR.mrg", data + ts::MergeRecord + ".new",
      data + "KEMORHDR.DBF.aBcDeF.kemnew", data + "Notes.dat.AbCdEf.kemnew", data + "DBFCOPY.TXT.aBcDeF.kemnew",
      data + "qt_temp.q1w2e3", data + "KEMCUST.DBF.kemcopy", data + ts::SignTable + ".tmp",
      data + "Images/B1.bmp.Qw12Er.kemnew",
      // The merge windows' dumps of a merge killed or refused.
      data + ts::OLDHDR_TXT, data + ts::OLDLIN_TXT, data + ts::OLDAUDTH_TXT, data + ts::OLDAUDTL_TXT,
      data + ts::OLDAUDHH_TXT,
      // Program folder: the settings, the trace, the signature picture, the
      // handheld status; earlier versions' trace, status file and start-up
      // copy.
      pf.file("KEMPlovix.ini.AbCdEf.kemnew"), pf.file("Events.log.000000.kemnew"), pf.file("temp.bmp.aBcDeF.kemnew"),
      pf.file("HSStatus.dat.zZ9zZ9.kemnew"), pf.file("Events.log.tmp"), pf.file("HSStatus.dat.new"),
      pf.file("Plovix_Help.chm.kemcopy"),
      // The empty copies' folder, the templates, the export and data files.
      pf.file("DBFEmpty/KEMCUST.DBF.kemcopy"), ts::WorkFileOf(pf.file("DBFEmpty/KEMCUST.DBF")),
      pf.file("DBFEmpty/KEMORHDR.DBF.a1b2c3.kemnew"), pf.file("Templates/Upload/Daily.ust.AbCdEf.kemnew"),
      pf.file("Templates/Import/Daily.cst.AbCdEf.kemnew"), pf.file("Templates/Demo/Import/Cust.cst.q1w2e3.kemnew"),
      pf.file("DataOut/ORDERS.CSV.aB3dE9.kemnew"), pf.file("DataIn/Cust.csv.aB3dE9.kemnew"),
      // Backups a kill cut short: a work folder, and a stamp folder of an
      // earlier version holding table copies without Backup.txt.
      pf.file("Backup/60101120000") + ts::BackupWorkSuffix + "/KEMORHDR.DBF",
      pf.file("Backup/60101120001/KEMORHDR.DBF"), pf.file("Backup/60101120001/qt_temp.AbCdEf")};
  // Tables, complete backups and files that are not ours: the operator's
  // own copies, whose names end in six letters or digits as the work files
  // of earlier versions did, among them.
  const QStringList kept = {
      data + "KEMCUST.DBF", data + "KEMORHDR.DAP", data + "Notes.dat", data + "OLDHDR.TXT.backup",
      data + "KEMCUST.DBF.backup1", data + "MYTABLE.DBF.abcdef", data + "KEMCUST.tmp", data + "KEMTOTALPC.bak",
      data + "notes.a1B2c3.tmp", pf.file("KEMPlovix.ini"), pf.file("Events.log"), pf.file("readme.tmp"),
      pf.file("Templates/Upload/Daily.ust"), pf.file("Templates/Upload/notes.new"),
      pf.file("Backup/60101120002/KEMORHDR.DBF"), pf.file("Backup/60101120002/Backup.txt"),
      pf.file("Backup/60101120003/KEMORHDR.DBF"), pf.file("Backup/60101120003/mine.xls"),
      pf.file("Backup/Old stuff/KEMORHDR.DBF"),
      // The operator's copies.
      data + "KEMCUST.DBF.backup", data + "KEMCUST.DBF.240105", data + "KEMORHDR.DBF.sunday",
      data + "Notes.dat.backup", data + "KEMTOTALPC.backup", data + "DBFCOPY.backup", data + "DBFCOPY.TXT.backup",
      data + "KEMCUST.backup.tmp", data + "Images/B1.bmp.backup", pf.file("KEMPlovix.ini.backup"),
      pf.file("temp.bmp.backup"), pf.file("DBFEmpty/KEMCUST.DBF.backup"), pf.file("Templates/Import/Daily.cst.backup"),
      pf.file("Templates/Upload/Daily.ust.new"), pf.file("Templates/Export/Orders.xor.sunday"),
      pf.file("Templates/Demo/Import/Cust.cst.new"), pf.file("DataOut/ORDERS.CSV.backup"),
      pf.file("DataIn/Cust.csv.240105"),
      // A stamp folder of table copies beside the operator's copy of a
      // summary is no half-made backup.
      pf.file("Backup/60101120004/KEMORHDR.DBF"), pf.file("Backup/60101120004/Backup.txt.backup")};
  for (const QString& f : work + kept) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(f).absolutePath()));
    ASSERT_TRUE(WriteAll(f, "x")) << f.toStdString();
  }
  ASSERT_TRUE(startup::RecoverInterruptedWork());
  for (const QString& f : work) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
  for (const QString& f : kept) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
  EXPECT_FALSE(QFileInfo::exists(pf.file("Backup/60101120001")));

  // A set that cannot be completed keeps its work copies beside the tables,
  // and the dumps of its merge.
  ASSERT_TRUE(WriteAll(data + "KEMORLIN.mrg", "the only copy"));
  ASSERT_TRUE(WriteAll(ts::EmptyWorkOf(data + "KEMORHDR.DBF"), "x"));
  ASSERT_TRUE(WriteAll(data + ts::OLDLIN_TXT, "dump"));
  ASSERT_TRUE(WriteAll(data + ts::MergeRecord, "KEM replace set 1\nKEMORLIN.mrg"));  // cut off
  ASSERT_TRUE(WriteAll(pf.file("Events.log.000000.kemnew"), "x"));
  EXPECT_FALSE(startup::RecoverInterruptedWork());
  EXPECT_EQ(ReadAll(data + "KEMORLIN.mrg"), "the only copy");
  EXPECT_TRUE(QFile::exists(ts::EmptyWorkOf(data + "KEMORHDR.DBF")));
  EXPECT_EQ(ReadAll(data + ts::OLDLIN_TXT), "dump");
  EXPECT_FALSE(QFile::exists(pf.file("Events.log.000000.kemnew")));
}

// The merge of an upload as its window runs it (the saved headers and lines
// dumped, appended to work copies and committed as one set), killed at any
// moment: once the start has run, the order tables hold the uploaded orders
// alone or followed by the saved ones, and nothing of the merge is left.
TEST_F(StartUp, AMergeKilledAtAnyMomentLeavesOneSetAndNoneOfItsFiles) {
  namespace ts = tableset;
  const QString data = pf.file("DBFFiles/"), saved = pf.file("Saved/");
  ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(saved));
  const OrderSet uploaded{QStringLiteral("H"), 3}, before{QStringLiteral("P"), 4};
  ASSERT_TRUE(before.Put(pf.file("Install/"), saved));
  const struct {
    QLatin1String table, copy, dump;
  } rows[] = {{ts::KEMORHDR, ts::KEMORHDR_DAP, ts::OLDHDR_TXT}, {ts::KEMORLIN, ts::KEMORLIN_DAP, ts::OLDLIN_TXT}};
  auto fresh = [&] {
    ASSERT_TRUE(uploaded.Put(pf.file("Install/"), data));
    for (const auto& r : rows) ASSERT_TRUE(WriteAll(data + r.copy, ReadAll(saved + r.table)));
  };
  auto merge = [&] {
    DBFEdit t;
    QString error;
    QList<AppendMerge::PendingAppend> pending;
    for (const auto& r : rows) {
      AppendMerge::TextDump dump;
      AppendMerge::PendingAppend p;
      if (!AppendMerge::DBFtoText("frmAppend", t, data + r.copy, data + r.dump, &dump, &error) ||
          !AppendMerge::TextToDBF("frmAppend", t, data + r.table, data + r.dump, dump, {}, &p, &error))
        return false;
      pending.append(p);
    }
    return AppendMerge::Commit(&pending, &error);
  };
  const QStringList headers[] = {uploaded.Headers(), uploaded.Headers() + before.Headers()};
  const QStringList lines[] = {uploaded.Lines(), uploaded.Lines() + before.Lines()};
  auto leftovers = [&] {
    return QDir(data).entryList({"*.TXT", "*.mrg", "KEMMERGE.*", "*.kemnew"}, QDir::Files);
  };
  fresh();
  KillRun kill;
  kill.Measure([&] { ASSERT_TRUE(merge()); });
  ASSERT_EQ(TableColumn(data + ts::KEMORHDR, "H_ORDCODE"), headers[1]);
  ASSERT_EQ(leftovers(), QStringList());
  for (int run = 0; run < 20; ++run) {
    fresh();
    kill.Run([&] { merge(); });
    ASSERT_TRUE(startup::RecoverInterruptedWork());
    const QStringList h = TableColumn(data + ts::KEMORHDR, "H_ORDCODE");
    const int merged = h == headers[1] ? 1 : 0;
    EXPECT_EQ(h, headers[merged]) << "run " << run;
    EXPECT_EQ(TableColumn(data + ts::KEMORLIN, "L_ORDCODE"), lines[merged]) << "run " << run;
    EXPECT_EQ(leftovers(), QStringList()) << "run " << run;
    EXPECT_EQ(ReadAll(data + ts::KEMORHDR_DAP), ReadAll(saved + ts::KEMORHDR)) << "run " << run;
  }
}

TEST_F(StartUp, TheSafeRewritesWorkFilesGoFromEveryFolderItRecovers) {
  const QStringList work = {pf.file("DBFFiles/KEMCUST.DBF.aB3dE9.kemnew"), pf.file("DBFFiles/Notes.dat.x1Y2z3.kemnew"),
                            pf.file("KEMPlovix.ini.Qw12Er.kemnew"), pf.file("DBFEmpty/KEMCUST.DBF.000000.kemnew"),
                            pf.file("Templates/Upload/Daily.ust.AbCdEf.kemnew"),
                            pf.file("Templates/Demo/Export/Orders.xor.AbCdEf.kemnew"),
                            pf.file("DataOut/Orders.csv.AbCdEf.kemnew")};
  const QStringList kept = {pf.file("DBFFiles/KEMCUST.DBF"), pf.file("DBFFiles/KEMCUST.DBF.aB3dE.kemnew")};
  for (const QString& f : work + kept) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(f).absolutePath()));
    ASSERT_TRUE(WriteAll(f, "x")) << f.toStdString();
  }
  ASSERT_TRUE(startup::RecoverInterruptedWork());
  for (const QString& f : work) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
  for (const QString& f : kept) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

// The names made in some folders while work runs, each file or folder
// made or moved in there, as the kernel records them: read once the work is
// done, so nothing waits.
class NamesMade {
 public:
  explicit NamesMade(const QStringList& folders) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const QString& f : folders) {
      const int wd = ::inotify_add_watch(fd_, QFile::encodeName(f).constData(), IN_CREATE | IN_MOVED_TO);
      if (wd >= 0) folders_[wd] = QDir(f).absolutePath() + QLatin1Char('/');
    }
    watched_ = fd_ >= 0 && folders_.size() == folders.size();
  }
  ~NamesMade() {
    if (fd_ >= 0) ::close(fd_);
  }
  NamesMade(const NamesMade&) = delete;
  NamesMade& operator=(const NamesMade&) = delete;

  // False when a folder could not be watched or a name was lost.
  bool Complete() const { return watched_; }
  // Every path made since the watch began, once each.
  QStringList Paths() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (const char* p = buffer; p < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->mask & IN_Q_OVERFLOW) watched_ = false;
        if (e->len > 0 && folders_.contains(e->wd)) paths_ << folders_[e->wd] + QFile::decodeName(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    }
    paths_.removeDuplicates();
    return paths_;
  }

 private:
  int fd_;
  QHash<int, QString> folders_;
  QStringList paths_;
  bool watched_ = false;
};

TEST_F(StartUp, EveryNameOurWritersMakeAndLeaveGoesAtTheNextStart) {
  using namespace basCommon;
  namespace ts = tableset;
  ASSERT_NE(Start(), nullptr);
  // What the writers take in, there before the watch.
  const OrderSet A{QStringLiteral("A"), 2};
  ASSERT_TRUE(A.Put(storage::Folders().DBFEmptyPath, storage::Folders().DBFPath));
  ASSERT_TRUE(WriteAll(storage::Folders().DataInPath + "Cust.csv", "C1,First\r\nC2,Second\r\n"));
  ASSERT_TRUE(WriteAll(storage::Folders().AppPath + "Loose.csv", "C3,Third\r\n"));
  ASSERT_TRUE(QDir().mkpath(storage::Folders().DBFNewPath) &&
              WriteAll(storage::Folders().DBFNewPath + "A1.bmp", "picture"));
  QByteArray memo(1024, '\0');  // block 1 holds a bitmap of one block
  memo.replace(512 + 8, 3, "ink");
  memo[512 + 5] = 1;
  ASSERT_TRUE(WriteAll(storage::Folders().AppPath + "KEMORHDR.DBT", memo));
  ASSERT_TRUE(WriteAll(storage::Folders().AppPath + "temp.bmp", "the picture shown before"));

  const QStringList folders = {storage::Folders().DBFPath,      storage::Folders().AppPath,
                               storage::Folders().DBFEmptyPath, storage::Folders().ImportTemplatePath,
                               storage::Folders().BackupPath,   storage::Folders().DataOutPath,
                               storage::Folders().DataInPath,   storage::Folders().ImagesPath};
  NamesMade made(folders);
  if (!made.Complete()) GTEST_SKIP() << "the folders cannot be watched here (inotify)";
  // Every kind of writer, as the program runs it: the pack in the data
  // folder and in the empty copies', the import, the emptying of the order
  // tables after its backup, a restore of that backup, the notes, the
  // structure dump, the settings, the trace, the handheld status file, the
  // signature picture, a template, the export file (through the safe
  // rewrite, as the export writes it), the loose data files and the new
  // signatures taken in.
  DBFEdit table;
  ASSERT_TRUE(startup::EmptyTable(table, storage::Folders().DBFPath + ts::KEMTCUST));
  ASSERT_TRUE(startup::EmptyTable(table, storage::Folders().DBFEmptyPath + ts::KEMCUST));
  import::ImportSettings settings;
  settings.tablePath = storage::Folders().DBFPath + ts::KEMCUST;
  settings.dataFilePath = storage::Folders().DataInPath + "Cust.csv";
  settings.delimiter = import::Delimiter::Csv;
  settings.fields = QStringList{"C_CODE", "C_NAME"};
  settings.lineTotal = 2;
  settings.endMessage = false;
  {
    import::ImportEngine run(settings);
    run.ImportDataFile();
    ASSERT_EQ(run.LinesRead - run.LinesFailed, 2) << run.LastError.toStdString();
  }
  ASSERT_EQ(exportrun::BackupAndEmptyOrderTables(), exportrun::EmptyOutcome::Emptied);
  const QStringList backups = QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(restoretables::Restore(storage::Folders().BackupPath + backups[0] + "/", {ts::KEMORHDR, ts::KEMORLIN},
                                     restoretables::PlainCarry)
                  .restored);
  QString why;
  support::NoteRecord note;
  note.NoteNo = 1;
  note.Issue = QStringLiteral("A note");
  EXPECT_TRUE(support::WriteNote(storage::Folders().DBFPath + "Notes.dat", 1, note, &why)) << why.toStdString();
  StructureCopy copy;
  EXPECT_TRUE(
      copy.OldDBFtoText(storage::Folders().DBFPath + ts::KEMCUST, storage::Folders().DBFPath + ts::DBFCOPY_TXT));
  UpdateIniFile();
  TraceProc(QStringLiteral("StartUpTest"));
  UpdateHHStatus();
  EXPECT_TRUE(table.GetDBTImage(storage::Folders().AppPath + "KEMORHDR.DBT", 1)) << table.LastError().toStdString();
  EXPECT_TRUE(ImportTemplate::Write(storage::Folders().ImportTemplatePath, "Daily.cst",
                                    {"Cust.csv", "CSV", "1", {"C_CODE"}, {}}, &why))
      << why.toStdString();
  EXPECT_TRUE(saferewrite::WriteWhole(storage::Folders().DataOutPath + "ORDERS.CSV", "A1,1\r\n"));
  EXPECT_TRUE(startup::MoveLooseCsvFiles());
  EXPECT_TRUE(startup::TakeInNewSignatures());

  // The names the writers gave up again are their work files; a kill
  // leaves each where it was made. The commit record is not one: the start
  // completes the set it names.
  QStringList work;
  for (const QString& path : made.Paths())
    if (!QFileInfo::exists(path) && QFileInfo(path).fileName() != ts::MergeRecord) work << path;
  ASSERT_TRUE(made.Complete());
  for (const char* kind : {".kemnew", "KEMTCUST.idx", "DBFEmpty/KEMCUST.idx", "KEMCUST.DBF.imp", "KEMORHDR.emp",
                           "KEMORLIN.rst", "KEMMERGE.REC.new", ".part", "ORDERS.CSV.", "DataIn/Loose.csv.",
                           "Images/A1.bmp.", "temp.bmp.", "DBFCOPY.TXT.", "Daily.cst."})
    EXPECT_TRUE(std::any_of(work.begin(), work.end(), [&](const QString& p) { return p.contains(QLatin1String(kind)); }))
        << kind;
  for (const QString& path : work) {
    // A backup's work folder holds its table copies.
    const bool folder = path.endsWith(ts::BackupWorkSuffix);
    ASSERT_TRUE(folder ? QDir().mkpath(path) && WriteAll(path + "/" + ts::KEMORHDR, "x") : WriteAll(path, "x"));
  }
  ASSERT_TRUE(startup::RecoverInterruptedWork());
  for (const QString& path : work) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(StartUp, SavedPlacementIsApplied) {
  ASSERT_TRUE(WriteAll(pf.file("KEMPlovix.ini"), "WindowState=2\r\nMainTop=100\r\nMainLeft=100\r\n"));
  frmMain1* w = Start();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

// A stand-in engine window that notes what is loaded when it goes.
class RecordingMainSync : public frmMainSyncStandIn {
 public:
  static QStringList loadedAtUnload;

 protected:
  void Form_Unload(int& cancel) override {
    loadedAtUnload = forms::LoadedNames();
    frmMainSyncStandIn::Form_Unload(cancel);
  }
};
QStringList RecordingMainSync::loadedAtUnload;

TEST_F(StartUp, ShutdownWritesTheFilesAndUnloadsEveryWindow) {
  forms::Register(QStringLiteral("frmMainSync"), [] { return new RecordingMainSync; });
  frmMain1* w = Start();
  ASSERT_NE(w, nullptr);
  w->Show();
  forms::Show(QStringLiteral("frmExport1"));
  hhstatus::State().HHSentMark = QStringList{"S"};
  hhstatus::State().HHUploadCheck = QStringList{"G"};
  QFile::remove(pf.file("KEMPlovix.ini"));
  QFile::remove(pf.file("HSStatus.dat"));
  w->mnuExit_Click();
  EXPECT_EQ(RecordingMainSync::loadedAtUnload, QStringList({"frmMain1", "frmMainSync"}));
  EXPECT_TRUE(forms::LoadedNames().isEmpty());
  EXPECT_TRUE(QFile::exists(pf.file("KEMPlovix.ini")));
  const QByteArray status = ReadAll(pf.file("HSStatus.dat"));
  EXPECT_EQ(status.size(), 62);  // "100", blanks to 30, "G", blanks to 60, CR LF: no "S"
  EXPECT_EQ(status.mid(30, 1), "G");
  EXPECT_FALSE(forms::State().MainSyncLoaded);
  const QStringList trace{basCommon::TraceRing[1], basCommon::TraceRing[0]};
  EXPECT_EQ(trace, QStringList({"frmMain1:UnloadForms", "frmMainSync:Form_Unload"}));
  forms::Register<frmMainSyncStandIn>();
}

TEST_F(StartUp, FormSwitchRemovesOnlyItsOwnTemporaryFiles) {
  frmMain1* w = Start();
  ASSERT_NE(w, nullptr);
  const QString temp = basCommon::TempSetupPath();
  ASSERT_TRUE(WriteAll(temp + "setup.exe", "ours"));
  basCommon::RecordTempSetupFile("setup.exe");
  forms::Show(QStringLiteral("frmConfig"));
  w->UnloadForms();  // the flag is off: nothing is touched
  EXPECT_TRUE(QFile::exists(temp + "setup.exe"));
  EXPECT_EQ(forms::LoadedNames(), QStringList({"frmMain1", "frmMainSync"}));
  ASSERT_TRUE(WriteAll(temp + "foreign.txt", "not ours"));
  QDir().mkpath(temp + "sub");
  mainwindow::State().TempSetupCopy = true;
  w->UnloadForms();
  EXPECT_FALSE(mainwindow::State().TempSetupCopy);
  EXPECT_FALSE(QFile::exists(temp + "setup.exe"));
  EXPECT_TRUE(QFile::exists(temp + "foreign.txt"));
  EXPECT_TRUE(QFile::exists(temp + "sub"));
  QDir(temp).removeRecursively();
  // With the engine window unloaded, the switch loads it again.
  forms::Unload(QStringLiteral("frmMainSync"));
  w->UnloadForms();
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

}  // namespace
