/*
 * Keeps the HotSync users of a Palm Desktop folder in users.ini, together with each user's folders
 * and conduit list. Nothing is cached: a lookup or change reads the file anew from the folder the
 * caller passes. ParseUsers guards both directions, since ReadUsers loads through it and
 * WriteUsers runs its own output through it before touching the disk. AddUser and RegisterConduit
 * start from ReadUsers, so a malformed users.ini stops them instead of being taken for an empty
 * list.
 */
#include "HotSyncUsers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "Handheld.h"
#include "PalmDb.h"
#include "runtime/Files.h"
#include "runtime/Registry.h"

namespace handheldsim {

namespace {

const QString kUsersFile = QStringLiteral("users.ini");

// Lets a caller set the reason and return false in one statement; a null error means the reason is
// not wanted.
bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Covers 0x00-0x1F and 0x7F-0x9F. 0xA0, the no-break space, falls outside and is handled as a
// space by EncodeFolderName.
bool IsControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0); }

// Keeps a value on one line of users.ini: a raw line feed in a name would otherwise end its line
// and let the rest be read as a key or a new [User]. The backslash is doubled so that Unescape can
// tell it from an escape. A tab becomes \t, and the character 0x07 becomes \x07.
QString Escape(const QString& v) {
  QString o;
  for (QChar c : v) {
    if (c == QLatin1Char('\\')) o += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n')) o += QStringLiteral("\\n");
    else if (c == QLatin1Char('\r')) o += QStringLiteral("\\r");
    else if (c == QLatin1Char('\t')) o += QStringLiteral("\\t");
    else if (IsControl(c)) o += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else o += c;
  }
  return o;
}

// Inverse of Escape. An escape that Escape does not produce, such as \q, is an error and not taken
// literally; out is set only on success.
bool Unescape(const QString& v, QString* out) {
  QString o;
  for (int i = 0; i < v.size(); ++i) {
    if (v[i] != QLatin1Char('\\')) {
      o += v[i];
      continue;
    }
    // Steps onto the letter after the backslash; a backslash that ends the value has none.
    if (++i >= v.size()) return false;
    const QChar e = v[i];
    if (e == QLatin1Char('\\')) o += QLatin1Char('\\');
    else if (e == QLatin1Char('n')) o += QLatin1Char('\n');
    else if (e == QLatin1Char('r')) o += QLatin1Char('\r');
    else if (e == QLatin1Char('t')) o += QLatin1Char('\t');
    else if (e == QLatin1Char('x')) {
      // i stands on the x, so the two digits are at i + 1 and i + 2 and both must exist. In "\x07"
      // i is 1, the size 4, and 3 is the last index allowed.
      if (i + 2 >= v.size()) return false;
      bool ok = false;
      const int code = v.mid(i + 1, 2).toInt(&ok, 16);
      if (!ok) return false;
      o += QChar(code);
      i += 2;
    } else {
      return false;
    }
  }
  *out = o;
  return true;
}

// The length counts UTF-16 units, not bytes. Blanks around a name are kept, but a name of blanks
// alone is refused.
bool ValidName(const QString& name, QString* error) {
  if (name.trimmed().isEmpty()) return Fail(error, QStringLiteral("a HotSync user name cannot be empty"));
  if (name.size() > kMaxUserName)
    return Fail(error, QStringLiteral("a HotSync user name has at most %1 characters").arg(kMaxUserName));
  return true;
}

}  // namespace

QString PalmFolder() {
  const QString program = registry::GetString(registry::kPalmDesktopKey, registry::kHotSyncPath).trimmed();
  if (program.isEmpty()) return QString();
  QString p = QDir::fromNativeSeparators(program);
  // Cuts the program's file name: "/opt/palm/hotsync.exe" gives "/opt/palm". A program directly
  // under the root leaves an empty string, which becomes "/" below, because empty already means
  // that no folder is set.
  const int slash = int(p.lastIndexOf(QLatin1Char('/')));
  if (slash < 0) return QString();
  p.truncate(slash);
  return p.isEmpty() ? QStringLiteral("/") : p;
}

bool IsSafeFolderName(const QString& folder) {
  if (folder.isEmpty() || folder.startsWith(QLatin1Char('.')) || folder.contains(QStringLiteral("..")))
    return false;
  // Blanks at either end are refused, which also means EncodeFolderName has to encode a name that
  // has them.
  if (folder != folder.trimmed()) return false;
  for (QChar c : folder)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || IsControl(c)) return false;
  // Measured in UTF-8 bytes, as one character can take several.
  return QByteArray(folder.toUtf8()).size() <= 240;
}

QString EncodeFolderName(const QString& name) {
  // A name holding "%" is encoded even when it is otherwise plain, so that a literal "A%2FB"
  // becomes "A%252FB" and does not collide with the encoded form of "A/B".
  if (IsSafeFolderName(name) && !name.contains(QLatin1Char('%'))) return name;
  QString o;
  for (QChar c : name) {
    const bool plain = !(c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
                         c == QLatin1Char('.') || c == QLatin1Char('%') || IsControl(c) || c.isSpace());
    if (plain) {
      o += c;
      continue;
    }
    // One %XX per UTF-8 byte: "A/B C" gives "A%2FB%20C", and a no-break space gives "%C2%A0". Once
    // a name is encoded at all, its inner dots and spaces are encoded too.
    for (unsigned char b : QString(c).toUtf8()) o += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  }
  return o;
}

bool ReadUsers(const QString& palmDir, QList<HotSyncUser>* out, QString* error) {
  out->clear();
  const QString path = files::Find(files::Join(palmDir, kUsersFile));
  if (!QFileInfo::exists(path)) return true;
  QByteArray bytes;
  if (!palmdb::ReadFile(path, &bytes, error)) return false;
  return ParseUsers(bytes, path, out, error);
}

// Collects into a local list and hands it over only when the whole file is valid; on failure out
// is left empty.
bool ParseUsers(const QByteArray& bytes, const QString& path, QList<HotSyncUser>* out, QString* error) {
  out->clear();
  const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  QList<HotSyncUser> users;
  QList<int> seen;  // bit 1 id, 2 name, 4 folder per section
  auto fail = [&](int line, const QString& why) {
    return Fail(error, QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(why));
  };
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The trimmed copy serves only to recognise blank lines, comments and section heads. Values
    // are cut from the untrimmed line, so blanks around a user name survive.
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) continue;
    if (t.compare(QStringLiteral("[User]"), Qt::CaseInsensitive) == 0) {
      users.append(HotSyncUser{});
      seen.append(0);
      continue;
    }
    // Only the first "=" separates; later ones belong to the value.
    const int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq < 0) return fail(i + 1, QStringLiteral("expected [User] or Key=Value"));
    if (users.isEmpty()) return fail(i + 1, QStringLiteral("value before the first [User]"));
    const QString key = line.left(eq).trimmed();
    QString value;
    if (!Unescape(line.mid(eq + 1), &value)) return fail(i + 1, QStringLiteral("bad escape in the value"));
    // Keys apply to the latest section, in whatever order they come. A key given twice in a
    // section takes the later value.
    HotSyncUser& u = users.last();
    if (key.compare(QStringLiteral("Id"), Qt::CaseInsensitive) == 0) {
      bool ok = false;
      u.id = value.trimmed().toInt(&ok);
      if (!ok || u.id <= 0) return fail(i + 1, QStringLiteral("Id must be a positive number"));
      seen.last() |= 1;
    } else if (key.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) {
      QString why;
      if (!ValidName(value, &why)) return fail(i + 1, why);
      u.name = value;
      seen.last() |= 2;
    } else if (key.compare(QStringLiteral("Folder"), Qt::CaseInsensitive) == 0) {
      if (!IsSafeFolderName(value)) return fail(i + 1, QStringLiteral("Folder must be one plain folder name"));
      u.folder = value;
      seen.last() |= 4;
    } else {
      return fail(i + 1, QStringLiteral("unknown key ") + key);
    }
  }
  QSet<qint32> ids;
  QSet<QString> names, folders;
  for (int k = 0; k < users.size(); ++k) {
    const HotSyncUser& u = users[k];
    // 7 is 1 + 2 + 4, all three keys seen; a section without Name stops at 5.
    if (seen[k] != 7)
      return Fail(error, QStringLiteral("%1: user %2 lacks its Id, Name or Folder").arg(path).arg(k + 1));
    // Compared with case folded, because FindUser ignores case: "Anna" and "ANNA" would both
    // answer to the same name.
    if (ids.contains(u.id) || names.contains(u.name.toCaseFolded()) || folders.contains(u.folder.toCaseFolded()))
      return Fail(error, QStringLiteral("%1: user %2 repeats the id, name or folder of another").arg(path).arg(k + 1));
    ids.insert(u.id);
    names.insert(u.name.toCaseFolded());
    folders.insert(u.folder.toCaseFolded());
  }
  *out = users;
  return true;
}

// The name and folder go into one two-argument arg call, which fills both places at once. With
// chained calls a name containing "%3" would have the folder inserted into it.
QByteArray FormatUsers(const QList<HotSyncUser>& users) {
  QString text = QStringLiteral("; HotSync users of this Palm Desktop folder\n");
  for (const auto& u : users)
    text += QStringLiteral("\n[User]\nId=%1\nName=%2\nFolder=%3\n").arg(u.id).arg(Escape(u.name), Escape(u.folder));
  return text.toUtf8();
}

bool WriteUsers(const QString& palmDir, const QList<HotSyncUser>& users, QString* error) {
  const QByteArray bytes = FormatUsers(users);
  // A file the reader refuses would lock every user out: never written.
  const QString path = files::Find(files::Join(palmDir, kUsersFile));
  QList<HotSyncUser> back;
  // Catches a duplicate id, name or folder and an unusable value in the caller's list; the
  // existing file stays as it is then.
  if (!ParseUsers(bytes, path, &back, error)) return false;
  return palmdb::WriteFileReplacing(path, bytes, error);
}

// Gives false both for an unreadable list and for an unknown name; error tells which. out is
// changed only on a match.
bool FindUser(const QString& palmDir, const QString& name, HotSyncUser* out, QString* error) {
  QList<HotSyncUser> users;
  if (!ReadUsers(palmDir, &users, error)) return false;
  for (const auto& u : users)
    if (u.name.compare(name, Qt::CaseInsensitive) == 0) {
      *out = u;
      return true;
    }
  return Fail(error, QStringLiteral("no HotSync user named \"%1\"").arg(name));
}

bool FindUserById(const QString& palmDir, qint32 id, HotSyncUser* out, QString* error) {
  QList<HotSyncUser> users;
  if (!ReadUsers(palmDir, &users, error)) return false;
  for (const auto& u : users)
    if (u.id == id) {
      *out = u;
      return true;
    }
  return Fail(error, QStringLiteral("no HotSync user with id %1").arg(id));
}

// The user enters users.ini last, after its folders and handheld exist, so a failure on the way
// leaves no listed user without a handheld. Folders already made are not removed here; a retry may
// then get the next free folder name.
bool AddUser(const QString& palmDir, const QString& name, HotSyncUser* out, QString* error, const QString& version) {
  if (!ValidName(name, error)) return false;
  if (!QDir().mkpath(palmDir)) return Fail(error, QStringLiteral("%1: cannot create the folder").arg(palmDir));
  QList<HotSyncUser> users;
  if (!ReadUsers(palmDir, &users, error)) return false;
  HotSyncUser u;
  u.name = name;
  QSet<QString> folders;
  for (const auto& o : users) {
    if (o.name.compare(name, Qt::CaseInsensitive) == 0)
      return Fail(error, QStringLiteral("a HotSync user named \"%1\" exists already").arg(o.name));
    // Ends as the highest id in use, whatever the file's order. Ids 1 and 5 give 6, gaps are not
    // filled, and the first user gets 1.
    u.id = qMax(u.id, o.id);
    folders.insert(o.folder.toCaseFolded());
  }
  u.id += 1;
  const QString base = EncodeFolderName(name);
  // Tried as it is first, then with "~2", "~3" and so on. Different names can need this, since a
  // leftover folder on disk blocks its name as well.
  u.folder = base;
  // Folders already on disk count as taken too: a user removed by hand
  // must not hand its handheld to a new one.
  for (int n = 2; folders.contains(u.folder.toCaseFolded()) || files::Exists(files::Join(palmDir, u.folder)); ++n)
    u.folder = base + QStringLiteral("~%1").arg(n);
  if (!QDir().mkpath(InstallDir(palmDir, u)) || !QDir().mkpath(HandheldDir(palmDir, u)))
    return Fail(error, QStringLiteral("%1: cannot create the user's folders").arg(UserDir(palmDir, u)));
  if (!InitHandheld(HandheldDir(palmDir, u), u, error, version)) return false;
  users.append(u);
  if (!WriteUsers(palmDir, users, error)) return false;
  if (out) *out = u;
  return true;
}

// Joins the folder name unchecked; it relies on user.folder having passed ParseUsers or come from
// EncodeFolderName.
QString UserDir(const QString& palmDir, const HotSyncUser& user) { return files::Join(palmDir, user.folder); }
QString InstallDir(const QString& palmDir, const HotSyncUser& user) {
  return files::Join(UserDir(palmDir, user), QStringLiteral("Install"));
}
QString HandheldDir(const QString& palmDir, const HotSyncUser& user) {
  return files::Join(UserDir(palmDir, user), QStringLiteral("Handheld"));
}

namespace {
QString ConduitsFile(const QString& palmDir, const HotSyncUser& user) {
  return files::Find(files::Join(UserDir(palmDir, user), QStringLiteral("Conduits.txt")));
}
}  // namespace

// A missing or unreadable file counts as no conduits, and the reason is dropped. Lines without
// exactly three tab-separated parts are skipped.
QList<Conduit> Conduits(const QString& palmDir, const HotSyncUser& user) {
  QList<Conduit> out;
  QByteArray bytes;
  QString error;
  const QString path = ConduitsFile(palmDir, user);
  if (!QFileInfo::exists(path) || !palmdb::ReadFile(path, &bytes, &error)) return out;
  for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList parts = line.trimmed().split(QLatin1Char('\t'));
    if (parts.size() == 3) out.append(Conduit{parts[0], parts[1], parts[2]});
  }
  return out;
}

bool RegisterConduit(const QString& palmDir, const Conduit& conduit, QString* error) {
  // Conduits.txt has no escapes, so a tab or line break inside a part would shift the columns or
  // split the entry. An empty part is refused too.
  for (const QString& part : {conduit.creator, conduit.path, conduit.name})
    if (part.isEmpty() || part.contains(QLatin1Char('\t')) || part.contains(QLatin1Char('\n')) ||
        part.contains(QLatin1Char('\r')))
      return Fail(error, QStringLiteral("unusable conduit entry \"%1\"").arg(part));
  QList<HotSyncUser> users;
  if (!ReadUsers(palmDir, &users, error)) return false;
  for (const HotSyncUser& u : users) {
    QList<Conduit> list = Conduits(palmDir, u);
    // Creators are compared exactly, case included. The new entry goes to the end of the list, not
    // to the place of the old one.
    list.removeIf([&](const Conduit& c) { return c.creator == conduit.creator; });
    list.append(conduit);
    QByteArray bytes;
    for (const Conduit& c : list) bytes += (c.creator + QLatin1Char('\t') + c.path + QLatin1Char('\t') + c.name + QLatin1Char('\n')).toUtf8();
    QDir().mkpath(UserDir(palmDir, u));
    // Stops at the first user that fails; users handled before it keep the new entry. Registering
    // again is harmless to them, as it replaces the same creator.
    if (!palmdb::WriteFileReplacing(ConduitsFile(palmDir, u), bytes, error)) return false;
  }
  return true;
}

}  // namespace handheldsim
