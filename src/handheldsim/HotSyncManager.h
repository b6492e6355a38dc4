#pragma once
// HotSync Manager of the simulated Palm Desktop: an in-process service with
// a window of its own (the HotSync users with a HotSync button each, and
// the log of the last HotSync). Its folder is the Palm Desktop folder of
// HotSyncUsers.h.
//
// A HotSync ("session") starts when a user's HotSync button is pressed, in
// the window or by PressHotSync. It runs inside that call:
//  1. the "Hotsync Progress" window is shown;
//  2. the files waiting in the user's Install/ are installed on the handheld,
//     and the handheld puts its own machine id and last order number back
//     into its links record (KeepIdentity, Handheld.h);
//  3. status 1 is raised on every enabled control;
//  4. the queued transfers run one by one in the order queued, each only
//     after the handler that queued it has returned; each raises status 3
//     on the control that queued it once its file is complete and closed
//     (a transfer queued by a handler joins the same session);
//  5. status 2 is raised on every enabled control;
//  6. the progress window lingers briefly (kLingerMs), then goes;
//  7. the focus is on the synchronized user's HotSync button again.
// The progress window comes up without taking the keyboard.
// Between steps the event loop is given a turn, as a separate program's
// progress would allow. One session at a time.
//
// Test seams: SessionOptions chooses the synchronising application and
// makes transfers fail or the session end early; CancelWait ends the wait
// of a flush; SetProgressLinger sets how long the progress window stays.
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QEventLoop;
class QLocalServer;
class QLocalSocket;
class QTimer;
class QWidget;
class SFrmAX40;

namespace handheldsim {

struct HotSyncUser;
// The "Hotsync Progress" window while it is shown, else nullptr.
QWidget* ProgressWindow();

// "KEM2", the handheld application's creator id.
constexpr qint32 kCreatorKEM2 = 0x4B454D32;

enum class Failure {
  Reported,  // the transfer does nothing but still raises its status 3 (arg 1)
  Silent,    // the transfer does nothing and raises no status 3
};

struct SessionOptions {
  qint32 creatorId = kCreatorKEM2;  // the synchronising application
  QMap<int, Failure> failures;      // transfer number in the session (from 1) -> failure
  int abortAfter = -1;              // end after this many transfers, leaving the rest undone
};

class Manager : public QObject {
  Q_OBJECT
 public:
  static Manager& Instance();

  // What starting the HotSync Manager program does: shows its window
  // minimised and opens its line for our helper programs (the conduit
  // installer). False when HotSyncPath names no Palm Desktop folder.
  bool Start();
  // Running: its window is shown.
  bool Running();

  // The line of the manager of a Palm Desktop folder. A helper sends one
  // command a line: "SHOW <title>" and "HIDE <title>" announce its windows
  // (see winapi::AnnounceWindow), "EXIT" asks the manager to close (it asks
  // in its "Exit Hotsync Manager" window; answer "EXITED", "STAYS" or
  // "BUSY"), "START" starts it again ("STARTED"), "CHANGED" rereads the
  // users and their conduits.
  static QString LineName(const QString& palmDir);

  // The user's HotSync button: runs a whole session inside the call. False
  // (with the reason) when a session runs already or the user is unknown.
  bool PressHotSync(const QString& userName, const SessionOptions& options = {}, QString* error = nullptr);

  // Ends the wait of every flush waiting for a HotSync; they return 1 and
  // receive no event. Ignored while a session runs.
  void CancelWait();

  bool SessionRunning() const { return running_; }
  // How many sessions have started: a waiter that looks away for a moment
  // still sees that one came.
  int SessionsStarted() const { return sessions_; }
  bool FlushWaiting() const { return !waiters_.isEmpty(); }
  // A wait for a HotSync that runs no flush of its own (an install waiting
  // for the HotSync that installs its files, the unattended mode) shows as
  // a flush's wait does: the window comes to the front, not minimised, with
  // the waiting text and the expected user's button focused (without a
  // user of its own, the user of the last HotSync). After each HotSync
  // while the wait goes on that button has the focus again, and the window
  // takes the front back only when it had it as the HotSync began: the
  // operator at another program keeps the keyboard there. One EndWait with
  // the same owner ends it; a second BeginWait replaces it.
  void BeginWait(const QString& owner, const QString& text, const QString& expectedUser = QString());
  void EndWait(const QString& owner);
  // A flush or a wait of BeginWait waits for a HotSync.
  bool Waiting() const { return FlushWaiting() || !waits_.isEmpty(); }
  // What the window says the wait is for: the flush's text, else the
  // latest wait's.
  QString WaitText() const;
  void SetProgressLinger(int ms);
  // Back to a manager that was never started: its windows hidden, its line
  // closed, nothing queued or logged, the usual linger. Run between tests,
  // so that each starts as it would in a process of its own.
  void Reset();
  // The log of the last (or running) session, one line an entry.
  QStringList LastLog() const { return log_; }
  QWidget* Window();

  // The running (or last) session's user and application.
  QString SessionUser() const { return sessionUser_; }
  qint32 SessionCreator() const { return sessionCreator_; }

  // Used by SFrmAX40 and SF_FlushCommandQueue.
  void Register(SFrmAX40* control);
  void Unregister(SFrmAX40* control);
  bool Queue(SFrmAX40* owner, bool upload, const QString& path, const QString& creatorId);
  qint32 Flush(const QString& text, const QString& expectedUser = QString());
  // The user whose HotSync the waiting flush expects (empty: any).
  QString ExpectedUser() const { return expectedUser_; }
  void Problem(const QString& text);

 signals:
  void Changed();  // users, log or waiting state changed

 private:
  friend QWidget* ProgressWindow();
  Manager() = default;
  struct Transfer {
    QPointer<SFrmAX40> owner;
    bool upload = true;
    QString path;
    QByteArray creator;
  };
  struct Waiter {
    QEventLoop* loop = nullptr;
    bool cancelled = false;
  };
  void Deliver(int status, int arg);
  void Log(const QString& line);
  bool RunTransfer(const Transfer& t, const QString& handheldDir, QString* what);
  void InstallQueued(const QString& palmDir, const HotSyncUser& user);
  void ShowProgress(const QString& text);
  void Yield();
  void Listen();
  void Command(QLocalSocket* socket, const QByteArray& line);

  QList<QPointer<SFrmAX40>> controls_;
  QList<Transfer> queue_;
  QList<Waiter*> waiters_;
  struct Wait {
    QString owner, text, user;
  };
  QList<Wait> waits_;
  QStringList log_;
  QString waitText_;
  QString expectedUser_;
  QString sessionUser_;
  qint32 sessionCreator_ = 0;
  bool running_ = false;
  int sessions_ = 0;
  // Long enough that a program sees the window outlive the session, as
  // the attended upload waits for it to go; a longer one only kept that
  // upload waiting on this stand-in's own pacing (1.5 s it was).
  static constexpr int kLingerMs = 300;
  int lingerMs_ = kLingerMs;
  QPointer<QWidget> window_;
  QPointer<QWidget> progress_;
  QTimer* linger_ = nullptr;
  QLocalServer* server_ = nullptr;
  QString serverPalm_;
};

}  // namespace handheldsim
