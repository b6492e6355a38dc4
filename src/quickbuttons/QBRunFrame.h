#pragma once
// The frame of the QuickButton run windows (import, export, clear PC): the
// operator picks one saved activity of the window's kind from cboMaster,
// sees its two saved settings as two rows, and presses Ok to run it (each
// window's own cmdOK_Click) or Setup to edit the activities in the PC setup
// window, which the frame waits for before it lists the activities afresh.
//
// What differs between the windows is one QBFrameLayout: the window name (also
// the trace prefix), the activity kind, the string numbers, the sizes of
// the No-activity and Activity-shown states, the re-centring constant, the
// control places and the window Setup opens. States:
//   Loaded        design size, Ok disabled, Setup shown, rows hidden;
//   No activity   the empty entry (or none) chosen: closed height, buttons
//                 at the closed top, Ok disabled, Setup shown, rows hidden;
//   Activity shown an activity file read: open height, buttons at the open
//                 top, Ok enabled, Setup hidden, heading and rows shown;
//   Running       SetRunning(true) by the run: the window refuses to unload.
// Every change of size re-centres the window (Form_Resize).
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "forms/Forms.h"
#include "forms/OptionsRequest.h"
#include "quickbuttons/ActivityTemplate.h"

class DBFEdit;
class QComboBox;
class QLabel;
class QPixmap;
class QProgressBar;
class QPushButton;

// A control's place in twips.
struct QBPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct QBFrameLayout {
  QString name;  // the window's name and trace prefix, "frmQBImport"
  ActivityTemplate::Kind kind = ActivityTemplate::Kind::Import;
  // Strings: caption, "Select Activity:", "Ok", "Cancel", "Setup", the
  // listing pattern ("*.ipm"), the open error, "Activity contents:", "None".
  int captionId = 0;
  int selectId = 0;
  int okId = 0;
  int cancelId = 0;
  int setupId = 0;
  int patternId = 0;
  int openErrorId = 0;
  int headingId = 0;
  int noneId = 0;
  // Outer sizes and tops, twips.
  int designWidth = 0;
  int designHeight = 0;
  int closedHeight = 0;
  int closedButtonTop = 0;
  int openHeight = 0;
  int openButtonTop = 0;
  int loadTopConstant = 6870;    // top = (screen height - this) * 0.8 / 2 at load
  int resizeTopConstant = 6870;  // the same at every resize
  QString helpTopic = QStringLiteral("QuickButtons.htm");
  QBPlace lblMaster, cboMaster, cmdSetup, cmdOK, cmdCancel, cmdHelp;
  QBPlace lblSSHeading, lblHead2, lblProgress, pgbProgress;
  QBPlace lblSS[2], lblSST[2], imgSuccess[2];
};

// The control places and sizes of the narrow run window that the export and
// clear-PC QuickButtons share; each fills in its own name, kind, strings and
// design height.
QBFrameLayout NarrowFrameLayout();

class QBRunFrame : public Form {
  Q_OBJECT
 public:
  explicit QBRunFrame(QBFrameLayout layout);
  ~QBRunFrame() override;

  QLabel* lblMaster = nullptr;
  QComboBox* cboMaster = nullptr;
  QPushButton* cmdSetup = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  QLabel* lblSSHeading = nullptr;
  QLabel* lblHead2 = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pgbProgress = nullptr;
  QLabel* lblSS[2] = {nullptr, nullptr};
  QLabel* lblSST[2] = {nullptr, nullptr};
  QLabel* imgSuccess[2] = {nullptr, nullptr};

  const QBFrameLayout& Layout() const { return layout_; }

  // Fills cboMaster afresh: an empty entry, then the activities of the
  // kind; nothing chosen, and the rows left as they are.
  void PopMaster();
  // Shows the chosen activity, or the No activity state.
  virtual void cboMaster_Click();
  // Edits the activities: the setup window shown on a request with
  // EditTemplateMode (and what BeforeSetup sets) and waited for, then
  // AfterSetup and PopMaster.
  virtual void cmdSetup_Click();
  // The run of the window.
  virtual void cmdOK_Click() = 0;
  void cmdCancel_Click();
  void cmdHelp_Click();
  // Re-centres the window across, its top at (screen height - the layout's
  // resize constant) * 0.8 / 2.
  void Form_Resize();

  // The activity chosen (cboMaster's text).
  QString ActivityName() const;
  // Every line of the activity file last shown (a reader of further lines).
  const QStringList& ActivityLines() const { return lines_; }
  // The rows' texts: the saved setting's file name, or "None".
  QString RowText(int row) const;

  // The result picture of a row: kCheck (102) a check mark, kCross (103) a
  // cross, 0 none (hidden until shown).
  static constexpr int kCheck = 102;
  static constexpr int kCross = 103;
  void SetRowIcon(int row, int resource);
  int RowIcon(int row) const;
  static QPixmap ResultIcon(int resource);

  // While running the window cannot be unloaded (the close box included).
  void SetRunning(bool running) { running_ = running; }
  bool Running() const { return running_; }

  // A row's or the progress label's text in bold, or plain again.
  static void SetBold(QLabel* label, bool bold);

  // The window's own table object, made at load.
  DBFEdit* Table() const { return table_.get(); }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

  void Trace(const char* procedure) const;
  // Called by cmdSetup_Click before the setup window opens, with the
  // request it opens on (the clear-PC window sets more of it), and after
  // it has gone.
  virtual void BeforeSetup(forms::OptionsRequest& request) { Q_UNUSED(request); }
  virtual void AfterSetup() {}
  // Called once an activity was read into the rows (the clear-PC window
  // reads a further line from ActivityLines()).
  virtual void ActivityShown() {}
  // Moves Ok, Cancel and Help to one top, twips.
  void SetButtonTop(int top);

  // The start of a run: running, Ok, Cancel and Setup disabled, the choice
  // of activity hidden, the progress line shown and the result column
  // headed by string headingId.
  void BeginRun(int headingId);
  // The end of a run: running no more, the progress bar hidden, a beep, the
  // result line in bold (string headId, then the count of errors in the
  // three strings after it: none, 1 error, n errors), Cancel captioned
  // string closeId and enabled, Ok and Setup hidden.
  void EndRun(int errors, int headId, int closeId);

 private:
  void ShowRows(bool shown);
  QBFrameLayout layout_;
  std::unique_ptr<DBFEdit> table_;
  QStringList lines_;
  bool running_ = false;
};
