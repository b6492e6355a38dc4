#pragma once
// Export entries: one line of text per column of the export file, as the
// export window's Selected Fields list and an export template hold them.
// An entry is a field name (H_CUSTCODE, L_QTY), a date field with a pattern
// ("H_ORDDATE Format: mmddyyyy"), a literal ("Literal = NET30") or a
// calculation ("L_QTY * [2]", "H_TOTTOTAL - L_TOTPRICE").
//
// This file decides the export level of an entry list and the value of one
// entry for one output row. A value is an invalid QVariant (no value), a
// double (only a calculation gives one) or a QString. Numbers are read and
// written with "." whatever the locale, as the tables store them.
//
// Where an entry yields no value (a name in neither field list, a bare
// "[5]", a division by zero) the row writes an empty field; it never
// repeats another row's value. A calculation operand that is neither
// bracketed nor a field name counts as the empty text.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class HiddenGrid;

namespace exportentry {

// The order header fields (string table 60800..60855) and order line
// fields (60900..60916); field k of a list is column k of its grid.
const QStringList& HeaderFields();
const QStringList& LineFields();

// True when any entry contains a line field's name anywhere (case ignored).
bool IsLineLevelExport(const QStringList& entries);

// Numeric test of a value: a number, or a text that is (between blanks) a
// sign, digits with at most one ".", and an optional exponent.
bool IsNumericValue(const QVariant& value);
// The same test of a text given as its Windows-1252 bytes.
bool IsNumericText(QByteArrayView text);
// The number a numeric text reads as (0 otherwise).
double NumericValue(const QVariant& value);
// Text of a value: texts unchanged, numbers with up to 15 significant
// digits and no trailing zeros (10 / 3 gives 3.33333333333333).
QString ValueText(const QVariant& value);

// A stored date (yyyymmdd) written by a pattern of yyyy, yy, mmmm, mmm, mm,
// m, dd, d and "/" (case ignored); other characters stay as they are. A
// text that is no calendar date comes back unchanged.
QString FormatDate(const QString& stored, const QString& pattern);

// A date pattern read once into its pieces, for an entry that formats a
// date on every row: Format(stored) is FormatDate(stored, pattern).
class DatePattern {
 public:
  DatePattern() = default;
  explicit DatePattern(const QString& pattern);
  QString Format(const QString& stored) const;

 private:
  enum class Piece : unsigned char { Text, Year4, Year2, MonthLong, MonthShort, Month2, Month, Day2, Day };
  struct Part {
    Piece piece = Piece::Text;
    QString text;  // a Text piece's characters
  };
  QList<Part> parts_;
};

// The rows one output row is built from: header row h and, at line level,
// line row l of the two grids (rows from 1). A row read straight from its
// table comes as its cells instead (hdrCells, linCells: field k at k - 1),
// which then stand for the grid's row.
struct RowContext {
  const HiddenGrid* hdr = nullptr;
  const HiddenGrid* lin = nullptr;
  int h = 0;
  int l = 0;
  const QStringList* hdrCells = nullptr;
  const QStringList* linCells = nullptr;
};

// An entry taken apart once, so that a run does not parse its text again
// for every row.
class CompiledEntry {
 public:
  CompiledEntry() = default;
  CompiledEntry(const QString& entry, bool lineLevel);
  QVariant Evaluate(const RowContext& row) const;
  // True for a literal that stays one: its value is the operator's own
  // text, never a table's.
  bool IsLiteral() const { return hasLiteral_ && form_ == None; }
  // The column of a plain field entry (its value the field's text) and in
  // *line whether it is a line field; 0 for every other entry.
  int PlainField(bool* line) const {
    if (form_ != Field) return 0;
    *line = lineField_;
    return column_;
  }
  // Adds the header and line fields (columns) the entry reads.
  void AddColumns(QList<int>* header, QList<int>* line) const;

  // Where an operand of a calculation comes from: a field of the header
  // (line false) or line record, or with column 0 a fixed text, as bytes.
  struct Source {
    bool line = false;
    int column = 0;
    QByteArray text;
  };
  // For a calculation with no literal beside it, whose operands both come
  // from fields or fixed Windows-1252 texts: its two sources, true. Once
  // both operands pass IsNumericText, its value is Calculate of their
  // numbers, written as ValueText writes it.
  bool CalculationSources(Source* a, Source* b) const;
  // The result of the calculation from its two operands' numbers; false
  // where there is none (a division by zero, a result out of range).
  bool Calculate(double x, double y, double* r) const;

 private:
  struct Operand {
    enum Kind { Text, Header, Line } kind = Text;
    QString text;
    int column = 0;
  };
  enum Form { None, Calculation, Date, Field };
  static Operand Resolve(const QString& text, bool lineLevel);
  static QString OperandValue(const Operand& o, const RowContext& row);

  bool hasLiteral_ = false;
  QString literal_;
  Form form_ = None;
  QChar op_;
  Operand a_, b_;
  int column_ = 0;        // date or field column
  bool lineField_ = false;  // a field of the line grid
  DatePattern pattern_;
};

QVector<CompiledEntry> Compile(const QStringList& entries, bool lineLevel);

// The value of one entry for one output row (level: line level when true).
QVariant EvaluateExportEntry(const QString& entry, bool lineLevel, const RowContext& row);

}  // namespace exportentry
