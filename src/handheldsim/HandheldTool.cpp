/*
 * Runs the kem-handheld commands from an argument list and returns the exit code. Options are
 * taken out of the list first, wherever they stand, so that what remains is a command word and its
 * positional arguments. The desktop command branches off early because it may run before the
 * registry names a folder. The others settle on a Palm Desktop folder, and those about one
 * handheld then look up its user before touching its files. Failures below this layer come back as
 * false with an error text, which is printed once with the tool's prefix.
 */
#include "HandheldTool.h"

#include <QDir>
#include <QFileInfo>

#include "Handheld.h"
#include "HotSyncUsers.h"
#include "runtime/Registry.h"

namespace handheldsim {

namespace {

const char kUsage[] =
    "usage: kem-handheld [--palm DIR] users\n"
    "       kem-handheld [--palm DIR] add-user [--version V] NAME\n"
    "       kem-handheld [--palm DIR] add-orders [--lines N] NAME COUNT\n"
    "       kem-handheld [--palm DIR] dump NAME TABLE\n"
    "       kem-handheld [--palm DIR] installed NAME\n"
    "       kem-handheld desktop DIR [NAME...]\n"
    "DIR is the Palm Desktop folder; it defaults to the folder of the\n"
    "registry's HotSyncPath. desktop makes DIR that folder when the registry\n"
    "names none, with the users NAME... when it has none yet. add-user gives\n"
    "the handheld application version V (three digits, default 307).\n";

// Control characters of outside names are shown, not sent to the terminal.
QString Printable(const QString& s) {
  // A backslash is doubled so that an escape cannot be confused with the same characters in a
  // name: a tab comes out as \x09, while a name that really holds \x09 comes out as \\x09.
  QString o;
  for (QChar c : s) {
    if (c == QLatin1Char('\\')) o += QStringLiteral("\\\\");
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F) o += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else o += c;
  }
  return o;
}

// A folder the registry already names wins: DIR and the user names are then ignored and that
// folder is reported.
int Desktop(const QStringList& a, QTextStream& out, QTextStream& err) {
  if (a.isEmpty()) {
    err << kUsage;
    return 2;
  }
  // The path goes into the registry, so it must not depend on the current directory.
  const QString dir = QDir::cleanPath(QDir(a[0]).absolutePath());
  QString error;
  if (!PalmFolder().isEmpty()) {
    out << "Palm Desktop folder: " << PalmFolder() << "\n";
  } else {
    QList<HotSyncUser> users;
    if (!QDir().mkpath(dir) || !ReadUsers(dir, &users, &error)) {
      // When mkpath fails, ReadUsers is not called and error is still empty, hence the text made
      // here.
      err << "kem-handheld: " << (error.isEmpty() ? dir + QStringLiteral(": cannot create the folder") : error) << "\n";
      return 1;
    }
    if (users.isEmpty())
      for (int i = 1; i < a.size(); ++i) {
        HotSyncUser u;
        if (!AddUser(dir, a[i], &u, &error)) {
          err << "kem-handheld: " << error << "\n";
          return 1;
        }
        out << "Added HotSync user " << Printable(u.name) << "\n";
      }
    // Set only after the folder and its users are in place, so a failure above leaves the registry
    // without a HotSyncPath.
    if (!registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, dir + QStringLiteral("/HotSync.exe"),
                             &error)) {
      err << "kem-handheld: " << error << "\n";
      return 1;
    }
    out << "Palm Desktop folder: " << dir << "\n";
  }
  // Reached from both branches, so it takes PalmFolder() rather than dir, which may differ from
  // the folder in use. A value already there is kept.
  if (registry::GetString(registry::kPalmDesktopKey, registry::kPath).isEmpty() &&
      !registry::SetString(registry::kPalmDesktopKey, registry::kPath, PalmFolder(), &error)) {
    err << "kem-handheld: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunHandheldTool(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
  QStringList a = argsIn;
  QString palm;
  bool palmGiven = false;
  int lines = 2;
  bool linesGiven = false;
  QString version = QStringLiteral("307");
  bool versionGiven = false;
  for (int i = 0; i < a.size();) {
    if (a[i] == QLatin1String("--palm") || a[i] == QLatin1String("--lines") || a[i] == QLatin1String("--version")) {
      if (i + 1 >= a.size()) {
        err << "kem-handheld: " << a[i] << " needs a value\n" << kUsage;
        return 2;
      }
      if (a[i] == QLatin1String("--palm")) {
        palm = a[i + 1];
        palmGiven = true;
      } else if (a[i] == QLatin1String("--version")) {
        version = a[i + 1];
        bool digits = version.size() == 3;
        // isDigit() also accepts the digits of other scripts; the bound of 128 leaves 0 to 9.
        for (QChar c : version) digits = digits && c.isDigit() && c.unicode() < 128;
        if (!digits) {
          err << "kem-handheld: --version takes three digits, such as 307\n";
          return 2;
        }
        versionGiven = true;
      } else {
        bool ok = false;
        lines = a[i + 1].toInt(&ok);
        if (!ok || lines < 2 || lines > 99) {
          err << "kem-handheld: --lines takes a number from 2 to 99\n";
          return 2;
        }
        linesGiven = true;
      }
      a.remove(i, 2);
    } else if (a[i] == QLatin1String("-h") || a[i] == QLatin1String("--help")) {
      out << kUsage;
      return 0;
    } else if (a[i] == QLatin1String("--")) {
      // Whatever follows "--" is left unscanned, so a user name may itself begin with "--".
      a.remove(i);
      break;
    } else if (a[i].startsWith(QLatin1String("--"))) {
      err << "kem-handheld: unknown option " << a[i] << "\n" << kUsage;
      return 2;
    } else {
      ++i;
    }
  }
  if (a.isEmpty()) {
    err << kUsage;
    return 2;
  }
  const QString cmd = a.takeFirst();
  if (cmd == QLatin1String("desktop")) return Desktop(a, out, err);
  // The counts leave out the command word, which takeFirst() has already removed.
  const struct {
    const char* name;
    int args;
  } commands[] = {{"users", 0}, {"add-user", 1}, {"add-orders", 2}, {"dump", 2}, {"installed", 1}};
  int want = -1;
  for (const auto& c : commands)
    if (cmd == QLatin1String(c.name)) want = c.args;
  // An option that the command does not use is refused rather than ignored.
  if (want < 0 || a.size() != want || (linesGiven && cmd != QLatin1String("add-orders")) ||
      (versionGiven && cmd != QLatin1String("add-user"))) {
    if (want < 0) err << "kem-handheld: unknown command " << cmd << "\n";
    err << kUsage;
    return 2;
  }
  // Tests the flag, not the text: an empty --palm value ends in the error below instead of falling
  // back to the registry's folder.
  if (!palmGiven) palm = PalmFolder();
  if (palm.isEmpty()) {
    err << "kem-handheld: no Palm Desktop folder: HotSyncPath is not set (use --palm DIR)\n";
    return 1;
  }
  QString error;
  // Captures error by reference, so it prints what the failing call has just stored there.
  auto failed = [&] {
    err << "kem-handheld: " << error << "\n";
    return 1;
  };
  if (cmd == QLatin1String("users")) {
    QList<HotSyncUser> users;
    if (!ReadUsers(palm, &users, &error)) return failed();
    for (const auto& u : users) out << u.id << "\t" << Printable(u.name) << "\t" << Printable(u.folder) << "\n";
    return 0;
  }
  if (cmd == QLatin1String("add-user")) {
    HotSyncUser u;
    if (!AddUser(palm, a[0], &u, &error, version)) return failed();
    out << "Added HotSync user " << Printable(u.name) << " (id " << u.id << ", folder " << Printable(u.folder)
        << ")\n";
    return 0;
  }
  HotSyncUser user;
  // The remaining commands all have the user's name as their first argument. The lookup comes
  // before their other arguments are checked, so an unknown user gives 1 even with a bad COUNT.
  if (!FindUser(palm, a[0], &user, &error)) return failed();
  if (cmd == QLatin1String("installed")) {
    QList<InstalledEntry> entries;
    if (!ListInstalled(HandheldDir(palm, user), &entries, &error)) return failed();
    // Printable also turns a tab within a name into \x09, so each entry keeps its four columns.
    for (const auto& e : entries)
      out << (e.type == QLatin1String("appl") ? "application" : "database") << "\t" << Printable(e.file) << "\t"
          << Printable(e.name) << "\t" << Printable(e.creator) << "\n";
    return 0;
  }
  if (cmd == QLatin1String("add-orders")) {
    bool ok = false;
    const int count = a[1].toInt(&ok);
    if (!ok || count < 1 || count > 9999) {
      err << "kem-handheld: COUNT must be a number from 1 to 9999\n";
      return 2;
    }
    OrdersAdded added;
    if (!AddSampleOrders(HandheldDir(palm, user), user, count, lines, &added, &error)) return failed();
    out << "Added " << added.headers << " orders (" << added.firstCode << " to " << added.lastCode << ") with "
        << added.lines << " lines, " << QString::number(added.total, 'f', 2) << "\n";
    return 0;
  }
  // Upper case comes first so that the suffix and the prefix match however they were typed:
  // "ekem20000_kemorhdr.dbf" becomes KEMORHDR. The check follows the trimming because a dot is not
  // allowed in a table name.
  QString table = a[1].toUpper();
  if (table.endsWith(QLatin1String(".DBF"))) table.chop(4);
  if (table.startsWith(QLatin1String("EKEM20000_"))) table.remove(0, 10);
  if (!IsTableName(table)) {
    err << "kem-handheld: " << a[1] << " is not a table name\n";
    return 2;
  }
  palmdb::Table t;
  if (!ReadHandheldTable(HandheldDir(palm, user), table, &t, &error)) return failed();
  out << TableCsv(t);
  return 0;
}

}  // namespace handheldsim
