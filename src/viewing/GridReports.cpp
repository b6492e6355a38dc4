#include "GridReports.h"

#include <cstring>
#include <iterator>

#include "viewing/ViewingState.h"

namespace gridreports {

namespace {

struct Place {
  bool ends;  // right-aligned, its last character at pos
  int pos;
  // The characters of its column under the heading (0: no column of its
  // own, the value is placed whole as it comes). A text longer than its
  // column is cut at the column's edge and marked where it was cut; a
  // figure is never cut, since a figure cut would read as another.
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

// A report whose heading draws its columns between bars: each column's
// cells of the two heading lines at the column's width, the groups the top
// line spans over several columns.
struct Column {
  const char* top;     // its cell of the top line; nullptr under a group
  const char* bottom;  // its cell of the bottom line, as wide as the column
  bool figure;         // right-aligned and never cut
};

struct Group {
  int first, last;  // its columns (from 0)
  const char* title;
};

// The PC totals columns. The date and time column holds a whole general
// date ("12/15/2026 12:04:51 PM", 22 characters), so the line is 120 wide.
const Column kTotalsColumns[] = {
    {nullptr, "EVENT          ", false}, {nullptr, "DATE/TIME             ", false},
    {nullptr, "ORD'S", true},           {nullptr, "LINES", true},
    {nullptr, "  $ TOTAL", true},       {nullptr, "ORD'S", true},
    {nullptr, "LINES", true},           {nullptr, "    $ TOTAL", true},
    {"                ", "HOTSYNC ID      ", false},
    {"MACH. ", "NUMBER", true},         {"LAST ORD.", "   NUMBER", true}};
const Group kTotalsGroups[] = {{0, 4, "LAST EVENT"}, {5, 7, "TOTAL PC"}};
constexpr int kTotalsColumnCount = int(std::size(kTotalsColumns));

QString Blanks(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }

// The PC totals layout for figures as wide as widest (characters, column by
// column; missing or narrower: the heading's width). A figure column is as
// wide as the widest figure of the report, as the grid viewer sizes its
// columns, and its heading and the rule widen with it: every figure of
// every row stands under its heading. Were the columns kept at the
// heading's width, one wide figure would push what follows it on its row
// out from under its headings. A text column keeps its heading's width; a
// longer text is cut. The machine and the last order are numbers the
// operator reads, and print whole as the figures do.
Layout TotalsLayout(const QList<int>& widest) {
  Layout l{8, 0, "SUMMARY OF TOTALS", 49, 0, {}, 29, 3, {}, 47};
  QList<int> width;
  for (int k = 0; k < kTotalsColumnCount; ++k) {
    const int base = int(strlen(kTotalsColumns[k].bottom));
    width << (kTotalsColumns[k].figure ? qMax(base, widest.value(k)) : base);
  }
  QString top = QStringLiteral("|"), bottom = QStringLiteral("|");
  int pos = 2;  // where the column's first character stands
  for (int k = 0; k < kTotalsColumnCount; ++k) {
    const Column& c = kTotalsColumns[k];
    const int w = width[k], pad = w - int(strlen(c.bottom));
    bottom += Blanks(pad) + QLatin1String(c.bottom) + QLatin1Char('|');
    if (c.top) {
      top += Blanks(pad) + QLatin1String(c.top) + QLatin1Char('|');
    } else {
      for (const Group& g : kTotalsGroups) {
        if (g.first != k) continue;
        int inside = g.last - g.first;
        for (int j = g.first; j <= g.last; ++j) inside += width[j];
        const int around = inside - 10 - int(strlen(g.title));
        top += QStringLiteral("-----") + Blanks(around / 2) + QLatin1String(g.title) +
               Blanks(around - around / 2) + QStringLiteral("-----|");
      }
    }
    // The event starts on the bar before its column.
    if (k == 0) l.places << Place{false, 1, w + 1};
    else if (c.figure) l.places << Place{true, pos + w - 1, w, true};
    else l.places << Place{false, pos, w};
    pos += w + 1;
  }
  l.headings = {top, bottom};
  l.ruleWidth = int(bottom.size());
  l.pageEnd = l.ruleWidth - 1;
  return l;
}

const Layout& LayoutOf(Report kind) {
  static const Layout pc = TotalsLayout({});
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

// The mark a text cut at its column's edge carries where it was cut.
const QChar kCut(0x2026);

// A value is placed where its layout says, and one that fills its column
// exactly has no blank before it inside the column. In a report with
// columns the heading's bar before each column is a blank on the body
// line, so that a value never runs into the one before it. A figure is
// never wider than its column (the columns are sized to it). A text
// longer than its column keeps what fits of its start (right-aligned, of
// its end) and the mark where it was cut, so that the next value stands
// where it always does. A value without a column that does not fit its
// room keeps one blank before it; the values after it move right.
void Put(QString& line, const Place& p, QString v) {
  if (p.room > 0 && v.size() > p.room && !p.figure)
    v = p.ends ? kCut + v.right(p.room - 1) : v.left(p.room - 1) + kCut;
  int blanks = p.ends ? p.pos - int(v.size()) - int(line.size()) : (p.pos - 1) - int(line.size());
  if (p.room > 0 && !line.isEmpty()) {
    // Blanks that only pad an empty value before it give it room first.
    while (blanks < 1 && line.endsWith(QLatin1Char(' '))) {
      line.chop(1);
      ++blanks;
    }
    blanks = qMax(blanks, 1);
  }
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

namespace {

// The line of one row (its cells from grid column 2) as l lays it out; a
// cell past the layout's columns follows the one before it directly.
QString BodyLine(const Layout& l, const QStringList& cells) {
  QString line;
  for (int k = 0; k < cells.size(); ++k) {
    if (k < l.places.size()) Put(line, l.places[k], cells[k]);
    else line += cells[k];
  }
  return line;
}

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
  const Layout& base = LayoutOf(kind);
  // Each row's cells, read once: the PC totals columns are sized to the
  // widest figure of all rows before the first line is laid out.
  QList<QStringList> rows;
  QList<int> cellWidths;  // the widest cell of each column
  for (int r = base.firstRow; r <= grid.rows; ++r) {
    QStringList cells;
    for (int c = 2; c <= grid.columns; ++c) {
      cells << grid.cell(r, c);
      const int k = c - 2;
      if (k >= cellWidths.size()) cellWidths << 0;
      cellWidths[k] = qMax(cellWidths[k], int(cells.last().size()));
    }
    rows << cells;
  }
  const Layout l = kind == Report::PCTotals ? TotalsLayout(cellWidths) : base;
  const QStringList noteLines = note.isEmpty() ? QStringList() : Wrapped(note, l.ruleWidth);
  QStringList body;
  for (const QStringList& cells : rows) body << BodyLine(l, cells);
  // The page's printable width decides the size of the letters: every line
  // of the report fits across it, its longest included (the page line, the
  // continuation and the end line are shorter than the rule).
  int widest = l.ruleWidth;
  for (const QStringList* lines : std::initializer_list<const QStringList*>{&l.headings, &noteLines, &body})
    for (const QString& line : *lines) widest = qMax(widest, int(line.size()));
  dev.FitWidth(widest);
  s.PrintPageNo = 0;
  dev.SetFont(QStringLiteral("Courier New"), l.fontSize);
  s.LinesPerPage = linesPerPage;
  PageBreak(l, dev);
  if (!noteLines.isEmpty()) {
    for (const QString& line : noteLines) dev.PrintLine(line);
    dev.PrintLine(QString());
    s.PrintLineCount += int(noteLines.size()) + 1;
  }
  for (const QString& line : body) {
    dev.PrintLine(line);
    ++s.PrintLineCount;
    if (s.PrintLineCount >= s.LinesPerPage - 1) PageBreak(l, dev);
  }
  dev.PrintLine(Blanks(l.endBlanks) + QStringLiteral("*** End of Report ***"));
  dev.End();
}

}  // namespace gridreports
