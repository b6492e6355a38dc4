#include "GridReports.h"

#include "viewing/ViewingState.h"

namespace gridreports {

namespace {

struct Place {
  bool ends;  // right-aligned, its last character at pos
  int pos;
  // The characters of its column (0: no column of its own, the value is
  // placed whole); a figure too wide for its column prints as asterisks,
  // since a figure cut would read as another.
  int room = 0;
  bool figure = false;
};

struct Layout {
  int fontSize;
  int ruleWidth;
  const char* title;
  int titleBlanks;
  int pageEnd;
  QStringList headings;
  int contBlanks;
  int firstRow;
  QList<Place> places;  // grid columns 2, 3, ...
  int endBlanks;
};

const Layout& LayoutOf(Report kind) {
  // Every value stays inside its column under the heading, cut at its edge.
  // The date and time column holds a whole general date ("12/15/2026
  // 12:04:51 PM", 22 characters): the line grows by those 4 characters to
  // 120 (8 inches at 8 points) and every column after it keeps its width.
  static const Layout pc{8,
                         120,
                         "SUMMARY OF TOTALS",
                         49,
                         119,
                         {QStringLiteral("|-----                    LAST EVENT                    -----|-----  TOTAL PC   -----|"
                                         "                |MACH. |LAST ORD.|"),
                          QStringLiteral("|EVENT          |DATE/TIME             |ORD'S|LINES|  $ TOTAL|ORD'S|LINES|    $ "
                                         "TOTAL|HOTSYNC ID      |NUMBER|   NUMBER|")},
                         29,
                         3,
                         {{false, 1, 16},
                          {false, 18, 22},
                          {true, 44, 4, true},
                          {true, 51, 5, true},
                          {true, 61, 9, true},
                          {true, 67, 5, true},
                          {true, 73, 5, true},
                          {true, 85, 11, true},
                          {false, 87, 16},
                          {true, 109, 6},
                          {true, 119, 9}},
                         47};
  static const Layout hdr{8,
                          112,
                          "ORDER HEADER AUDIT",
                          44,
                          111,
                          {QStringLiteral("| ORDER# |   CUSTOMER CODE    |ORD. TOTAL|PRINT STATUS| USER ID |DEL TYPE |   "
                                          "DATE    |    TIME    | MACHINE # |")},
                          29,
                          1,
                          {{false, 2},
                           {false, 11},
                           {true, 41},
                           {false, 47},
                           {false, 57},
                           {false, 69},
                           {true, 86},
                           {false, 88},
                           {true, 111}},
                          45};
  static const Layout lin{10,
                          75,
                          "ORDER LINE AUDIT",
                          28,
                          74,
                          {QStringLiteral("|   KEY    |   ITEM CODE   | USER ID |   DATE    |   TIME     | MACHINE # |")},
                          7,
                          1,
                          {{true, 11}, {false, 13}, {false, 30}, {true, 49}, {false, 51}, {true, 74}},
                          30};
  static const Layout hh{10,
                         88,
                         "HANDHELD TOTALS",
                         36,
                         88,
                         {QStringLiteral("|TOTAL  |TOTAL  |  TOTAL   | USER | MACH.  | LAST ORD. |          |            |"
                                         "       |"),
                          QStringLiteral("|ORDERS |LINES  |  $ VALUE | ID   | NUMBER | NUMBER    |   DATE   |    TIME    |"
                                         " EVENT |")},
                         14,
                         1,
                         {{true, 8},
                          {true, 16},
                          {true, 27},
                          {false, 31},
                          {true, 41},
                          {true, 52},
                          {true, 66},
                          {false, 69},
                          {false, 82}},
                         30};
  switch (kind) {
    case Report::PCTotals: return pc;
    case Report::OrHdrAudt: return hdr;
    case Report::OrLinAudt: return lin;
    case Report::AudtHH: break;
  }
  return hh;
}

QString Blanks(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }

// A value inside a column of its own is cut at the column's edges (a
// left-aligned one keeps its start, a right-aligned one its end), so that
// the next value stands where it always does. One without a column that
// does not fit its room keeps one blank before it, so that it never runs
// into the value before it; the columns after it move right.
void Put(QString& line, const Place& p, QString v) {
  if (p.room > 0 && v.size() > p.room) {
    if (p.figure) v = QString(p.room, QLatin1Char('*'));
    else v = p.ends ? v.right(p.room) : v.left(p.room);
  }
  const int blanks = p.ends ? p.pos - int(v.size()) - int(line.size()) : (p.pos - 1) - int(line.size());
  if (blanks >= 0) line += Blanks(blanks);
  else if (!line.isEmpty()) line += QLatin1Char(' ');
  line += v;
}

void PageBreak(const Layout& l, LinePrinter& dev) {
  viewing::ViewingState& s = viewing::State();
  ++s.PrintPageNo;
  if (s.PrintPageNo > 1) {
    dev.PrintLine(Blanks(l.contBlanks) + QStringLiteral("-----------------  Continued on Page ") +
                  QString::number(s.PrintPageNo) + QStringLiteral("  ----------------"));
    dev.NewPage();
  }
  s.PrintLineCount = 0;
  dev.PrintLine(QString());
  dev.PrintLine(QString());
  s.PrintLineCount += 2;
  const QString title = QString::fromLatin1(l.title);
  dev.SetFont(QStringLiteral("Courier New"), l.fontSize, true);
  dev.PrintLine(QString());
  dev.PrintLine(Blanks(l.titleBlanks) + title);
  dev.PrintLine(Blanks(l.titleBlanks) + QString(title.size(), QLatin1Char('-')));
  dev.SetFont(QStringLiteral("Courier New"), l.fontSize);
  const QString page = QStringLiteral("Page ") + QString::number(s.PrintPageNo);
  dev.PrintLine(Blanks(l.pageEnd - int(page.size())) + page);
  dev.PrintLine(QString());
  const QString rule(l.ruleWidth, QLatin1Char('-'));
  dev.PrintLine(rule);
  for (const QString& h : l.headings) dev.PrintLine(h);
  dev.PrintLine(rule);
  s.PrintLineCount += 7 + int(l.headings.size());
}

}  // namespace

qint16 PageLength(const QString& lineMax, bool* defaulted) {
  bool ok = false;
  const int n = lineMax.trimmed().toInt(&ok);
  const bool good = ok && n >= 0 && n <= 32767;
  if (defaulted) *defaulted = !good;
  return good ? qint16(n) : qint16(60);
}

QString BodyLine(Report kind, const GridCells& grid, int row) {
  const Layout& l = LayoutOf(kind);
  QString line;
  for (int c = 2; c <= grid.columns; ++c) {
    const QString v = grid.cell(row, c);
    const int k = c - 2;
    if (k < l.places.size()) Put(line, l.places[k], v);
    else line += v;
  }
  return line;
}

namespace {

// text in lines of at most width characters, broken at blanks (a word
// longer than width on a line of its own).
QStringList Wrapped(const QString& text, int width) {
  QStringList lines;
  QString line;
  for (const QString& word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
      lines << line;
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

}  // namespace

void PrintReport(Report kind, const GridCells& grid, qint16 linesPerPage, LinePrinter& dev, const QString& note) {
  viewing::ViewingState& s = viewing::State();
  const Layout& l = LayoutOf(kind);
  s.PrintPageNo = 0;
  dev.SetFont(QStringLiteral("Courier New"), l.fontSize);
  s.LinesPerPage = linesPerPage;
  PageBreak(l, dev);
  if (!note.isEmpty()) {
    const QStringList lines = Wrapped(note, l.ruleWidth);
    for (const QString& line : lines) dev.PrintLine(line);
    dev.PrintLine(QString());
    s.PrintLineCount += int(lines.size()) + 1;
  }
  const int rows = grid.rows;
  for (int r = l.firstRow; r <= rows; ++r) {
    dev.PrintLine(BodyLine(kind, grid, r));
    ++s.PrintLineCount;
    if (s.PrintLineCount >= s.LinesPerPage - 1) PageBreak(l, dev);
  }
  dev.PrintLine(Blanks(l.endBlanks) + QStringLiteral("*** End of Report ***"));
  dev.End();
}

}  // namespace gridreports
