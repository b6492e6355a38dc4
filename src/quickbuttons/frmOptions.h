#pragma once
// "Setup PC": the PC-side settings that belong to no table, on three tabs.
//  - "PC": the purge of old backups at start-up (off, or older than a
//    number of days), the purge now of backups made before a chosen moment
//    (cmdDelBU), and whether the demonstration templates are copied into
//    Templates/Demo at start-up.
//  - "Unattended Hotsync": the upload, clear-handheld and download choices
//    of the unattended HotSync, kept as named .uhs templates; choosing
//    another template writes the one shown first.
//  - "QuickButtons": the import, export and clear-PC activities (.ipm,
//    .xpm, .ctm), each naming up to two saved settings of its kind.
// OK checks that every chosen unattended group names a template, writes the
// activities and the unattended template, and only when every file was
// written takes the settings into memory and KEMPlovix.ini. Cancel writes
// nothing (templates written by earlier switches stay written).
//
// Opened on a forms::OptionsRequest: from the main window's "Setup PC"
// (FromMainMenu), the Configurator (OpenMode "Backup", "QB", "UA"), the
// Quick Start page (OpenMode, waited for), the QuickButton Setup buttons
// (EditTemplateMode, with RemoteSyncActive for the unattended one) and the
// quality-check results (FromQCResults with QCViewTarget: that template
// chosen and fixed). The Configurator's hand-over passes on to the
// template windows its edit buttons open.

#include "forms/Forms.h"
#include "forms/OptionsRequest.h"
#include "forms/TemplateRequest.h"
#include "quickbuttons/ActivityTemplate.h"

class QCheckBox;
namespace forms {
class HoverHint;
}
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace UnattendedTemplate {
struct Settings;
}

class frmOptions : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmOptions";
  using Request = forms::OptionsRequest;
  frmOptions();
  ~frmOptions() override;

  // What the window was opened on (taken while it loads).
  const forms::OptionsRequest& OpenedOn() const { return request_; }

  QTabWidget* SSTab1 = nullptr;
  // Tab 0.
  QGroupBox* frBackup = nullptr;
  QRadioButton* optNoPurge = nullptr;
  QRadioButton* optPurge = nullptr;
  QComboBox* cboPurge = nullptr;
  QLabel* lblPurge = nullptr;
  QRadioButton* optDelBackup = nullptr;
  QDateTimeEdit* DTPicker3 = nullptr;
  QPushButton* cmdDelBU = nullptr;
  QGroupBox* frUpdates = nullptr;
  QCheckBox* chkDemoTemplates = nullptr;
  // Tab 1.
  QGroupBox* frSettings = nullptr;
  QComboBox* cboRemoteSettings = nullptr;
  QPushButton* cmdDelete = nullptr;
  QGroupBox* frRemoteUpload = nullptr;
  QRadioButton* optNoUpload = nullptr;
  QRadioButton* optUploadSelect = nullptr;
  QLabel* lblULSettings = nullptr;
  QComboBox* cboULSettings = nullptr;
  QPushButton* cmdSUUpload = nullptr;
  QGroupBox* frRemoteClear = nullptr;
  QRadioButton* optRemoteNoClear = nullptr;
  QRadioButton* optRemoteClearSelect = nullptr;
  QLabel* lblClearSettings = nullptr;
  QComboBox* cboClearSettings = nullptr;
  QPushButton* cmdSUClear = nullptr;
  QGroupBox* frRemoteDownload = nullptr;
  QRadioButton* optNoDownload = nullptr;
  QRadioButton* optRemoteSelect = nullptr;
  QLabel* lblSettings = nullptr;
  QComboBox* cboSettings = nullptr;
  QPushButton* cmdSUDownload = nullptr;
  // Tab 2: one frame per activity kind.
  struct ActivityFrame {
    ActivityTemplate::Kind kind = ActivityTemplate::Kind::Import;
    QGroupBox* frame = nullptr;
    QLabel* lblAct = nullptr;
    QComboBox* cboAct = nullptr;
    QLabel* lblSS1 = nullptr;
    QComboBox* cboSS1 = nullptr;
    QLabel* lblSS2 = nullptr;
    QComboBox* cboSS2 = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdEdt = nullptr;
  };
  ActivityFrame frImport, frExport, frClearPC;
  // Outside the tabs.
  QLabel* lblHelp = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  QLabel* imgForm = nullptr;

  // The unattended template whose choices tab 1 shows.
  QString CurrentUATemplate;

  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  void optPurge_Click();
  void optNoPurge_Click();
  void optDelBackup_Click();
  void cmdDelBU_Click();
  // Tab 1.
  void PopUpload();
  void PopClear();
  void PopDownload();
  void SaveUA();
  void cboRemoteSettings_Click();
  void cmdDelete_Click();
  void cmdSUUpload_Click();
  void cmdSUClear_Click();
  void cmdSUDownload_Click();
  // Tab 2.
  void PopImport() { PopSavedSettings(frImport); }
  void PopExport() { PopSavedSettings(frExport); }
  void PopPCCLear() { PopSavedSettings(frClearPC); }
  void ActivityLoad(ActivityFrame& f);
  void DeleteActivity(ActivityFrame& f);
  void EditSettings(ActivityFrame& f);

  // The help topic of the tab shown.
  QString HelpTopic() const;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void BuildTab0(QWidget* tab);
  void BuildTab1(QWidget* tab);
  void BuildTab2(QWidget* tab);
  void BuildActivityFrame(QWidget* tab, ActivityFrame& f, const char* prefix, const char* letters, int captionId,
                          int top, int height);
  void PopSavedSettings(ActivityFrame& f);
  void FillActivities(ActivityFrame& f);
  // Tab 1's six values, and showing six values (the templates chosen by
  // name, case ignored).
  UnattendedTemplate::Settings ShownUA() const;
  void ShowUA(const UnattendedTemplate::Settings& s);
  void GroupsEnabled();
  // A saved-settings window opened to edit its settings (in the clear-PC
  // mode when clearPC) and waited for; false when this window went
  // meanwhile.
  bool EditTemplates(forms::WindowName<forms::TemplateRequest> window, bool clearPC);
  void OpenFromQCResults();

  void FitTexts();
  // Shows the demo folder question whole, on more lines (the box growing)
  // when the page has room for them; false when it has not.
  bool WrapDemoQuestion(const QString& demo);
  forms::HoverHint* hints_ = nullptr;
  forms::OptionsRequest request_;
};
