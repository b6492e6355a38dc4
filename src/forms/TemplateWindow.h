#pragma once
// The frame every saved-settings window shares (download and clear of the
// handheld, upload, clear of the PC): a settings group with the list of
// saved templates, its hidden Save and its Delete; a tables group with the
// window's own boxes and Select All and Clear; OK, Cancel and Help. The
// window adds its boxes, places everything and keeps its own handlers; the
// frame keeps the boxes' values in template order and the list's entries.
//
// A box's value is a template's: 0 unticked, 1 ticked, 2 grey.
#include <QList>
#include <QStringList>

#include "forms/Forms.h"
#include "forms/TemplateRequest.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

class TemplateWindow : public Form {
  Q_OBJECT
 public:
  using Request = forms::TemplateRequest;  // the windows built on this frame take it
  // The caption string ids of the frame's controls.
  struct Captions {
    int settings, save, remove, tables, selectAll, clear, ok, cancel;
  };

  QGroupBox* frSettings = nullptr;
  QComboBox* cboSettings = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdDelete = nullptr;
  QGroupBox* frTables = nullptr;
  QPushButton* cmdSelectAll = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  // The boxes in template order.
  QList<int> Boxes() const;
  void SetBoxes(const QList<int>& values);

  // What the window was opened on (taken while it loads).
  const forms::TemplateRequest& OpenedOn() const { return request_; }

  virtual void cboSettings_Click() = 0;
  virtual void cmdDelete_Click() = 0;
  virtual void cmdSelectAll_Click() = 0;
  virtual void cmdClear_Click() = 0;
  virtual void cmdOK_Click() = 0;
  virtual void cmdCancel_Click() = 0;
  virtual void cmdHelp_Click() = 0;

 protected:
  // Makes the two groups; the window then adds what comes before the
  // buttons and calls AddButtons.
  TemplateWindow(const QString& name, const Captions& captions);
  // Select All and Clear in the tables group, then OK, Cancel and Help,
  // each calling its handler.
  void AddButtons();

  static int BoxValue(const QCheckBox* box);
  static void SetBoxValue(QCheckBox* box, int value);
  // Every box but except to value.
  void SetAllBoxes(int value, const QCheckBox* except = nullptr);

  // Centred across, a little above the middle; kept on the screen.
  void MoveToOpeningPlace();
  // The list shows names, nothing chosen and nothing typed.
  void FillSettings(const QStringList& names);
  QStringList SettingsEntries() const;
  // A saved name the list lacks joins it (first or last) and is chosen.
  void AddSettingsEntry(const QString& name, bool first);
  // Takes name out of the list when it is the chosen entry (a typed name
  // stays) and empties the choice; false when it was not.
  bool DropChosenEntry(const QString& name);
  // The HotSync engine window comes back when it has gone.
  static void LoadMainSyncWhenGone();
  // The close of the window: refused (Cancel set) while its run is on the
  // stack (busy_), else the opener's wait ends and the HotSync engine window
  // comes back.
  void UnloadUnlessBusy(int& Cancel);

  // Takes the window's open request; every window calls it first thing in
  // its load.
  void TakeRequest() { request_ = forms::TakeRequest<Request>(Name()); }

  QList<QCheckBox*> boxes_;  // template order
  forms::TemplateRequest request_;
  int busy_ = 0;  // the window's run (OK) is on the stack

 private:
  Captions captions_;
};
