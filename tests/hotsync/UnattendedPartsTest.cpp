// The pieces of the unattended HotSync: its template, the transfer lists
// its templates give, the handheld's identification, the user's folder and
// the status letter.
#include <QDir>
#include <QFileInfo>

#include "UnattendedFixture.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/SyncStatus.h"
#include "hotsync/SyncUser.h"
#include "hotsync/UnattendedTemplate.h"
#include "hhstatus/StatusDetails.h"
#include "storage/StorageState.h"

namespace {

using UnattendedTemplate::Settings;

TEST_F(Unattended, TheUnattendedTemplateIsTakenWholeOrNotAtAll) {
  // The values before each read, in the order download, upload, clear, each a switch (-1 on, 0
  // off) and a template name. The names occur in no template text below, so a value that was kept
  // can be told from one that was read.
  const Settings old{0, QStringLiteral("OldDL"), 0, QStringLiteral("OldUL"), -1, QStringLiteral("OldCL")};
  using Result = UnattendedTemplate::Result;
  struct Case {
    const char* text;
    Result result;
    Settings expected;
  } cases[] = {
      {"Download=True\r\nDownloadTemplate=Send\r\nUpload=False\r\nUploadTemplate=Up\r\nClear=False\r\n"
       "ClearTemplate=Wipe\r\n",
       Result::Done, {-1, "Send", 0, "Up", 0, "Wipe"}},
      // Keys and switches in any case; a name keeps its blanks; a later
      // line wins; a number is a switch; a missing key keeps its value.
      {"upload=true\nuploadtemplate= Daily \rDownload=0\nDownload=7\nnoise\n", Result::Done,
       {-1, "OldDL", -1, " Daily ", -1, "OldCL"}},
      {"Upload=True\r\nDownload=\r\nClear=False\r\n", Result::BadValue, old},
      {"Clear=Maybe\r\n", Result::BadValue, old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Written as T.uhs and asked for as "t": the name is found whatever its case.
    Write(storage::Folders().UnattendedHotsyncPath + "T.uhs", c.text);
    // Each case starts from the old values again, so nothing read in one case can pass for a kept
    // value in the next.
    Settings s = old;
    QString error;
    // In the third case Upload=True is read before the empty Download= is met, yet UploadSelect
    // must still be 0 and not -1: nothing reaches the settings until every line has proved good.
    EXPECT_EQ(UnattendedTemplate::Read(UnattendedTemplate::FileOf("t"), &s, &error), c.result);
    EXPECT_EQ(s.RemoteSelect, c.expected.RemoteSelect);
    EXPECT_EQ(s.RemoteSelSettings, c.expected.RemoteSelSettings);
    EXPECT_EQ(s.UploadSelect, c.expected.UploadSelect);
    EXPECT_EQ(s.UploadSelSettings, c.expected.UploadSelSettings);
    EXPECT_EQ(s.RemoteClearSelect, c.expected.RemoteClearSelect);
    EXPECT_EQ(s.RemoteClearSettings, c.expected.RemoteClearSettings);
    if (c.result == Result::BadValue) {
      EXPECT_TRUE(error.startsWith("line ")) << error.toStdString();
    }
  }
  Settings s = old;
  // A missing template is a result of its own, and the caller may pass no error string.
  EXPECT_EQ(UnattendedTemplate::Read(UnattendedTemplate::FileOf("none"), &s, nullptr), Result::Missing);
  // A name that would lead out of the template folder gives no path at all.
  EXPECT_TRUE(UnattendedTemplate::FileOf("../x").isEmpty());
}

TEST_F(Unattended, TemplatesGiveTheirTransfersLineByLine) {
  using namespace UnattendedQueue;
  // What each upload template must give: whether a backup is needed, the tables in the order they
  // are sent, and label1, which is set only where the order headers are among them. The tables
  // follow the template's lines, so Handheld Totals before Orders puts KEMAUDHH.DBF ahead of
  // KEMORHDR.DBF and KEMORLIN.DBF. Audits=2 chooses nothing, and neither does a key with a blank
  // before it, while blanks after the value do no harm.
  struct Case {
    const char* ust;
    bool backup;
    QStringList tables;
    bool label1;
  } cases[] = {
      {"Orders=0\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n", true, {}, false},
      {"Print Spooler=1\r\n", false, {"KEMPRN.DBF"}, false},
      {" Orders=1\r\nItems=1  \r\n", true, {"KEMITEM.DBF"}, false},
      {"Handheld Totals=1\r\nOrders=1\r\nAudits=2\r\n", true, {"KEMAUDHH.DBF", "KEMORHDR.DBF", "KEMORLIN.DBF"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ust);
    Write(storage::Folders().UploadTemplatePath + "Up.ust", c.ust);
    UploadPlan plan;
    // Done also stands for a template that chooses nothing: the first case has no transfers and
    // still needs a backup.
    ASSERT_EQ(PlanUpload(storage::Folders().UploadTemplatePath + "Up.ust", &plan), Result::Done);
    EXPECT_EQ(plan.backupNeeded, c.backup);
    QStringList tables;
    for (const Transfer& t : plan.transfers) tables << QFileInfo(t.path).fileName();
    EXPECT_EQ(tables, c.tables);
    EXPECT_EQ(plan.label1, c.label1);
  }

  // Orders chosen without the header table: the lines still go, no label.
  ASSERT_TRUE(QFile::remove(Data(tableset::KEMORHDR)));
  Write(storage::Folders().UploadTemplatePath + "Up.ust", "Orders=1\r\n");
  UploadPlan plan;
  ASSERT_EQ(PlanUpload(storage::Folders().UploadTemplatePath + "Up.ust", &plan), Result::Done);
  // Orders=1 gave two transfers above; without the header file only the lines are left.
  ASSERT_EQ(plan.transfers.size(), 1);
  EXPECT_TRUE(plan.transfers[0].path.endsWith("KEMORLIN.DBF"));
  EXPECT_FALSE(plan.label1);

  // A clear table without its empty copy is left out; a download is sent
  // whether its file is there or not.
  ASSERT_TRUE(QFile::remove(storage::Folders().DBFEmptyPath + tableset::KEMAUDTL));
  Write(storage::Folders().DownloadTemplatePath + "W.dct", "Audit Tables=1\r\nOrder Tables=0\r\n");
  QList<Transfer> out;
  ASSERT_EQ(PlanClear(storage::Folders().DownloadTemplatePath + "W.dct", &out), Result::Done);
  // Audit Tables=1 stands for the audit headers and lines; only the headers still have an empty
  // copy.
  ASSERT_EQ(out.size(), 1);
  EXPECT_EQ(out[0].path, storage::Folders().DBFEmptyPath + tableset::KEMAUDTH);
  // Clearing means sending the handheld an empty table, so the transfer is a download from the
  // folder of empty copies.
  EXPECT_FALSE(out[0].upload);
  ASSERT_TRUE(QFile::remove(Data(tableset::KEMBARIN)));
  Write(storage::Folders().DownloadTemplatePath + "S.dst", "Items=1\r\nCustomers=1\r\n");
  ASSERT_EQ(PlanDownload(storage::Folders().DownloadTemplatePath + "S.dst", &out), Result::Done);
  ASSERT_EQ(out.size(), 3);
  // The table just deleted keeps its place in the list.
  EXPECT_EQ(out[1].path, Data(tableset::KEMBARIN));
  // A template that is not there is told apart from one that chooses nothing, which is Done with
  // an empty list.
  EXPECT_EQ(PlanDownload(storage::Folders().DownloadTemplatePath + "none.dst", &out), Result::NoTemplate);
}

TEST_F(Unattended, TheHandheldsIdentificationReachesItsLinksRecord) {
  // The wanted record stands second, in other case and with blanks around the name, so a match by
  // position or by exact text would fail; the checks below read index 1 for this reason.
  AddRecords(Data(tableset::KEMLINK), {{{"LK_HOTSYNC", "Other"}}, {{"LK_HOTSYNC", " bob "}, {"LK_LSTONUM", "17"}}});
  // The identity is machine id, last number, serial and user, in that order. LastOrder() joins the
  // first two: "3" and "25" give "325", and an empty machine id leaves "40" alone.
  struct Case {
    SyncUser::Identity id;
    QString machine, lastNumber, lastOrder;
  } cases[] = {
      {{"3", "25", "S1", "SF"}, "3", "25", "325"},
      {{"", "40", "S2", "SF2"}, "", "25", "40"},  // no machine id: the number stays
  };
  // The cases build on each other, as the table is not reset between them: the "25" expected in
  // the second is the number the first one wrote, which the 40 must not replace although the
  // machine id is emptied.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastOrder.toStdString());
    QString error;
    ASSERT_EQ(SyncUser::WriteIdentity(QStringLiteral("BOB"), c.id, &error), SyncUser::Lookup::Found);
    EXPECT_EQ(Column(Data(tableset::KEMLINK), "LK_MACH_ID")[1], c.machine);
    EXPECT_EQ(Column(Data(tableset::KEMLINK), "LK_LSTONUM")[1], c.lastNumber);
    EXPECT_EQ(Column(Data(tableset::KEMLINK), "LK_SERIAL")[1], c.id.serial);
    EXPECT_EQ(Column(Data(tableset::KEMLINK), "LK_SFUSER")[1], c.id.sfUser);
    EXPECT_EQ(c.id.LastOrder(), c.lastOrder);
  }
  // Taken after the successful writes, to show that a name without a record leaves the table the
  // same byte for byte.
  const QByteArray before = ReadAll(Data(tableset::KEMLINK));
  QString error;
  EXPECT_EQ(SyncUser::WriteIdentity(QStringLiteral("Ann"), {"9", "9", "9", "9"}, &error), SyncUser::Lookup::NotFound);
  // An empty name is reported as not found, like an unknown one.
  EXPECT_EQ(SyncUser::WriteIdentity(QString(), {"9", "9", "9", "9"}, &error), SyncUser::Lookup::NotFound);
  EXPECT_EQ(ReadAll(Data(tableset::KEMLINK)), before);

  // Read from the handheld's own table: " 25" comes back trimmed.
  const QString folder = SyncUser::Folder(QStringLiteral("Bob"));
  // The copy can be made because SyncUser::Folder has already created the user's folder.
  ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + tableset::KEMLINK, folder + tableset::KEMLINK));
  AddRecords(folder + tableset::KEMLINK, {{{"LK_HOTSYNC", "Bob"}, {"LK_MACH_ID", "3"}, {"LK_LSTONUM", " 25"}}});
  SyncUser::Identity id;
  ASSERT_EQ(SyncUser::ReadIdentity(folder, QStringLiteral("bob"), &id, &error), SyncUser::Lookup::Found);
  EXPECT_EQ(id.LastOrder(), "325");
  // A folder without a links table is Unreadable, not NotFound, so a caller can tell a table that
  // could not be read from a user it does not list.
  EXPECT_EQ(SyncUser::ReadIdentity(storage::Folders().HHTotalsPath + "none/", QStringLiteral("bob"), &id, &error),
            SyncUser::Lookup::Unreadable);
}

TEST_F(Unattended, AUserNameNeverLeadsOutOfTheHandheldTotalsFolder) {
  // The closing slash matters: without it a neighbouring folder whose name merely begins the same
  // way would pass the startsWith check below.
  const QString root = QDir(storage::Folders().HHTotalsPath).canonicalPath() + '/';
  for (const QString name : {"Bob", "..", "a/b", "../../Backup", "..\\x", " ", "C:"}) {
    SCOPED_TRACE(name.toStdString());
    const QString folder = SyncUser::Folder(name);
    // A name of blanks only gets no folder, so there is nothing further to check for it.
    if (name.trimmed().isEmpty()) {
      EXPECT_TRUE(folder.isEmpty());
      continue;
    }
    ASSERT_TRUE(QFileInfo(folder).isDir());
    // The canonical path has any ".." and links resolved, so it shows where the folder really is
    // and not how its path is spelled.
    const QString real = QDir(folder).canonicalPath();
    EXPECT_TRUE(real.startsWith(root)) << real.toStdString();
    // No slash in the relative path means the folder lies directly in the root: "a/b" has to
    // become one folder, not one inside another.
    EXPECT_EQ(QDir(root).relativeFilePath(real).count('/'), 0);
    // The status details look for the handheld's totals in that folder.
    EXPECT_EQ(basCommon::HandheldTotalsFile(name), folder + tableset::KEMAUDHH);
  }
  // An ordinary name is kept as it is, and the path ends in a slash, so a table's name can be
  // appended directly.
  EXPECT_EQ(SyncUser::Folder(QStringLiteral("Bob")), storage::Folders().HHTotalsPath + "Bob/");
}

TEST_F(Unattended, TheStatusLetterComparesTheHandheldsTotalsWithTheLatestUpload) {
  AddRecords(Data(tableset::KEMLINK), {{{"LK_HOTSYNC", "Bob"}}});
  basCommon::GetHHStatus();
  frmMainSync* engine = forms::Load<frmMainSync>();
  ASSERT_TRUE(engine);
  // No HotSync runs here, so the user and folder that GetSyncStatus works with are set by hand;
  // the name differs in case from the links record on purpose.
  hotsync::State().SyncUserName = QStringLiteral("bob");
  hotsync::State().SyncUserPath = SyncUser::Folder(QStringLiteral("Bob"));
  const QString hh = hotsync::State().SyncUserPath + tableset::KEMAUDHH;
  // The letter is G only when headers, lines and dollars all agree. Dollars are compared as
  // amounts, not as text: 845.5 equals 845.50, while 845.49 against 845.50 gives B, whichever side
  // is lower. A side without a record gives B too.
  struct Case {
    QByteArray handheld[3];  // headers, lines, dollars; "" for no record
    QByteArray pc[3];        // the latest upload event; "" for none
    const char* letter;
  } cases[] = {
      {{"12", "30", "845.50"}, {"12", "30", "845.50"}, "G"},
      {{"12", "30", "845.5"}, {"12", "30", "845.50"}, "G"},
      {{"12", "30", "845.49"}, {"12", "30", "845.50"}, "B"},
      {{"12", "29", "845.50"}, {"12", "30", "845.50"}, "B"},
      {{"12", "30", "845.50"}, {"12", "30", "845.49"}, "B"},
      {{"", "", ""}, {"12", "30", "845.50"}, "B"},
      {{"12", "30", "845.50"}, {"", "", ""}, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handheld[2].toStdString() + " / " + c.pc[2].toStdString());
    // QFile::copy does not overwrite, so the table of the previous case has to go first; its
    // result is ignored, as the file may not exist yet.
    QFile::remove(hh);
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + tableset::KEMAUDHH, hh));
    if (!c.handheld[0].isEmpty())
      AddRecords(hh, {{{"TH_NUMHEAD", c.handheld[0]}, {"TH_NUMLINE", c.handheld[1]}, {"TH_DOL_LIN", c.handheld[2]}}});
    // The PC totals start afresh as well, or the upload event of an earlier case would still be
    // there to compare with.
    QFile::remove(Data(tableset::KEMTOTALPC));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + tableset::KEMTOTALPC, Data(tableset::KEMTOTALPC)));
    if (!c.pc[0].isEmpty())
      AddRecords(Data(tableset::KEMTOTALPC), {{{"TP_CURHEAD", c.pc[0]}, {"TP_CURLINE", c.pc[1]}, {"TP_CURDOL", c.pc[2]},
                                               {"TP_EVENT", "UPLOAD-ADD"}, {"TP_DATETIM", "1/2/2025 10:00:00 AM"}}});
    engine->GetSyncStatus();
    EXPECT_EQ(Letter(QStringLiteral("Bob")), c.letter);
    // The status file holds one record of 62 bytes: the name and the letter, each padded to 30,
    // and the line end. Comparing the whole file shows that each call replaces Bob's record and
    // adds no second one, and that the name is spelled as in the links table, not as in
    // SyncUserName.
    EXPECT_EQ(ReadAll(storage::Folders().AppPath + "HSStatus.dat"),
              QByteArray("Bob").leftJustified(30, ' ') + QByteArray(c.letter).leftJustified(30, ' ') + "\r\n");
  }
}

}  // namespace
