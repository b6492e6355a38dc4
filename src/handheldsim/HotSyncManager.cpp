#include "HotSyncManager.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QLocalServer>
#include <QLocalSocket>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "Handheld.h"
#include "HotSyncUsers.h"
#include "PalmDb.h"
#include "SFrmAX40.h"
#include "runtime/FileLock.h"
#include "runtime/MergeJournal.h"
#include "runtime/Files.h"
#include "platform/FrontGuard.h"
#include "platform/MainArt.h"
#include "platform/WinApi.h"

namespace handheldsim {

namespace {

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The Manager's own icon, the HotSync sign, drawn sharp at every size a
// title bar or task bar asks for.
QIcon ManagerIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(mainart::HotSyncIcon(size)));
  return icon;
}

class ProgressDialog : public QDialog {
 public:
  ProgressDialog() {
    setWindowTitle(QStringLiteral("Hotsync Progress"));
    setObjectName(QStringLiteral("HotsyncProgress"));
    auto* v = new QVBoxLayout(this);
    user_ = new QLabel(this);
    status_ = new QLabel(this);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    // It takes no input, so it never takes the keyboard from the window
    // the operator types in: a HotSync started from the cradle finds them
    // in any program.
    setAttribute(Qt::WA_ShowWithoutActivating);
    v->addWidget(user_);
    v->addWidget(status_);
    v->addWidget(bar);
    resize(320, 110);
  }
  void SetUser(const QString& u) { user_->setText(QStringLiteral("HotSync user: ") + u); }
  void SetStatus(const QString& s) { status_->setText(s); }

 private:
  QLabel* user_;
  QLabel* status_;
};

class ManagerWindow : public QWidget {
 public:
  explicit ManagerWindow(Manager* m) : m_(m) {
    setWindowTitle(QStringLiteral("HotSync Manager"));
    setObjectName(QStringLiteral("HotSyncManager"));
    setWindowIcon(ManagerIcon());
    auto* v = new QVBoxLayout(this);
    folder_ = new QLabel(this);
    folder_->setWordWrap(true);
    v->addWidget(folder_);
    // However many users there are, the window fits the screen: the list
    // scrolls within it.
    usersArea_ = new QScrollArea(this);
    usersArea_->setObjectName(QStringLiteral("usersArea"));
    usersArea_->setWidgetResizable(true);
    usersArea_->setFrameShape(QFrame::NoFrame);
    users_ = new QWidget(usersArea_);
    grid_ = new QGridLayout(users_);
    grid_->setAlignment(Qt::AlignTop);
    usersArea_->setWidget(users_);
    v->addWidget(usersArea_, 2);
    auto* waitRow = new QHBoxLayout;
    wait_ = new QLabel(this);
    wait_->setObjectName(QStringLiteral("lblWait"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancelWait"));
    waitRow->addWidget(wait_, 1);
    waitRow->addWidget(cancel_);
    v->addLayout(waitRow);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("txtLog"));
    log_->setReadOnly(true);
    v->addWidget(log_, 1);
    // The list is laid out after its text is set: a list at its end stays
    // there as it grows.
    QScrollBar* bar = log_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { logAtEnd_ = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
      if (logAtEnd_) bar->setValue(maximum);
    });
    connect(cancel_, &QPushButton::clicked, m_, [this] { m_->CancelWait(); });
    connect(m_, &Manager::Changed, this, [this] { Refresh(); });
    resize(420, 360);
    Refresh();
    FitScreen();
  }
  // A flush waits: the window comes to the front, not minimised, with the
  // expected user's HotSync button ready for Enter. A window that is not
  // shown (the manager not started) stays as it is.
  //
  // The window that waits may be given the front back after this: the
  // window system can deliver its activation (from the click that started
  // the wait) after the manager's, and then covers the HotSync buttons.
  // So, once in a wait, the manager's front is guarded (FrontGuard.h)
  // while no session runs.
  void BeginWaiting() {
    if (!isVisible()) return;
    restoreMinimised_ = isMinimized();
    TakeTheFront();
  }
  // A HotSync is over and a wait goes on (the unattended mode waits for
  // the next handheld): the next handheld's button is at hand. When the
  // window had the front as the HotSync began, it takes it back from any
  // window the HotSync brought forward, as when the wait began; otherwise
  // the operator is at another window, maybe another program's, and keeps
  // the keyboard there: a HotSync started from the cradle must not take
  // what is typed elsewhere (a Return here would start the next HotSync).
  void WaitGoesOn(bool hadTheFront) {
    if (isVisible() && hadTheFront) TakeTheFront();
    else OfferExpected();
  }
  // The wait is over: a window that was minimised goes back.
  void EndWaiting() {
    StopGuarding();
    if (restoreMinimised_ && isVisible()) showMinimized();
    restoreMinimised_ = false;
  }

  void SetProblem(const QString& t) { problem_ = t; }

  // The window within its screen's free area, its frame included.
  void FitScreen() {
    const QScreen* s = screen();
    if (!s) return;
    const QSize room = s->availableGeometry().size() - (frameGeometry().size() - size());
    if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
  }

  void Refresh() {
    const QString palm = PalmFolder();
    QList<HotSyncUser> users;
    QString error;
    const bool ok = !palm.isEmpty() && ReadUsers(palm, &users, &error);
    if (palm.isEmpty()) error = QStringLiteral("HotSyncPath is not set: no Palm Desktop folder.");
    folder_->setText(ok ? QStringLiteral("HotSync users of ") + QDir::toNativeSeparators(palm) : error);
    ShowUsers(palm, users);
    const bool waiting = m_->Waiting() && !m_->SessionRunning();
    for (const UserButton& u : buttons_) {
      u.button->setEnabled(!m_->SessionRunning());
      u.button->setDefault(waiting && u.button == Button(m_->ExpectedUser()));
    }
    wait_->setText(waiting ? QStringLiteral("Waiting for a HotSync: ") + m_->WaitText() : problem_);
    cancel_->setEnabled(waiting && m_->FlushWaiting());  // the other waits have a Cancel of their own
    // The newest line in view; a log that did not change keeps where the
    // operator scrolled it.
    const QString log = m_->LastLog().join(QLatin1Char('\n'));
    if (log != log_->toPlainText()) {
      log_->setPlainText(log);
      logAtEnd_ = true;
      log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
    }
  }

  // A HotSync is over: its user's button has the focus again, as the
  // operator left it, so that the keyboard can start the next one. (The
  // buttons were disabled while it ran, which moved the focus away.) Only
  // the focus within the window: it does not bring the window forward.
  void SessionEnded(const QString& user) { FocusUser(user); }
  // A wait names the user it expects: that user's button takes the focus.
  void OfferExpected() { FocusUser(m_->ExpectedUser()); }

  void StopGuarding() { guard_->Stop(); }

 private:
  struct UserButton {
    QString name;
    QPushButton* button;
  };

  // The user's HotSync button; the first user's when there is no such user.
  QPushButton* Button(const QString& user) const {
    for (const UserButton& u : buttons_)
      if (u.name.compare(user, Qt::CaseInsensitive) == 0) return u.button;
    return buttons_.isEmpty() ? nullptr : buttons_.first().button;
  }

  void FocusUser(const QString& user) {
    QPushButton* b = Button(user);
    if (!b) return;
    b->show();  // a new child of a shown window is shown only later
    b->setFocus(Qt::OtherFocusReason);
    grid_->activate();
    usersArea_->ensureWidgetVisible(b);
  }

  // One row a user: its name (with its conduits) and its HotSync button.
  // The rows are made again only when the users or their conduits changed,
  // so that a refresh (each step of a HotSync asks one) leaves the focus
  // where it is; Tab goes down the buttons, then to the wait's Cancel and
  // the log.
  void ShowUsers(const QString& palm, const QList<HotSyncUser>& users) {
    QStringList rows;
    for (const HotSyncUser& u : users) {
      QStringList conduits;
      for (const Conduit& c : Conduits(palm, u)) conduits << c.name;
      rows << (conduits.isEmpty() ? u.name : QStringLiteral("%1 (conduits: %2)").arg(u.name, conduits.join(", ")));
    }
    QStringList key = rows;
    for (const HotSyncUser& u : users) key << QString::number(u.id);
    if (key == shownUsers_) return;
    shownUsers_ = key;
    const QWidget* had = QApplication::focusWidget();
    const bool focusInList = had && users_->isAncestorOf(had);
    QString focusedUser;
    for (const UserButton& u : buttons_)
      if (u.button == had) focusedUser = u.name;
    buttons_.clear();
    while (QLayoutItem* item = grid_->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    QWidget* previous = nullptr;
    for (int i = 0; i < users.size(); ++i) {
      const HotSyncUser u = users[i];
      auto* name = new QLabel(rows[i], users_);
      name->setObjectName(QStringLiteral("lblUser%1").arg(u.id));
      grid_->addWidget(name, i, 0);
      auto* b = new QPushButton(QStringLiteral("HotSync"), users_);
      b->setObjectName(QStringLiteral("cmdHotSync%1").arg(u.id));
      connect(b, &QPushButton::clicked, m_, [this, name = u.name] {
        QString why;
        if (!m_->PressHotSync(name, {}, &why)) m_->Problem(why);
      });
      grid_->addWidget(b, i, 1);
      buttons_.append({u.name, b});
      if (previous) QWidget::setTabOrder(previous, b);
      previous = b;
    }
    if (previous) {
      QWidget::setTabOrder(previous, cancel_);
      QWidget::setTabOrder(cancel_, log_);
    }
    // A button that went with its row hands the focus to the same user's
    // new one.
    if (focusInList) FocusUser(focusedUser);
  }

  void TakeTheFront() {
    if (isMinimized()) showNormal();
    guard_->Take();
    Refresh();
    OfferExpected();
  }

  Manager* m_;
  QLabel* folder_;
  QScrollArea* usersArea_;
  QWidget* users_;
  QGridLayout* grid_;
  QLabel* wait_;
  QPushButton* cancel_;
  QPlainTextEdit* log_;
  QList<UserButton> buttons_;
  QStringList shownUsers_;  // what the rows show, to know when to make them again
  QString problem_;
  bool restoreMinimised_ = false;
  bool logAtEnd_ = true;        // the log shows its newest line
  // A wait began or went on: a late activation of another window is undone.
  frontguard::FrontGuard* guard_ = new frontguard::FrontGuard(this, [this] { return m_->SessionRunning(); });
};

QString Stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

Manager& Manager::Instance() {
  // Never destroyed: its windows must not outlive the application object
  // in a static destructor.
  static Manager* m = new Manager;
  return *m;
}

QWidget* Manager::Window() {
  if (!window_ && HaveWidgets()) window_ = new ManagerWindow(this);
  return window_;
}

bool Manager::Start() {
  if (PalmFolder().isEmpty()) return false;
  if (QWidget* w = Window()) {
    static_cast<ManagerWindow*>(w)->Refresh();
    w->showMinimized();
  }
  Listen();
  return true;
}

bool Manager::Running() { return window_ && window_->isVisible(); }

QString Manager::LineName(const QString& palmDir) {
  const QByteArray key = QFileInfo(palmDir).absoluteFilePath().toUtf8();
  return QStringLiteral("kem-hotsync-") +
         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

void Manager::Listen() {
  const QString palm = PalmFolder();
  if (server_ && server_->isListening() && serverPalm_ == palm) return;
  delete server_;
  server_ = new QLocalServer(this);
  // Only this user may talk to the manager.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  serverPalm_ = palm;
  const QString name = LineName(palm);
  if (!server_->listen(name)) {
    // A line left behind by a manager that ended without closing it.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(200)) return;  // another manager has it
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        while (socket->canReadLine()) Command(socket, socket->readLine().trimmed());
      });
      // A helper that ends takes its windows with it.
      connect(socket, &QLocalSocket::disconnected, this, [socket] {
        for (const QString& title : socket->property("kem_windows").toStringList())
          winapi::AnnounceWindow(title, false);
        socket->deleteLater();
      });
    }
  });
}

void Manager::Command(QLocalSocket* socket, const QByteArray& line) {
  const QString text = QString::fromUtf8(line);
  const QString word = text.section(QLatin1Char(' '), 0, 0);
  const QString rest = text.section(QLatin1Char(' '), 1);
  auto reply = [socket](const char* answer) {
    socket->write(answer);
    socket->write("\n");
    socket->flush();
  };
  if (word == QLatin1String("SHOW") || word == QLatin1String("HIDE")) {
    const bool shown = word == QLatin1String("SHOW");
    QStringList mine = socket->property("kem_windows").toStringList();
    if (shown) mine << rest;
    else if (!mine.removeOne(rest)) return;  // never announced by this helper
    socket->setProperty("kem_windows", mine);
    winapi::AnnounceWindow(rest, shown);
  } else if (word == QLatin1String("EXIT")) {
    if (running_ || FlushWaiting() || !HaveWidgets()) return reply("BUSY");
    if (!Running()) return reply("EXITED");
    auto* ask = new QDialog(window_);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->setWindowTitle(QStringLiteral("Exit Hotsync Manager"));
    auto* v = new QVBoxLayout(ask);
    v->addWidget(new QLabel(QStringLiteral("A program asks to close HotSync Manager. Close it now?"), ask));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, ask);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, ask, &QDialog::reject);
    QPointer<QLocalSocket> guard(socket);
    connect(ask, &QDialog::finished, this, [this, guard](int result) {
      const bool close = result == QDialog::Accepted && !running_ && !FlushWaiting();
      if (close && window_) window_->hide();
      if (guard) {
        guard->write(close ? "EXITED\n" : "STAYS\n");
        guard->flush();
      }
    });
    ask->show();
    buttons->button(QDialogButtonBox::Ok)->setFocus();
  } else if (word == QLatin1String("START")) {
    Start();
    reply("STARTED");
  } else if (word == QLatin1String("CHANGED")) {
    emit Changed();
  }
}

void Manager::SetProgressLinger(int ms) { lingerMs_ = qMax(0, ms); }

void Manager::Reset() {
  if (linger_) linger_->stop();
  if (progress_) progress_->hide();
  if (window_) {
    // Its question to a helper is answered as a Cancel would answer it.
    for (QDialog* ask : window_->findChildren<QDialog*>())
      if (ask->isVisible()) ask->reject();
    static_cast<ManagerWindow*>(window_.data())->StopGuarding();
    window_->hide();
  }
  delete server_;  // removes the line's socket file
  server_ = nullptr;
  serverPalm_.clear();
  queue_.clear();
  log_.clear();
  waitText_.clear();
  expectedUser_.clear();
  sessionUser_.clear();
  sessionCreator_ = 0;
  lingerMs_ = kLingerMs;
}

void Manager::Register(SFrmAX40* control) { controls_.append(control); }

void Manager::Unregister(SFrmAX40* control) {
  controls_.removeIf([control](const QPointer<SFrmAX40>& c) { return c.isNull() || c.data() == control; });
}

void Manager::Problem(const QString& text) {
  if (window_) static_cast<ManagerWindow*>(window_.data())->SetProblem(text);
  emit Changed();
}

void Manager::Log(const QString& line) {
  log_.append(Stamp() + QLatin1Char(' ') + line);
}

bool Manager::Queue(SFrmAX40* owner, bool upload, const QString& path, const QString& creatorId) {
  if (path.isEmpty() || !QFileInfo(path).isAbsolute() || !IsTableName(TableNameOf(path))) {
    Problem(QStringLiteral("Transfer refused: \"%1\" is not the full path of a table").arg(path));
    return false;
  }
  queue_.append(Transfer{owner, upload, path, creatorId.toLatin1()});
  return true;
}

void Manager::Yield() { QCoreApplication::processEvents(); }

void Manager::ShowProgress(const QString& text) {
  if (!HaveWidgets()) return;
  if (!progress_) progress_ = new ProgressDialog;
  auto* p = static_cast<ProgressDialog*>(progress_.data());
  p->SetUser(sessionUser_);
  p->SetStatus(text);
  p->show();
}

QWidget* ProgressWindow() {
  QWidget* p = Manager::Instance().progress_;
  return p && p->isVisible() ? p : nullptr;
}

void Manager::Deliver(int status, int arg) {
  const QList<QPointer<SFrmAX40>> now = controls_;
  for (const auto& c : now)
    if (c && c->Enabled) emit c->HotSyncStatus(status, arg);
}

void Manager::InstallQueued(const QString& palmDir, const HotSyncUser& user) {
  const QString from = InstallDir(palmDir, user);
  const QString to = HandheldDir(palmDir, user);
  QDir().mkpath(to);
  const QStringList names = QDir(from).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    QByteArray bytes;
    QString error;
    const QString source = files::Join(from, name);
    if (palmdb::ReadFile(source, &bytes, &error) &&
        palmdb::WriteFileReplacing(files::Find(files::Join(to, name)), bytes, &error) && QFile::remove(source))
      Log(QStringLiteral("Installed %1").arg(name));
    else
      Log(QStringLiteral("Install of %1 failed: %2").arg(name, error));
  }
}

bool Manager::RunTransfer(const Transfer& t, const QString& handheldDir, QString* what) {
  const QString table = TableNameOf(t.path);
  palmdb::Table data;
  QString error;
  if (t.upload) {
    *what = QStringLiteral("Upload of %1 into %2").arg(table, t.path);
    const QString target = files::Find(t.path);
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
      *what += QStringLiteral(" failed: the folder does not exist");
      return false;
    }
    // A table another program holds cannot be replaced on the desktop the
    // Manager runs on: the transfer fails and the table stays as it is.
    QString held;
    if (filelock::Test(target, &held) == filelock::State::Locked) {
      *what += QStringLiteral(" failed: ") + held;
      return false;
    }
    // Nor is a table whose earlier records wait to be added back to it:
    // only an upload the PC has recorded as under way may replace it.
    if (const mergejournal::Refusal r = mergejournal::Ask(target, mergejournal::Change::Upload)) {
      *what += QStringLiteral(" failed: ") + r.text;
      return false;
    }
    const mergejournal::OwnWork recorded({target});  // asked just now, as an upload
    if (!ReadHandheldTable(handheldDir, table, &data, &error) ||
        !palmdb::WriteFileReplacing(target, palmdb::DbfFromTable(data, QDate::currentDate()), &error)) {
      *what += QStringLiteral(" failed: ") + error;
      return false;
    }
  } else {
    *what = QStringLiteral("Download of %1 to the handheld's %2").arg(t.path, table);
    QByteArray bytes;
    palmdb::Table old;
    QByteArray creator = t.creator;
    if (creator.size() != 4) creator = QByteArrayLiteral("KEM2");
    QByteArray pdb;
    // A database the handheld's reader refuses is never sent.
    if (!palmdb::ReadFile(files::Find(t.path), &bytes, &error) ||
        !palmdb::DatabaseFromDbf(bytes, QStringLiteral("EKEM20000_") + table, creator, QDateTime::currentDateTime(),
                                 &pdb, &data, &error) ||
        !palmdb::WriteFileReplacing(HandheldDbPath(handheldDir, table), pdb, &error)) {
      *what += QStringLiteral(" failed: ") + error;
      return false;
    }
  }
  *what += QStringLiteral(": %1 records").arg(data.records.size());
  return true;
}

bool Manager::PressHotSync(const QString& userName, const SessionOptions& options, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (running_) return fail(QStringLiteral("a HotSync is running already"));
  const QString palm = PalmFolder();
  if (palm.isEmpty()) return fail(QStringLiteral("HotSyncPath is not set: no Palm Desktop folder"));
  HotSyncUser user;
  QString why;
  if (!FindUser(palm, userName, &user, &why)) return fail(why);

  // Whether the operator was at the Manager's window as the HotSync began.
  const bool hadTheFront = window_ && window_->isActiveWindow();
  running_ = true;
  ++sessions_;
  sessionUser_ = user.name;
  sessionCreator_ = options.creatorId;
  log_.clear();
  if (linger_) linger_->stop();
  const char c[4] = {char(options.creatorId >> 24), char(options.creatorId >> 16), char(options.creatorId >> 8),
                     char(options.creatorId)};
  Log(QStringLiteral("HotSync of %1 started (application %2)").arg(user.name, QString::fromLatin1(c, 4)));
  emit Changed();
  ShowProgress(WaitText().isEmpty() ? QStringLiteral("Connecting...") : WaitText());
  Yield();
  InstallQueued(palm, user);
  const QString handheld = HandheldDir(palm, user);
  // The handheld application puts its own numbers back into its links
  // record before anything is sent: a download may have left the PC's.
  if (!KeepIdentity(handheld, user, &why))
    Log(QStringLiteral("The handheld's links record was left as it was: ") + why);

  Deliver(1, 0);
  int number = 0;
  bool aborted = false;
  while (!queue_.isEmpty()) {
    if (options.abortAfter >= 0 && number >= options.abortAfter) {
      aborted = true;
      break;
    }
    const Transfer t = queue_.takeFirst();
    ++number;
    ShowProgress(QStringLiteral("%1 %2").arg(t.upload ? QStringLiteral("Receiving") : QStringLiteral("Sending"),
                                             TableNameOf(t.path)));
    Yield();
    QString what;
    bool ok = false;
    const auto forced = options.failures.find(number);
    if (forced != options.failures.end()) {
      what = QStringLiteral("Transfer %1 (%2) made to fail%3")
                 .arg(number)
                 .arg(TableNameOf(t.path), *forced == Failure::Silent ? QStringLiteral(", unreported") : QString());
    } else {
      ok = RunTransfer(t, handheld, &what);
    }
    Log(what);
    if (forced != options.failures.end() && *forced == Failure::Silent) continue;
    if (t.owner && t.owner->Enabled) emit t.owner->HotSyncStatus(3, ok ? 0 : 1);
  }
  if (aborted || !queue_.isEmpty()) {
    Log(QStringLiteral("HotSync aborted: %1 transfers not done").arg(queue_.size()));
    queue_.clear();
    aborted = true;
  }
  Deliver(2, aborted ? 1 : 0);
  Log(QStringLiteral("HotSync of %1 ended").arg(user.name));
  running_ = false;
  if (progress_) {
    static_cast<ProgressDialog*>(progress_.data())->SetStatus(aborted ? QStringLiteral("HotSync aborted")
                                                                      : QStringLiteral("HotSync complete"));
    if (!linger_) {
      linger_ = new QTimer(this);
      linger_->setSingleShot(true);
      connect(linger_, &QTimer::timeout, this, [this] {
        if (progress_ && !running_) progress_->hide();
      });
    }
    linger_->start(lingerMs_);
  }
  const QList<Waiter*> waiting = waiters_;
  for (Waiter* w : waiting) w->loop->quit();
  // A wait that goes on without a user of its own expects the user who
  // synchronized last.
  if (!FlushWaiting() && !waits_.isEmpty())
    expectedUser_ = waits_.last().user.isEmpty() ? sessionUser_ : waits_.last().user;
  emit Changed();
  if (auto* window = static_cast<ManagerWindow*>(window_.data())) {
    window->SessionEnded(user.name);
    if (!waits_.isEmpty()) window->WaitGoesOn(hadTheFront);
  }
  return true;
}

void Manager::CancelWait() {
  if (running_) return;
  const QList<Waiter*> waiting = waiters_;
  for (Waiter* w : waiting) {
    w->cancelled = true;
    w->loop->quit();
  }
}

qint32 Manager::Flush(const QString& text, const QString& expectedUser) {
  if (running_) return -1;
  QEventLoop loop;
  Waiter w{&loop, false};
  const bool first = !Waiting();
  waiters_.append(&w);
  waitText_ = text;
  // Without a caller's choice the user of the last HotSync is the likely
  // one (the window takes its first user when there was none).
  expectedUser_ = expectedUser.isEmpty() ? sessionUser_ : expectedUser;
  auto* window = static_cast<ManagerWindow*>(window_.data());
  emit Changed();
  if (window && first) window->BeginWaiting();
  else if (window) window->OfferExpected();
  loop.exec();
  waiters_.removeOne(&w);
  if (waiters_.isEmpty()) {
    waitText_.clear();
    if (!waits_.isEmpty()) expectedUser_ = waits_.last().user.isEmpty() ? sessionUser_ : waits_.last().user;
    if (window_ && !Waiting()) static_cast<ManagerWindow*>(window_.data())->EndWaiting();
  }
  emit Changed();
  return w.cancelled ? 1 : 0;
}

QString Manager::WaitText() const {
  if (FlushWaiting() || waits_.isEmpty()) return waitText_;
  return waits_.last().text;
}

void Manager::BeginWait(const QString& owner, const QString& text, const QString& expectedUser) {
  const bool first = !Waiting();
  waits_.removeIf([&](const Wait& w) { return w.owner == owner; });
  waits_.append({owner, text, expectedUser});
  if (!FlushWaiting()) expectedUser_ = expectedUser.isEmpty() ? sessionUser_ : expectedUser;
  emit Changed();
  if (auto* window = static_cast<ManagerWindow*>(window_.data())) {
    if (first) window->BeginWaiting();
    else if (!FlushWaiting()) window->OfferExpected();
  }
}

void Manager::EndWait(const QString& owner) {
  if (waits_.removeIf([&](const Wait& w) { return w.owner == owner; }) == 0) return;
  if (!FlushWaiting() && !waits_.isEmpty())
    expectedUser_ = waits_.last().user.isEmpty() ? sessionUser_ : waits_.last().user;
  if (window_ && !Waiting()) static_cast<ManagerWindow*>(window_.data())->EndWaiting();
  emit Changed();
}

}  // namespace handheldsim
