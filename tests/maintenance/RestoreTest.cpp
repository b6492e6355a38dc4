/*
 * Drives the restore window over backup folders and table files on disk, and checks both what the
 * grid shows and what the live tables hold afterwards. Backups come from basCommon::MakeBackup, or
 * are bare folders with a hand-written Backup.txt. A test opens the window, selects a grid row,
 * then clicks cmdEdit to restore or cmdDataView to preview. The live tables are changed between
 * backup and click, so their contents tell which set they came from.
 */
#include <QPushButton>

#include "storage/StorageState.h"
#include "forms/TableRequest.h"
#include "MaintenanceFixture.h"
#include "forms/FormUtils.h"
#include "maintenance/RestoreMode.h"
#include "runtime/ResStrings.h"
#include "platform/vbalGrid.h"
#include "storage/Backup.h"
#include "viewing/frmViewGrid.h"

namespace {

class Restore : public MaintenanceTest {
 protected:
  void TearDown() override {
    // The chooser is kept outside the window and the lambdas set below capture locals of their
    // test by reference, so it must not outlive the test.
    restoremode::SetPreviewChooser({});
    MaintenanceTest::TearDown();
  }
  // A backup folder with the given Backup.txt lines (none: no Backup.txt).
  static QString MakeFolder(const QString& stamp, const QStringList& lines = {}) {
    const QString folder = storage::Folders().BackupPath + stamp + QLatin1Char('/');
    QDir().mkpath(folder);
    // Every line ends in CRLF, the last one too. An empty list writes no file at all, which gives
    // a folder the list has to pass over.
    if (!lines.isEmpty()) WriteAll(folder + "Backup.txt", (lines.join("\r\n") + "\r\n").toLatin1());
    return folder;
  }
  // The values follow the grid with an offset of two, as column 1 holds the running number: kind
  // (index 0) shows in column 2, amount (index 4) in column 6, the last text (index 7) in column
  // 9.
  static QStringList Txt(const QString& kind, const QDateTime& t, const QString& amount = "0") {
    return {kind, basCommon::BackupTimeText(t), "2", "3", amount, "Sales 1", "M1", "M1 1002"};
  }
  frmViewGrid* OpenRestore() {
    return forms::Load<frmViewGrid>(forms::RequestFor(forms::Table::Restore));
  }
  // Calls the selection handler itself after setting the row, so the buttons' state does not
  // depend on the grid reporting a row set from code.
  static void Select(frmViewGrid* w, int row) {
    w->FG1->SetSelectedRow(row);
    w->FG1_SelectionChange(row, 1);
  }
};

TEST_F(Restore, TheListShowsTheBackupsWithATextNewestFirstUnderTwoHeadingRows) {
  // The folder name is the last digit of the year, then month, day, hour, minute and second:
  // 2003-08-05 14:07:09 becomes 3 08 05 14 07 09.
  MakeFolder("30805140709", Txt("CLEAR", QDateTime(QDate(2003, 8, 5), QTime(14, 7, 9)), "1234.5"));
  // This folder has no Backup.txt and gets no row, hence the four rows expected below: two
  // headings and two backups.
  MakeFolder("30805140000");
  // An amount that is no number is shown as it stands, while 1234.5 above is formatted to 1234.50.
  MakeFolder("31231235959", Txt("EXPORT", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), "abc"));
  frmViewGrid* w = OpenRestore();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), LoadResString(34074));
  EXPECT_EQ(w->cmdEdit->text(), LoadResString(34075));
  EXPECT_EQ(w->cmdDataView->text(), LoadResString(34076));
  EXPECT_FALSE(w->cmdEdit->isEnabled());
  ASSERT_EQ(w->FG1->Rows(), 4);
  ASSERT_EQ(w->FG1->Columns(), 9);
  EXPECT_EQ(w->FG1->CellText(1, 3), LoadResString(34072));
  EXPECT_EQ(w->FG1->CellText(2, 2), LoadResString(34041));
  EXPECT_EQ(w->FG1->CellText(3, 1), QStringLiteral("1"));
  EXPECT_EQ(w->FG1->CellText(3, 2), QStringLiteral("EXPORT"));
  EXPECT_EQ(w->FG1->CellText(3, 6), QStringLiteral("abc"));
  EXPECT_EQ(w->FG1->CellText(4, 1), QStringLiteral("2"));
  EXPECT_EQ(w->FG1->CellText(4, 2), QStringLiteral("CLEAR"));
  EXPECT_EQ(w->FG1->CellText(4, 6), QStringLiteral("1234.50"));
  EXPECT_EQ(w->FG1->CellText(4, 9), QStringLiteral("M1 1002"));
  // Only the right-align bits are compared, so other alignment flags in the cell do not matter.
  EXPECT_EQ(w->FG1->CellTextAlign(4, 6) & vbalGrid::DT_RIGHT, vbalGrid::DT_RIGHT);

  // A heading row selects the first backup and enables both buttons.
  Select(w, 1);
  EXPECT_EQ(w->FG1->SelectedRow(), 3);
  EXPECT_TRUE(w->cmdEdit->isEnabled());
  EXPECT_TRUE(w->cmdDataView->isEnabled());
}

TEST_F(Restore, ARestoreBacksUpFirstThenPutsTheBackupsRecordsIntoTheLiveTables) {
  // The backup is taken before the live tables change, so it holds orders 1001 and 1002 but not
  // 2001.
  ASSERT_EQ(basCommon::MakeBackup(QStringLiteral("EXPORT")), -1);
  const QStringList before = Backups();
  Fill("KEMORHDR.DBF", {{{"H_ORDCODE", "2001"}}});
  Fill("KEMORLIN.DBF", {{{"L_ITEMCODE", "Z"}, {"L_TOTPRICE", "99"}}});
  frmViewGrid* w = OpenRestore();
  ASSERT_EQ(w->FG1->Rows(), 3);
  Select(w, 3);
  w->cmdEdit->click();

  // The question names the backup folder of this data set.
  EXPECT_EQ(prompts().value(0),
            "This process will overwrite all existing data in the corresponding tables. A backup "
            "copy of the existing tables will be placed in the folder " +
                QDir::cleanPath(storage::Folders().BackupPath) + ". Are you sure you want to continue?");
  EXPECT_EQ(prompts().value(1), LoadResString(34078));
  ASSERT_EQ(Backups().size(), 2);
  // The restore adds a backup of its own. It is found as the one that was not there before,
  // without relying on the order of Backups().
  const QString restoreBackup = Backups()[1] != before[0] ? Backups()[1] : Backups()[0];
  EXPECT_EQ(BackupText(restoreBackup).value(0), QStringLiteral("RESTORE"));
  // Order 2001 existed only in the live table, so finding it here proves that the backup was made
  // before the tables were overwritten.
  EXPECT_EQ(Column(storage::Folders().BackupPath + restoreBackup + "/KEMORHDR.DBF", "H_ORDCODE"),
            (QStringList{"1001", "1002", "2001"}));
  // 2001 and line Z are gone: the restore replaces the records and does not merge them.
  EXPECT_EQ(Column(Table("KEMORHDR.DBF"), "H_ORDCODE"), (QStringList{"1001", "1002"}));
  EXPECT_EQ(Column(Table("KEMORLIN.DBF"), "L_ITEMCODE"), (QStringList{"A", "B", "C"}));
  // Compares bytes 8 to 31 of the DBF header. The first eight hold the version, the date of the
  // last update and the record count, and the last two of these may differ between a filled and an
  // empty table.
  EXPECT_EQ(ReadAll(Table("KEMORHDR.DBF")).left(32).mid(8), ReadAll(Empty("KEMORHDR.DBF")).left(32).mid(8));
  EXPECT_EQ(Column(Table("KEMTOTALPC.DBF"), "TP_EVENT").value(0), QStringLiteral("RESTORE"));
  EXPECT_EQ(Column(Table("KEMTOTALPC.DBF"), "TP_CURHEAD").value(0), QStringLiteral("2"));
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmViewGrid")));
}

// A merge an upload left pending is finished before the restore, so the
// restored tables never take its saved records a second time; the restore's
// own backup holds both sides.
TEST_F(Restore, AMergeThatWaitsIsFinishedFirstSoNoRecordComesBackTwice) {
  // Must come before LeaveMergePending, so that the backup to restore lacks the record H1 which
  // the merge brings.
  ASSERT_EQ(basCommon::MakeBackup(QStringLiteral("EXPORT")), -1);
  LeaveMergePending();
  frmViewGrid* w = OpenRestore();
  Select(w, 3);
  w->cmdEdit->click();
  EXPECT_FALSE(MergeWaits());
  EXPECT_TRUE(SavedCopies().isEmpty()) << SavedCopies().join(' ').toStdString();
  EXPECT_EQ(Column(Table("KEMORHDR.DBF"), "H_ORDCODE"), (QStringList{"1001", "1002"}));
  QString restoreBackup;
  for (const QString& b : Backups())
    if (BackupText(b).value(0) == QStringLiteral("RESTORE")) restoreBackup = b;
  // An empty name would make the path below point into the backup folder itself.
  ASSERT_FALSE(restoreBackup.isEmpty());
  // H1 stands beside 1001 and 1002 here but not in the live table above, so the merge ran before
  // this backup and the restore after it.
  EXPECT_EQ(Column(storage::Folders().BackupPath + restoreBackup + "/KEMORHDR.DBF", "H_ORDCODE"),
            (QStringList{"H1", "1001", "1002"}));
}

TEST_F(Restore, ABackupTableThatCannotBeReadLeavesEveryLiveTableAndIsNamed) {
  ASSERT_EQ(basCommon::MakeBackup(QStringLiteral("EXPORT")), -1);
  const QString folder = storage::Folders().BackupPath + Backups()[0] + "/";
  // The file exists but is no DBF, so the failure comes from reading it and not from a missing
  // name.
  WriteAll(folder + "KEMORLIN.DBF", "not a table");
  Fill("KEMORHDR.DBF", {{{"H_ORDCODE", "2001"}}});
  Fill("KEMORLIN.DBF", {{{"L_ITEMCODE", "Z"}}});
  // Taken after Fill, so the byte comparison also shows that 2001 and Z survived the failed
  // restore.
  const QByteArray headers = ReadAll(Table("KEMORHDR.DBF"));
  const QByteArray lines = ReadAll(Table("KEMORLIN.DBF"));
  frmViewGrid* w = OpenRestore();
  Select(w, 3);
  w->cmdEdit->click();
  // The headers are not restored without their lines.
  EXPECT_EQ(ReadAll(Table("KEMORHDR.DBF")), headers);
  EXPECT_EQ(ReadAll(Table("KEMORLIN.DBF")), lines);
  ASSERT_FALSE(prompts().isEmpty());
  // The reason the table could not be carried follows on a line of its own.
  const QString head = LoadResString(34095).arg(QStringLiteral("KEMORLIN.DBF")) + QStringLiteral("\r\n");
  EXPECT_TRUE(prompts().last().startsWith(head)) << prompts().last().toStdString();
  // Being longer than the head proves that a reason follows, without fixing its wording.
  EXPECT_GT(prompts().last().size(), head.size());
  EXPECT_EQ(Records(Table("KEMTOTALPC.DBF")), 0);
  EXPECT_TRUE(QDir(storage::Folders().DBFPath).entryList({"*.rst", "*.REC"}, QDir::Files).isEmpty());
}

TEST_F(Restore, AFolderThatIsGoneRestoresNothingAndRecordsNoTotals) {
  MakeFolder("30805140709", Txt("CLEAR", QDateTime(QDate(2003, 8, 5), QTime(14, 7, 9))));
  // A folder of the same minute with other seconds is not the row's.
  MakeFolder("30805140700", Txt("CLEAR", QDateTime(QDate(2003, 8, 5), QTime(14, 7, 0))));
  frmViewGrid* w = OpenRestore();
  // Removed only after the window has read the list, so the row still stands for a folder that no
  // longer exists.
  QDir(storage::Folders().BackupPath + "30805140709").removeRecursively();
  Select(w, 3);
  w->cmdEdit->click();
  // The list of boxes is exact: 34079 takes the place of the 34078 that a completed restore shows.
  EXPECT_EQ(prompts(), (QStringList{LoadResString(34077).arg(basCommon::FolderShown(storage::Folders().BackupPath)),
                                    LoadResString(34079)}));
  EXPECT_EQ(Records(Table("KEMTOTALPC.DBF")), 0);
  // Only the folder of the other second is left, so no backup was made for a restore that could
  // not run.
  EXPECT_EQ(Backups().size(), 1);
  EXPECT_EQ(Records(Table("KEMORHDR.DBF")), 2);
}

TEST_F(Restore, APreviewShowsTheBackedUpTableAndHidesTheButtonsOfTheLiveOne) {
  ASSERT_EQ(basCommon::MakeBackup(QStringLiteral("EXPORT")), -1);
  const QString folder = storage::Folders().BackupPath + Backups()[0] + "/";
  // Added after the backup, so the live audit table has a record and the backed-up one has none.
  // The row count tells below which of them is shown.
  Fill("KEMAUDTH.DBF", {{{"A_ORDCODE", "X"}}});
  QString asked;
  // Returning an empty path stands for a cancelled choice. The folder offered is kept to be
  // checked.
  restoremode::SetPreviewChooser([&](QWidget*, const QString& f) {
    asked = f;
    return QString();
  });
  frmViewGrid* w = OpenRestore();
  // Measured while the list shows, because the preview lays the buttons out differently and the
  // way back must restore this distance.
  const int previewGap = w->cmdOK->x() - w->cmdDataView->x();
  Select(w, 3);
  w->cmdDataView->click();  // cancelled: still the list
  EXPECT_EQ(QDir(asked).canonicalPath(), QDir(folder).canonicalPath());
  EXPECT_TRUE(w->OpenedOn().Is(forms::Table::Restore));
  EXPECT_EQ(w->FG1->Rows(), 3);

  // The name is given in lower case and the window still takes it for the header audit table.
  restoremode::SetPreviewChooser([&](QWidget*, const QString&) { return folder + "kemaudth.dbf"; });
  w->cmdDataView->click();
  EXPECT_FALSE(w->OpenedOn().Is(forms::Table::Restore));
  EXPECT_TRUE(w->OpenedOn().Is(forms::Table::OrHdrAudt));
  EXPECT_EQ(w->windowTitle(), LoadResString(34009));
  EXPECT_FALSE(w->cmdPrint->isHidden());
  EXPECT_TRUE(w->cmdEdit->isHidden());
  EXPECT_EQ(w->FG1->Rows(), 0);  // the backup's audit table, not the live one

  // The second button leads back to the list, as the window opened.
  ASSERT_FALSE(w->cmdDataView->isHidden());
  EXPECT_EQ(w->cmdDataView->text(), LoadResString(34098));
  w->cmdDataView->click();
  EXPECT_TRUE(w->OpenedOn().Is(forms::Table::Restore));
  EXPECT_FALSE(w->OpenedOn().Is(forms::Table::OrHdrAudt));
  EXPECT_EQ(w->windowTitle(), LoadResString(34074));
  EXPECT_TRUE(w->cmdPrint->isHidden());
  EXPECT_EQ(w->cmdEdit->text(), LoadResString(34075));
  EXPECT_EQ(w->cmdDataView->text(), LoadResString(34076));
  EXPECT_FALSE(w->cmdEdit->isHidden());
  // The selection does not survive the preview: a row has to be chosen again before the button
  // works.
  EXPECT_FALSE(w->cmdDataView->isEnabled());
  EXPECT_EQ(w->cmdOK->x() - w->cmdDataView->x(), previewGap);  // where Print was not
  ASSERT_EQ(w->FG1->Rows(), 3);
  EXPECT_EQ(w->FG1->CellText(3, 2), QStringLiteral("EXPORT"));
  Select(w, 3);
  EXPECT_TRUE(w->cmdDataView->isEnabled());
  w->cmdDataView->click();  // a second preview
  EXPECT_TRUE(w->OpenedOn().Is(forms::Table::OrHdrAudt));
  EXPECT_EQ(w->windowTitle(), LoadResString(34009));
}

}  // namespace
