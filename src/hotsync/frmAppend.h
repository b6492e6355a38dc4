#pragma once
// The merge windows shown after an upload: each adds the records of its
// saved pre-upload copies back after the uploaded records, then closes
// itself. frmAppend: order headers and lines; frmAppendAudit: order audits
// and handheld totals; frmAppendIndex: the same window with no table. Each
// is opened on the groups the upload brought (its Request) and merges those
// and no others; opened without them it merges nothing. The merge itself is
// the pending merge's (pendingmerge::Dump at the load, Merge at the first
// focus), which the finish of a merge that waited runs too.
//
// A failure is told in a message of the window's own, and so are the
// values that could not go back as they were; the unattended engine, which
// tells the HotSync's problems in one message, opens them quiet and reads
// both afterwards (LastFailure, LastNotes).
#include <QEventLoop>
#include <QList>

#include "hotsync/AppendGroups.h"
#include "hotsync/AppendMerge.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/PendingMerge.h"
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

  // Why the last showing's merge failed (empty when it did not), and the
  // values it could not put back as they were.
  static QString LastFailure();
  static QStringList LastNotes();

 protected:
  AppendWindow(const char* name, QList<mergegroups::Group> groups, bool hourglassBeforePause);

  // Shows the window W modally over owner, merging groups; returns when it
  // has closed itself: true when every chosen table was merged. quiet (the
  // unattended HotSync): no message of its own, and the window comes up
  // without taking the keyboard (ShowQuiet).
  template <class W>
  static bool ShowOver(QWidget* owner, const AppendGroups& groups, bool quiet) {
    BeginRun(quiet);
    if (W* w = forms::Load<W>(groups)) {
      if (quiet) ShowQuiet(w, owner);
      else w->Show(Form::Modal, owner);
    }
    return RunCompleted();
  }

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  bool event(QEvent* e) override;

 private:
  static void BeginRun(bool quiet);  // clears AppendMergeFailed
  // Shows w over owner as the unattended HotSync does: the operator may be
  // typing in another program meanwhile, and the window system gives a
  // modal window the keyboard, so the window is shown modeless without
  // taking it; until it has closed the program takes no input (the keys
  // and clicks wait), as the modal window would have kept it.
  static void ShowQuiet(AppendWindow* w, QWidget* owner);
  // The events the window's own waits let through.
  static QEventLoop::ProcessEventsFlags WaitingEvents();
  static bool RunCompleted();        // AppendMergeFailed is still 0
  void Fail(const QString& why);

  QList<mergegroups::Group> groups_;  // the window's own
  AppendGroups chosen_;               // taken at the load
  QList<pendingmerge::Source> sources_;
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
  static bool Run(QWidget* owner, const AppendGroups& groups, bool quiet = false) {
    return ShowOver<frmAppend>(owner, groups, quiet);
  }
};

class frmAppendAudit : public AppendWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmAppendAudit";
  frmAppendAudit();
  static bool Run(QWidget* owner, const AppendGroups& groups, bool quiet = false) {
    return ShowOver<frmAppendAudit>(owner, groups, quiet);
  }
};

class frmAppendIndex : public AppendWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmAppendIndex";
  frmAppendIndex();
  static bool Run(QWidget* owner, const AppendGroups& groups, bool quiet = false) {
    return ShowOver<frmAppendIndex>(owner, groups, quiet);
  }
};

// Registers the three windows with the form registry.
void RegisterAppendWindows();
