/*
 * Converts between text, numbers and dates by fixed rules that do not depend on the user's locale.
 * Text becomes a date through ParseDateText, which tries a date alone, a time alone and then both
 * together; IsDate and CDate share it, so they agree on what reads as a date. Fixed decimals are
 * rounded on the decimal digits as text, half away from zero, while Round works on the double and
 * takes ties to the even neighbour. CStr hands date values on to GeneralDate, which leaves out the
 * time or the date when that part is zero.
 */
#include "VB.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace vb {

namespace {

QString StripBlanks(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
        c != QLatin1Char('\r'))
      out.append(c);
  }
  return out;
}

bool IsDateVariant(const QVariant& v) {
  return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ||
         v.typeId() == QMetaType::QTime;
}

// The whole text must match: "5.", ".5" and "1D3" pass, while "." and "1,000" do not. D is taken
// as an exponent letter like E.
const QRegularExpression& NumberPattern() {
  static const QRegularExpression re(
      QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
  return re;
}

bool AllAsciiDigits(const QString& s) {
  for (QChar c : s)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return true;
}

// Digits and separators alone spell no month name, so the named-month
// forms cannot read such a text and are not tried.
bool SpellsNoMonth(const QString& s) {
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if ((u < '0' || u > '9') && u != '/' && u != '-' && u != '.' && u != ',' && u != ' ' && u != ':')
      return false;
  }
  return true;
}

QDate ParseDatePart(const QString& s) {
  static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2,4})$"));
  static const QRegularExpression ymd(QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})$"));
  auto m = ymd.match(s);
  // A text that fits a numeric pattern is settled here, even when the day does not exist:
  // 2024-02-30 gives an invalid date and no other form is tried.
  if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  m = mdy.match(s);
  if (m.hasMatch()) {
    int y = m.captured(3).toInt();
    // One or two digits get a century: 29 becomes 2029 and 30 becomes 1930. A year of three digits
    // is taken as it stands.
    if (m.captured(3).size() <= 2) y += (y < 30) ? 2000 : 1900;
    return QDate(y, m.captured(1).toInt(), m.captured(2).toInt());
  }
  if (SpellsNoMonth(s)) return {};
  // Month names are read in English whatever locale the program runs under.
  static const QLocale c(QLocale::English, QLocale::UnitedStates);
  static const QString forms[] = {QStringLiteral("d MMMM yyyy"), QStringLiteral("MMMM d, yyyy"),
                                  QStringLiteral("MMMM d yyyy"),  QStringLiteral("d MMM yyyy"),
                                  QStringLiteral("MMM d, yyyy"),  QStringLiteral("MMM d yyyy"),
                                  QStringLiteral("d-MMM-yyyy")};
  for (const QString& f : forms) {
    QDate d = c.toDate(s, f);
    if (d.isValid()) return d;
  }
  return {};
}

QTime ParseTimePart(const QString& s) {
  static const QRegularExpression re(
      QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
  auto m = re.match(s);
  if (!m.hasMatch()) return {};
  int h = m.captured(1).toInt();
  int mi = m.captured(2).toInt();
  int se = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  QString ap = m.captured(4).toUpper();
  if (!ap.isEmpty()) {
    // With AM or PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    // Without them the hour counts from 0 to 23, and QTime turns out invalid beyond that.
    if (h < 1 || h > 12) return {};
    if (ap == QLatin1String("AM")) h = (h == 12) ? 0 : h;
    else h = (h == 12) ? 12 : h + 12;
  }
  return QTime(h, mi, se);
}

QDateTime ParseDateText(const QString& raw) {
  QString s = raw.trimmed();
  // Digits alone (the stored yyyymmdd among them) are no date in any form:
  // each form needs a separator, a month name or a colon.
  if (s.isEmpty() || AllAsciiDigits(s)) return {};
  QDate d = ParseDatePart(s);
  if (d.isValid()) return QDateTime(d, QTime(0, 0));
  // Every time form has its colon.
  if (!s.contains(QLatin1Char(':'))) return {};
  QTime t = ParseTimePart(s);
  if (t.isValid()) return QDateTime(ZeroDate(), t);
  // date, blank, time
  static const QRegularExpression split(QStringLiteral("^(\\S+(?:\\s+\\S+,?){0,2}?)[\\sT]+(\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s*[AaPp][Mm])?)$"));
  // The date may have up to three words, so "March 5, 2024 3:07 PM" splits into "March 5, 2024"
  // and "3:07 PM". A T may stand in place of the blank, as in "2024-03-05T14:30".
  auto m = split.match(s);
  if (m.hasMatch()) {
    d = ParseDatePart(m.captured(1).trimmed());
    t = ParseTimePart(m.captured(2).trimmed());
    if (d.isValid() && t.isValid()) return QDateTime(d, t);
  }
  return {};
}

// Decimal half-away rounding on the 15-significant-digit form of x, so that
// values such as 2.675 round as they read.
QString RoundDecimalText(double x, int decimals) {
  if (!std::isfinite(x)) return QString::number(x);
  QString s = QString::number(x, 'e', 14);  // d.dddddddddddddde±xx
  bool neg = s.startsWith(QLatin1Char('-'));
  if (neg) s.remove(0, 1);
  int epos = s.indexOf(QLatin1Char('e'));
  int exp = s.mid(epos + 1).toInt();
  QString digits = s.left(epos).remove(QLatin1Char('.'));  // 15 digits
  // value = 0.digits * 10^(exp+1)
  int intDigits = exp + 1;
  // Build a plain digit string with the decimal point at intDigits.
  QString plain;
  // A value below 0.1 needs its leading zeros back: 0.05 has exponent -2, so intDigits is -1 and
  // plain starts "05". At one decimal, kept is "0", the next digit 5 rounds it up, and the result
  // is "0.1".
  if (intDigits <= 0) {
    plain = QString(-intDigits, QLatin1Char('0')) + digits;
    intDigits = 0;
  } else {
    plain = digits;
    if (plain.size() < intDigits) plain += QString(intDigits - plain.size(), QLatin1Char('0'));
  }
  // plain[0..intDigits) integer part, rest fraction
  int keep = intDigits + decimals;
  QString kept = plain.left(keep);
  if (kept.size() < keep) kept += QString(keep - kept.size(), QLatin1Char('0'));
  // Only the first dropped digit decides. 2.675 at two decimals gives plain "2675..." and keep 3,
  // so "267" is followed by 5 and becomes "268", which reads 2.68.
  bool roundUp = plain.size() > keep && plain[keep] >= QLatin1Char('5');
  if (roundUp) {
    int i = kept.size() - 1;
    while (i >= 0) {
      if (kept[i] == QLatin1Char('9')) {
        kept[i] = QLatin1Char('0');
        --i;
      } else {
        kept[i] = QChar(kept[i].unicode() + 1);
        break;
      }
    }
    // The carry ran off the front: 9.996 at two decimals keeps "999", which turns to "000" and
    // then "1000", with one more integer digit, giving "10.00". An empty kept, as for 0.6 at no
    // decimals, also lands here and becomes "1".
    if (i < 0) {
      kept.prepend(QLatin1Char('1'));
      ++intDigits;
    }
  }
  QString ip = kept.left(intDigits);
  QString fp = kept.mid(intDigits);
  while (ip.size() > 1 && ip[0] == QLatin1Char('0')) ip.remove(0, 1);
  if (ip.isEmpty()) ip = QStringLiteral("0");
  QString out = ip;
  if (decimals > 0) out += QLatin1Char('.') + fp;
  bool allZero = true;
  for (QChar c : kept)
    if (c != QLatin1Char('0')) allZero = false;
  // A negative value that rounds to zero loses its sign: -0.001 at two decimals is "0.00".
  if (neg && !allZero) out.prepend(QLatin1Char('-'));
  return out;
}

}  // namespace

bool IsNumberVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

QDate ZeroDate() { return QDate(1899, 12, 30); }

double Val(const QString& text) {
  QString s = StripBlanks(text);
  if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
      s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
    int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
    qint64 v = 0;
    for (int i = 2; i < s.size(); ++i) {
      // A character that is no digit also gives 0 here, so the second call with ok tells it from a
      // real zero. "&O178" reads 1 and 7, stops at 8 and gives 15.
      int d = QString(s[i]).toInt(nullptr, base);
      bool ok = false;
      QString(s[i]).toInt(&ok, base);
      if (!ok) break;
      v = v * base + d;
    }
    return double(v);
  }
  int i = 0;
  const int n = s.size();
  QString num;
  if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) num += s[i++];
  bool digits = false;
  while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
    num += s[i++];
    digits = true;
  }
  if (i < n && s[i] == QLatin1Char('.')) {
    num += s[i++];
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
      num += s[i++];
      digits = true;
    }
  }
  if (!digits) return 0.0;
  if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                s[i] == QLatin1Char('D'))) {
    int j = i + 1;
    QString ex = QStringLiteral("e");
    if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ex += s[j++];
    bool expDigits = false;
    while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
      ex += s[j++];
      expDigits = true;
    }
    if (expDigits) num += ex;
  }
  if (num.endsWith(QLatin1Char('.'))) num.chop(1);
  return num.toDouble();
}

double Val(const QVariant& v) {
  if (IsNumberVariant(v)) return v.toDouble();
  return Val(v.toString());
}

bool IsNumeric(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return false;
  if (IsNumberVariant(v)) return true;
  // A date value is not numeric, and it must be turned away before its text is looked at.
  if (IsDateVariant(v)) return false;
  QString s = v.toString().trimmed();
  if (s.isEmpty()) return false;
  if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
    bool ok = false;
    s.mid(2).toLongLong(&ok, 16);
    return ok;
  }
  return NumberPattern().match(s).hasMatch();
}

bool IsDate(const QVariant& v) {
  if (IsDateVariant(v)) return true;
  // Numbers are kept from being read as dates through their text.
  if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray) return false;
  return ParseDateText(v.toString()).isValid();
}

QDateTime CDate(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      return v.toDateTime();
    case QMetaType::QDate:
      return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
      return QDateTime(ZeroDate(), v.toTime());
    default:
      return ParseDateText(v.toString());
  }
}

double Round(double x, int decimals) {
  double f = std::pow(10.0, decimals);
  double y = x * f;
  // Bring representation noise (2.675 * 100 = 267.49999...) back to the value
  // as it reads before deciding the tie.
  double r = std::nearbyint(y);  // default rounding mode: half to even
  double fl = std::floor(y);
  double diff = y - fl;
  // The tolerance grows with y, as the error of a double does. 1.005 * 100 comes out just under
  // 100.5, counts as a tie and goes to the even 100, so the result is 1.
  if (std::fabs(diff - 0.5) < 1e-9 * std::max(1.0, std::fabs(y))) {
    // fl is the lower neighbour for negative values too: -2.5 has fl -3, which is odd, so the
    // result is -2.
    r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
  }
  return r / f;
}

QString FormatFixed(double x, int decimals) { return RoundDecimalText(x, decimals); }

QString Format00(double x) { return RoundDecimalText(x, 2); }

QString CStr(double x) {
  // This catches negative zero as well, which would otherwise print as "-0".
  if (x == 0) return QStringLiteral("0");
  QString s = QString::number(x, 'g', 15);
  int e = s.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    QString mant = s.left(e);
    QString ex = s.mid(e + 1);
    QChar sign = ex[0];
    ex.remove(0, 1);
    while (ex.size() < 2) ex.prepend(QLatin1Char('0'));
    s = mant + QLatin1Char('E') + sign + ex;
  }
  return s;
}

QString CStr(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  // Bool has to be asked first, since IsNumberVariant counts it as a number and it would print as
  // "1" or "0".
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (IsNumberVariant(v)) return CStr(v.toDouble());
  if (IsDateVariant(v)) return GeneralDate(CDate(v));
  return v.toString();
}

QString ShortDate(const QDate& d) {
  return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString LongTime(const QTime& t) {
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  int h = t.hour() % 12;
  if (h == 0) h = 12;
  return QStringLiteral("%1:%2:%3 %4")
      .arg(h)
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(t.second(), 2, 10, QLatin1Char('0'))
      .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString GeneralDate(const QDateTime& dt) {
  if (!dt.isValid()) return QString();
  QTime t = dt.time();
  QDate d = dt.date();
  // Milliseconds are not looked at, as the text cannot show them.
  bool noTime = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
  // The zero date is tested before midnight, so midnight on that day gives "12:00:00 AM" and not a
  // date.
  if (d == ZeroDate()) return LongTime(t);
  if (noTime) return ShortDate(d);
  return ShortDate(d) + QLatin1Char(' ') + LongTime(t);
}

}  // namespace vb
