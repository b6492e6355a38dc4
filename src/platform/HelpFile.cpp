/*
 * Turns the bytes of a help file into an Archive and a list of members back into bytes. Parse()
 * first cuts the file into members, then decodes the reserved ones through Archive::File(), so
 * their place in the file does not matter. Read() loads the whole file and leaves the checking to
 * Parse(). The lookups on Archive and PopupText() work on bytes already in memory.
 */
#include "HelpFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace helpfile {

namespace {
const QByteArray kMagic = "KEMHELP 1\n";

// CR LF must go first: replacing lone CRs first would turn each pair into two line ends. Empty
// input gives one empty line.
QStringList Lines(const QByteArray& bytes) {
  QString text = QString::fromUtf8(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.split(QLatin1Char('\n'));
}
}  // namespace

QString Archive::NameOf(const QString& name) const {
  for (const QString& n : names)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
  return QString();
}

QString Archive::TopicTitle(const QString& topic) const {
  static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::DotMatchesEverythingOption);
  // An unknown topic reads as empty bytes, finds no title and so comes back as its own name.
  const auto m = re.match(QString::fromUtf8(File(topic)));
  if (m.hasMatch()) {
    const QString t = QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified();
    if (!t.isEmpty()) return t;
  }
  return topic;
}

// Headings have no topic and are passed over. Without a usable contents entry the first "*.htm"
// member in file order serves.
QString Archive::HomeTopic() const {
  for (const ContentsEntry& e : contents)
    if (!e.topic.isEmpty()) return e.topic;
  for (const QString& n : names)
    if (n.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive)) return n;
  return QString();
}

// Members collect in a local archive that is moved out at the very end, so a failure leaves *out
// untouched.
bool Parse(const QByteArray& bytes, Archive* out, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!bytes.startsWith(kMagic)) return fail(QStringLiteral("not a help file"));
  Archive a;
  qsizetype pos = kMagic.size();
  while (pos < bytes.size()) {
    const qsizetype nl = bytes.indexOf('\n', pos);
    if (nl < 0) return fail(QStringLiteral("a member header is cut off"));
    const QByteArray header = bytes.mid(pos, nl - pos);
    // The last tab parts name and size, so a name may itself hold tabs. An empty name or a missing
    // tab counts as damage.
    const qsizetype tab = header.lastIndexOf('\t');
    bool ok = false;
    const qlonglong size = tab > 0 ? header.mid(tab + 1).toLongLong(&ok) : -1;
    if (!ok || size < 0) return fail(QStringLiteral("a member header is damaged"));
    const qsizetype start = nl + 1;
    // Comparing with what is left avoids adding an unchecked size to start. One byte is kept for
    // the closing line feed: with start 20 in 26 bytes the size may be 5 at most, and byte 25 must
    // be the line feed.
    if (size > bytes.size() - start - 1 || bytes.at(start + size) != '\n')
      return fail(QStringLiteral("a member runs past the end of the file"));
    const QString name = QString::fromUtf8(header.left(tab));
    a.names << name;
    a.files.insert(name.toLower(), bytes.mid(start, size));
    pos = start + size + 1;
  }
  a.title = QString::fromUtf8(a.File(QStringLiteral("#title"))).trimmed();
  for (const QString& line : Lines(a.File(QStringLiteral("#contents")))) {
    if (line.trimmed().isEmpty()) continue;
    // A line of one tab, "Copying", a tab and "copy.htm" gives depth 1 with that title and topic.
    ContentsEntry e;
    while (e.depth < line.size() && line.at(e.depth) == QLatin1Char('\t')) ++e.depth;
    const QStringList parts = line.mid(e.depth).split(QLatin1Char('\t'));
    e.title = parts.value(0).trimmed();
    e.topic = parts.value(1).trimmed();
    a.contents << e;
  }
  for (const QString& line : Lines(a.File(QStringLiteral("#index")))) {
    const QStringList parts = line.split(QLatin1Char('\t'));
    if (parts.size() < 2 || parts[0].trimmed().isEmpty()) continue;
    a.index << IndexEntry{parts[0].trimmed(), parts[1].trimmed()};
  }
  *out = std::move(a);
  return true;
}

bool Read(const QString& path, Archive* out, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  return Parse(f.readAll(), out, error);
}

// The size counts the data without its closing line feed. Names must not be empty or hold a line
// feed, or Parse() cannot read the header back.
QByteArray Build(const QList<QPair<QString, QByteArray>>& members) {
  QByteArray out = kMagic;
  for (const auto& m : members) {
    out += m.first.toUtf8() + '\t' + QByteArray::number(m.second.size()) + '\n';
    out += m.second + '\n';
  }
  return out;
}

QString PlainText(const QByteArray& html) {
  return QTextDocumentFragment::fromHtml(QString::fromUtf8(html)).toPlainText();
}

QString PopupText(const QByteArray& source, quint32 id) {
  QStringList text;
  bool inside = false, found = false;
  for (const QString& line : Lines(source)) {
    if (line.startsWith(QStringLiteral(".topic"), Qt::CaseInsensitive)) {
      if (inside) break;
      bool ok = false;
      // toUInt() gives 0 for text that is no number, so without ok a damaged heading would match
      // id 0.
      inside = line.mid(6).trimmed().toUInt(&ok) == id && ok;
      found = found || inside;
      continue;
    }
    if (inside) text << line;
  }
  if (!found) return QString();
  while (!text.isEmpty() && text.last().trimmed().isEmpty()) text.removeLast();
  return text.join(QLatin1Char('\n'));
}

}  // namespace helpfile
