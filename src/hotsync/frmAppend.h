#pragma once
// The merge windows shown after an upload: each adds the records of its
// saved pre-upload copies back after the uploaded records, then closes
// itself. frmAppend: order headers and lines; frmAppendAudit: order audits
// and handheld totals; frmAppendIndex: the same window with no table.
#include <QList>

#include "hotsync/AppendMerge.h"
#include "forms/Forms.h"

class DBFEdit;
class QLabel;
class QProgressBar;

// The groups chosen for this upload.
struct AppendGroups {
  bool orders = false;
  bool audits = false;
  bool handheldTotals = false;

  // Captions of the engine's Label1 to Label3: "Y" chooses.
  static AppendGroups FromEngineLabels(const QString& label1, const QString& label2,
                                       const QString& label3);
  // Values of chkOrHdr, chkAudtH, chkAudHH: only 1 (checked) chooses.
  static AppendGroups FromUploadBoxes(int chkOrHdr, int chkAudtH, int chkAudHH);
};

// While the HotSync engine window frmMainSync is loaded, its hidden labels
// Label1 to Label3 choose; otherwise the boxes chkOrHdr, chkAudtH and
// chkAudHH of the upload form frmUploadSelect; with neither loaded, nothing.
AppendGroups SelectedAppendGroups();

class AppendWindow : public Form {
  Q_OBJECT
 public:
  ~AppendWindow() override;

  QLabel* lblProgress = nullptr;
  QProgressBar* pgbProgress = nullptr;

  // The first focus: pause, append, close. Runs once per showing.
  void Form_GotFocus();

 protected:
  enum Group { Orders, Audits, HandheldTotals };
  struct Row {
    Group group;
    QString savedCopy, dumpFile, liveTable;  // names in the data folder
  };
  AppendWindow(const char* name, QList<Row> rows, bool hourglassBeforePause);

  // Shows the window W modally over owner; returns when it has closed
  // itself: true when every chosen table was merged.
  template <class W>
  static bool ShowOver(QWidget* owner) {
    BeginRun();
    if (W* w = forms::Load<W>()) w->Show(Form::Modal, owner);
    return RunCompleted();
  }

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  bool event(QEvent* e) override;

 private:
  static void BeginRun();      // clears AppendMergeFailed
  static bool RunCompleted();  // AppendMergeFailed is still 0
  bool Chosen(const AppendGroups& g, Group group) const;
  void Fail(const QString& why);

  QList<Row> rows_;
  QList<AppendMerge::TextDump> dumps_;
  QList<bool> dumped_;
  bool hourglassBeforePause_;
  bool focusTaken_ = false;
  bool working_ = false;
  QString failure_;
  DBFEdit* table_ = nullptr;
};

class frmAppend : public AppendWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmAppend";
  frmAppend();
  static bool Run(QWidget* owner) { return ShowOver<frmAppend>(owner); }
};

class frmAppendAudit : public AppendWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmAppendAudit";
  frmAppendAudit();
  static bool Run(QWidget* owner) { return ShowOver<frmAppendAudit>(owner); }
};

class frmAppendIndex : public AppendWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmAppendIndex";
  frmAppendIndex();
  static bool Run(QWidget* owner) { return ShowOver<frmAppendIndex>(owner); }
};

// Registers the three windows with the form registry.
void RegisterAppendWindows();
