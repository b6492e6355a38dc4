#include "RestoreMode.h"

#include <QFileDialog>

#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/frmCopyDBF.h"
#include "forms/frmProgress.h"
#include "maintenance/BackupList.h"
#include "maintenance/RestoreTables.h"
#include "hotsync/MergeFirst.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "hhstatus/HHButtons.h"
#include "storage/Backup.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;

namespace restoremode {

namespace {

constexpr int kResNotRestored = 34095;  // %1: the tables that could not be carried
constexpr int kResRetryRestore = 34096;  // after a refusal of what waits or runs

constexpr basCommon::FormTrace Trace{"frmViewGrid"};

PreviewChooser& Chooser() {
  static PreviewChooser c;
  return c;
}

QString ChooseFile(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, LoadResString(34032), folder, QStringLiteral("DBF Files (*.DBF *.dbf)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ReadOnly, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

// The backup folder of the selected row.
bool SelectedFolder(const frmViewGrid& w, QString* folder) {
  const QString stamp = w.SelectedBackupStamp();
  if (stamp.isEmpty()) return false;
  return BackupList::FindFolder(storage::Folders().BackupPath, stamp, folder);
}

void DisplayRestoreData(frmViewGrid& w) {
  Trace("DisplayRestoreData");
  SetHourglass(11);
  frmProgress* progress = forms::Load<frmProgress>();
  if (progress) progress->Show(Form::Modeless);
  Pause(0.2);

  QList<QStringList> rows;
  for (const BackupList::Entry& e : BackupList::Read(storage::Folders().BackupPath)) {
    QStringList texts;
    for (int k = 0; k < 8; ++k) texts << (k == 4 ? BackupList::AmountText(e.lines.value(k)) : e.lines.value(k));
    rows << texts;
  }
  if (frmProgress* p = forms::Find<frmProgress>()) {
    p->SetValue(0);
    p->SetMaximum(int(BackupList::Folders(storage::Folders().BackupPath).size()) + 1);
  }
  w.ShowBackupList(rows, [] {
    if (frmProgress* p = forms::Find<frmProgress>()) p->Step();
  });
  forms::Unload(QString::fromLatin1(frmProgress::kName));
  SetHourglass(0);
}

void Preview(frmViewGrid& w) {
  QString folder;
  if (!SelectedFolder(w, &folder)) {
    ShowMessage(LoadResString(34080), MsgIcon::Exclamation);
    return;
  }
  const QString file = Chooser() ? Chooser()(&w, folder) : ChooseFile(&w, folder);
  if (file.isEmpty()) return;
  w.ShowBackupTable(file);
}

bool& Restoring() {
  static bool busy = false;
  return busy;
}

void Restore(frmViewGrid& w) {
  // The copies yield to the event loop; a second click must not start
  // another restore.
  if (Restoring()) return;
  if (MsgBox(LoadResString(34077).arg(FolderShown(storage::Folders().BackupPath)),
             vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes)
    return;
  Restoring() = true;
  FormHold hold(&w);
  QString folder;
  const QStringList tables = SelectedFolder(w, &folder) ? BackupList::OrderTables(folder) : QStringList();
  bool restored = false;
  QString failure;
  if (!tables.isEmpty()) {
    // A merge an upload left pending is finished first: restored tables
    // would otherwise take its saved records a second time.
    if (QString waits; !mergefirst::BeforeChanging(tables, &w, &waits)) {
      Restoring() = false;
      ShowMessage(waits + QStringLiteral("\r\n\r\n") + LoadResString(kResRetryRestore), MsgIcon::Exclamation);
      return;
    }
    if (MakeBackup(QStringLiteral("RESTORE")) == 0) {
      Restoring() = false;
      ShowMessage(BackupRefusedMessage(), MsgIcon::Critical);
      if (hold.Alive()) w.Unload();
      return;
    }
    // Each table is carried by the one-table copy into a work copy of its
    // live table; the copies go into place together.
    const restoretables::Outcome out =
        restoretables::Restore(folder, tables, [](const QString& backupTable, const QString& work, QString* why) {
          forms::SetErrorCount(0);
          return frmCopyDBF::CopyTable(backupTable, work, why);
        });
    restored = out.restored;
    if (!out.restored) {
      TraceProc(QStringLiteral("frmViewGrid:cmdEdit_Click ") + out.why);
      failure = out.completedLater ? out.why
                                   : LoadResString(kResNotRestored)
                                         .arg(out.failed.join(QStringLiteral(", ")));
      // The system's reason (a disk out of room) on a line of its own.
      if (!out.completedLater && !out.why.isEmpty()) failure += QStringLiteral("\r\n") + out.why;
    }
  }
  // Nothing restored from a folder that is gone: no totals to record.
  if (restored) RecordPCTotals(PCTotalsEvent::Restore);
  ShowSystemSummary();
  if (tables.isEmpty())
    ShowMessage(LoadResString(34079), MsgIcon::Exclamation);
  else if (restored)
    ShowMessage(LoadResString(34078), MsgIcon::Information);
  else
    ShowMessage(failure, MsgIcon::Exclamation);
  Restoring() = false;
  if (hold.Alive()) w.Unload();
}

}  // namespace

void InstallRestoreHooks() {
  frmViewGrid::SetRestoreHooks({DisplayRestoreData, Preview, Restore});
}

void SetPreviewChooser(PreviewChooser chooser) { Chooser() = std::move(chooser); }

}  // namespace restoremode
