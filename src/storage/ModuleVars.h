#pragma once
// The program's module variables, in one place. Folder paths end in "/".
// ResetModuleVariables() puts every one back to its start value (tests).
//
// One block per source folder, in the order the folders build on each
// other. A folder's flags and hand-over variables go into its own block
// here and into the block of the same name in ModuleVars.cpp (definition
// and reset), so that the folders never edit each other's lines.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "storage/Flag.h"

namespace basCommon {

// ==== storage/: folders, settings, order totals, backups ====

// Folders under the program folder (set at start-up).
extern QString AppPath;
extern QString InstallPath;
extern QString GraphicsPath;
extern QString IniFilePath;
extern QString DBFPath;
extern QString ImagesPath;
extern QString HHTotalsPath;
extern QString DBFEmptyPath;
extern QString DataInPath;
extern QString DataOutPath;
extern QString BackupPath;
extern QString TemplatesPath;
extern QString ImportTemplatePath;
extern QString ExportTemplatePath;
extern QString DownloadTemplatePath;
extern QString UploadTemplatePath;
extern QString ClearPCTemplatePath;
extern QString QuickButtonsPath;
extern QString UnattendedHotsyncPath;
extern QString UpdatesPath;
extern QString DBFNewPath;

// Settings mirrored from KEMPlovix.ini; flags are -1 true, 0 false, and
// are tested through IsSet (storage/Flag.h), as the file is written.
extern qint16 PurgeBackup;
extern qint16 PurgeDays;
extern QString RemoteSyncSettings;
extern qint16 RemoteSelect;
extern QString RemoteSelSettings;
extern qint16 RemoteClearSelect;
extern QString RemoteClearSettings;
extern qint16 UploadSelect;
extern QString UploadSelSettings;
extern qint16 UpdateDemoTemplates;
extern qint16 WindowState;
extern qint32 MainTop;
extern qint32 MainLeft;
extern qint32 MainHeight;
extern qint32 MainWidth;
extern QDateTime LastReset;  // null until set: the date 0

// Set by UnquotePath, read by the import.
extern qint16 FieldComplete;
extern qint16 QuotesRemoved;

// Order totals and the last HotSync, shared by the backup store, the PC
// totals record and the upload.
extern QDateTime BackupTime;  // null until the first backup
extern qint32 CurHdrCount;
extern qint32 CurLinCount;
extern double CurLinTotal;
extern qint32 PrevHdrCount;
extern qint32 PrevLinCount;
extern double PrevLinTotal;
extern QString LastHSUser;
extern QString SyncLastOrder;

extern qint32 ErrorCount;

// -1 while an opener waits for a child window.
extern qint16 ChildFormOpen;
// Nesting depth of the wait cursor.
extern qint16 HourglassDepth;
// The window that the quality-check results bring back when they close.
extern QString ReturnForm;
// The answer of the question box: -1 yes or ok, 0 no or cancel.
extern qint16 MsgAnswerYes;
// -1 once a merge window could not add the saved records back: the uploaded
// tables are as the upload left them and the .DAP copies must be kept. The
// uploading code clears it before it shows the merge windows.
extern qint16 AppendMergeFailed;

// ==== shell/: start-up, the main window and the handheld status ====

// Handheld status. Entry i (1 to HHCount) of each array is element i - 1
// and belongs, by position only, to record i of KEMLINK.DBF and to line i of
// HSStatus.dat. The arrays may hold more elements than HHCount.
extern qint32 HHCount;
extern QStringList HHID;
extern QStringList HHUploadCheck;  // "G", "B" or empty
extern QStringList HHSentMark;     // "S" or empty

// Install status per handheld, with a list and count of its own so that
// loading it never changes what HSStatus.dat is written from.
extern qint32 HHInstCount;
extern QStringList HHInstID;
extern QStringList HHInstStatus;  // "S" or empty
extern QStringList HHInstDate;    // general date text or empty
extern QStringList HHInstKind;    // "Live Data", "Demo Company", "Program Only" or empty

// Placement of the "Hotsync Progress" window, in pixels.
extern qint16 HSWindowPlaced;
extern qint32 HSWinLeft;
extern qint32 HSWinTop;
extern qint32 HSWinRight;
extern qint32 HSWinBottom;
extern qint32 HSWinMinX;
extern qint32 HSWinMinY;
extern qint32 HSWinMaxX;
extern qint32 HSWinMaxY;
// An install waits for the HotSync button in the install window, or in the
// Quick Start guide's demonstration install.
extern qint16 InstallWaiting;
extern qint16 QSInstallWaiting;

// Start-up and main window.
extern QString CreatorID;       // the handheld application's creator id
extern quint8 SFXferByte1;      // passed to every table transfer
extern quint8 SFXferByte2;
extern QString CompanyName;     // the main window's caption
extern qint16 SetupLoadSilent;  // the setup editor loads unseen
extern qint16 FormLoading;      // start-up runs another window's load step
extern qint16 TempSetupCopy;    // a temporary setup folder waits for removal
extern qint16 MainSyncLoaded;   // the HotSync engine window is loaded
extern QString CustSearchBy;    // the setup table's search fields
extern QString ItemSearchBy;
extern QString SelectedHSUser;  // the HotSync user chosen in frmHSID
// -1 while a Check All run unseen (the gate, the main window's Quality
// Check) keeps its unseen Configurator: the results window's OK unloads it.
extern qint16 QCOnLoad;
extern qint16 UAFromMain;
// -1 while the unattended HotSync mode is active; the engine handles the
// HotSync events only then.
extern qint16 RemoteSyncActive;
// -1 after the update read-me was cancelled or could not be shown.
extern qint16 UpdateMsgCancel;

// ==== hotsync/: the HotSync exchange, the upload and the unattended mode ====

// The HotSync exchange. The Sync* texts describe the handheld of the
// running (or last) HotSync: its user, the user's folder under HHTotalsPath
// (ending in "/") and the identification its own links record gave.
extern QString SyncUserName;
extern QString SyncUserPath;
extern QString SyncMachineID;
extern QString SyncSerial;
extern QString SyncSFUser;
// HelpViewer, the one help object, is basCommon::HelpViewer() (HTMLHelp.h);
// ResetHelpViewer() forgets it. (This file stays free of window code.)
// -1 only while an attended form waits inside its own flush: its HotSync
// handler ignores every event otherwise.
extern qint16 HSQueueRunning;

// ==== tableprep/: master table preparation ====

// ==== quality/: quality checks of the master tables ====

// The hand-shake of the quality checks (-1 = true). The flags the checks
// share with other folders stay in those folders' blocks: QCOnLoad and
// UAFromMain (shell/), ReturnForm (storage/).
// -1 while a series runs several checks into one result list.
extern qint16 QCCheckAll;
// -1 while a requester of the quality-check gate waits for the series.
extern qint16 QCWaiting;
// -1 once a "Fatal" row was written; cleared at the start of every series.
extern qint16 QCFatalFound;

// ==== configurator/: the Configurator and the template checks ====

// The quality-check gate (configurator/QualityGate.h) uses QCWaiting and
// QCFatalFound of the quality/ block.

// ==== handheld/: download, clearing and installation of the handheld ====

// ==== import/: import of master tables ====

// ==== export/: export of sales orders ====

// ==== viewing/: table viewers ====

// The grid reports' page state: the page being printed, the lines counted
// on it and the page length (also kept by the print settings editor).
extern qint16 PrintPageNo;
extern qint32 PrintLineCount;
extern qint16 LinesPerPage;

// ==== editing/: record editors ====

// ==== maintenance/: clearing PC tables and restoring a backup ====

// ==== quickbuttons/: QuickButtons and PC setup ====

// ==== quickstart/: the Quick Start guide ====

// ==== support/: notes, system information and the event log ====

// ==== folder set-up ====

// The program folder, where the operator's data lives: the folder
// KEM_APP_PATH names (a second data set, tests), else the per-user data
// folder "$XDG_DATA_HOME/KEM Plovix PC/Data/". Always ends in "/". Nothing
// here creates it; start-up does.
QString DefaultAppPath();

// The supplied files (empty tables, graphics, help, handheld files): the
// folder KEM_INSTALL_PATH names, else Install/ beside the executable (a
// build), else share/kem-plovix-pc/Install/ under the install prefix.
QString DefaultInstallPath();
// The same rule for a program in exeDir, without the variable.
QString InstallPathFor(const QString& exeDir);

// Sets every folder variable from AppPath as start-up does; InstallPath
// from installPath, or when that is empty appPath + "Install/" (a
// self-contained folder with its own copy, as the tests make).
void SetFolderPaths(const QString& appPath, const QString& installPath = QString());

void ResetModuleVariables();

}  // namespace basCommon
