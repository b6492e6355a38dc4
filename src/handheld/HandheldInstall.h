#pragma once
// The handheld installation without its window: the HotSync users offered
// and the one chosen, the recent installations, and the three installs of
// one HotSync user (the demonstration company, the live data, the program
// files only) with the handler of the HotSync the installing window runs.
//
// An install queues its files into the user's install folder, waits for
// the HotSync that installs them and records it per handheld. The window it
// runs in shows the waits through Display; a Cancel during the wait for the
// HotSync takes back only the files the run placed and closes the window.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "handheld/LiveHeld.h"
#include "runtime/WorkFolder.h"

class SFrmAX40;

namespace handheldinstall {

// The chosen HotSync user as the enumeration returned it, and the list's
// text it was chosen by.
struct User {
  qint32 id = 0;
  QString name;
  QString folder;
  QString chosen;
};

// The HotSync users of the PC that have a links record, once each, in
// HotSync Manager's order (a user matches a record without regard to case
// or surrounding blanks); *previous is the last name the enumeration gave.
QStringList OfferedUsers(SFrmAX40& control, QString* previous);

// The user the enumeration returns for chosen (case ignored), or the last
// one it returned when it has none of that name; *previous as above.
User FindUser(SFrmAX40& control, const QString& chosen, QString* previous);

// The latest install of each handheld with a date and a kind, from the
// install status store read afresh, newest first (by their texts when a
// date cannot be read).
struct Installation {
  QString id, date, kind;
};
QList<Installation> RecentInstallations();

// The live HotSync's work folder, made anew in the program folder (where
// the start removes one a killed run left): each table the handheld
// uploads back empty, its header as the PC's table has it, and the folder
// the handheld's own order and audit tables arrive in. False, with the
// operator's message (the folder or the table, and the way out) in *why,
// when it cannot be made; nothing of it is left then.
bool MakeLiveWorkFolder(workfolder::Folder& work, QString* why);

// What an install asks of the window it runs in.
class Display {
 public:
  virtual ~Display() = default;
  // Waiting for the HotSync button.
  virtual void SetActive() = 0;
  // Waiting once more, after another user's HotSync: its texts go.
  virtual void WaitAgain() = 0;
  // The recent installations go under HotSync Manager's progress window.
  virtual void HideRecentInstallations() = 0;
  // A HotSync runs.
  virtual void SetActiveSync() = 0;
  // Back to choosing, the install status shown afresh.
  virtual void SetInactive() = 0;
  // The program-only install waits for the HotSync that installs its files.
  virtual void ShowSecondHotSync() = 0;
  // A merge that waits is finished before tables (file names) are sent,
  // as before every HotSync; false, its message shown, while it still
  // holds one of them.
  virtual bool FinishMergeFirst(const QStringList& tables) = 0;
  // The window still stands: an unload during a wait leaves it to close.
  virtual bool Alive() const = 0;
  virtual void Close() = 0;
};

// The installs of one window, and the handler of its HotSync control. The
// handler acts only while the run's own flush lasts (HSQueueRunning): in
// program-only mode it fetches the handheld's version table and queues the
// program files when the versions match; in live mode it sends the live
// tables. Only the chosen user's handheld with our application takes part.
// The tables its HotSyncs upload back (the order, audit and handheld totals
// groups) go empty, in the structure the PC's tables have: whatever the
// handheld holds there is then its own, so its next upload brings neither
// the PC's orders again nor another handheld's totals under its name. So
// that this never erases what the PC lacks, the live HotSync first takes
// the handheld's order and audit tables into the run's work folder and
// sends nothing where they hold what the PC has not taken (LiveHeld.h).
class Run {
 public:
  Run(SFrmAX40& control, Display& display);

  // Set by the window's Cancel; each install button clears it first.
  bool InstallCancelled = false;
  // Set while the program-only install runs: the handler's mode.
  bool ProgramOnlyRun = false;
  // The handler's own state in program-only mode: transfers outstanding,
  // "A>B" once the version table is asked for, "B>C" once it matched.
  qint16 PendingTransfers = 0;
  QString InstallStep;

  // Each first asks HotSync Manager to run and the user to be one still
  // (the operator told otherwise).
  void InstallDemo(const User& user);
  void InstallProgram(const User& user);
  // The files and, in a second HotSync of the run's own, the live tables;
  // the HotSync engine window stands aside meanwhile.
  void InstallLive(const User& user);
  void HotSyncStatus(int status, int arg);

  // The operator's Cancel: when an install waits, the wait ends (and a
  // version check's wait in HotSync Manager with it); true then.
  bool Cancel();
  // An install is on the stack.
  bool Running() const { return running_ > 0; }
  // The downloads the handler queued in the last live HotSync.
  QStringList LiveQueued() const { return liveQueued_; }

 private:
  bool MayInstall(const char* procedure, const User& user);
  bool UserStillKnown(const User& user);
  bool QueueFiles(const QStringList& files);
  void Withdraw();
  qint32 FlushQueue();
  bool WaitForHotSyncStart();
  void WaitForHotSyncEnd();
  void ShowSyncToItsEnd();
  void RecordInstall(const QString& kind);
  void FinishInstall(const QString& kind);
  void AbandonInstall();
  void Begin(const User& user);
  bool MakeEmptyUploadedTables(QString* why);
  QString SentPath(const QString& table) const;
  QString AskedPath(const QString& table) const;
  void AskTheHandheld(const QString& creator);
  void SendLiveTables(const QString& creator);
  void LiveTransferDone(int arg);
  void ForgetTakenOrdersWhenSent();

  SFrmAX40& control_;
  Display& display_;
  User user_;
  QStringList placed_;  // files this run put into the install folder
  QStringList liveQueued_;
  // The live HotSync's work folder: the empty uploaded tables it sends and,
  // in a folder of their own, the handheld's tables it asks for first.
  std::unique_ptr<workfolder::Folder> work_;
  // Where the live HotSync stands: asking the handheld what it holds,
  // sending the live tables, or refused for what the handheld holds.
  enum class LiveStep { None, Asking, Sending, Refused };
  LiveStep liveStep_ = LiveStep::None;
  QStringList liveAsked_;       // the handheld's tables asked for, not yet arrived
  QStringList liveNotArrived_;  // those reported failed
  liveheld::Held held_;         // what the handheld holds that the PC has not taken
  QStringList liveSent_;        // the downloads reported done, in order
  bool refused_ = false;            // the handler's HotSync was not the chosen user's
  bool versionOk_ = false;          // the program-only check matched
  bool versionCheckWaits_ = false;  // the program-only check's flush waits
  int running_ = 0;                 // an install run is on the stack
};

}  // namespace handheldinstall
