#pragma once
// The merge windows shown after an upload: each adds the records of its
// saved pre-upload copies back after the uploaded records, then closes
// itself. frmAppend: order headers and lines; frmAppendAudit: order audits
// and handheld totals; frmAppendIndex: the same window with no table.
#include <QDialog>
#include <QList>
#include <functional>

#include "hotsync/AppendMerge.h"

class DBFEdit;
class QLabel;
class QProgressBar;

// The groups chosen for this upload: by the HotSync engine's flag labels
// while it is loaded, else by the upload form's boxes.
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

// Asked at load (what to dump) and again at focus (what to append).
using AppendGroupSource = std::function<AppendGroups()>;

class AppendWindow : public QDialog {
  Q_OBJECT
 public:
  ~AppendWindow() override;

  QLabel* lblProgress = nullptr;
  QProgressBar* pgbProgress = nullptr;

  // False once a chosen table could not be dumped or merged: the uploaded
  // tables are then as the upload left them, and the saved copies must stay.
  bool Completed() const { return failure_.isEmpty(); }
  QString Failure() const { return failure_; }

  void reject() override;  // no control box: the window closes itself only

 protected:
  enum Group { Orders, Audits, HandheldTotals };
  struct Row {
    Group group;
    QString savedCopy, dumpFile, liveTable;  // names in the data folder
  };
  AppendWindow(const QString& name, QList<Row> rows, AppendGroupSource source,
               bool hourglassBeforePause, QWidget* owner);

  // Shows the window modally over owner; returns when it has closed itself,
  // with Completed().
  template <class W>
  static bool ShowOver(QWidget* owner, AppendGroupSource source) {
    W w(std::move(source), owner);
    w.exec();
    return w.Completed();
  }

  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Form_Load();
  void Form_GotFocus();
  void Form_Unload();
  bool Chosen(const AppendGroups& g, Group group) const;

  QList<Row> rows_;
  QList<AppendMerge::TextDump> dumps_;
  QList<bool> dumped_;
  AppendGroupSource source_;
  bool hourglassBeforePause_;
  bool focusTaken_ = false;
  QString failure_;
  DBFEdit* table_ = nullptr;
};

class frmAppend : public AppendWindow {
  Q_OBJECT
 public:
  explicit frmAppend(AppendGroupSource source, QWidget* owner = nullptr);
  static bool Show(QWidget* owner, AppendGroupSource source) {
    return ShowOver<frmAppend>(owner, std::move(source));
  }
};

class frmAppendAudit : public AppendWindow {
  Q_OBJECT
 public:
  explicit frmAppendAudit(AppendGroupSource source, QWidget* owner = nullptr);
  static bool Show(QWidget* owner, AppendGroupSource source) {
    return ShowOver<frmAppendAudit>(owner, std::move(source));
  }
};

class frmAppendIndex : public AppendWindow {
  Q_OBJECT
 public:
  explicit frmAppendIndex(AppendGroupSource source = {}, QWidget* owner = nullptr);
  static bool Show(QWidget* owner, AppendGroupSource source = {}) {
    return ShowOver<frmAppendIndex>(owner, std::move(source));
  }
};
