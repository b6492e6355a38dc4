#include "frmCopyDBF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

#include "FormUtils.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"
#include "runtime/Files.h"
#include "runtime/MergeJournal.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "platform/Screen.h"

using namespace basCommon;

frmCopyDBF::frmCopyDBF() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setAlignment(Qt::AlignCenter);
  lblMessage->setWordWrap(true);
  pgbProgress = new QProgressBar(this);
  pgbProgress->setObjectName(QStringLiteral("pgbProgress"));
  pgbProgress->setTextVisible(false);
  lstOld = new QListWidget(this);
  lstOld->setObjectName(QStringLiteral("lstOld"));
  lstOld->hide();
  lstNew = new QListWidget(this);
  lstNew->setObjectName(QStringLiteral("lstNew"));
  lstNew->hide();
  screen::Place(lblMessage, 120, 120, 5430, 570);
  screen::Place(pgbProgress, 120, 780, 5430, 255);
  SetSize(5790, 1560);
  CenterOnScreen();
  copy_.setMax = [this](int max) { pgbProgress->setMaximum(max); };
  copy_.setValue = [this](int value) { pgbProgress->setValue(value); };
}

void frmCopyDBF::SetMessage() {
  lblMessage->setText(LoadResString(38001) + QLatin1Char('\n') + source_);
  lblMessage->repaint();
}

void frmCopyDBF::Report(const QString& table, const QString& why, const QString& untouched) {
  ++failures_;
  ShowMessage(LoadResString(38002).arg(table, why, untouched), MsgIcon::Exclamation);
}

void frmCopyDBF::PrepareNewDBF(const QString& path) {
  if (!ok_) return;
  ok_ = copy_.PrepareNewDBF(path);
  lstNew->clear();
  lstNew->addItems(copy_.lstNew);
}

void frmCopyDBF::OldDBFtoText(const QString& path, const QString& text) {
  if (!ok_) return;
  ok_ = copy_.OldDBFtoText(path, text);
  lstOld->clear();
  lstOld->addItems(copy_.lstOld);
}

void frmCopyDBF::TextToNewDBF(const QString& path, const QString& text) {
  if (!ok_) return;
  ok_ = copy_.TextToNewDBF(path, text);
}

bool frmCopyDBF::Carry() {
  ok_ = true;
  const QString dump = storage::Folders().DBFPath + tableset::DBFCOPY_TXT;
  PrepareNewDBF(target_);
  OldDBFtoText(source_, dump);
  TextToNewDBF(target_, dump);
  // The restore carries into a work copy: the table it stands for is the
  // live one of the same name.
  const QString untouched = oneTable_ ? files::Find(storage::Folders().DBFPath + GetFileName(source_)) : target_;
  if (!ok_) Report(GetFileName(source_), copy_.Error(), untouched);
  return ok_;
}

namespace {
// Copies a table into the data folder under the live table's name, as a
// copy beside it renamed over it when complete.
bool Install(const QString& from, const QString& live) {
  return saferewrite::CopyOver(from, live);
}
}  // namespace

namespace {
// The tables waiting in DBFNew.
QStringList NewTables() {
  QStringList tables;
  for (const QString& f : QDir(files::Find(storage::Folders().DBFNewPath)).entryList(QDir::Files, QDir::Name))
    if (f.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) tables << f;
  return tables;
}
}  // namespace

void frmCopyDBF::TableStructureUpgrade() {
  const QStringList tables = NewTables();
  const QString inbox = files::Find(storage::Folders().DBFNewPath);
  // Each table is looked at once: one left behind with a message is not
  // found again.
  for (const QString& t : tables) {
    Show(Modeless);
    const QString live = files::Find(storage::Folders().DBFPath + t);
    const bool exists = QFileInfo(live).isFile();
    source_ = exists ? live : storage::Folders().DBFPath + t;
    target_ = files::Join(inbox, t);
    forms::State().ErrorCount = 0;
    // A table a merge that waits still holds (the start could not finish
    // it) keeps its structure until the merge is done: carried now, the
    // merge's put-back would undo the upgrade. The new table stays in
    // DBFNew for the next start.
    if (const mergejournal::Refusal held = mergejournal::Ask(source_)) {
      QString why = held.text;
      if (why.endsWith(QLatin1Char('.'))) why.chop(1);  // the message's own stop follows
      Report(t, why, source_);
      continue;
    }
    if (exists) {
      SetMessage();
      if (!Carry()) continue;
    } else {
      QString why;
      if (!IsValidTable(target_, &why)) {
        Report(t, why, source_);
        continue;
      }
    }
    // The live table is replaced in one step; the new one leaves DBFNew
    // only afterwards, so an interruption never loses records.
    if (!Install(target_, source_)) {
      Report(t, QStringLiteral("it could not be copied into %1").arg(storage::Folders().DBFPath), source_);
      continue;
    }
    QFile::remove(target_);
  }
}

void frmCopyDBF::Form_Load() {
  TraceProc(QStringLiteral("frmCopyDBF:Form_Load"));
  BringToFront(this);
  setWindowTitle(LoadResString(101));
}

void frmCopyDBF::UpgradeTables() {
  // With nothing waiting there is no message to show or pause for.
  if (NewTables().isEmpty()) return;
  frmCopyDBF* w = forms::Load<frmCopyDBF>();
  if (!w) return;
  w->SetMessage();
  Pause(0.2);
  w->TableStructureUpgrade();
  forms::Unload(QString::fromLatin1(kName));
}

bool frmCopyDBF::CopyTable(const QString& source, const QString& target, QString* why) {
  frmCopyDBF* w = forms::Load<frmCopyDBF>();
  if (!w) return false;
  w->source_ = source;
  w->target_ = target;
  w->oneTable_ = true;
  w->SetMessage();
  Pause(0.2);
  w->Show(Modeless);
  Pause(0.2);
  w->Carry();
  const bool carried = w->Completed();
  if (!carried && why) *why = w->copy_.Error();
  forms::Unload(QString::fromLatin1(kName));
  return carried;
}
