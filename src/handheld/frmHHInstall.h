#pragma once
// "Install Handheld": the operator picks a HotSync user that has a links
// record and installs the handheld application on that user's handheld,
// with the demonstration company's databases, with the live tables (two
// HotSyncs, after the quality-check gate) or as program files only (after a
// version check of the handheld). The handheld buttons show which handheld
// received an install, the grid the latest install of each; Reset forgets
// them, Edit opens the links editor. Opened from the main window's "Install
// Handheld" and, for the demonstration install, its QuickStart label and
// the Quick Start guide (an InstallRequest with DemoInstall).
#include <QPoint>
#include <QStringList>
#include <array>

#include "forms/Forms.h"
#include "hhstatus/MainStatusView.h"

// What "Install Handheld" is opened on.
struct InstallRequest {
  // The demonstration install: each showing tells the operator to pick the
  // user and press "Install Demo Company", until a waiting install is
  // cancelled.
  bool DemoInstall = false;
};

class ButtonPane;
class HHButtonArray;
class Hotspot;
class PictureBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class SFrmAX40;

class frmHHInstall : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmHHInstall";
  using Request = InstallRequest;
  frmHHInstall();
  ~frmHHInstall() override;

  QFrame* fr1 = nullptr;
  QFrame* fr2 = nullptr;
  QFrame* fr3 = nullptr;
  QFrame* fr4 = nullptr;
  PictureBox* picQB = nullptr;
  QLabel* lblHHInstall = nullptr;
  Hotspot* imgQBHelp = nullptr;
  PictureBox* picHHStatus = nullptr;
  QLabel* lblHHStatus = nullptr;
  Hotspot* imgHHStatusHelp = nullptr;
  QLabel* lblSync = nullptr;
  QLabel* lblMatrix = nullptr;
  Hotspot* imgMatrixHelp = nullptr;
  QLabel* aniHSWait = nullptr;
  QLabel* aniHS = nullptr;
  QLabel* lblUser = nullptr;
  QComboBox* cboHSUsers = nullptr;
  QPushButton* cmdLinks = nullptr;
  QPushButton* cmdDemo = nullptr;
  QPushButton* cmdLive = nullptr;
  QPushButton* cmdProgram = nullptr;
  QLabel* lblMessage = nullptr;
  // The handheld buttons' scrolling pane; the template and its copies are on it.
  ButtonPane* hhButtons = nullptr;
  QPushButton* cmdHHHSID0 = nullptr;
  HHButtonArray* cmdHHHSID = nullptr;
  QLabel* imgHHStatus = nullptr;
  QPushButton* cmdReset = nullptr;
  PictureBox* picRemoteSync = nullptr;
  QLabel* lblHSWait = nullptr;
  QLabel* lblInstallMsg = nullptr;
  QLabel* lblSyncMsg = nullptr;
  QLabel* lblHSID = nullptr;
  QLabel* imgForm = nullptr;
  QPushButton* cmdCancel = nullptr;
  PictureBox* picMatrix = nullptr;
  QTableWidget* FGTot = nullptr;
  SFrmAX40* SFInstall = nullptr;

  qint32 HSUserID = 0;
  QString HSUserName;
  QString HSUserFolder;
  QString HSPrevUserName;
  bool InstallCancelled = false;
  bool ProgramOnlyRun = false;
  qint16 PendingTransfers = 0;
  QString InstallStep;

  void cboHSUsers_Click();
  void cmdDemo_Click();
  void cmdLive_Click();
  void cmdProgram_Click();
  void cmdCancel_Click();
  void cmdReset_Click();
  void cmdLinks_Click();
  void LoadUsers();
  void GetList();
  void SetActive();
  void SetActiveSync();
  void SetInactive();
  void InstallDemo();
  void InstallProgram();
  void FinishInstall(FormHold& hold, const QString& kind);
  void AbandonInstall(FormHold& hold);
  void InstallLive();
  void SFInstall_HotSyncStatus(int status, int arg);

  // The downloads the handler queued in the last live HotSync.
  QStringList LiveQueued() const { return liveQueued_; }

  // Where the HotSync progress window goes over this window while an
  // install waits: the status frame's top left on the window (pixels) and
  // the matrix title bar's within the frame (twips).
  using ProgressAnchor = mainstatus::ProgressAnchor;
  ProgressAnchor HotSyncProgressAnchor() const;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

 private:
  QString Proc(const char* name) const;
  // The hint of a control under the mouse (empty for a frame).
  QString HintOf(const QObject* control) const;
  // The four frames' title bars: the frame, the bar, its title and its
  // help icon (the remote sync's has none).
  struct TitleBar {
    QFrame* frame;
    PictureBox* bar;
    QLabel* title;
    Hotspot* help;
  };
  std::array<TitleBar, 4> TitleBars() const;
  void LayOutTitleBars();
  void FitScreen();
  // Gives up to excess pixels of the frames' height back (the room they
  // keep beyond their controls); returns what it gave.
  int Compact(int excess);
  void KeepInside(const QRect& free, const QSize& frame);
  void PlayAnimation(QLabel* ani, const QString& file);
  void StopAnimation(QLabel* ani);
  // The chosen user must still be a HotSync user (told otherwise).
  bool UserStillKnown();
  // An install may start (traced as procedure): HotSync Manager runs and
  // the chosen user is still a HotSync user, the operator told otherwise.
  bool MayInstall(const char* procedure);
  // Flushes the chosen user's queue through HotSync Manager with the
  // window's HotSync control listening; what the flush returned.
  qint32 FlushQueue();
  // The install's HotSync has started: shown running until it ends.
  void ShowSyncToItsEnd();
  // Queues files for the chosen user; false (withdrawn, told) on a failure.
  bool QueueFiles(const QStringList& files);
  void Withdraw();
  // Waits for HotSync Manager's progress window to appear (false when
  // cancelled) or to go.
  bool WaitForHotSyncStart();
  void WaitForHotSyncEnd();
  void RecordInstall(const QString& kind);
  void SetInstallControlsEnabled(bool enabled);

  QStringList placed_;       // files this run put into the install folder
  QStringList liveQueued_;
  bool refused_ = false;     // the handler's HotSync was not the chosen user's
  bool versionOk_ = false;   // the program-only check matched
  bool versionCheckWaits_ = false;  // the program-only check's flush waits
  int liveDone_ = 0;         // live downloads reported done
  int running_ = 0;          // an install run is on the stack
  bool demoInstall_ = false; // opened for the demonstration install
  // The frames' scrolling client on a screen lower than the window; else
  // none, and the frames stand on the window itself.
  QScrollArea* client_ = nullptr;
};

// The HotSync user chooser: the opener hands it the users to choose from
// (ChooseFromUsers), which shows it modal; OK leaves the choice in
// handheld::State().SelectedHSUser, closing it without OK leaves that as it
// was.
class frmHSID : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmHSID";
  frmHSID();
  QLabel* lblMsg = nullptr;
  QLabel* lblUser = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  void cmdOK_Click();

  // Offers users, the first chosen, and waits modal over owner until the
  // operator closes the window.
  void ChooseFromUsers(const QStringList& users, QWidget* owner);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  // Escape closes it as its close box does: the choice stays as it was.
  void reject() override { close(); }

 private:
  QComboBox* cboUser = nullptr;
};
