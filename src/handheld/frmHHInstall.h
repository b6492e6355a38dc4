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
//
// The window is the installs' shell: it offers the users, hands the chosen
// one to the installs (handheld/HandheldInstall.h) and shows their states.
#include <QPoint>
#include <QStringList>
#include <array>

#include "forms/ElidingComboBox.h"
#include "forms/Forms.h"
#include "handheld/HandheldInstall.h"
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
class QTableWidget;
class SFrmAX40;

class frmHHInstall : public Form, public handheldinstall::Display {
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
  forms::ElidingComboBox* cboHSUsers = nullptr;  // a long HotSync id ends in an ellipsis, whole in its tool tip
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

  // The chosen user, as the enumeration returned it.
  qint32 HSUserID = 0;
  QString HSUserName;
  QString HSUserFolder;
  QString HSPrevUserName;

  void cboHSUsers_Click();
  void cmdDemo_Click();
  void cmdLive_Click();
  void cmdProgram_Click();
  void cmdCancel_Click();
  void cmdReset_Click();
  void cmdLinks_Click();
  void LoadUsers();
  void GetList();
  // The display states the installs switch between.
  void SetActive() override;
  void SetActiveSync() override;
  void SetInactive() override;
  bool FinishMergeFirst(const QStringList& tables) override;
  void InstallDemo();
  void InstallProgram();
  void InstallLive();
  void SFInstall_HotSyncStatus(int status, int arg);

  // The downloads the handler queued in the last live HotSync.
  QStringList LiveQueued() const { return install_.LiveQueued(); }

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
  void PlayAnimation(QLabel* ani, const QString& file);
  // HSUserName in lblHSID, whole where a smaller size lets it be.
  void ShowHSUserName();
  void StopAnimation(QLabel* ani);
  void SetInstallControlsEnabled(bool enabled);
  // What the installs show beyond the three states, and whether the window
  // still stands.
  void WaitAgain() override;
  void HideRecentInstallations() override;
  void ShowSecondHotSync() override;
  bool Alive() const override;
  void Close() override;
  // Runs an install on the chosen user, the window held meanwhile.
  template <class Install>
  void Hold(Install install);

  handheldinstall::Run install_;
  const FormHold* hold_ = nullptr;  // the hold of the install on the stack
  bool demoInstall_ = false; // opened for the demonstration install
};
