#pragma once
// The merge windows shown after an upload: each adds the records of its
// saved pre-upload copies back after the uploaded records, then closes
// itself. frmAppend: order headers and lines; frmAppendAudit: order audits
// and handheld totals; frmAppendIndex: the same window with no table. Each
// is opened on the groups the upload brought (its Request) and merges those
// and no others; opened without them it merges nothing.
#include <QList>

#include "hotsync/AppendGroups.h"
#include "hotsync/AppendMerge.h"
#include "forms/Forms.h"

class DBFEdit;
class QLabel;
class QProgressBar;

class AppendWindow : public Form {
  Q_OBJECT
 public:
  using Request = AppendGroups;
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

  // Shows the window W modally over owner, merging groups; returns when it
  // has closed itself: true when every chosen table was merged.
  template <class W>
  static bool ShowOver(QWidget* owner, const AppendGroups& groups) {
    BeginRun();
    if (W* w = forms::Load<W>(groups)) w->Show(Form::Modal, owner);
    return RunCompleted();
  }

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  bool event(QEvent* e) override;

 private:
  static void BeginRun();      // clears AppendMergeFailed
  static bool RunCompleted();  // AppendMergeFailed is still 0
  bool Chosen(Group group) const;
  void Fail(const QString& why);
  // The dumps this showing wrote, once its merge was refused: they serve
  // no later merge (the field lists live in the window).
  void RemoveDumps();

  QList<Row> rows_;
  AppendGroups groups_;  // taken at the load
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
  static bool Run(QWidget* owner, const AppendGroups& groups) { return ShowOver<frmAppend>(owner, groups); }
};

class frmAppendAudit : public AppendWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmAppendAudit";
  frmAppendAudit();
  static bool Run(QWidget* owner, const AppendGroups& groups) { return ShowOver<frmAppendAudit>(owner, groups); }
};

class frmAppendIndex : public AppendWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmAppendIndex";
  frmAppendIndex();
  static bool Run(QWidget* owner, const AppendGroups& groups) { return ShowOver<frmAppendIndex>(owner, groups); }
};

// Registers the three windows with the form registry.
void RegisterAppendWindows();
