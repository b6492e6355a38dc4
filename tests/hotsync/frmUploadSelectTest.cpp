#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QApplication>
#include <QPushButton>
#include <QWindow>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "Pointer.h"
#include "OtherProgram.h"
#include "TotalsWatcher.h"
#include "UploadFixture.h"
#include "dbf/DiskRefusal.h"
#include "forms/FormsState.h"
#include "hotsync/frmAppend.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmUploadSelect.h"
#include "hotsync/PendingMerge.h"
#include "runtime/ResStrings.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/HHStatusState.h"
#include "hhstatus/frmTotalsMsg.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

namespace ts = tableset;

namespace {

const QString kFileError = QStringLiteral("File Error!\r\nTables are locked or opened by another application. Transfer aborted.");

class UploadForm : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    QDir().mkpath(storage::Folders().UploadTemplatePath);
    QDir().mkpath(storage::Folders().BackupPath);
    basCommon::GetHHStatus();
    RegisterUploadWindow();
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    forms::Load(QStringLiteral("frmMainSync"));
    ASSERT_TRUE(forms::State().MainSyncLoaded);
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    UploadTest::TearDown();
  }
  frmUploadSelect* Open(const QList<int>& boxes = {}, const forms::TemplateRequest& request = {}) {
    frmUploadSelect* f = forms::Load<frmUploadSelect>(request);
    if (f && !boxes.isEmpty()) f->SetBoxes(boxes);
    return f;
  }
  QStringList DapFiles() const {
    return QDir(storage::Folders().DBFPath).entryList({QStringLiteral("*.dap")}, QDir::Files);
  }
  QStringList Backups() const {
    return QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  }
  QStringList PcTotalsRecord1() const {
    palmdb::Table t;
    QString error;
    if (!palmdb::TableFromDbf(ReadAll(Pc(ts::KEMTOTALPC)), &t, &error) || t.records.isEmpty()) return {};
    QStringList out;
    for (int f = 0; f < t.fields.size(); ++f) out << t.Value(0, f).trimmed();
    return out;
  }
};

}  // namespace

TEST_F(UploadForm, AClickTogglesABoxAndOnlyATemplateGreysIt) {
  frmUploadSelect* f = Open();
  ASSERT_NE(f, nullptr);
  f->chkOrHdr->click();
  EXPECT_EQ(f->Boxes().value(0), 1);
  f->chkOrHdr->click();
  EXPECT_EQ(f->Boxes().value(0), 0);
  f->SetBoxes({2, 2, 0, 0, 0, 0});
  f->chkOrHdr->click();
  EXPECT_EQ(f->Boxes().mid(0, 2), (QList<int>{1, 2}));
  f->chkOrHdr->click();
  EXPECT_EQ(f->Boxes().value(0), 0);
  f->cmdCancel->click();
}

TEST_F(UploadForm, MovingOverAControlShowsItsHintAndTheBackgroundTheDefault) {
  frmUploadSelect* f = Open();
  ASSERT_NE(f, nullptr);
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  // A table's box has no hint of its own: the last hint stays.
  const struct {
    QWidget* control;
    int hint;
  } cases[] = {{f->frSettings, 46027}, {f->frTables, 46030},   {f->cmdDelete, 46029}, {f->cmdSelectAll, 46031},
               {f->cmdClear, 46033},   {f->cmdOK, 46036},      {f->cmdCancel, 46037}, {f->chkCust, 46037},
               {f, 46026}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    ASSERT_TRUE(pointer::MoveOnto(f, c.control));
    EXPECT_EQ(f->lblInfo->text(), LoadResString(c.hint));
  }
  f->cmdCancel->click();
}

TEST_F(UploadForm, OrdersFromTheHandheldComeFirstAndThePcsFollow) {
  vbmsg::ScopedResponder answers;
  TotalsWatcher totals;
  frmUploadSelect* f = Open({1, 0, 0, 0, 0, 0});
  ASSERT_TRUE(f);
  // Closing the form while it waits for the HotSync is refused: the merge
  // windows still read its boxes.
  bool closed = true;
  QTimer::singleShot(0, &timers, [&] { closed = f->Unload(); });
  PressLater();
  f->cmdOK->click();
  EXPECT_FALSE(closed);

  EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE"), QStringList({"710", "711", "712", "P1", "P2"}));
  EXPECT_EQ(Column(Pc(ts::KEMORLIN), "L_ORDCODE"), QStringList({"710", "711", "711", "712", "P1", "P1", "P2"}));
  const QStringList rec = PcTotalsRecord1();
  ASSERT_EQ(rec.size(), 11);
  EXPECT_EQ(rec.mid(0, 8), QStringList({"3", "4", "10", "5", "7", "23.75", "7", "UPLOAD-ADD"}));
  EXPECT_EQ(rec[9], QStringLiteral("Bob"));
  EXPECT_EQ(rec[10], QStringLiteral("70012"));
  EXPECT_EQ(totals.shown, QStringList({"3/4/10.00 | 5/7/23.75 | Bob"}));
  EXPECT_TRUE(DapFiles().isEmpty()) << DapFiles().join(' ').toStdString();
  const QStringList backups = Backups();
  ASSERT_EQ(backups.size(), 1);
  QStringList held = QDir(storage::Folders().BackupPath + backups[0]).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(held, QStringList({"Backup.txt", "KEMAUDHH.DBF", "KEMAUDTH.DBF", "KEMAUDTL.DBF", "KEMORHDR.DBF",
                               "KEMORLIN.DBF"}));
  const QByteArray status = ReadAll(basCommon::HHStatusFilePath());
  EXPECT_TRUE(status.contains(QByteArray("bob").leftJustified(30, ' ') + "G")) << status.toStdString();
  EXPECT_TRUE(answers.prompts().isEmpty()) << answers.prompts().join('\n').toStdString();
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmUploadSelect")));
  EXPECT_TRUE(forms::State().MainSyncLoaded);
  EXPECT_EQ(storage::State().PrevHdrCount, 0);
}

TEST_F(UploadForm, PrintSpoolerAloneReplacesOnlyItsTable) {
  vbmsg::ScopedResponder answers;
  TotalsWatcher totals;
  QMap<QString, QByteArray> before;
  for (const QString& t : QDir(storage::Folders().DBFPath).entryList({QStringLiteral("*.DBF")}, QDir::Files))
    before[t] = ReadAll(storage::Folders().DBFPath + t);
  frmUploadSelect* f = Open({0, 0, 0, 1, 0, 0});
  PressLater();
  f->cmdOK->click();
  EXPECT_TRUE(Backups().isEmpty());
  for (auto it = before.begin(); it != before.end(); ++it) {
    if (it.key() == QString(ts::KEMPRN) || it.key() == QString(ts::KEMLINK)) continue;
    EXPECT_EQ(ReadAll(storage::Folders().DBFPath + it.key()), it.value()) << it.key().toStdString();
  }
  EXPECT_EQ(Column(Pc(ts::KEMPRN), "PRN_LINE"), QStringList({"x"}));
  EXPECT_TRUE(totals.shown.isEmpty());
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_TRUE(answers.prompts().isEmpty()) << answers.prompts().join('\n').toStdString();
}

TEST_F(UploadForm, AHeldTableStopsTheUploadBeforeAnythingIsTaken) {
  const struct {
    const char* what;
    bool ourOwn;  // held by a table of ours, else by another program's lock
  } cases[] = {{"open in a viewer of ours", true}, {"held by another program's lock", false}};
  for (const auto& c : cases) {
    vbmsg::ScopedResponder answers;
    DBFEdit viewer;
    int fd = -1;
    if (c.ourOwn) {
      ASSERT_TRUE(viewer.FileOpen(Pc(ts::KEMAUDTL)));
    } else {
      fd = ::open(QFile::encodeName(Pc(ts::KEMAUDTL)).constData(), O_RDONLY);
      ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    }
    frmUploadSelect* f = Open({0, 1, 0, 0, 0, 0});
    bool waited = false;
    // Tied to this case: the refusal comes before any event is handled, and
    // a timer left queued would write into the next test's stack.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { waited = handheldsim::Manager::Instance().FlushWaiting(); });
    f->cmdOK->click();
    viewer.FileClose();
    if (fd >= 0) ::close(fd);
    ASSERT_EQ(answers.calls().size(), 1) << c.what;
    EXPECT_TRUE(answers.calls()[0].prompt.startsWith(kFileError)) << c.what;
    EXPECT_EQ(answers.calls()[0].buttons, vbmsg::vbCritical) << c.what;
    EXPECT_FALSE(waited) << c.what;
    EXPECT_TRUE(Backups().isEmpty()) << c.what;
    EXPECT_TRUE(DapFiles().isEmpty()) << c.what;
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmUploadSelect"))) << c.what;
    EXPECT_TRUE(forms::State().MainSyncLoaded) << c.what;
  }
}

// The file that stands at path (its inode): a table replaced by rename is
// another file, whatever bytes it holds.
// Another program takes its lock after OK has tested the tables: before the
// HotSync button, or once the HotSync has started. The tables are tested
// again before the handheld sends any of them, so that nothing replaces a
// table another program holds (its writes would go into a file no longer
// there); the handheld keeps its orders for the next upload.
TEST_F(UploadForm, ALockTakenAfterOkStopsTheHotSyncBeforeAnyTableIsReplaced) {
  const struct {
    const char* when;
    bool atStart;  // taken once the HotSync has started, else before its button
  } cases[] = {{"before the HotSync button", false}, {"when the HotSync started", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Fresh();
    vbmsg::ScopedResponder answers;
    TotalsWatcher totals;
    QMap<QString, QByteArray> before;
    for (const QString& t : QDir(storage::Folders().DBFPath).entryList(QDir::Files))
      before[t] = ReadAll(storage::Folders().DBFPath + t);
    const ino_t table = FileAt(Pc(ts::KEMORHDR));
    const QString letter = hhstatus::State().HHUploadCheck.value(basCommon::FindHHEntry("Bob") - 1);
    std::unique_ptr<OtherProgram> other;
    auto lock = [&] {
      other = std::make_unique<OtherProgram>(Pc(ts::KEMORHDR), false, true);
      EXPECT_TRUE(other->locked());
    };
    frmUploadSelect* f = Open({1, 0, 0, 0, 0, 0});
    ASSERT_TRUE(f);
    QObject scope;
    if (c.atStart)
      QObject::connect(f->SFUpload, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
        if (status == 1 && !other) lock();
      });
    testwait::WhenTrue(
        &scope, [] { return handheldsim::Manager::Instance().FlushWaiting(); },
        [&] {
          if (!c.atStart) lock();
          QString error;
          EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(QStringLiteral("Bob"), {}, &error))
              << error.toStdString();
        });
    f->cmdOK->click();
    ASSERT_TRUE(other && other->locked());
    ASSERT_EQ(answers.calls().size(), 1) << answers.prompts().join('\n').toStdString();
    EXPECT_TRUE(answers.calls()[0].prompt.startsWith(kFileError)) << answers.calls()[0].prompt.toStdString();
    EXPECT_TRUE(answers.calls()[0].prompt.contains(ts::KEMORHDR)) << answers.calls()[0].prompt.toStdString();
    EXPECT_EQ(answers.calls()[0].buttons, vbmsg::vbCritical);
    EXPECT_EQ(FileAt(Pc(ts::KEMORHDR)), table);
    QMap<QString, QByteArray> after;
    for (const QString& t : QDir(storage::Folders().DBFPath).entryList(QDir::Files))
      after[t] = ReadAll(storage::Folders().DBFPath + t);
    EXPECT_EQ(QStringList(after.keys()).join(' ').toStdString(), QStringList(before.keys()).join(' ').toStdString());
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
    EXPECT_EQ(hhstatus::State().HHUploadCheck.value(basCommon::FindHHEntry("Bob") - 1), letter);
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmUploadSelect")));
    EXPECT_TRUE(forms::State().MainSyncLoaded);
    other.reset();

    // Once the other program has let go, the next upload takes the orders.
    f = Open({1, 0, 0, 0, 0, 0});
    PressLater();
    f->cmdOK->click();
    EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE"), QStringList({"710", "711", "712", "P1", "P2"}));
    EXPECT_TRUE(DapFiles().isEmpty());
  }
}

// The lock comes once the uploads are queued, before the headers are sent:
// the HotSync cannot replace a table another program holds, so that
// transfer fails and the group takes the road of one that did not arrive
// whole. Nothing of the PC's is lost or doubled, and the handheld keeps its
// orders for the next upload.
TEST_F(UploadForm, ALockTakenOnceTheUploadsAreQueuedFailsThatTransferAndPutsTheGroupBack) {
  vbmsg::ScopedResponder answers;
  TotalsWatcher totals;
  QMap<QString, QByteArray> before;
  for (const QString& t : {QString(ts::KEMORHDR), QString(ts::KEMORLIN)}) before[t] = ReadAll(Pc(t));
  const ino_t table = FileAt(Pc(ts::KEMORHDR));
  std::unique_ptr<OtherProgram> other;
  frmUploadSelect* f = Open({1, 0, 0, 0, 0, 0});
  ASSERT_TRUE(f);
  QObject scope;
  // After the form's own handler: the first report is the links table's,
  // whose handling queues the uploads.
  QObject::connect(f->SFUpload, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
    if (status == 3 && !other) other = std::make_unique<OtherProgram>(Pc(ts::KEMORHDR), false, true);
  });
  PressLater();
  f->cmdOK->click();
  ASSERT_TRUE(other && other->locked());
  EXPECT_EQ(FileAt(Pc(ts::KEMORHDR)), table);
  for (auto it = before.begin(); it != before.end(); ++it)
    EXPECT_TRUE(ReadAll(Pc(it.key())) == it.value()) << it.key().toStdString() << " changed";
  ASSERT_EQ(answers.prompts().size(), 1);
  EXPECT_EQ(answers.prompts()[0], LoadResString(46059).arg("Orders", LoadResString(2126)));
  EXPECT_TRUE(totals.shown.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Pc(ts::PendingMergeRecord)));
  other.reset();

  f = Open({1, 0, 0, 0, 0, 0});
  PressLater();
  f->cmdOK->click();
  EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE"), QStringList({"710", "711", "712", "P1", "P2"}));
  EXPECT_EQ(Column(Pc(ts::KEMORLIN), "L_ORDCODE"), QStringList({"710", "711", "711", "712", "P1", "P1", "P2"}));
  EXPECT_TRUE(DapFiles().isEmpty());
}

TEST_F(UploadForm, NoGroupChosenSavesTheNamedTemplateAndSyncsNothing) {
  vbmsg::ScopedResponder answers;
  frmUploadSelect* f = Open({2, 0, 0, 0, 0, 0});  // grayed: not chosen
  f->cboSettings->setEditText(QStringLiteral("Weekly"));
  bool waited = false;
  QObject scope;  // a timer left queued must die with this test
  QTimer::singleShot(0, &scope, [&] { waited = handheldsim::Manager::Instance().FlushWaiting(); });
  f->cmdOK->click();
  EXPECT_EQ(ReadAll(storage::Folders().UploadTemplatePath + "Weekly.ust"),
            QByteArray("Orders=2\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n"));
  EXPECT_FALSE(waited);
  EXPECT_TRUE(Backups().isEmpty());
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmUploadSelect")));
  EXPECT_TRUE(forms::State().MainSyncLoaded);

  // Typed again with nothing ticked: every value 0.
  f = Open();
  f->cboSettings->setEditText(QStringLiteral("Weekly"));
  f->cboSettings_Click();
  f->cmdClear_Click();
  f->cmdOK->click();
  EXPECT_EQ(ReadAll(storage::Folders().UploadTemplatePath + "Weekly.ust"),
            QByteArray("Orders=0\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n"));
  EXPECT_TRUE(answers.prompts().isEmpty());
}

TEST_F(UploadForm, AnAbortedSessionKeepsThePcsOrdersAndSaysWhatHappened) {
  vbmsg::ScopedResponder answers;
  TotalsWatcher totals;
  const QByteArray hdr = ReadAll(Pc(ts::KEMORHDR)), lin = ReadAll(Pc(ts::KEMORLIN));
  frmUploadSelect* f = Open({1, 0, 0, 0, 0, 0});
  handheldsim::SessionOptions o;
  o.abortAfter = 2;  // the links table and the headers arrived, the lines not
  PressLater(o);
  f->cmdOK->click();
  EXPECT_EQ(ReadAll(Pc(ts::KEMORHDR)), hdr);
  EXPECT_EQ(ReadAll(Pc(ts::KEMORLIN)), lin);
  EXPECT_TRUE(totals.shown.isEmpty());
  ASSERT_EQ(answers.prompts().size(), 1);
  EXPECT_EQ(answers.prompts()[0], LoadResString(46058).arg("Orders", LoadResString(2126)));
  // The copies and the backup both still hold the PC's orders.
  EXPECT_EQ(ReadAll(Pc(QStringLiteral("KEMORHDR.DAP"))), hdr);
  ASSERT_EQ(Backups().size(), 1);
  EXPECT_EQ(ReadAll(storage::Folders().BackupPath + Backups()[0] + "/KEMORHDR.DBF"), hdr);
  EXPECT_EQ(hhstatus::State().HHUploadCheck.value(basCommon::FindHHEntry("Bob") - 1), QString());

  // The next HotSync brings the orders once.
  f = Open({1, 0, 0, 0, 0, 0});
  PressLater();
  f->cmdOK->click();
  EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE"), QStringList({"710", "711", "712", "P1", "P2"}));
  EXPECT_TRUE(DapFiles().isEmpty());
}

// The headers arrived, the lines not, and another program holds the
// headers so that they cannot be put back: the box says what waits and
// what puts it back, not that the tables are as before.
TEST_F(UploadForm, AHalfUploadThatCannotBePutBackSaysWhatWaits) {
  vbmsg::ScopedResponder answers;
  const QByteArray hdr = ReadAll(Pc(ts::KEMORHDR)), lin = ReadAll(Pc(ts::KEMORLIN));
  frmUploadSelect* f = Open({1, 0, 0, 0, 0, 0});
  std::unique_ptr<OtherProgram> other;
  int reported = 0;
  QObject scope;
  QObject::connect(f->SFUpload, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
    if (status == 3 && ++reported == 2) other = std::make_unique<OtherProgram>(Pc(ts::KEMORHDR), false, true);
  });
  handheldsim::SessionOptions o;
  o.abortAfter = 2;
  PressLater(o);
  f->cmdOK->click();
  ASSERT_TRUE(other && other->locked());
  ASSERT_EQ(answers.prompts().size(), 1);
  const QString said = answers.prompts()[0];
  EXPECT_TRUE(said.startsWith(LoadResString(46058).arg("Orders", LoadResString(2127).arg("KEMORHDR.DBF"))))
      << said.toStdString();
  EXPECT_FALSE(said.contains(LoadResString(2125))) << said.toStdString();
  // What arrived of the headers stays in them, as the box says.
  EXPECT_TRUE(said.contains("could not be put back yet, so it stays in KEMORHDR.DBF, and")) << said.toStdString();
  EXPECT_NE(ReadAll(Pc(ts::KEMORHDR)), hdr);
  EXPECT_EQ(ReadAll(Pc(ts::KEMORLIN)), lin);
  EXPECT_TRUE(pendingmerge::Holds({QStringLiteral("KEMORHDR.DBF")}));

  other.reset();
  EXPECT_EQ(pendingmerge::Finish().outcome, pendingmerge::Outcome::Finished);
  EXPECT_EQ(ReadAll(Pc(ts::KEMORHDR)), hdr);
  EXPECT_EQ(ReadAll(Pc(ts::KEMORLIN)), lin);
  EXPECT_FALSE(pendingmerge::Pending());
}

TEST_F(UploadForm, ATableTheHandheldLacksIsReportedAsSuch) {
  vbmsg::ScopedResponder answers;
  WritePc(ts::KEMCUST, MakeTable(QStringLiteral("KEMCUST"), {Row{}}));
  const QByteArray cust = ReadAll(Pc(ts::KEMCUST));
  frmUploadSelect* f = Open({0, 0, 0, 0, 1, 0});  // Customers: not on Bob's handheld
  PressLater();
  f->cmdOK->click();
  EXPECT_EQ(ReadAll(Pc(ts::KEMCUST)), cust);
  ASSERT_EQ(answers.prompts().size(), 1);
  EXPECT_EQ(answers.prompts()[0], LoadResString(46059).arg("Customers", LoadResString(2125)));
}

// A full disk at the backup OK makes is told as the full disk it is, with
// the folder to make room in, not as a held table; nothing is copied aside
// or uploaded.
TEST_F(UploadForm, AFullDiskAtTheBackupIsToldAsAFullDiskNotALock) {
  vbmsg::ScopedResponder answers;
  const QByteArray hdr = ReadAll(Pc(ts::KEMORHDR));
  {
    const diskrefusal::Scope full(ENOSPC);
    Open({1, 0, 0, 0, 0, 0})->cmdOK->click();
  }
  ASSERT_EQ(answers.prompts().size(), 1);
  const QString said = answers.prompts()[0];
  EXPECT_TRUE(said.startsWith(LoadResString(46023) + "\r\n" +
                              LoadResString(2185).arg(basCommon::FolderShown(storage::Folders().BackupPath)) + "\r\n"))
      << said.toStdString();
  EXPECT_TRUE(said.endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC)) + ".")) << said.toStdString();
  EXPECT_FALSE(said.contains(LoadResString(46024))) << said.toStdString();
  EXPECT_TRUE(DapFiles().isEmpty());
  EXPECT_TRUE(Backups().isEmpty());
  EXPECT_EQ(ReadAll(Pc(ts::KEMORHDR)), hdr);
}

TEST_F(UploadForm, AuditsWithoutOrdersStillKeepThePcsAuditRecords) {
  vbmsg::ScopedResponder answers;
  TotalsWatcher totals;
  WritePc(ts::KEMAUDTH, MakeTable(QStringLiteral("KEMAUDTH"), {Row{{{"A_ORDCODE", QStringLiteral("P0")}}},
                                                               Row{{{"A_ORDCODE", QStringLiteral("P1")}}}}));
  WriteHandheld(QStringLiteral("KEMAUDTH"), MakeTable(QStringLiteral("KEMAUDTH"), {Row{{{"A_ORDCODE", QStringLiteral("709")}}}}));
  frmUploadSelect* f = Open({0, 1, 0, 0, 0, 0});
  PressLater();
  f->cmdOK->click();
  // The handheld's, then the PC's earlier ones.
  EXPECT_EQ(Column(Pc(ts::KEMAUDTH), "A_ORDCODE"), QStringList({"709", "P0", "P1"}));
  EXPECT_TRUE(totals.shown.isEmpty());
  EXPECT_TRUE(DapFiles().isEmpty());
}

TEST_F(UploadForm, OpenedToEditTemplatesItAsksBeforeUploading) {
  using Flag = bool forms::TemplateRequest::*;
  const Flag flags[] = {&forms::TemplateRequest::EditTemplateMode, &forms::TemplateRequest::FromConfigurator,
                        &forms::TemplateRequest::FromQCResults};
  for (Flag flag : flags) {
    forms::TemplateRequest request;
    request.*flag = true;
    request.QCViewTarget = QStringLiteral("weekly.ust");
    WriteAll(storage::Folders().UploadTemplatePath + "Weekly.ust", "Orders=1\r\n");
    vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbNo; });
    frmUploadSelect* f = Open({}, request);
    if (flag == &forms::TemplateRequest::FromQCResults) {
      EXPECT_FALSE(f->cboSettings->isEnabled());
      EXPECT_EQ(f->Boxes(), QList<int>({1, 0, 0, 0, 0, 0}));
    } else {
      f->cboSettings->setCurrentIndex(0);
      f->cboSettings_Click();
      f->chkAudHH->setCheckState(Qt::Checked);
    }
    f->cmdOK->click();
    EXPECT_EQ(answers.prompts(), QStringList({LoadResString(46054)}));
    EXPECT_EQ(answers.calls()[0].buttons, vbmsg::vbYesNo + vbmsg::vbQuestion);
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmUploadSelect")));
    EXPECT_TRUE(Backups().isEmpty());
    // The boxes were saved all the same.
    EXPECT_TRUE(ReadAll(storage::Folders().UploadTemplatePath + "Weekly.ust").startsWith("Orders=1\r\n"));
  }
  // The Configurator's hand-over went with the window.
  EXPECT_FALSE(Open()->OpenedOn().FromConfigurator);
  forms::Unload(QStringLiteral("frmUploadSelect"));
}

TEST_F(UploadForm, AQuickButtonRunsItsTemplateWhileTheFormLoads) {
  vbmsg::ScopedResponder answers;
  TotalsWatcher totals;
  WriteAll(storage::Folders().UploadTemplatePath + "Daily.ust", "Orders=1\r\nPrint Spooler=1\r\n");
  forms::TemplateRequest run;
  run.RunTemplate = QStringLiteral("DAILY");
  PressLater();
  frmUploadSelect* f = Open({}, run);
  ASSERT_TRUE(f);
  f->Unload();
  EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE").size(), 5);
  EXPECT_EQ(Column(Pc(ts::KEMPRN), "PRN_LINE"), QStringList({"x"}));
  EXPECT_EQ(totals.shown.size(), 1);
  // The template was written again in its whole form.
  EXPECT_EQ(ReadAll(storage::Folders().UploadTemplatePath + "Daily.ust"),
            QByteArray("Orders=1\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=1\r\nCustomers=0\r\nItems=0\r\n"));
}

// The wait for Bob's HotSync: the Manager comes to the front, and keeps it
// when the window system hands the front back to the upload window late
// (the activation of the click that started the upload arriving after the
// Manager's), so that its HotSync buttons are never covered.
TEST_F(UploadForm, WhileTheUploadWaitsTheManagerStaysInFrontOfTheUploadWindow) {
  vbmsg::ScopedResponder answers;
  TotalsWatcher totals;
  ASSERT_TRUE(handheldsim::Manager::Instance().Start());
  QWidget* manager = handheldsim::Manager::Instance().Window();
  ASSERT_TRUE(manager && manager->isMinimized());
  frmUploadSelect* f = Open({1, 0, 0, 0, 0, 0});
  ASSERT_TRUE(f);
  f->Show();
  f->activateWindow();
  ASSERT_TRUE(testwait::Until([f] { return QApplication::activeWindow() == f; }));
  bool late = false, uploadActiveAgain = false, managerInFront = false, minimised = true;
  QObject watch;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &watch, [&](QWindow* w) {
    if (late && w && w == f->windowHandle()) uploadActiveAgain = true;
  });
  testwait::WhenTrue(
      &timers,
      [manager] { return handheldsim::Manager::Instance().FlushWaiting() && QApplication::activeWindow() == manager; },
      [&] {
        minimised = manager->isMinimized();
        late = true;
        f->activateWindow();  // as the window system may do
        managerInFront =
            testwait::Until([&] { return uploadActiveAgain && QApplication::activeWindow() == manager; });
        QString error;
        EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(QStringLiteral("Bob"), {}, &error)) << error.toStdString();
      });
  f->cmdOK->click();
  EXPECT_FALSE(minimised);
  EXPECT_TRUE(uploadActiveAgain);
  EXPECT_TRUE(managerInFront);
  EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE"), QStringList({"710", "711", "712", "P1", "P2"}));
  EXPECT_TRUE(manager->isMinimized());  // back as it was once the wait is over
}
