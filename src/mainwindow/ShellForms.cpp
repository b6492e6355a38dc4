#include "mainwindow/ShellForms.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "platform/ResStrings.h"
#include "platform/hotsync/SFrmAX40.h"
#include "forms/FormUtils.h"
#include "storage/ModuleVars.h"
#include "storage/Trace.h"

namespace {

// The names are relative to dir and mean nothing without it, so both are renewed and cleared
// together.
struct TempSetup {
  std::unique_ptr<QTemporaryDir> dir;
  QStringList files;
};
TempSetup& Temp() {
  static TempSetup t;
  return t;
}

}  // namespace

frmMainSyncStandIn::frmMainSyncStandIn() : Form(QString::fromLatin1(kName)) {
  setWindowTitle(QStringLiteral("KEM Plovix Hotsync"));
  SFMain = new SFrmAX40(this);
  SFMain->setObjectName(QStringLiteral("SFMain"));
}

void frmMainSyncStandIn::Form_Load() {
  basCommon::TraceProc(QStringLiteral("frmMainSync:Form_Load"));
  basCommon::KeepOnScreen(this);
  HotSyncState = QStringLiteral("Begin");
  SFMain->Enabled = true;
  // -1 is Visual Basic's True; Form_Unload sets it back to 0.
  basCommon::MainSyncLoaded = -1;
}

void frmMainSyncStandIn::Form_Unload(int&) {
  basCommon::TraceProc(QStringLiteral("frmMainSync:Form_Unload"));
  basCommon::MainSyncLoaded = 0;
  SFMain->Enabled = false;
}

frmHSIDStandIn::frmHSIDStandIn() : Form(QString::fromLatin1(kName)) {
  auto* layout = new QVBoxLayout(this);
  lblMessage = new QLabel(this);
  lblMessage->setWordWrap(true);
  cboUser = new QComboBox(this);
  cboUser->setObjectName(QStringLiteral("cboUser"));
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  layout->addWidget(lblMessage);
  layout->addWidget(cboUser);
  layout->addWidget(cmdOK);
  layout->addWidget(cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmHSIDStandIn::cmdOK_Click);
}

void frmHSIDStandIn::Form_Load() {
  setWindowTitle(LoadResString(101));
  lblMessage->setText(LoadResString(7006));
  cmdCancel->hide();
}

void frmHSIDStandIn::cmdOK_Click() {
  // Read before Unload, while the combo box is sure to exist. Closing the window another way
  // leaves SelectedHSUser as it was.
  basCommon::SelectedHSUser = cboUser->currentText();
  basCommon::ChildFormOpen = 0;
  Unload();
}

// Repeats what cmdOK_Click does, for a window closed without OK.
void frmHSIDStandIn::Form_Unload(int&) { basCommon::ChildFormOpen = 0; }

namespace basCommon {

QString TempSetupPath() {
  TempSetup& t = Temp();
  // A folder that could not be created is tried again on the next call, with an empty list.
  if (!t.dir || !t.dir->isValid()) {
    t.dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/KEMTemp-XXXXXX"));
    // Only what this program put there is ever removed.
    t.dir->setAutoRemove(false);
    t.files.clear();
  }
  return t.dir->path() + QLatin1Char('/');
}

void RecordTempSetupFile(const QString& name) {
  if (!Temp().files.contains(name)) Temp().files << name;
}

void RemoveTempSetupFolder() {
  TempSetup& t = Temp();
  if (!t.dir) return;
  const QString folder = t.dir->path();
  for (const QString& name : t.files) {
    const QString path = folder + QLatin1Char('/') + name;
    // A recorded "sub/a.txt" is skipped and stays, and the folder with it, since rmdir refuses one
    // that is not empty.
    if (!name.contains(QLatin1Char('/')) && QFileInfo(path).isFile()) QFile::remove(path);
  }
  QDir().rmdir(folder);  // only when empty
  // Forgets the folder even if it is still on disk; with auto-remove off the destructor deletes
  // nothing.
  t.dir.reset();
  t.files.clear();
}

}  // namespace basCommon

void RegisterStandInForms() {
  forms::Register<frmMainSyncStandIn>(forms::Kind::StandIn);
  forms::Register<frmHSIDStandIn>(forms::Kind::StandIn);
}
