// The main window's commands and its unattended HotSync panel.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "hotsync/frmRemoteSync.h"
#include "mainwindow/ConduitRegistration.h"
#include "runtime/ResStrings.h"
#include "mainwindow/MainCommands.h"
#include "forms/MainWidgets.h"
#include "mainwindow/frmMain1.h"
#include "forms/Forms.h"
#include "storage/StorageState.h"
#include "hotsync/HotSyncState.h"
#include "configurator/ConfiguratorState.h"
#include "storage/Trace.h"

using namespace basCommon;

namespace {
// One activity row of the panel: on shows "Yes" and its template on the
// window colour, off shows "No", no template, disabled on the button face.
void ApplyRow(bool on, const QString& tmpl, QLabel* name, QLabel* active, QLabel* templ) {
  active->setText(LoadResString(on ? 36013 : 36014));
  templ->setText(on ? tmpl : QString());
  for (QLabel* l : {name, active, templ}) {
    l->setEnabled(on);
    // A QLabel leaves its background unpainted by default, so without this the palette role chosen
    // on the next line would not show.
    l->setAutoFillBackground(true);
    l->setBackgroundRole(on ? QPalette::Base : QPalette::Button);
  }
}
}  // namespace

// Builds a new set of callbacks for each command run. They hold a bare pointer to this window, so
// an Env must not be kept longer than the window lives. ToolsPage is read when toolsPage is
// called, not when the Env is built, so a command sees the page current at that moment.
maincmd::Env frmMain1::CommandEnv() {
  maincmd::Env env;
  env.owner = this;
  env.unloadForms = [this] { UnloadForms(); };
  env.resetHotspotBorders = [this] { ResetHotspotBorders(); };
  env.toolsPage = [this] { return ToolsPage; };
  env.updateReg = [this] { mnuUpdateReg_Click(); };
  return env;
}

void frmMain1::mnuUpdateReg_Click() {
  TraceProc(QStringLiteral("frmMain1:mnuUpdateReg_Click"));
  basCommon::UpdateHotSyncRegistration(this);
}

// Needs the menus and hotspots to exist already: names starting with "mnu" are looked up among the
// menu entries, the others among the child hotspots, and a name found in neither is passed over
// silently.
void frmMain1::WireCommands() {
  for (const QString& name : maincmd::Controls()) {
    if (name.startsWith(QLatin1String("mnu"))) {
      // The lambda takes its own copy of name, because the loop's reference is gone by the time
      // the entry is triggered.
      if (QAction* a = MenuEntry(name))
        connect(a, &QAction::triggered, this, [this, name] { maincmd::Run(name, CommandEnv()); });
    } else if (auto* h = findChild<Hotspot*>(name)) {
      connect(h, &Hotspot::clicked, this, [this, name] { maincmd::Run(name, CommandEnv()); });
    }
  }
  if (cmdStopRemoteSync)
    connect(cmdStopRemoteSync, &QPushButton::clicked, this, &frmMain1::cmdStopRemoteSync_Click);
}

void frmMain1::ApplyRemoteRows() {
  ApplyRow(storage::State().UploadSelect, storage::State().UploadSelSettings, lblUpload, lblULActive, lblULTemplate);
  ApplyRow(storage::State().RemoteClearSelect, storage::State().RemoteClearSettings, lblClear, lblCLActive,
           lblCLTemplate);
  ApplyRow(storage::State().RemoteSelect, storage::State().RemoteSelSettings, lblDownload, lblDLActive, lblDLTemplate);
}

// Puts the main window back to its resting state after the unattended mode. Captions and rows are
// brought up to date even though they end up hidden, so the labels hold no text from the last run.
void frmMain1::LoadInactiveRemoteSync() {
  TraceProc(QStringLiteral("frmMain1:LoadInactiveRemoteSync"));
  cmdStopRemoteSync->hide();
  // While the load flag is set, the QuickButtons picture and the waiting animation are left as
  // they are.
  if (!configurator::State().FormLoading) {
    imgQB->show();
    aniHSWait->hide();
    lblAnim->hide();
  }
  lblRemote->setText(storage::State().RemoteSyncSettings);
  for (QLabel* l : {lblActivity, lblActive, lblTemplate, lblUpload, lblClear, lblDownload}) {
    bool ok = false;
    // A tag that reads as a number is the string resource of the caption; a label without such a
    // tag keeps its text. lblRemote is not in this list because its text comes from the settings.
    const int id = forms::TagOf(l).toInt(&ok);
    if (ok) l->setText(LoadResString(id));
  }
  lblQB->show();
  picQB->show();
  lblRemoteSync->setText(LoadResString(17039));
  for (QLabel* l : {lblRemote, lblActivity, lblActive, lblTemplate, lblUpload, lblClear, lblDownload,
                    lblDivideBy})
    l->hide();
  ApplyRemoteRows();
  // ApplyRow sets text, colour and enabled state but not visibility, so the six value labels have
  // to be hidden separately.
  for (QLabel* l : {lblULActive, lblULTemplate, lblCLActive, lblCLTemplate, lblDLActive, lblDLTemplate})
    l->hide();
  // The three pictures are emptied rather than hidden, so they must be given a pixmap again before
  // they can show anything.
  for (QLabel* l : {imgUpload, imgDownload, imgClear}) l->clear();
  SetLLQStandard();
  cmdPCTotals->setEnabled(true);
  cmdReset->setEnabled(true);
  for (const char* m : {"mnuFile", "mnuEdit", "mnuMainView", "mnuTools", "mnuHelp", "mnuSetupTables",
                        "mnuChgMaster", "mnuMainImport", "mnuMainDownload", "mnuMainUpload",
                        "mnuMainExport", "mnuSetupInitial", "mnuPCSetup"})
    if (QAction* a = MenuEntry(QLatin1String(m))) a->setEnabled(true);
  for (Hotspot* h : {lblPCTables, lblImportBtn, lblDownloadBtn, lblUploadBtn, lblExportBtn}) h->setEnabled(true);
}

// The operator's way out of the mode; RemoteSyncEnded takes the same three steps when the engine
// leaves it, so a change to one usually belongs in the other too.
void frmMain1::cmdStopRemoteSync_Click() {
  TraceProc(QStringLiteral("frmMain1:cmdStopRemoteSync_Click"));
  hotsync::EndRemoteSync();
  // The mode's window goes with the mode, and its wait for a HotSync.
  forms::Unload(QString::fromLatin1(frmRemoteSync::kName));
  LoadInactiveRemoteSync();
}

void frmMain1::RemoteSyncEnded() {
  // The engine refused a handheld and left the mode: nothing is served any
  // more, so the panel must not go on looking active with the menus locked.
  hotsync::EndRemoteSync();
  forms::Unload(QString::fromLatin1(frmRemoteSync::kName));
  LoadInactiveRemoteSync();
}
