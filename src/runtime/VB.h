#pragma once
// The few conversions of the old runtime that the program relies on, in one
// place: numbers use "." and no thousands separator; the general date is one
// fixed format with seconds that reads back exactly.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb {

// Leading number of a text: blanks, tabs and line feeds are skipped anywhere,
// "&H"/"&O" prefixes read hex/octal, no number gives 0.
double Val(const QString& text);
double Val(const QVariant& v);

// Whether a value is held as a number (an int, a double, a bool ...), not
// as text that reads as one.
bool IsNumberVariant(const QVariant& v);

// Text that reads as a number as a whole (blanks around allowed). A number
// variant is numeric; an absent value or an empty text is not.
bool IsNumeric(const QVariant& v);

// Text that reads as a date (general date, M/d/yyyy, yyyy-MM-dd, long month
// names, a time alone), or a date value.
bool IsDate(const QVariant& v);
// The date it reads as; invalid when it does not.
QDateTime CDate(const QVariant& v);

// Round half to even at the given number of decimals (Round(2.5) = 2).
double Round(double x, int decimals = 0);

// Format(x, "0.00"): two decimals, half away from zero, "-" when negative.
QString Format00(double x);
// Format with a fixed number of decimals, half away from zero.
QString FormatFixed(double x, int decimals);

// The text of a number as the program shows it: up to 15 significant
// digits, no trailing zeros, no leading blank, "E+nn" for large exponents.
QString CStr(double x);
// The text of any value: numbers as CStr, dates as the general date,
// absent as "".
QString CStr(const QVariant& v);

// General date: "M/d/yyyy h:mm:ss AM"; the date alone when the time is
// midnight and the time alone when the date is the zero date 12/30/1899.
QString GeneralDate(const QDateTime& dt);
QString ShortDate(const QDate& d);
QString LongTime(const QTime& t);
// The zero date of the old runtime.
QDate ZeroDate();

}  // namespace vb
