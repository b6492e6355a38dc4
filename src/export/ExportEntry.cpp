/*
 * Turns the text of an export entry into a value in two stages. The CompiledEntry constructor
 * parses the text once into a form with its columns, operands or date pattern, and Evaluate then
 * fills that form from the cells of one row without changing the entry. The export level has to be
 * known before compiling, because line fields resolve only when lineLevel is true. Columns count
 * from 1, which leaves 0 to mean that a name is no field.
 */
#include "ExportEntry.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <utility>

#include "runtime/Blanks.h"
#include "runtime/ByteKernels.h"
#include "runtime/HiddenGrid.h"
#include "runtime/ResStrings.h"
#include "runtime/VB.h"

namespace exportentry {

namespace {

QStringList Load(int first, int last) {
  QStringList out;
  for (int id = first; id <= last; ++id) out << LoadResString(id);
  return out;
}

using blanks::TrimBlanks;

// The whole name must match, case aside. The result is 0 for no match, so callers can assign and
// test it in one condition.
int FieldColumn(const QStringList& fields, const QString& name) {
  for (int k = 0; k < fields.size(); ++k)
    if (fields[k].compare(name, Qt::CaseInsensitive) == 0) return k + 1;
  return 0;
}

// The constructor splits at the first of these that occurs anywhere in the entry, so this order
// decides and not the position in the text. The blanks belong to the operator: the hyphen in
// "[-5]" splits nothing. Each must stay three characters long, since the constructor takes op[1]
// as the sign and skips 3.
const QLatin1String kOperators[] = {QLatin1String(" + "), QLatin1String(" - "), QLatin1String(" * "),
                                    QLatin1String(" / ")};

}  // namespace

const QStringList& HeaderFields() {
  // Loaded on the first call and kept. The order of the ids is the column order: 60800 is column 1
  // and 60855 column 56.
  static const QStringList fields = Load(60800, 60855);
  return fields;
}

const QStringList& LineFields() {
  static const QStringList fields = Load(60900, 60916);
  return fields;
}

// Searching inside the entry finds a line field that is only one operand of a calculation, which a
// comparison of whole names would miss.
bool IsLineLevelExport(const QStringList& entries) {
  for (const QString& e : entries)
    for (const QString& f : LineFields())
      if (e.contains(f, Qt::CaseInsensitive)) return true;
  return false;
}

namespace {

// ^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$ with ASCII digits, where "$"
// also matches before one final line feed.
char16_t Code(QChar c) { return c.unicode(); }
char16_t Code(unsigned char c) { return c; }

template <typename Char>
bool NumberPattern(const Char* c, qsizetype n) {
  auto code = [&](qsizetype i) { return Code(c[i]); };
  if (n > 0 && code(n - 1) == u'\n') --n;
  auto digit = [&](qsizetype i) { return i < n && code(i) >= u'0' && code(i) <= u'9'; };
  qsizetype i = 0;
  if (i < n && (code(i) == u'+' || code(i) == u'-')) ++i;
  if (digit(i)) {
    while (digit(i)) ++i;
    if (i < n && code(i) == u'.') ++i;
    while (digit(i)) ++i;
  } else if (i < n && code(i) == u'.' && digit(i + 1)) {
    for (++i; digit(i); ++i) {}
  } else {
    return false;
  }
  if (i < n && (code(i) == u'e' || code(i) == u'E')) {
    // j looks ahead and i follows only when the exponent has digits. For "5e+" i stays at 1 while
    // n is 3, so the last test refuses the text; "5e+2" moves i to 4 and passes.
    qsizetype j = i + 1;
    if (j < n && (code(j) == u'+' || code(j) == u'-')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
    }
  }
  return i == n;
}

}  // namespace

// An empty text is not numeric, since the pattern needs at least one digit. A calculation on an
// empty cell is therefore written out as text and not worked out with 0.
bool IsNumericValue(const QVariant& value) {
  if (!value.isValid()) return false;
  if (value.typeId() == QMetaType::Double) return true;
  const QString t = TrimBlanks(value.toString());
  return NumberPattern(t.constData(), t.size());
}

bool IsNumericText(QByteArrayView text) {
  text = bytekernels::TrimBlanks(text);
  // The bytes below 0x80 are the characters the pattern tests.
  return NumberPattern(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

double NumericValue(const QVariant& value) {
  if (value.typeId() == QMetaType::Double) return value.toDouble();
  if (!IsNumericValue(value)) return 0;
  // QString::toDouble reads "." whatever the locale.
  return TrimBlanks(value.toString()).toDouble();
}

QString ValueText(const QVariant& value) {
  if (!value.isValid()) return QString();
  if (value.typeId() == QMetaType::Double) return vb::CStr(value.toDouble());
  return value.toString();
}

QString FormatDate(const QString& stored, const QString& pattern) { return DatePattern(pattern).Format(stored); }

DatePattern::DatePattern(const QString& pattern) {
  static const struct {
    const char* token;
    Piece piece;
  } kTokens[] = {{"yyyy", Piece::Year4}, {"yy", Piece::Year2},  {"mmmm", Piece::MonthLong}, {"mmm", Piece::MonthShort},
                 {"mm", Piece::Month2},  {"m", Piece::Month},   {"dd", Piece::Day2},        {"d", Piece::Day}};
  // The longest token at each place first; anything else is text ("/" is
  // the date separator, which is "/").
  for (qsizetype i = 0; i < pattern.size();) {
    const QStringView rest = QStringView(pattern).mid(i);
    auto token = std::find_if(std::begin(kTokens), std::end(kTokens), [&](const auto& t) {
      return rest.startsWith(QLatin1String(t.token), Qt::CaseInsensitive);
    });
    if (token != std::end(kTokens)) {
      parts_.append(Part{token->piece, {}});
      i += qsizetype(qstrlen(token->token));
      continue;
    }
    // Neighbouring plain characters share one Text piece. "mm/dd" gives Month2, the text "/" and
    // Day2; "yyy" gives Year2 and the text "y".
    if (parts_.isEmpty() || parts_.back().piece != Piece::Text) parts_.append(Part{});
    parts_.back().text += pattern[i++];
  }
}

namespace {

// The year, month and day of a stored date (yyyymmdd): false for text that
// is no calendar date.
bool ReadStoredDate(const QString& v, int* year, int* month, int* day) {
  if (v.size() != 8) return false;
  bool digits = true;
  for (QChar c : v) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  if (digits) {
    auto number = [&](int at, int n) {
      int x = 0;
      for (int i = at; i < at + n; ++i) x = 10 * x + (v[i].unicode() - u'0');
      return x;
    };
    *year = number(0, 4);
    *month = number(4, 2);
    *day = number(6, 2);
  } else {
    // A sign among the digits still reads as a number.
    bool y = false, m = false, d = false;
    *year = v.left(4).toInt(&y);
    *month = v.mid(4, 2).toInt(&m);
    *day = v.right(2).toInt(&d);
    if (!y || !m || !d) return false;
  }
  // Eight digits need not be a date: 20230229 is read as 2023, 2 and 29 and refused here. The
  // three outputs are already written by then, so they mean something only when the result is
  // true.
  return QDate(*year, *month, *day).isValid();
}

// n with zeros before it to width digits, as QString::arg(n, width, 10,
// '0') writes it. Written digit by digit (and the stored digits read so),
// a date of the line-level export takes about 1 300 instructions instead
// of 8 400 through QString::arg and QString::toInt (bench/ExportBench,
// callgrind).
void AppendPadded(QString* out, int n, int width) {
  if (n < 0) {
    *out += QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return;
  }
  char digits[12];
  int k = 0;
  // The digits come out last first and are written back in reverse. The loop runs at least once so
  // that 0 still gives a digit. With n 5 and width 2, k ends at 1 and one zero goes before the 5;
  // a longer number is not cut.
  do {
    digits[k++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  for (int i = k; i < width; ++i) *out += QLatin1Char('0');
  while (k > 0) *out += QLatin1Char(digits[--k]);
}

}  // namespace

QString DatePattern::Format(const QString& stored) const {
  const QString v = stored.trimmed();
  int year = 0, month = 0, day = 0;
  // Text that is no date skips the pattern and comes back without its outer white space.
  if (!ReadStoredDate(v, &year, &month, &day)) return v;
  QString out;
  out.reserve(16);
  for (const Part& p : parts_) {
    switch (p.piece) {
      case Piece::Text: out += p.text; break;
      case Piece::Year4: AppendPadded(&out, year, 4); break;
      case Piece::Year2: AppendPadded(&out, year % 100, 2); break;
      // The C locale keeps the month names English whatever the system's language.
      case Piece::MonthLong: out += QLocale::c().monthName(month, QLocale::LongFormat); break;
      case Piece::MonthShort: out += QLocale::c().monthName(month, QLocale::ShortFormat); break;
      case Piece::Month2: AppendPadded(&out, month, 2); break;
      case Piece::Month: AppendPadded(&out, month, 1); break;
      case Piece::Day2: AppendPadded(&out, day, 2); break;
      case Piece::Day: AppendPadded(&out, day, 1); break;
    }
  }
  return out;
}

CompiledEntry::Operand CompiledEntry::Resolve(const QString& text, bool lineLevel) {
  Operand o;
  // Brackets are tested before the field names, so "[L_QTY]" is a fixed text and not the field.
  // For "[2]" close is 2, and the one character from position 1 is taken; with no closing bracket
  // everything after the first character counts.
  if (text.contains(QLatin1Char('['))) {
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    o.text = close < 0 ? text.mid(1) : text.mid(1, close - 1);
    return o;
  }
  if ((o.column = FieldColumn(HeaderFields(), text))) {
    o.kind = Operand::Header;
  } else if (lineLevel && (o.column = FieldColumn(LineFields(), text))) {
    o.kind = Operand::Line;
  }
  return o;  // neither: the empty text
}

namespace {

QString Cell(const RowContext& row, bool line, int column) {
  // Cells given directly win over the grid. Column 3 is index 2 of the list, and a column beyond
  // its end reads as empty, as does a row with neither source.
  if (const QStringList* cells = line ? row.linCells : row.hdrCells) return cells->value(column - 1);
  const HiddenGrid* g = line ? row.lin : row.hdr;
  return g ? g->CellText(line ? row.l : row.h, column) : QString();
}

}  // namespace

// Fixed texts and literals add nothing, while a field used as both operands is added twice.
// LineBuilder sizes its cell lists and builds its memo keys from these columns, so a column that
// Evaluate reads must be reported here.
void CompiledEntry::AddColumns(QList<int>* header, QList<int>* line) const {
  for (const Operand* o : {&a_, &b_}) {
    if (form_ != Calculation) break;
    if (o->kind == Operand::Header) header->append(o->column);
    if (o->kind == Operand::Line) line->append(o->column);
  }
  if (form_ == Date || form_ == Field) (lineField_ ? line : header)->append(column_);
}

QString CompiledEntry::OperandValue(const Operand& o, const RowContext& row) {
  switch (o.kind) {
    case Operand::Header: return Cell(row, false, o.column);
    case Operand::Line: return Cell(row, true, o.column);
    case Operand::Text: break;
  }
  return o.text;
}

CompiledEntry::CompiledEntry(const QString& e, bool lineLevel) {
  // Finding a literal does not end the parsing: an operator in the same text still makes the entry
  // a calculation, whose result then replaces the literal in Evaluate.
  const qsizetype eq = e.indexOf(QLatin1String(" = "));
  if (eq >= 0) {
    hasLiteral_ = true;
    literal_ = TrimBlanks(e.mid(eq + 3));
  }
  for (const QLatin1String& op : kOperators) {
    const qsizetype at = e.indexOf(op);
    if (at < 0) continue;
    form_ = Calculation;
    op_ = op[1];
    a_ = Resolve(e.left(at), lineLevel);
    b_ = Resolve(e.mid(at + 3), lineLevel);
    return;
  }
  const qsizetype f = e.indexOf(QLatin1String("Format:"), 0, Qt::CaseInsensitive);
  if (f >= 0) {
    // Drops the one character between the name and "Format:". In "H_ORDDATE Format: mmddyyyy" f is
    // 10, so the ten characters before it become "H_ORDDATE". The pattern keeps its leading blank
    // as text, which Evaluate trims from the finished date.
    const QString name = e.left(f).chopped(f > 0 ? 1 : 0);
    if ((column_ = FieldColumn(HeaderFields(), name))) {
      form_ = Date;
      pattern_ = DatePattern(e.mid(f + 7));
    }
    // A date entry on no header field is looked up whole, and matches none.
    return;
  }
  if ((column_ = FieldColumn(HeaderFields(), e))) {
    form_ = Field;
  } else if (lineLevel && (column_ = FieldColumn(LineFields(), e))) {
    form_ = Field;
    lineField_ = true;
  }
}

bool CompiledEntry::CalculationSources(Source* a, Source* b) const {
  // With a literal beside it, a calculation without a result leaves the literal as the value,
  // whereas LineBuilder writes an empty field there. Such entries have to go through Evaluate.
  if (form_ != Calculation || hasLiteral_) return false;
  for (const auto& [o, to] : {std::pair{&a_, a}, std::pair{&b_, b}}) {
    *to = Source{o->kind == Operand::Line, o->kind == Operand::Text ? 0 : o->column, {}};
    if (o->kind != Operand::Text) continue;
    // Plain ASCII, so that its bytes test and read as its text does.
    for (QChar c : o->text)
      if (c.unicode() >= 0x80) return false;
    to->text = o->text.toLatin1();
  }
  return true;
}

bool CompiledEntry::Calculate(double x, double y, double* r) const {
  switch (op_.toLatin1()) {
    case '+': *r = x + y; break;
    case '-': *r = x - y; break;
    case '*': *r = x * y; break;
    // Only division is left here, as op_ comes from kOperators. A zero divisor returns before *r
    // is written, so callers may read *r only after true.
    default:
      if (y == 0) return false;
      *r = x / y;
  }
  // Refuses a result that overflowed, such as 1e308 * 10, which would be infinity.
  return std::isfinite(*r);
}

QVariant CompiledEntry::Evaluate(const RowContext& row) const {
  QVariant value;
  // The literal is set first and stays only if the form below assigns nothing.
  if (hasLiteral_) value = literal_;
  switch (form_) {
    case None:
      break;
    case Calculation: {
      const QString a = OperandValue(a_, row), b = OperandValue(b_, row);
      // One operand that is no number turns the whole entry into text: "L_QTY * [2]" on a cell
      // holding "N/A" gives "N/A * 2".
      if (!IsNumericValue(a) || !IsNumericValue(b)) {
        value = a + QLatin1Char(' ') + op_ + QLatin1Char(' ') + b;
        break;
      }
      // A failed calculation assigns nothing.
      if (double r; Calculate(NumericValue(a), NumericValue(b), &r)) value = r;
      break;
    }
    case Date: {
      const QString v = Cell(row, false, column_).trimmed();
      // An empty date gives an empty text, which is a valid value and so replaces a literal.
      value = v.isEmpty() ? QString() : pattern_.Format(v).trimmed();
      break;
    }
    case Field: {
      value = Cell(row, lineField_, column_).trimmed();
      break;
    }
  }
  return value;
}

// The result has one item for each entry, in the same order. A LineBuilder keeps pointers to the
// items it is given, so the vector must outlive it unchanged.
QVector<CompiledEntry> Compile(const QStringList& entries, bool lineLevel) {
  QVector<CompiledEntry> out;
  out.reserve(entries.size());
  for (const QString& e : entries) out.append(CompiledEntry(e, lineLevel));
  return out;
}

// Parses the entry anew on each call; for many rows, Compile once and call Evaluate.
QVariant EvaluateExportEntry(const QString& entry, bool lineLevel, const RowContext& row) {
  return CompiledEntry(entry, lineLevel).Evaluate(row);
}

}  // namespace exportentry
