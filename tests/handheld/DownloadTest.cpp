/*
 * Drives the two windows that send tables to a handheld, frmTableSelectDL and frmTableSelectCL,
 * against a simulated HotSync. A test opens a window with its boxes set, arms PressWhenWaiting,
 * which stands in for the user pressing the HotSync button, and then clicks OK. The click returns
 * when the transfer is over or refused, so the press has to be armed before it, and StopPressing
 * ends the wait where no HotSync is expected. Results are read from the manager's log, the
 * handheld's tables, the status file and the message boxes, which a ScopedResponder answers.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTextStream>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "HandheldFixture.h"
#include "forms/FormsState.h"
#include "handheld/HandheldWindows.h"
#include "handheld/frmTableSelect.h"
#include "hotsync/AttendedUpload.h"
#include "hotsync/UploadTemplate.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "handheldsim/HandheldTool.h"
#include "handheldsim/SFrmAX40.h"
#include "quality/QualityState.h"
#include "storage/StorageState.h"

namespace ts = tableset;

namespace {

const QString kFileError =
    QStringLiteral("File Error!\r\nTables are locked or opened by another application. Transfer aborted.");

class DownloadWindow : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    RegisterHandheldWindows();
  }
  // Boxes stand in the order Customers, Items, Setup Tables, with 0 for empty, 1 for checked and 2
  // for grey. They are set after loading, so a request that runs a template while the window loads
  // does not see them; an empty list leaves the window as it opened.
  frmTableSelectDL* OpenDL(const QList<int>& boxes = {}, const forms::TemplateRequest& request = {}) {
    auto* f = forms::Load<frmTableSelectDL>(request);
    if (f && !boxes.isEmpty()) f->SetBoxes(boxes);
    return f;
  }
  // Here the first box is chkOrHdr, and the third stands for the handheld totals, KEMAUDHH.
  frmTableSelectCL* OpenCL(const QList<int>& boxes = {}) {
    auto* f = forms::Load<frmTableSelectCL>();
    if (f && !boxes.isEmpty()) f->SetBoxes(boxes);
    return f;
  }
  // The transfers of the last HotSync, as the manager logged them.
  QStringList Downloads() const {
    QStringList out;
    for (const QString& line : handheldsim::Manager::Instance().LastLog()) {
      const int at = int(line.indexOf(QStringLiteral("Download of ")));
      // The 12 is the length of "Download of "; what follows, up to the next space, names the
      // file.
      if (at >= 0) out << handheldsim::TableNameOf(line.mid(at + 12).section(QLatin1Char(' '), 0, 0));
    }
    return out;
  }
  QString Dump(const QString& table) {
    QString out, err;
    QTextStream o(&out), e(&err);
    handheldsim::RunHandheldTool({QStringLiteral("--palm"), palm, QStringLiteral("dump"), sales1.name, table}, o, e);
    return out;
  }
  QByteArray Template(const QString& file) const { return ReadAll(storage::Folders().DownloadTemplatePath + file); }
};

TEST_F(DownloadWindow, AClickTogglesABoxAndOnlyATemplateGreysIt) {
  frmTableSelectCL* f = OpenCL({2, 0, 0});
  ASSERT_NE(f, nullptr);
  f->chkOrHdr->click();  // grey, set by a template, becomes checked
  EXPECT_EQ(f->Boxes().value(0), 1);
  f->chkOrHdr->click();
  EXPECT_EQ(f->Boxes().value(0), 0);
  // From grey the clicks run 2, 1, 0, 1: a click does not lead back to grey.
  f->chkOrHdr->click();
  EXPECT_EQ(f->Boxes().value(0), 1);
  f->cmdCancel->click();
}

TEST_F(DownloadWindow, TemplatesReadByCaptionAndWrittenInCaptionOrder) {
  // Small letters in a caption and blanks behind a value are accepted, but a blank before the
  // caption makes it an unknown one, so Setup Tables stays unchecked below.
  WriteAll(storage::Folders().DownloadTemplatePath + "Mixed.dst", "customers=1\r\n Setup Tables=1\r\nItems=1   \r\n");
  frmTableSelectDL* f = OpenDL({0, 0, 0});
  ASSERT_EQ(f->cboSettings->count(), 1);
  f->cboSettings->setCurrentIndex(0);
  // The handler is called directly, as the tests do after choosing an entry from code.
  f->cboSettings_Click();
  EXPECT_EQ(f->chkCust->checkState(), Qt::Checked);
  EXPECT_EQ(f->chkItem->checkState(), Qt::Checked);
  EXPECT_EQ(f->chkSetup->checkState(), Qt::Unchecked);

  f->SetBoxes({1, 0, 2});
  f->cboSettings->setEditText(QStringLiteral("Route1"));
  EXPECT_TRUE(f->cmdSave_Click());
  // The lines come in the order of the boxes, and the grey state is kept as 2.
  EXPECT_EQ(Template("Route1.dst"), QByteArray("Customers=1\r\nItems=0\r\nSetup Tables=2\r\n"));
  EXPECT_EQ(f->cboSettings->itemText(f->cboSettings->count() - 1), QStringLiteral("Route1"));

  // Another case of the name rewrites the same file and adds no entry.
  f->SetBoxes({0, 1, 1});
  f->cboSettings->setEditText(QStringLiteral("ROUTE1"));
  EXPECT_TRUE(f->cmdSave_Click());
  // Mixed and Route1, in the list as in the folder.
  EXPECT_EQ(f->cboSettings->count(), 2);
  EXPECT_EQ(QDir(storage::Folders().DownloadTemplatePath).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(Template("Route1.dst"), QByteArray("Customers=0\r\nItems=1\r\nSetup Tables=1\r\n"));
}

TEST_F(DownloadWindow, TemplateValuesFollowTheLastCharacterAndABadValueEndsTheReading) {
  // A caption the file does not name keeps its box, as Customers does in the first case. There
  // Items=10 counts as 0, its last character, and in the second case Items= ends in no digit and
  // gives 0. In the fourth the 7 is no valid state: Customers before it has been set, Items after
  // it is not read. The last case shows that a line may end in CR, LF or both.
  const struct {
    const char* text;
    QList<int> before, after;
  } cases[] = {
      {"Items=10\r\n", {1, 1, 1}, {1, 0, 1}},
      {"Items=\r\nCustomers=2\r\n", {1, 1, 1}, {2, 0, 1}},
      {"Items=1\r\n", {0, 0, 2}, {0, 1, 2}},
      {"Customers=1\r\nSetup Tables=7\r\nItems=1\r\n", {0, 0, 0}, {1, 0, 0}},
      {"Customers=1\rItems=1\nSetup Tables=1\r\n", {0, 0, 0}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    WriteAll(storage::Folders().DownloadTemplatePath + "T.dst", c.text);
    frmTableSelectDL* f = OpenDL(c.before);
    f->cboSettings->setCurrentIndex(0);
    f->cboSettings_Click();
    EXPECT_EQ(f->Boxes(), c.after) << c.text;
    // The next round must open a new window, whose list is filled from the rewritten file.
    f->Unload();
  }
}

TEST_F(DownloadWindow, DeleteRemovesTheFileTheEntryAndTheChoice) {
  WriteAll(storage::Folders().DownloadTemplatePath + "A.dst", "Customers=1\r\n");
  frmTableSelectDL* f = OpenDL();
  // A name typed in but not saved has no file behind it.
  f->cboSettings->setEditText(QStringLiteral("Nothing"));
  f->cmdDelete->click();  // no such file: nothing changes
  EXPECT_EQ(f->cboSettings->count(), 1);
  f->cboSettings->setCurrentIndex(0);
  f->cboSettings_Click();
  f->cmdDelete->click();
  EXPECT_EQ(f->cboSettings->count(), 0);
  EXPECT_FALSE(QFileInfo::exists(storage::Folders().DownloadTemplatePath + "A.dst"));
  // Deleting also takes back the box the template had set: Customers was 1 after the click above.
  EXPECT_EQ(f->Boxes(), (QList<int>{0, 0, 0}));
}

TEST_F(DownloadWindow, EverythingChosenSendsTenTablesAtTheStartAndMarksTheHandheldSent) {
  vbmsg::ScopedResponder answers;
  frmTableSelectDL* f = OpenDL({1, 1, 1});
  QString stepAfterStart;
  // The step is noted while the control reports status 1, because the window is gone once the
  // click returns.
  QObject::connect(f->SFDownload, &SFrmAX40::HotSyncStatus, f, [&](int status, int) {
    if (status == 1) stepAfterStart = f->DownloadStep();
  });
  PressWhenWaiting(sales1.name);
  f->cmdOK->click();
  ASSERT_TRUE(pressed);
  EXPECT_EQ(stepAfterStart, QStringLiteral("C>D"));
  // Setup Tables brings the first seven, Customers KEMCUST, and Items the last two. The setup
  // tables go first although their box is the last.
  EXPECT_EQ(Downloads(), (QStringList{"KEMSETUP", "KEMCOMP", "KEMHELP", "KEMPRINT", "KEMSTAX", "KEMPAY", "KEMLINK",
                                      "KEMCUST", "KEMITEM", "KEMBARIN"}));
  EXPECT_EQ(gateRuns, 1);
  // The request to start the HotSync is the sole message; a download that went well adds none.
  EXPECT_EQ(answers.prompts(), QStringList{LoadResString(135)});
  // The comma after the line break means that the first column is empty and the customer code is
  // the second.
  EXPECT_TRUE(Dump("KEMCUST").contains(QStringLiteral("\n,C100,"))) << Dump("KEMCUST").toStdString();
  EXPECT_TRUE(Dump("KEMCUST").contains(QStringLiteral("\n,C200,")));
  EXPECT_EQ(storage::State().LastHSUser, QStringLiteral("Sales 1"));
  const QByteArray status = ReadAll(basCommon::HHStatusFilePath());
  // The mark is the 61st byte, at index 60, so a shorter file must end the test before at() reads
  // past its end.
  ASSERT_GE(status.size(), 61);
  EXPECT_EQ(status.at(60), 'S');
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmTableSelectDL")));
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

TEST_F(DownloadWindow, AHotSyncThatIsNotOursOrNotWholeMarksNothing) {
  QString error;
  handheldsim::HotSyncUser stranger;
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Stranger"), &stranger, &error));
  handheldsim::SessionOptions other;
  other.creatorId = 0x41424344;
  handheldsim::SessionOptions aborted;
  // Customers and Items make three tables; the session breaks off after the first, which is why
  // one transfer is logged and still nothing may be marked.
  aborted.abortAfter = 1;
  const struct {
    const char* what;
    QString user;
    handheldsim::SessionOptions options;
    QList<int> boxes;
    int sent;
    int messages;  // beside 135
  } cases[] = {
      {"another application", QStringLiteral("Sales 1"), other, {1, 0, 0}, 0, 1},
      {"a user without a links record", QStringLiteral("Stranger"), {}, {1, 0, 0}, 0, 1},
      {"an aborted HotSync", QStringLiteral("Sales 1"), aborted, {1, 1, 0}, 1, 1},
  };
  for (const auto& c : cases) {
    vbmsg::ScopedResponder answers;
    storage::State().LastHSUser.clear();
    frmTableSelectDL* f = OpenDL(c.boxes);
    PressWhenWaiting(c.user, c.options);
    f->cmdOK->click();
    ASSERT_TRUE(pressed) << c.what;
    EXPECT_EQ(Downloads().size(), c.sent) << c.what;
    // Message 135 asks for the HotSync in each case; the one beside it reports what went wrong.
    EXPECT_EQ(answers.calls().size(), 1 + c.messages) << c.what;
    const QByteArray status = ReadAll(basCommon::HHStatusFilePath());
    // A status file too short to hold the mark counts as not sent, just as one with another
    // character there.
    EXPECT_TRUE(status.size() < 61 || status.at(60) != 'S') << c.what;
    EXPECT_TRUE(forms::State().MainSyncLoaded) << c.what;
  }
}

// The attended walk: Orders uploaded, two more orders taken, All tables
// downloaded (the PC's links record still that of the upload before them),
// Orders uploaded again: the PC records the handheld's last order, not the
// number the download gave back to its links record.
TEST_F(DownloadWindow, AnUploadAfterADownloadRecordsTheHandheldsLastOrder) {
  vbmsg::ScopedResponder answers;
  QString error;
  // Uploads Orders without a window: the control reports its status to run, which has to live
  // until the queue is flushed. HSQueueRunning is set around the flush alone, so the next download
  // finds it cleared.
  auto upload = [&] {
    SFrmAX40 control;
    control.Enabled = true;
    AttendedUpload::Choice orders;
    orders.chosen[UploadTemplate::Orders] = true;
    AttendedUpload::Run run(control, orders);
    QObject::connect(&control, &SFrmAX40::HotSyncStatus, [&run](int s, int a) { run.HotSyncStatus(s, a); });
    PressWhenWaiting(sales1.name);
    hotsync::State().HSQueueRunning = true;
    SF_FlushCommandQueue(QStringLiteral("Synchronizing KEM Plovix data..."));
    hotsync::State().HSQueueRunning = false;
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(run.Problems().isEmpty()) << run.Problems().join('\n').toStdString();
  };
  // A 9 and the user's number filled up to five digits: number 12 would give 900012.
  const QString machine = QStringLiteral("9%1").arg(sales1.id, 5, 10, QLatin1Char('0'));
  ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(), sales1, 4, 2, nullptr, &error)) << error.toStdString();
  upload();
  // Four orders so far, so the PC's record says 4. The two taken next bring the handheld to 6,
  // while the PC still has 4 to send with the download.
  EXPECT_EQ(Column(Pc(ts::KEMLINK), "LK_LSTONUM"), QStringList({"4"}));
  ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(), sales1, 2, 2, nullptr, &error)) << error.toStdString();

  frmTableSelectDL* f = OpenDL({1, 1, 1});
  PressWhenWaiting(sales1.name);
  f->cmdOK->click();
  ASSERT_TRUE(pressed);
  palmdb::Table link;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(), QStringLiteral("KEMLINK"), &link, &error));
  ASSERT_EQ(link.Value(0, link.FieldIndex("LK_LSTONUM")).trimmed(), QStringLiteral("4"));  // the PC's, as sent

  upload();
  EXPECT_EQ(Column(Pc(ts::KEMLINK), "LK_MACH_ID"), QStringList({machine}));
  // The 4 that came back with the download must not win: the handheld's sixth order is the last
  // one.
  EXPECT_EQ(Column(Pc(ts::KEMLINK), "LK_LSTONUM"), QStringList({"6"}));
  EXPECT_EQ(storage::State().SyncLastOrder, machine + "6");
  // Index 5 is the sixth order header; fewer rows would give an empty string and fail the
  // comparison.
  EXPECT_EQ(Column(Pc(ts::KEMORHDR), "H_ORDCODE").value(5), machine + "6");
}

TEST_F(DownloadWindow, ALockedTableStopsTheDownloadBeforeAnythingIsSent) {
  vbmsg::ScopedResponder answers;
  // flock belongs to the opened file and not to the process, so this lock also stands against the
  // program's own opening of the table in the same process. A file opened for reading is enough
  // for an exclusive lock, and closing it gives the lock back.
  const int fd = ::open(QFile::encodeName(Pc(ts::KEMBARIN)).constData(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  frmTableSelectDL* f = OpenDL({0, 1, 0});
  PressWhenWaiting(sales1.name);
  f->cmdOK->click();
  StopPressing();
  ::close(fd);
  EXPECT_FALSE(pressed);
  // First the request for the HotSync, then the error: the tables are tried after the user has
  // been asked, but before anything is sent.
  ASSERT_EQ(answers.calls().size(), 2);
  EXPECT_TRUE(answers.calls()[1].prompt.startsWith(kFileError));
  EXPECT_EQ(answers.calls()[1].buttons, vbmsg::vbCritical);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmTableSelectDL")));
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

TEST_F(DownloadWindow, ATableWithoutFieldsStopsTheDownloadBeforeAnythingIsSent) {
  vbmsg::ScopedResponder answers;
  // KEMHELP is one of the setup tables, so the third box brings it into this download.
  WritePc(ts::KEMHELP, palmdb::Table());
  const QStringList before = QDir(Handheld()).entryList(QDir::Files);
  frmTableSelectDL* f = OpenDL({1, 0, 1});
  PressWhenWaiting(sales1.name);
  f->cmdOK->click();
  StopPressing();
  EXPECT_FALSE(pressed);
  ASSERT_EQ(answers.calls().size(), 2);
  EXPECT_EQ(answers.calls()[1].prompt, LoadResString(28170).arg(QStringLiteral("KEMHELP.DBF")));
  EXPECT_EQ(answers.calls()[1].buttons, vbmsg::vbCritical);
  // Not even the tables that are in order may have left a new file on the handheld.
  EXPECT_EQ(QDir(Handheld()).entryList(QDir::Files), before);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmTableSelectDL")));
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

// A field the handheld cannot take (a type byte of 0), or a table whose
// database its reader would refuse (a field named by blanks only, a type
// in lower case, which the engine reads but the handheld does not), stops
// the download before the HotSync, as a table without fields does.
TEST_F(DownloadWindow, ATableTheHandheldCannotReadStopsTheDownloadBeforeAnythingIsSent) {
  const struct {
    const char* name;
    DbfFieldDef field;
    int message;
    const char* why;
  } cases[] = {{"type byte 0", {QStringLiteral("HELP"), '\0', 10, 0}, 28171, "field 1 has the unknown type 0x00"},
               {"a name of blanks", {QStringLiteral("   "), 'C', 10, 0}, 28172, "bad definition of field 1"},
               {"a lower-case type", {QStringLiteral("HELP"), 'c', 10, 0}, 28172, "bad definition of field 1"}};
  for (const auto& c : cases) {
    vbmsg::ScopedResponder answers;
    palmdb::Table help;
    help.fields = {c.field};
    help.AppendBlank();
    WritePc(ts::KEMHELP, help);
    const QStringList before = QDir(Handheld()).entryList(QDir::Files);
    frmTableSelectDL* f = OpenDL({1, 0, 1});
    PressWhenWaiting(sales1.name);
    f->cmdOK->click();
    StopPressing();
    EXPECT_FALSE(pressed) << c.name;
    ASSERT_EQ(answers.calls().size(), 2) << c.name;
    const QString prompt = answers.calls()[1].prompt;
    // The message's text up to its first placeholder, so the prompt can be checked to go on with
    // the table's name without repeating the wording here.
    const QString head = LoadResString(c.message).section(QStringLiteral("%1"), 0, 0);
    EXPECT_TRUE(prompt.startsWith(head + QStringLiteral("KEMHELP.DBF"))) << c.name << ": " << prompt.toStdString();
    // The reason names the field, counted from 1.
    EXPECT_TRUE(prompt.contains(QLatin1String(c.why))) << c.name << ": " << prompt.toStdString();
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("Nothing has been sent."))) << c.name << ": " << prompt.toStdString();
    EXPECT_EQ(QDir(Handheld()).entryList(QDir::Files), before) << c.name;
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmTableSelectDL"))) << c.name;
  }
}

TEST_F(DownloadWindow, AFatalVerdictOrNoGateLeavesTheWindowOpenAndSendsNothing) {
  // First a gate whose checks find something fatal, then no checks at all: a missing gate has to
  // stop the download as well and not let it pass.
  for (bool installed : {true, false}) {
    vbmsg::ScopedResponder answers;
    gateFatal = true;
    if (!installed) configurator::SetQualityGateChecks({});
    frmTableSelectDL* f = OpenDL({1, 1, 1});
    PressWhenWaiting(sales1.name);
    f->cmdOK->click();
    StopPressing();
    EXPECT_FALSE(pressed) << installed;
    EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmTableSelectDL"))) << installed;
    // The verdict is cleared again after the refusal, so it does not stick to the next attempt.
    EXPECT_FALSE(quality::State().QCFatalFound) << installed;
    EXPECT_TRUE(forms::State().MainSyncLoaded) << installed;
    if (!installed) {
      EXPECT_EQ(answers.prompts().last(), LoadResString(50150));
    }
    // The refusal leaves the window open, so it has to be unloaded here before the next round
    // opens its own.
    f->Unload();
  }
}

TEST_F(DownloadWindow, ASetupButtonsWindowAsksBeforeItRuns) {
  // Answering No shows what happens without the run: the template is still saved and the window
  // still closes.
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbNo; });
  forms::TemplateRequest edit;
  edit.EditTemplateMode = true;
  frmTableSelectDL* f = OpenDL({1, 0, 0}, edit);
  f->cboSettings->setEditText(QStringLiteral("Morning"));
  f->cmdOK->click();
  EXPECT_EQ(answers.prompts(), QStringList{LoadResString(28094)});
  EXPECT_EQ(Template("Morning.dst"), QByteArray("Customers=1\r\nItems=0\r\nSetup Tables=0\r\n"));
  EXPECT_EQ(gateRuns, 0);
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmTableSelectDL")));
  // The mode went with the window.
  EXPECT_FALSE(OpenDL()->OpenedOn().EditTemplateMode);
  // The line above has opened a window just to look at its request.
  forms::Unload(QStringLiteral("frmTableSelectDL"));
}

TEST_F(DownloadWindow, AnInvalidTemplateNameIsRefusedAndNothingRuns) {
  vbmsg::ScopedResponder answers;
  frmTableSelectDL* f = OpenDL({1, 0, 0});
  // A name with a path in it would lead out of the template folder, so it is refused before the
  // gate runs or a HotSync is asked for.
  f->cboSettings->setEditText(QStringLiteral("../Route"));
  f->cmdOK->click();
  ASSERT_EQ(answers.calls().size(), 1);
  EXPECT_EQ(answers.prompts()[0], LoadResString(28153).arg(QStringLiteral("../Route")));
  EXPECT_EQ(gateRuns, 0);
  EXPECT_TRUE(QDir(storage::Folders().DownloadTemplatePath).entryList(QDir::Files).isEmpty());
  // Looks in the test's own folder too, in case the file was written outside the template folder.
  EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.dst")}, QDir::Files).isEmpty());
}

TEST_F(DownloadWindow, RunAtOnceRunsTheNamedTemplateWithoutAskingOrSaysItIsMissing) {
  WriteAll(storage::Folders().DownloadTemplatePath + "Route1.dst", "Customers=1\r\nItems=0\r\nSetup Tables=0\r\n");
  {
    vbmsg::ScopedResponder answers;
    forms::TemplateRequest run;
    // Written in small letters, while the file is Route1.dst: the name is found whatever its case.
    run.RunTemplate = QStringLiteral("route1");
    // Armed before the window opens, since loading it with this request already runs the HotSync.
    PressWhenWaiting(sales1.name);
    frmTableSelectDL* f = OpenDL({}, run);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(Downloads(), QStringList{"KEMCUST"});
    EXPECT_FALSE(answers.prompts().contains(LoadResString(28094)));
    ASSERT_TRUE(f);
    EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmTableSelectDL")));  // the opener unloads it
    f->Unload();
  }
  {
    vbmsg::ScopedResponder answers;
    forms::TemplateRequest run;
    run.RunTemplate = QStringLiteral("Gone");
    OpenDL({}, run);
    EXPECT_EQ(answers.prompts(), QStringList{LoadResString(28155).arg(QStringLiteral("Gone"))});
    EXPECT_EQ(gateRuns, 1);  // only the first run
  }
}

TEST_F(DownloadWindow, ClearingHandheldTotalsAsksThenSendsTheEmptyCopy) {
  // The handheld starts with a totals record.
  palmdb::Table before;
  QString error;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(), QStringLiteral("KEMAUDHH"), &before, &error));
  // One record to begin with, or an empty table at the end would prove nothing.
  ASSERT_EQ(before.records.size(), 1);
  {
    vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbNo; });
    frmTableSelectCL* f = OpenCL({0, 0, 1});
    PressWhenWaiting(sales1.name);
    f->cmdOK->click();
    StopPressing();
    EXPECT_FALSE(pressed);
    EXPECT_EQ(answers.prompts(), QStringList{LoadResString(28073)});
    // After a No the window stays open with nothing sent, so the choice can still be changed.
    EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmTableSelectCL")));
    EXPECT_TRUE(forms::State().MainSyncLoaded);
    f->Unload();
  }
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbYes; });
  // The grey first box does not count as chosen: KEMAUDHH alone is sent, from the folder of empty
  // tables.
  frmTableSelectCL* f = OpenCL({2, 0, 1});
  PressWhenWaiting(sales1.name);
  f->cmdOK->click();
  ASSERT_TRUE(pressed);
  EXPECT_EQ(answers.prompts(), QStringList{LoadResString(28073)});
  EXPECT_EQ(Downloads(), QStringList{"KEMAUDHH"});
  EXPECT_TRUE(handheldsim::Manager::Instance().LastLog().join('\n').contains(storage::Folders().DBFEmptyPath));
  palmdb::Table after;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(), QStringLiteral("KEMAUDHH"), &after, &error));
  EXPECT_EQ(after.records.size(), 0);
  // Clearing does not go through the quality gate, unlike a download from the other window, yet it
  // leaves the same sent mark in the status file.
  EXPECT_EQ(gateRuns, 0);
  EXPECT_EQ(ReadAll(basCommon::HHStatusFilePath()).at(60), 'S');
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmTableSelectCL")));
}

}  // namespace
