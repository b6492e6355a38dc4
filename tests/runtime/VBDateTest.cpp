// The date reading of IsDate and CDate against a plain reference that tries
// every form on every text: the shortcuts for texts no form can read must
// change no result.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <random>

#include "runtime/VB.h"

namespace {

// Tries year-first digits, then month-first digits, then the seven month-name layouts. A text that
// fits a digit pattern is settled there even if the day is impossible: "2/30/2026" returns an
// invalid QDate and never reaches the names.
QDate RefDatePart(const QString& s) {
  static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2,4})$"));
  static const QRegularExpression ymd(QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})$"));
  auto m = ymd.match(s);
  if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  m = mdy.match(s);
  if (m.hasMatch()) {
    int y = m.captured(3).toInt();
    // Two-digit years split at 30: "29" becomes 2029 and "30" becomes 1930. Three digits are taken
    // as written, so "026" is the year 26.
    if (m.captured(3).size() <= 2) y += (y < 30) ? 2000 : 1900;
    return QDate(y, m.captured(1).toInt(), m.captured(2).toInt());
  }
  // A fixed US English locale keeps month names readable whatever the machine's own default is.
  QLocale c(QLocale::English, QLocale::UnitedStates);
  for (const char* f : {"d MMMM yyyy", "MMMM d, yyyy", "MMMM d yyyy", "d MMM yyyy", "MMM d, yyyy",
                        "MMM d yyyy", "d-MMM-yyyy"}) {
    QDate d = c.toDate(s, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  return {};
}

// The pattern checks only the shape, and QTime's own validity check refuses the rest: "24:00"
// matches but gives an invalid time.
QTime RefTimePart(const QString& s) {
  static const QRegularExpression re(
      QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
  auto m = re.match(s);
  if (!m.hasMatch()) return {};
  int h = m.captured(1).toInt();
  int mi = m.captured(2).toInt();
  int se = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  QString ap = m.captured(4).toUpper();
  if (!ap.isEmpty()) {
    if (h < 1 || h > 12) return {};
    // With a marker the hour is 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 2 PM becomes 14.
    if (ap == QLatin1String("AM")) h = (h == 12) ? 0 : h;
    else h = (h == 12) ? 12 : h + 12;
  }
  return QTime(h, mi, se);
}

// Takes the whole text as a date, then as a time on vb::ZeroDate(), and only then as a date
// followed by a time.
QDateTime RefDateText(const QString& raw) {
  QString s = raw.trimmed();
  if (s.isEmpty()) return {};
  QDate d = RefDatePart(s);
  if (d.isValid()) return QDateTime(d, QTime(0, 0));
  QTime t = RefTimePart(s);
  if (t.isValid()) return QDateTime(vb::ZeroDate(), t);
  // The date half is one to three words, ended by blanks or a T: "2026-12-15T08:30" splits into
  // "2026-12-15" and "08:30", "Dec 15 2026 2:07 PM" before "2:07 PM".
  static const QRegularExpression split(QStringLiteral(
      "^(\\S+(?:\\s+\\S+,?){0,2}?)[\\sT]+(\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s*[AaPp][Mm])?)$"));
  auto m = split.match(s);
  if (m.hasMatch()) {
    d = RefDatePart(m.captured(1).trimmed());
    t = RefTimePart(m.captured(2).trimmed());
    if (d.isValid() && t.isValid()) return QDateTime(d, t);
  }
  return {};
}

// Holds IsDate to the reference for both the string and its Latin-1 bytes. CDate's value is
// compared only where the reference reads a date; otherwise it just has to be invalid.
void ExpectAgrees(const QString& s) {
  const QDateTime want = RefDateText(s);
  EXPECT_EQ(vb::IsDate(QVariant(s)), want.isValid()) << s.toStdString();
  EXPECT_EQ(vb::IsDate(QVariant(s.toLatin1())), want.isValid()) << s.toStdString();
  const QDateTime got = vb::CDate(QVariant(s));
  EXPECT_EQ(got.isValid(), want.isValid()) << s.toStdString();
  if (want.isValid()) {
    EXPECT_EQ(got, want) << s.toStdString();
  }
}

}  // namespace

TEST(VBDate, ListedTextsReadAsTheReference) {
  const char* texts[] = {
      "20261215", "20260230", "20261301", "00000000", "19991231", " 20261215 ", "2026121", "202612150",
      "12/15/2026", "2/30/2026", "12-15-2026", "1/2/26", "1/2/29", "1/2/30", "1/2/99", "1/2/026",
      "2026-12-15", "2026/2/30", "2026-12-15 ", "2026.12.15", "15.12.2026", "12/15/2026 2:07:09 PM",
      "12/15/2026 14:07", "2026-12-15T08:30", "20261215 08:30", "Dec 15 2026", "Dec 15, 2026",
      "December 15 2026", "15 December 2026", "15 Dec 2026", "15-Dec-2026", "15-dec-2026",
      "Feb 30 2026", "30-Feb-2026", "Dec 15 2026 2:07 PM", "15-Dec-2026 23:59:59", "Dec 15",
      "2:07 PM", "14:07:09", "12:00 AM", "13:00 PM", "0:00", "24:00", "1:2", "", " ", "   ",
      "-", "/", ":", "1/1", "1//2026", "12/15/2026/1", "+20261215", "-20261215", "20261215.0",
      "2026,12,15", "1,2,2026", "abc", "Dec", "12/15/２０２６", "１２/15/2026", "Augu\u017Ft 5 2003",
      "5 AUGUST 2003", "\t20261215\t", "12/15/2026\n",
  };
  // The list holds full-width digits and a long s, so it must be decoded as UTF-8.
  for (const char* t : texts) ExpectAgrees(QString::fromUtf8(t));
}

TEST(VBDate, EveryDayNumberAndGeneratedTextReadsAsTheReference) {
  // Every yyyymmdd of two years, impossible days among them.
  for (int y : {2024, 2026})
    for (int m = 0; m <= 13; ++m)
      for (int d = 0; d <= 32; ++d) {
        // The zero-padded form is bare digits such as "20240203", which the reference never reads;
        // the slashed form "2/3/2024" is read when the day exists.
        const QString ymd = QStringLiteral("%1%2%3").arg(y).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
        ExpectAgrees(ymd);
        ExpectAgrees(QStringLiteral("%1/%2/%3").arg(m).arg(d).arg(y));
      }
  // Texts of digits, separators, blanks and the letters of a few month
  // names and of AM/PM, in every mixture.
  const QString alphabet = QStringLiteral("0123456789012345/-:., DecJanAugustMayPpAaMT\t");
  // The fixed seed and the plain remainder give the same texts on every run, so a failure can be
  // repeated.
  std::mt19937 random(20261215);
  for (int i = 0; i < 20000; ++i) {
    QString s;
    const int n = 1 + int(random() % 14);
    for (int k = 0; k < n; ++k) s += alphabet[int(random() % alphabet.size())];
    ExpectAgrees(s);
  }
}
