/*
 * Drives the window that empties groups of PC tables through its own controls, and checks what is
 * left on disk, in the message boxes and in LastOutcome. A clear is started either by Open and a
 * click on OK or by RunPCTemplate, which clears while the window loads. Its warning is the first
 * box, so a refusal by the tables is looked for in the box after it. The fixture's answer function
 * decides how each box is answered. Tests of a refused clear compare against what the fixture
 * wrote: two order headers, two customers, one item and two images.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "MaintenanceFixture.h"
#include "OtherProgram.h"
#include "forms/FormsState.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/PCClear.h"
#include "maintenance/frmTableSelectPC.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"

namespace {

using Outcome = frmTableSelectPC::Outcome;
namespace G = ClearPCTemplate;

// The opening of every table refusal checked here; the tests append a line break and then the
// detail, such as the table and its holder.
const QString kFileError =
    QStringLiteral("File Error!\r\nTables are locked or opened by another application. Transfer aborted.");

// Turns group numbers into the box list SetBoxes takes: one entry per group, 1 where listed and 0
// elsewhere. The numbers index the list directly, so each must lie below GroupCount.
QList<int> Chosen(const QList<int>& groups) {
  QList<int> v(G::GroupCount, 0);
  for (int g : groups) v[g] = 1;
  return v;
}

class ClearPC : public MaintenanceTest {
 protected:
  // Both clear modes are set on the caller's copy of the request, so a flag such as
  // EditTemplateMode passes through beside them. Boxes are set only after the load, and an empty
  // list leaves them as the window loaded them; to untick everything, pass a full list of zeros.
  frmTableSelectPC* Open(const QList<int>& boxes = {}, forms::TemplateRequest request = {}) {
    request.SelectClearMode = request.SelectPCMode = true;
    auto* f = forms::Load<frmTableSelectPC>(request);
    if (f && !boxes.isEmpty()) f->SetBoxes(boxes);
    return f;
  }
  // The window loaded next on no request is in no mode of the last one.
  static bool ModesLeftSet() {
    auto* f = forms::Load<frmTableSelectPC>();
    const forms::TemplateRequest& r = f->OpenedOn();
    // Copied out before Unload, because r may refer into the window that is about to go.
    const bool set = r.SelectClearMode || r.SelectPCMode || r.EditTemplateMode;
    f->Unload();
    return set;
  }
  static QString Pct(const QString& name) { return storage::Folders().ClearPCTemplatePath + name; }
  static bool IsOpen() { return forms::IsLoaded(QStringLiteral("frmTableSelectPC")); }
  // The warning answered No, every other question Yes.
  void RefuseWarning() {
    // The fixture's responder calls answer anew for each box, so replacing it takes effect at
    // once, even halfway through a test. The low three bits of buttons hold the button set and the
    // icon lies above them: vbYesNo with vbCritical is 4 + 16 = 20, and 20 & 7 is 4 again.
    answer = [](const vbmsg::Call& c) {
      if (c.prompt == LoadResString(28074)) return vbmsg::vbNo;
      return (c.buttons & 7) == vbmsg::vbYesNo ? vbmsg::vbYes : vbmsg::vbOK;
    };
  }
};

// Two clicks give three lines of 1, since ticking Items also ticks Barcode Index. The save must
// come before the warning, or the No would lose the template.
TEST_F(ClearPC, OkWithANameSavesTheFourteenLinesFirstEvenWhenTheWarningIsRefused) {
  WriteAll(Pct("Weekly.pct"), "Customers=1\r\n");
  RefuseWarning();
  frmTableSelectPC* f = Open();
  f->chkOrHdr->click();
  f->chkItem->click();
  f->cboSettings->setEditText(QStringLiteral("Daily"));
  f->cmdOK->click();
  EXPECT_EQ(ReadAll(Pct("Daily.pct")),
            QByteArray("Order Tables=1\r\nAudit Tables=0\r\nHandheld Totals=0\r\nBarcode Index=1\r\n"
                       "Company Info=0\r\nCustomers=0\r\nHelp=0\r\nItems=1\r\nPrint Settings=0\r\n"
                       "Setup Tables=0\r\nSales Tax=0\r\nPayments=0\r\nLinks=0\r\nPC Totals=0\r\n"));
  // The new name comes first; nothing was cleared and the window stays.
  EXPECT_EQ(f->cboSettings->itemText(0), QStringLiteral("Daily"));
  // Weekly, written before the window loaded, and the new Daily.
  EXPECT_EQ(f->cboSettings->count(), 2);
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Refused);
  EXPECT_EQ(Records(Table("KEMORHDR.DBF")), 2);
  EXPECT_TRUE(Backups().isEmpty());

  // The same name in other letters rewrites that file and adds no entry;
  // a grey box is written as 2.
  f->SetBoxes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  f->cboSettings->setEditText(QStringLiteral("DAILY"));
  f->cmdOK->click();
  EXPECT_EQ(f->cboSettings->count(), 2);
  // Checked on disk as well as in the list: where file names are case-sensitive, a save under the
  // typed spelling would leave a third file, DAILY.pct, and Daily.pct with its old text.
  EXPECT_EQ(QDir(storage::Folders().ClearPCTemplatePath).entryList(QDir::Files).size(), 2);
  EXPECT_TRUE(ReadAll(Pct("Daily.pct")).startsWith("Order Tables=2\r\n"));
  EXPECT_TRUE(ReadAll(Pct("Daily.pct")).endsWith("PC Totals=1\r\n"));
}

// Each case gives a template text, the boxes ticked before it is read and the boxes expected
// after. Bad values differ: Help=10 is passed over and Links after it still counts, while Items=5
// ends the reading, so the Links line after it has no effect. Of two lines for one group the later
// wins, and a last line without a line break is read too.
TEST_F(ClearPC, ATemplateIsReadLineByLineAndTheBarcodeIndexFollowsItems) {
  const QList<int> none(G::GroupCount, 0);
  QList<int> itemsTicked = none;
  itemsTicked[G::Items] = itemsTicked[G::BarcodeIndex] = 1;
  const struct {
    const char* text;
    QList<int> before;
    QList<int> groups;  // the ticked groups afterwards
    // The group expected to end at 2, the grey state; -1 means none.
    int grey = -1;
  } cases[] = {
      {"Customers = 1 \r\n", none, {G::Customers}},
      {"Help=10\r\nLinks=1\r\n", none, {G::Links}},
      {"Customers=1\r\nItems=5\r\nLinks=1\r\n", none, {G::Customers}},
      {"Junk\r\nlinks=1\r\nLinks=0\r\nPC Totals=1", none, {G::PCTotals}},
      // Written order: the Barcode Index line comes first, then Items moves it.
      {"Barcode Index=0\r\nItems=1\r\n", none, {G::Items, G::BarcodeIndex}},
      // Items already ticked: it does not change, so the index keeps its 0.
      {"Barcode Index=0\r\nItems=1\r\n", itemsTicked, {G::Items}},
      {"Sales Tax=2\r\n", none, {}, G::SalesTax},
  };
  for (const auto& c : cases) {
    // Written before the window loads, so that the template is in its list as entry 0.
    WriteAll(Pct("T.pct"), c.text);
    frmTableSelectPC* f = Open(c.before);
    f->cboSettings->setCurrentIndex(0);
    // Qt emits activated() only for a choice the user makes, not for setCurrentIndex, so the
    // handler is called directly.
    f->cboSettings_Click();
    QList<int> expected = none;
    for (int g : c.groups) expected[g] = 1;
    if (c.grey >= 0) expected[c.grey] = 2;
    EXPECT_EQ(f->Boxes(), expected) << c.text;
    f->Unload();
  }
}

TEST_F(ClearPC, SelectAllTicksEveryGroupAndDeleteRemovesOnlyTheNamedFile) {
  WriteAll(Pct("A.pct"), "Customers=1\r\n");
  WriteAll(Pct("A1.pct"), "Items=1\r\n");
  frmTableSelectPC* f = Open();
  EXPECT_EQ(f->cboSettings->count(), 2);
  f->cmdSelectAll->click();
  EXPECT_EQ(f->Boxes(), QList<int>(G::GroupCount, 1));
  // Select All ticks Items too, and the index box is then no longer the operator's to change.
  EXPECT_FALSE(f->chkBarIn->isEnabled());

  // A typed name deletes its file only; the list and the boxes stay.
  f->cboSettings->setEditText(QStringLiteral("a1"));
  f->cmdDelete->click();
  EXPECT_FALSE(QFileInfo::exists(Pct("A1.pct")));
  EXPECT_EQ(f->cboSettings->count(), 2);
  EXPECT_EQ(f->Boxes(), QList<int>(G::GroupCount, 1));

  // Deleting a template picked from the list, unlike a typed one, also removes its entry and
  // unticks every box. The entry left over is A1, whose file is already gone.
  f->cboSettings->setCurrentIndex(0);
  f->cboSettings_Click();
  f->cmdDelete->click();
  EXPECT_FALSE(QFileInfo::exists(Pct("A.pct")));
  EXPECT_EQ(f->cboSettings->count(), 1);
  EXPECT_EQ(f->Boxes(), QList<int>(G::GroupCount, 0));
}

TEST_F(ClearPC, CustomersAloneAreBackedUpAndEmptiedWithoutATotalsRecord) {
  frmTableSelectPC* f = Open(Chosen({G::Customers}));
  f->cmdOK->click();
  EXPECT_EQ(prompts(), QStringList{LoadResString(28074)});
  ASSERT_EQ(Backups().size(), 1);
  EXPECT_EQ(BackupText(Backups()[0]).value(0), QStringLiteral("CLEAR"));
  EXPECT_EQ(ReadAll(Table("KEMCUST.DBF")), ReadAll(Empty("KEMCUST.DBF")));
  // Clearing customers makes a backup but writes no totals record; that comes with groups such as
  // the order tables.
  EXPECT_EQ(Records(Table("KEMTOTALPC.DBF")), 0);
  EXPECT_EQ(Records(Table("KEMORHDR.DBF")), 2);
  EXPECT_EQ(Records(Table("KEMITEM.DBF")), 1);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Cleared);
  EXPECT_TRUE(forms::State().MainSyncLoaded);
  EXPECT_FALSE(ModesLeftSet());
}

TEST_F(ClearPC, OrderTablesTakeTheImagesAndRecordTheCountsBeforeAndAfter) {
  // An older record, so that the test can see the CLEAR record placed ahead of it and the old one
  // kept.
  Fill("KEMTOTALPC.DBF", {{{"TP_EVENT", "EXPORT"}}});
  frmTableSelectPC* f = Open(Chosen({G::OrderTables}));
  f->cmdOK->click();
  EXPECT_TRUE(QDir(storage::Folders().ImagesPath).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(Records(Table("KEMORHDR.DBF")), 0);
  EXPECT_EQ(Records(Table("KEMORLIN.DBF")), 0);
  ASSERT_EQ(Records(Table("KEMTOTALPC.DBF")), 2);
  const QString t = Table("KEMTOTALPC.DBF");
  EXPECT_EQ(Column(t, "TP_EVENT"), (QStringList{"CLEAR", "EXPORT"}));
  // The TP_CUR fields hold the state before the clear: 2 headers, 3 lines and 10.5 + 2 + 1.25 =
  // 13.75 dollars. The TP_NUM fields and TP_DOL_LIN hold the state after it, all zero. 13.75 is
  // exact in binary, so comparing doubles with EXPECT_EQ is sound here.
  EXPECT_EQ(Column(t, "TP_CURHEAD").value(0), QStringLiteral("2"));
  EXPECT_EQ(Column(t, "TP_CURLINE").value(0), QStringLiteral("3"));
  EXPECT_EQ(Column(t, "TP_CURDOL").value(0).toDouble(), 13.75);
  EXPECT_EQ(Column(t, "TP_NUMHEAD").value(0), QStringLiteral("0"));
  EXPECT_EQ(Column(t, "TP_NUMLINE").value(0), QStringLiteral("0"));
  EXPECT_EQ(Column(t, "TP_DOL_LIN").value(0).toDouble(), 0.0);
  EXPECT_EQ(Records(Table("KEMCUST.DBF")), 2);
}

// A merge an upload left pending is finished before the order tables are
// cleared: the PC's earlier orders would come back into the cleared tables
// with it. While another program holds a table it cannot be, and nothing
// is cleared.
TEST_F(ClearPC, AMergeThatWaitsIsFinishedBeforeTheOrderTablesAreCleared) {
  LeaveMergePending();
  // Every file of the data folder is kept, the saved copies included, so the refused attempt must
  // leave the pending merge's own files alone too.
  QMap<QString, QByteArray> before;
  for (const QString& f : QDir(storage::Folders().DBFPath).entryList(QDir::Files)) before[f] = ReadAll(Table(f));
  {
    OtherProgram other(Table("KEMORHDR.DBF"), false);
    ASSERT_TRUE(other.locked());
    Open(Chosen({G::OrderTables}))->cmdOK->click();
    ASSERT_FALSE(prompts().isEmpty());
    // Only the text before the first placeholder is compared, since the rest is filled in at run
    // time.
    EXPECT_TRUE(prompts().last().contains(LoadResString(2116).section('%', 0, 0))) << prompts().last().toStdString();
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_TRUE(ReadAll(Table(it.key())) == it.value()) << it.key().toStdString() << " changed";
    // Closes whatever the refused attempt left open, so the second attempt starts from a new
    // window; the main window has to stay loaded.
    forms::UnloadAllExcept({QStringLiteral("frmMainSync")});
  }
  Open(Chosen({G::OrderTables}))->cmdOK->click();
  EXPECT_FALSE(MergeWaits());
  EXPECT_TRUE(SavedCopies().isEmpty()) << SavedCopies().join(' ').toStdString();
  EXPECT_EQ(Records(Table("KEMORHDR.DBF")), 0);
  QString clearBackup;
  // Backups may hold folders made for another reason, so the clear's own is found by the first
  // line of its Backup.txt.
  for (const QString& b : Backups())
    if (BackupText(b).value(0) == QStringLiteral("CLEAR")) clearBackup = b;
  ASSERT_FALSE(clearBackup.isEmpty());
  // All three orders in the backup show the sequence: merge first, then backup, then clear. A
  // backup taken before the merge would hold H1 alone.
  EXPECT_EQ(Column(storage::Folders().BackupPath + clearBackup + "/KEMORHDR.DBF", "H_ORDCODE"),
            (QStringList{"H1", "1001", "1002"}));
}

// Customers alone need none of the order tables, but their backup takes
// every table: while the orders' merge waits and another program holds the
// headers, the clear is refused as a held table refuses it, naming the
// table and what holds it, and nothing is cleared.
TEST_F(ClearPC, ABackupRefusedByAHeldTableNamesIt) {
  LeaveMergePending();
  OtherProgram other(Table("KEMORHDR.DBF"), false);
  ASSERT_TRUE(other.locked());
  Open(Chosen({G::Customers}))->cmdOK->click();
  // The warning, then the refusal.
  ASSERT_EQ(prompts().size(), 2) << prompts().join("\n---\n").toStdString();
  const QString said = prompts().last();
  EXPECT_TRUE(said.startsWith(kFileError + "\r\n")) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("KEMORHDR.DBF is locked or opened by another application (")))
      << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("process %1)").arg(other.pid()))) << said.toStdString();
  EXPECT_EQ(Records(Table("KEMCUST.DBF")), 2);
  EXPECT_TRUE(Backups().isEmpty());
  EXPECT_TRUE(MergeWaits());
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Failed);
}

// Another program holds the customers while the operator clears them: the
// lock test refuses the clear, and the box names the table and the process
// that holds it, whichever kind of lock it took (an open-description lock
// gives the system's lock calls no process), and says how to go on.
TEST_F(ClearPC, ALockTestRefusalNamesTheTableItsHolderAndTheWayOut) {
  // Prompts add up over the rounds, so each round counts from the number already seen.
  for (OtherProgram::Hold hold : {OtherProgram::Hold::SharedFlock, OtherProgram::Hold::OfdLock}) {
    SCOPED_TRACE(int(hold));
    const OtherProgram other(Table("KEMCUST.DBF"), hold);
    ASSERT_TRUE(other.locked());
    const qsizetype seen = prompts().size();  // the warning comes first
    Open(Chosen({G::Customers}))->cmdOK->click();
    ASSERT_EQ(prompts().size(), seen + 2);
    const QString said = prompts().last();
    // The holder is expected under this test program's own file name. The table's path is joined
    // on outside the arg() calls, so a percent sign in it cannot be taken for a placeholder.
    EXPECT_EQ(said, kFileError + QStringLiteral("\r\n") + Table("KEMCUST.DBF") +
                        QStringLiteral(" is locked or opened by another application (%1, process %2).\r\n")
                            .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                            .arg(other.pid()) +
                        LoadResString(28082));
    EXPECT_EQ(Records(Table("KEMCUST.DBF")), 2);
    EXPECT_TRUE(Backups().isEmpty());
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Failed);
  }
}

// Setup tables alone need neither backup nor totals record, and items need only the backup. Audits
// need both. Clearing PC totals empties that table first and then records the clear, so the EXPORT
// record is gone and CLEAR stands alone.
TEST_F(ClearPC, WhatIsChosenDecidesTheBackupAndTheTotals) {
  const struct {
    const char* what;
    QList<int> groups;
    bool backup;
    QStringList events;  // of KEMTOTALPC afterwards (one EXPORT record before)
  } cases[] = {
      {"setup tables only", {G::CompanyInfo, G::Help, G::PrintSettings, G::SetupTables, G::Payments, G::Links},
       false, {"EXPORT"}},
      {"items", {G::Items, G::SalesTax}, true, {"EXPORT"}},
      {"audits", {G::AuditTables, G::HandheldTotals}, true, {"CLEAR", "EXPORT"}},
      {"PC totals", {G::PCTotals}, true, {"CLEAR"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Backups and the totals table are reset for each case. The old table must be removed first,
    // as QFile::copy does not overwrite. Other tables stay as the earlier cases left them.
    for (const QString& b : Backups()) QDir(storage::Folders().BackupPath + b).removeRecursively();
    QFile::remove(Table("KEMTOTALPC.DBF"));
    QFile::copy(Empty("KEMTOTALPC.DBF"), Table("KEMTOTALPC.DBF"));
    Fill("KEMTOTALPC.DBF", {{{"TP_EVENT", "EXPORT"}}});
    Open(Chosen(c.groups))->cmdOK->click();
    EXPECT_EQ(Backups().size(), c.backup ? 1 : 0);
    EXPECT_EQ(Column(Table("KEMTOTALPC.DBF"), "TP_EVENT"), c.events);
    for (int g : c.groups) {
      // This table holds the new CLEAR record, so it cannot equal its empty copy.
      if (g == G::PCTotals) continue;
      for (const QString& t : PCClear::GroupTables(g)) {
        EXPECT_EQ(ReadAll(Table(t)), ReadAll(Empty(t))) << t.toStdString();
      }
    }
  }
}

TEST_F(ClearPC, AMissingTableStopsTheClearBeforeAnythingChanges) {
  // The missing table belongs to the last of the three groups chosen, so intact orders and
  // customers show that all are checked before the first is emptied.
  QFile::remove(Table("KEMITEM.DBF"));
  frmTableSelectPC* f = Open(Chosen({G::OrderTables, G::Customers, G::Items}));
  f->cmdOK->click();
  ASSERT_EQ(calls().size(), 2);
  // Named as missing, not as held.
  EXPECT_EQ(calls()[1].prompt, kFileError + QStringLiteral("\r\n") + QFileInfo(Table("KEMITEM.DBF")).filePath() +
                                   QStringLiteral(" does not exist."));
  EXPECT_EQ(calls()[1].buttons, vbmsg::vbCritical);
  EXPECT_TRUE(Backups().isEmpty());
  EXPECT_EQ(Records(Table("KEMORHDR.DBF")), 2);
  EXPECT_EQ(Records(Table("KEMCUST.DBF")), 2);
  EXPECT_EQ(QDir(storage::Folders().ImagesPath).entryList(QDir::Files).size(), 2);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Failed);
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

TEST_F(ClearPC, ALockedTotalsTableIsFoundAtItsCopyAfterTheBackup) {
  // A flock lock belongs to the open file description, so the window's own opens conflict with it
  // even within this process. Read-only access is enough for LOCK_EX.
  const int fd = ::open(QFile::encodeName(Table("KEMTOTALPC.DBF")).constData(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Open(Chosen({G::PCTotals, G::Customers}))->cmdOK->click();
  ::close(fd);
  EXPECT_TRUE(prompts().value(1).startsWith(kFileError + QStringLiteral("\r\n") + Table("KEMTOTALPC.DBF") +
                                            QStringLiteral(" is locked or opened by another application")))
      << prompts().value(1).toStdString();
  // The backup exists although the clear failed, which places the refusal after it, while the
  // customers show that no table had been emptied yet.
  EXPECT_EQ(Backups().size(), 1);
  EXPECT_EQ(Records(Table("KEMCUST.DBF")), 2);
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Failed);
}

// Another program's lease on a table the clear changes stops the whole
// clear before anything is cleared, at once: no open for writing takes the
// lease, nor waits for it.
TEST_F(ClearPC, ALeaseOnAChangedTableStopsTheClearBeforeAnythingChanges) {
  // The second case leases a table outside the chosen group: clearing orders adds a record to the
  // totals table, so that one must be writable as well.
  const struct {
    const char* leased;
    QList<int> groups;
  } cases[] = {
      {"KEMCUST.DBF", {G::OrderTables, G::Customers}},
      {"KEMTOTALPC.DBF", {G::OrderTables}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leased);
    QMap<QString, QByteArray> before;
    for (const QString& f : QDir(storage::Folders().DBFPath).entryList(QDir::Files)) before[f] = ReadAll(Table(f));
    const OtherProgram other(Table(c.leased), OtherProgram::Hold::Lease);
    ASSERT_TRUE(other.locked());
    const qsizetype seen = prompts().size();  // the warning comes first
    Open(Chosen(c.groups))->cmdOK->click();
    // value() gives an empty string if the box never came, so the check fails without reading past
    // the list.
    EXPECT_TRUE(prompts().value(seen + 1).startsWith(kFileError)) << prompts().value(seen + 1).toStdString();
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_TRUE(ReadAll(Table(it.key())) == it.value()) << it.key().toStdString() << " changed";
    EXPECT_EQ(QDir(storage::Folders().ImagesPath).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Failed);
    // Linux starts to break a lease as soon as a conflicting open is tried, even a non-blocking
    // one that fails, so this shows that none was tried.
    EXPECT_FALSE(other.LeaseBroken());
  }
}

// The template is found although its name is asked for in other letters, its lower-case key still
// ticks Customers, and the junk line is skipped. The file must stay byte for byte the same, so
// this path may not save as OK with a name does.
TEST_F(ClearPC, RunAtOnceClearsDuringTheLoadAndLeavesItsTemplateAsItWas) {
  const QByteArray text = "customers=1\r\nJunk line\r\n";
  WriteAll(Pct("Daily.pct"), text);
  EXPECT_EQ(frmTableSelectPC::RunPCTemplate(QStringLiteral("DAILY.pct")), Outcome::Cleared);
  EXPECT_EQ(prompts(), QStringList{LoadResString(28074)});
  EXPECT_EQ(Records(Table("KEMCUST.DBF")), 0);
  EXPECT_EQ(ReadAll(Pct("Daily.pct")), text);
  EXPECT_FALSE(IsOpen());
  EXPECT_FALSE(ModesLeftSet());
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Cleared);  // what the Clear PC QuickButton reads

  // The first run emptied the table; without a new record the refused run would have nothing to
  // spare and the count would prove nothing.
  Fill("KEMCUST.DBF", {{{"C_CODE", "C300"}}});
  RefuseWarning();
  EXPECT_EQ(frmTableSelectPC::RunPCTemplate(QStringLiteral("Daily.pct")), Outcome::Refused);
  EXPECT_EQ(Records(Table("KEMCUST.DBF")), 1);
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Refused);
  EXPECT_FALSE(IsOpen());
}

TEST_F(ClearPC, RunAtOnceOfAMissingTemplateClearsNothingAndSaysSo) {
  EXPECT_EQ(frmTableSelectPC::RunPCTemplate(QStringLiteral("Gone.pct")), Outcome::Failed);
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Failed);
  // The warning is the only box, even though there is no template to run; the failure is told by
  // the outcome alone.
  EXPECT_EQ(prompts(), QStringList{LoadResString(28074)});
  EXPECT_TRUE(Backups().isEmpty());
  EXPECT_EQ(Records(Table("KEMORHDR.DBF")), 2);
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

TEST_F(ClearPC, EditModeAsksFirstAndNoClosesTheWindowWithTheTemplateSaved) {
  forms::TemplateRequest edit;
  edit.EditTemplateMode = true;
  // No to every box. The template still exists afterwards, so it is saved before the question, and
  // the clear's own warning is never reached.
  answer = [](const vbmsg::Call&) { return vbmsg::vbNo; };
  frmTableSelectPC* f = Open(Chosen({G::Customers}), edit);
  f->cboSettings->setEditText(QStringLiteral("Edited"));
  f->cmdOK->click();
  EXPECT_EQ(prompts(), QStringList{LoadResString(28095)});
  EXPECT_TRUE(QFileInfo::exists(Pct("Edited.pct")));
  EXPECT_EQ(Records(Table("KEMCUST.DBF")), 2);
  EXPECT_FALSE(IsOpen());
  EXPECT_FALSE(ModesLeftSet());
}

TEST_F(ClearPC, ANameThatIsNoPlainFileNameIsRefusedAndNothingIsWritten) {
  frmTableSelectPC* f = Open(Chosen({G::Customers}));
  // Joined to the template folder, this name would lead to the folder above, which is why that
  // place is checked for a file as well.
  f->cboSettings->setEditText(QStringLiteral("../Daily"));
  f->cmdOK->click();
  ASSERT_EQ(prompts().size(), 1);
  EXPECT_TRUE(prompts()[0].contains(QStringLiteral("../Daily")));
  EXPECT_TRUE(QDir(storage::Folders().ClearPCTemplatePath).entryList(QDir::Files).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(storage::Folders().ClearPCTemplatePath + "../Daily.pct"));
  EXPECT_EQ(Records(Table("KEMCUST.DBF")), 2);
  // The window stays so that the name can be corrected; the refusal comes before the warning, as
  // the single box shows.
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(frmTableSelectPC::LastOutcome(), Outcome::Refused);
}

}  // namespace
