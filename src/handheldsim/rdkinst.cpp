// rdkinst: the conduit installer of the simulated Palm Desktop.
//
//   rdkinst -crtreg <creator> -condpath <conduit file> -name <application> [-restarths]
//
// Registers the conduit with HotSync Manager for every current HotSync user
// (the Palm Desktop folder that the registry's HotSyncPath names). While it
// works it shows its "Setup" window. A HotSync Manager that runs is asked to
// close first (it asks in its "Exit Hotsync Manager" window) and, with
// -restarths, started again afterwards. Its windows are announced to the
// manager, since the program that started the installer follows it only
// through the windows it shows.
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocalSocket>
#include <QVBoxLayout>
#include <cstdio>

#include "HotSyncManager.h"
#include "HotSyncUsers.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "rdkinst: %s\nusage: rdkinst -crtreg <creator> -condpath <conduit> -name <name> [-restarths]\n",
               why);
  return 2;
}

class Line {
 public:
  explicit Line(const QString& palm) {
    socket_.connectToServer(handheldsim::Manager::LineName(palm));
    connected_ = socket_.waitForConnected(2000);
  }
  bool Connected() const { return connected_; }
  void Send(const QString& command) {
    if (!connected_) return;
    socket_.write(command.toUtf8() + '\n');
    socket_.waitForBytesWritten(2000);
  }
  // The manager's answer; empty when none came within the time.
  QString Ask(const QString& command, int ms) {
    Send(command);
    if (!connected_) return QString();
    while (!socket_.canReadLine())
      if (!socket_.waitForReadyRead(ms)) return QString();
    return QString::fromUtf8(socket_.readLine()).trimmed();
  }

 private:
  QLocalSocket socket_;
  bool connected_ = false;
};

// The "Setup" window, shown while the installer works. The program that
// follows the installer counts its showings, so that it needs no time on
// screen to be seen.
class Setup {
 public:
  Setup(Line& line, const QString& text) : line_(line) {
    window_.setWindowTitle(QStringLiteral("Setup"));
    auto* v = new QVBoxLayout(&window_);
    v->addWidget(new QLabel(text, &window_));
    window_.resize(320, 90);
    window_.show();
    line_.Send(QStringLiteral("SHOW Setup"));
    QCoreApplication::processEvents();
  }
  ~Setup() {
    window_.hide();
    line_.Send(QStringLiteral("HIDE Setup"));
  }

 private:
  Line& line_;
  QDialog window_;
};

}  // namespace

int main(int argc, char** argv) {
  // The command line is ours alone: read before the toolkit starts, which
  // is given none of it, since an X11 platform would take "-name Plovix"
  // as its own option and leave the installer without its arguments.
  QString creator, conduit, name;
  bool restart = false;
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("-crtreg") && hasValue) creator = args[++i];
    else if (a == QLatin1String("-condpath") && hasValue) conduit = args[++i];
    else if (a == QLatin1String("-name") && hasValue) name = args[++i];
    else if (a == QLatin1String("-restarths")) restart = true;
    else return Usage("unknown argument");
  }
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  if (creator.toLatin1().size() != 4 || conduit.isEmpty() || name.isEmpty()) return Usage("missing arguments");
  const QString palm = handheldsim::PalmFolder();
  if (palm.isEmpty()) return Usage("HotSyncPath names no Palm Desktop folder");

  Line line(palm);
  bool wasRunning = false;
  {
    Setup preparing(line, QStringLiteral("Preparing the conduit installation..."));
    if (!QFileInfo(conduit).isFile()) {
      std::fprintf(stderr, "rdkinst: the conduit %s is not there\n", qPrintable(conduit));
      return 1;
    }
  }
  if (line.Connected()) {
    const QString answer = line.Ask(QStringLiteral("EXIT"), 120000);
    if (answer != QLatin1String("EXITED")) {
      std::fprintf(stderr, "rdkinst: HotSync Manager did not close (%s)\n", qPrintable(answer));
      return 1;
    }
    wasRunning = true;
  }
  int rc = 0;
  {
    Setup working(line, QStringLiteral("Registering the %1 conduit for every HotSync user...").arg(name));
    QString error;
    if (!handheldsim::RegisterConduit(palm, handheldsim::Conduit{creator, QFileInfo(conduit).fileName(), name}, &error)) {
      std::fprintf(stderr, "rdkinst: %s\n", qPrintable(error));
      rc = 1;
    }
    line.Send(QStringLiteral("CHANGED"));
    if (restart && wasRunning) line.Ask(QStringLiteral("START"), 5000);
  }
  return rc;
}
