#include "RestoreMode.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/TableRequest.h"
#include "forms/frmCopyDBF.h"
#include "forms/frmProgress.h"
#include "maintenance/BackupList.h"
#include "maintenance/RestoreTables.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/vbalGrid.h"
#include "shell/HHButtons.h"
#include "storage/Backup.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;
using forms::TableRequest;

namespace restoremode {

namespace {

constexpr qint32 kButtonFace = qint32(0x8000000F);
constexpr qint32 kButtonText = qint32(0x80000012);
constexpr int kResNotRestored = 34095;  // %1: the tables that could not be carried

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

// The backup folder of the selected row (its date and time in column 3).
bool SelectedFolder(frmViewGrid& w, QString* folder) {
  const int row = w.FG1->SelectedRow();
  if (row < 3) return false;
  return BackupList::FindFolder(BackupPath, w.FG1->CellText(row, 3), folder);
}

void DisplayRestoreData(frmViewGrid& w) {
  Trace("DisplayRestoreData");
  vbalGrid* g = w.FG1;
  SetHourglass(11);
  frmProgress* progress = forms::Load<frmProgress>();
  if (progress) progress->Show(Form::Modeless);
  Pause(0.2);

  g->Clear(true);
  g->SetRedraw(false);
  g->SetHeader(false);
  const bool right[10] = {false, false, false, false, true, true, true, false, false, false};
  for (int c = 1; c <= 9; ++c) g->AddColumn(QString::number(c), QString(), right[c] ? vbalGrid::AlignRight : vbalGrid::AlignLeft);
  // Sorting by a column: the running number and the figures as numbers,
  // the date and time as dates.
  for (int c : {1, 4, 5, 6}) g->SetColumnTag(c, QStringLiteral("N"));
  g->SetColumnTag(3, QStringLiteral("D"));
  g->SetRows(2);
  const QString blank = QStringLiteral(" ");
  const struct {
    QString text;
    int align;
  } row1[9] = {{blank, vbalGrid::DT_CENTER},
               {QStringLiteral("|-----"), vbalGrid::DT_LEFT},
               {LoadResString(34072), vbalGrid::DT_RIGHT},
               {blank, vbalGrid::DT_CENTER},
               {blank, vbalGrid::DT_CENTER},
               {QStringLiteral("-----|"), vbalGrid::DT_RIGHT},
               {QStringLiteral("|-----"), vbalGrid::DT_LEFT},
               {LoadResString(34070), vbalGrid::DT_CENTER},
               {QStringLiteral("-----|"), vbalGrid::DT_RIGHT}};
  const QString row2[9] = {blank,
                           LoadResString(34041),
                           LoadResString(34042),
                           LoadResString(34037),
                           LoadResString(34038),
                           LoadResString(34039),
                           LoadResString(34046),
                           LoadResString(34040),
                           LoadResString(34047)};
  for (int c = 1; c <= 9; ++c) {
    g->SetCellDetails(1, c, row1[c - 1].text, row1[c - 1].align, kButtonFace, kButtonText);
    g->SetCellDetails(2, c, row2[c - 1], vbalGrid::DT_CENTER, kButtonFace, kButtonText);
  }

  const QList<BackupList::Entry> entries = BackupList::Read(BackupPath);
  if (frmProgress* p = forms::Find<frmProgress>()) {
    p->pgbProgress->setValue(0);
    p->pgbProgress->setMaximum(int(BackupList::Folders(BackupPath).size()) + 1);
  }
  for (const BackupList::Entry& e : entries) {
    const int r = g->Rows() + 1;
    g->SetRows(r);
    g->SetCellDetails(r, 1, r - 2, vbalGrid::DT_RIGHT, kButtonFace, kButtonText);
    for (int k = 0; k < 8; ++k) {
      QString text = e.lines.value(k);
      if (k == 4) text = BackupList::AmountText(text);
      g->SetCellText(r, k + 2, text);
      if (right[k + 2]) g->SetCellTextAlign(r, k + 2, vbalGrid::DT_RIGHT);
    }
    if (frmProgress* p = forms::Find<frmProgress>())
      if (p->pgbProgress->value() < p->pgbProgress->maximum()) p->pgbProgress->setValue(p->pgbProgress->value() + 1);
  }
  for (int c = 1; c <= 9; ++c) g->AutoWidthColumn(c);
  g->SetRedraw(true);
  forms::Unload(QString::fromLatin1(frmProgress::kName));
  SetHourglass(0);
}

// The view of the previewed backup file.
void ReloadBUData(frmViewGrid& w, const QString& path) {
  Trace("ReloadBUData");
  w.setWindowIcon(QIcon(files::Find(GraphicsPath + QStringLiteral("kem1.ico"))));
  w.LoadTagCaptions();
  w.setWindowTitle(LoadResString(34074));
  PaintHelpButton(&w, w.cmdHelp);
  // Edit and View Records would act on the live table of the previewed
  // kind; the second button leads back to the list of backups instead.
  w.cmdEdit->hide();
  w.cmdDataView->setText(LoadResString(34098));
  w.cmdDataView->setEnabled(true);
  w.cmdDataView->show();
  const struct {
    forms::Table flag;
    int caption;
    bool print;
  } kinds[] = {{forms::Table::OrHdr, 34007, false},    {forms::Table::OrLin, 34008, false}, {forms::Table::OrHdrAudt, 34009, true},
               {forms::Table::OrLinAudt, 34010, true}, {forms::Table::HHTotals, 34049, true}, {forms::Table::Cust, 34011, false},
               {forms::Table::Item, 34013, false}};
  for (const auto& k : kinds) {
    if (!(w.OpenedOn().Is(k.flag))) continue;
    w.setWindowTitle(LoadResString(k.caption));
    w.cmdPrint->setVisible(k.print);
  }
  w.FG1->Clear(true);
  w.FG1->SetHeader(true);
  if (w.OpenedOn().Is(forms::Table::Cust)) w.DisplayCustData(path);
  else if (w.OpenedOn().Is(forms::Table::Item)) w.DisplayItemData(path);
  else w.DisplayData(path);
  w.resize(w.size());  // lays the buttons out again
  BringToFront(&w);
}

void Preview(frmViewGrid& w) {
  QString folder;
  if (!SelectedFolder(w, &folder)) {
    ShowMessage(LoadResString(34080), MsgIcon::Exclamation);
    return;
  }
  const QString file = Chooser() ? Chooser()(&w, folder) : ChooseFile(&w, folder);
  if (file.isEmpty()) return;
  w.OpenedOn() = forms::TableRequest{};
  const QString name = QFileInfo(file).fileName();
  const struct {
    const char* file;
    forms::Table flag;
  } flags[] = {{"KEMORHDR.DBF", forms::Table::OrHdr},     {"KEMORLIN.DBF", forms::Table::OrLin}, {"KEMAUDTH.DBF", forms::Table::OrHdrAudt},
               {"KEMAUDTL.DBF", forms::Table::OrLinAudt}, {"KEMAUDHH.DBF", forms::Table::HHTotals}, {"KEMCUST.DBF", forms::Table::Cust},
               {"KEMITEM.DBF", forms::Table::Item}};
  for (const auto& f : flags)
    if (name.compare(QLatin1String(f.file), Qt::CaseInsensitive) == 0) w.OpenedOn().table = f.flag;
  ReloadBUData(w, file);
}

// From a preview back to the restore mode's list, as the window opened.
void BackToList(frmViewGrid& w) {
  Trace("BackToList");
  w.OpenedOn() = forms::RequestFor(forms::Table::Restore);
  w.setWindowTitle(LoadResString(34074));
  w.cmdPrint->hide();
  w.cmdEdit->setText(LoadResString(34075));
  w.cmdDataView->setText(LoadResString(34076));
  for (QPushButton* b : {w.cmdEdit, w.cmdDataView}) {
    b->setEnabled(false);
    b->show();
  }
  DisplayRestoreData(w);
  // The buttons move over the place of the hidden Print button.
  QResizeEvent again(w.size(), w.size());
  QCoreApplication::sendEvent(&w, &again);
  BringToFront(&w);
}

bool& Restoring() {
  static bool busy = false;
  return busy;
}

void Restore(frmViewGrid& w) {
  // The copies yield to the event loop; a second click must not start
  // another restore.
  if (Restoring()) return;
  if (MsgBox(LoadResString(34077).arg(FolderShown(BackupPath)), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes)
    return;
  Restoring() = true;
  FormHold hold(&w);
  QString folder;
  const QStringList tables = SelectedFolder(w, &folder) ? BackupList::OrderTables(folder) : QStringList();
  bool restored = false;
  QString failure;
  if (!tables.isEmpty()) {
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
          ErrorCount = 0;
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
  frmViewGrid::SetRestoreHooks({DisplayRestoreData, Preview, Restore, BackToList});
}

void SetPreviewChooser(PreviewChooser chooser) { Chooser() = std::move(chooser); }

}  // namespace restoremode
