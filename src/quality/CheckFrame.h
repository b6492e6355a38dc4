#pragma once
// The frame every table check runs in, and the host window it runs for.
//
// A check belongs to a host: the Configurator, a table's configurator
// window or Quick Start page 4. The host declares its kind (HostKind),
// which picks what the check traces and whether it unloads the other
// windows, and gives the check its table object slot, its work grids, its
// flag and count ProblemsFound / ProblemCount, its name for the trace, its
// preparation routines and its copy of UpdateFlexGrid. A check runs in one
// of two modes, by QCCheckAll: alone (it loads the results window, resets
// the host's counters, and at its end shows the results or "No problems
// found!"), or in a series (it only adds rows; the series caller, through
// BeginSeries / EndSeries, loads, resets and finishes once).
//
// Promises beyond the checks' own texts:
//  - a table that is missing or cannot be read is never taken for an empty
//    one and is never created: the check writes a "Fatal" row naming it;
//  - one check (or series) at a time: a check asked for while another runs
//    does nothing, and user input is dropped while a check works, so no
//    window closes under it;
//  - every comparison of values is the preparation's text order
//    (tableprep/TextOrder.h): case ignored.
#include <QString>
#include <QStringList>
#include <memory>

#include "forms/Forms.h"
#include "quality/CheckGrid.h"
#include "tableprep/TablePrep.h"

class DBFEdit;
class SFrmAX40;

namespace quality {

class ResultSink;

// The Configurator, for this folder, which cannot include it.
inline constexpr forms::WindowName<void> kConfigurator{"frmConfig"};

// The kind of window a host is, declared by the host: it picks the
// procedure a check traces and whether the other windows are unloaded
// always.
enum class HostKind {
  Configurator,  // frmConfig, also unseen for the quality-check gate
  TableWindow,   // frmConfigCust, frmConfigItem, frmConfigSTax
  GuidePage4,    // frmQuickStart4
  GuidePage5,    // frmQuickStart5, for its template check
};

// The procedure a check traces for its host: the Configurator's Check
// button, guide page 4's routine, or the other hosts' cmdQC_Click.
QString CheckProcedure(HostKind kind, const char* configurator, const char* guidePage4 = "cmdQC_Click");

class CheckHost {
 public:
  // window: the host's own name, for the trace, the unloading of the other
  // windows and UpdateFlexGrid.
  CheckHost(HostKind kind, const QString& window);
  virtual ~CheckHost();
  CheckHost(const CheckHost&) = delete;
  CheckHost& operator=(const CheckHost&) = delete;

  HostKind Kind() const { return kind_; }
  QString Window() const { return window_; }
  // "Window:procedure" as this host traces it ("frmConfigStax:...").
  QString TraceText(const QString& procedure) const;

  // The table object slot: replaced by a new object at every run.
  std::unique_ptr<DBFEdit> TableObject;
  CheckGrid FGIndex;
  CheckGrid FGIndex2;
  // Set once a row was added since the last reset; the rows added since.
  bool ProblemsFound = false;
  qint32 ProblemCount = 0;

  // The results window the rows go to (ResultsWindow() unless set).
  virtual ResultSink& Results();
  void SetResults(ResultSink* sink) { results_ = sink; }

  // The Configurator unloads the other windows only while no requester of
  // the quality-check gate waits; every other host always does.
  virtual bool UnloadsOthersAlways() const;
  virtual void UnloadOtherForms();
  // The host's copies of the preparation routines.
  virtual tableprep::PrepHost Preparation() const;
  // Where the preparation routines tell what the finish of a merge that
  // waited for their table left: the host window's own teller
  // (hotsync/MergeFirst.h), given once; none tells nobody.
  void TellMergeTo(pendingmerge::Tell tell) { mergeTold_ = std::move(tell); }
  // The host's copy of UpdateFlexGrid.
  virtual void UpdateFlexGrid();
  // The host's HotSync control, made at first use.
  SFrmAX40& SyncControl();
  // The HotSync user names the links check gathered in this host's life,
  // as the control gave them: only appended to, so a name once listed stays
  // known until the host goes.
  QStringList KnownUsers;

 private:
  HostKind kind_;
  QString window_;
  ResultSink* results_ = nullptr;
  std::unique_ptr<SFrmAX40> sfInstall_;
  pendingmerge::Tell mergeTold_;
};

// True while a check or a series runs.
bool CheckRunning();

// One run of a check, from BeginTableCheck to EndTableCheck. While it lives
// user input is dropped. Test ok() first: false when another check runs
// (the run then does nothing at all).
class CheckRun {
 public:
  // BeginTableCheck: trace, unload the other windows (by the host's rule),
  // a new table object, and outside a series load the results window and
  // reset the host's counters.
  CheckRun(CheckHost& host, const QString& procedure);
  ~CheckRun();
  CheckRun(const CheckRun&) = delete;
  CheckRun& operator=(const CheckRun&) = delete;
  bool ok() const { return ok_; }
  CheckHost& host() { return host_; }

  // EndTableCheck: outside a series, finish the grid and show the results
  // window, or "No problems found!" and unload it. Input is let through
  // again first.
  void End();
  // Lets input through again and shows a failure to the operator.
  void Tell(const QString& text);

 private:
  struct InputBlock;
  CheckHost& host_;
  bool ok_ = false;
  std::unique_ptr<InputBlock> block_;
};

// Fills grid from the table through the host's table object: column 1 the
// record number, column k + 1 field k trimmed; the table is closed again.
// False with the reason when the table cannot be opened or read (the grid
// is then empty).
bool LoadCheckGrid(CheckHost& host, CheckGrid& grid, const QString& path, QString* error);
// The same with only the given fields read (numbers from 1); the cells of
// the others stay empty.
bool LoadCheckGrid(CheckHost& host, CheckGrid& grid, const QString& path, QString* error, const QList<int>& fields);

// The record lists of the tests: record numbers (column 1) joined by ", ".
QString ListBlankRecords(CheckGrid& grid, int column);
QString ListDuplicateRecords(CheckGrid& grid, int column);
// Upper-cases the column in the grid; the rows keep their order.
QString ListInvalidCharacterRecords(CheckGrid& grid, int column);
QString ListMissingReferences(const CheckGrid& grid, int column, const CheckGrid& reference, int referenceColumn);

// One row into the host's results window. A "Fatal" severity sets
// QCFatalFound.
void AddResultRow(CheckHost& host, const QString& severity, const QString& group, const QString& problem,
                  const QString& issue, const QString& correction, const QString& path, const QString& records,
                  const QString& field);

// The "Fatal" row of a table that cannot be read, prepared or opened.
void AddUnreadableRow(CheckHost& host, const QString& group, const QString& path, const QString& why);

// Fits every row's height and turns the grid's drawing on.
void FinishGrid(ResultSink& sink);

// Copies the shown cells of the results grid into its print grid; traces
// "<window>:UpdateFlexGrid".
void UpdateFlexGrid(const QString& window, ResultSink& sink);

// A series of checks into one list: BeginSeries loads the results window,
// resets the host's counters and QCFatalFound and sets QCCheckAll; it is
// false (and does nothing) while another check runs. EndSeries clears
// QCCheckAll, finishes the grid and, when rows were added, runs the host's
// UpdateFlexGrid; what is shown then is the caller's.
bool BeginSeries(CheckHost& host);
void EndSeries(CheckHost& host);

}  // namespace quality
