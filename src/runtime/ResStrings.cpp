/*
 * Looks texts up by number in a hash filled once from the resource strings.txt, on the first call
 * of either function. Each line there is a number, a tab and the text with its escapes.
 */
#include "ResStrings.h"

#include <QFile>
#include <QHash>

namespace {

QString Unescape(QStringView s) {
  // Most strings hold no escape: copied whole, not a character at a time.
  if (!s.contains(QLatin1Char('\\'))) return s.toString();
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    QChar c = s[i];
    if (c == QLatin1Char('\\') && i + 1 < s.size()) {
      QChar e = s[++i];
      switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // An unknown escape keeps its backslash, so "\q" stays "\q"; a lone backslash at the end
        // is kept too.
        default: out += QLatin1Char('\\'); out += e; break;
      }
    } else {
      out += c;
    }
  }
  return out;
}

const QHash<int, QString>& Table() {
  static const QHash<int, QString> table = [] {
    QHash<int, QString> t;
    t.reserve(2048);
    QFile f(QStringLiteral(":/strings.txt"));
    // The empty table stays for the rest of the run, and each lookup then gives an empty text.
    if (!f.open(QIODevice::ReadOnly)) return t;
    const QString all = QString::fromUtf8(f.readAll());
    for (QStringView line : QStringView(all).split(QLatin1Char('\n'))) {
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      qsizetype tab = line.indexOf(QLatin1Char('\t'));
      if (tab <= 0) continue;
      bool ok = false;
      int id = line.left(tab).toInt(&ok);
      // insert overwrites, so of two lines with one number the later counts.
      if (ok) t.insert(id, Unescape(line.mid(tab + 1)));
    }
    return t;
  }();
  return table;
}

}  // namespace

QString LoadResString(int id) { return Table().value(id); }
bool HasResString(int id) { return Table().contains(id); }
