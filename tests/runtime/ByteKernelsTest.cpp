// Each byte kernel against a plain loop that says what it must give, over
// every length up to a few words, every start within 16 bytes (where the
// word and vector steps fall differently), and the bytes that matter (the
// blank, tabs, control and high bytes, the separator) at every place. The
// bytes a kernel may read ahead hold non-blank garbage, so that a result
// taken from them shows.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/ByteKernels.h"

namespace {

using namespace bytekernels;

constexpr int kLongest = 40;
constexpr int kStarts = 16;

// A buffer whose bytes from start on are text, with garbage before and
// after it (the read-ahead room included).
struct Placed {
  QByteArray buffer;
  const char* p;
  Placed(const QByteArray& text, int start, char garbage = 'Z')
      : buffer(QByteArray(start, garbage) + text + QByteArray(kReadAhead + 16, garbage)),
        p(buffer.constData() + start) {}
};

template <class Blank>
void PlainTrim(const char* p, qsizetype* from, qsizetype* to, Blank blank) {
  while (*from < *to && blank(static_cast<unsigned char>(p[*from]))) ++*from;
  while (*to > *from && blank(static_cast<unsigned char>(p[*to - 1]))) --*to;
}

bool PlainPrintable(const char* p, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) < 0x20 || static_cast<unsigned char>(p[i]) > 0x7E) return false;
  return true;
}

std::string Hex(const QByteArray& b) { return b.toHex(' ').toStdString(); }

// Texts of every length up to kLongest: all blanks, and blanks with one
// other byte at every place, and blanks with two others at every pair of
// ends.
std::vector<QByteArray> BlankTexts(const QByteArray& others) {
  std::vector<QByteArray> texts;
  for (int n = 0; n <= kLongest; ++n) {
    texts.push_back(QByteArray(n, ' '));
    for (char c : others)
      for (int at = 0; at < n; ++at) {
        QByteArray t(n, ' ');
        t[at] = c;
        texts.push_back(t);
        if (at + 1 < n) {
          t[n - 1] = 'x';
          texts.push_back(t);
        }
      }
  }
  return texts;
}

}  // namespace

TEST(ByteKernels, TrimGivesWhatTheByteLoopGivesForEveryPredicate) {
  const auto blankOnly = [](unsigned char c) { return c == ' '; };
  const auto white = [](unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; };
  for (const QByteArray& text : BlankTexts(QByteArray("x\t\xA0\xE9\x01", 5)))
    for (int start = 0; start < kStarts; ++start) {
      SCOPED_TRACE(Hex(text) + " at " + std::to_string(start));
      const Placed placed(text, start);
      for (int run = 0; run < 2; ++run) {
        qsizetype from = 0, to = text.size(), pf = 0, pt = text.size();
        if (run == 0) {
          Trim(placed.p, &from, &to, white);
          PlainTrim(placed.p, &pf, &pt, white);
        } else {
          TrimBlanks(placed.p, &from, &to);
          PlainTrim(placed.p, &pf, &pt, blankOnly);
        }
        // An all-blank run ends empty at either end: only the length counts.
        EXPECT_EQ(to - from, pt - pf);
        if (pt > pf) {
          EXPECT_EQ(from, pf);
        }
      }
      // The end alone: the blanks before the text stay; the start alone:
      // those after it stay.
      qsizetype pt = text.size(), pf = 0;
      while (pt > 0 && text[pt - 1] == ' ') --pt;
      while (pf < text.size() && text[pf] == ' ') ++pf;
      const QByteArrayView end = TrimBlanksEnd(QByteArrayView(placed.p, text.size()));
      EXPECT_EQ(end.data(), placed.p);
      EXPECT_EQ(end.size(), pt);
      const QByteArrayView head = TrimBlanksStart(QByteArrayView(placed.p, text.size()));
      EXPECT_EQ(head.data(), placed.p + pf);
      EXPECT_EQ(head.size(), text.size() - pf);
    }
}

TEST(ByteKernels, PrintableFindsAnOutsideByteWhereverItStands) {
  // The edges of the printable range, and bytes far outside it.
  const unsigned char odd[] = {0x00, 0x09, 0x1F, 0x7F, 0x80, 0xA5, 0xFF};
  const unsigned char fine[] = {0x20, 0x41, 0x7E};
  for (int n = 0; n <= kLongest; ++n)
    for (int start = 0; start < kStarts; ++start) {
      QByteArray text(n, 'a');
      for (int i = 0; i < n; ++i) text[i] = char(fine[i % 3]);
      EXPECT_TRUE(Printable(Placed(text, start, '\x80').p, n)) << n << " at " << start;
      for (int at = 0; at < n; ++at)
        for (unsigned char c : odd) {
          QByteArray t = text;
          t[at] = char(c);
          ASSERT_EQ(Printable(Placed(t, start).p, n), PlainPrintable(t.constData(), n)) << Hex(t);
        }
    }
}

namespace {

LineScan PlainScan(const char* p, qsizetype n, char sep, std::vector<qsizetype>* seps, int max) {
  LineScan scan;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (p[i] == sep) {
      if (scan.found < max) (*seps)[size_t(scan.found++)] = i;
      if (i > 0 && p[i - 1] == ' ') scan.edges = true;
    } else {
      if (c < 0x20 || c > 0x7E) scan.printable = false;
      if (c == ' ' && (i == 0 || p[i - 1] == sep)) scan.edges = true;
    }
  }
  return scan;
}

void ExpectScan(const QByteArray& line, int start, int max) {
  constexpr char kSep = char(0xA5);
  const Placed placed(line, start, kSep);  // separators in the read-ahead must not count
  std::vector<qsizetype> seps(size_t(max) + 16, -7), want(size_t(max) + 16, -7);
  const LineScan got = ScanSeparated(placed.p, line.size(), kSep, seps.data(), max);
  const LineScan plain = PlainScan(line.constData(), line.size(), kSep, &want, max);
  SCOPED_TRACE(Hex(line) + " at " + std::to_string(start) + " max " + std::to_string(max));
  ASSERT_EQ(got.found, plain.found);
  ASSERT_EQ(got.printable, plain.printable);
  ASSERT_EQ(got.edges, plain.edges);
  for (int k = 0; k < got.found; ++k) ASSERT_EQ(seps[size_t(k)], want[size_t(k)]) << k;
}

}  // namespace

TEST(ByteKernels, TheLineScanFindsSeparatorsBlanksAndOddBytesWhereverTheyStand) {
  const char sep = char(0xA5);
  for (int n = 0; n <= kLongest; ++n)
    for (int start = 0; start < kStarts; ++start) {
      // Values of "ab" between separators, then one byte changed at every
      // place to each that matters.
      QByteArray line(n, 'a');
      for (int i = 2; i < n; i += 3) line[i] = sep;
      ExpectScan(line, start, 40);
      for (int at = 0; at < n; ++at)
        for (char c : {' ', sep, '\t', '\x7F', '\xE9', '\x00'}) {
          QByteArray t = line;
          t[at] = c;
          ExpectScan(t, start, 40);
          ExpectScan(t, start, 3);  // fewer asked for than the line holds
        }
    }
  // Lines of separators only, more than a vector step holds, and long
  // random lines.
  for (int n : {15, 16, 17, 31, 33, 64, 100}) ExpectScan(QByteArray(n, sep), 5, 200);
  std::mt19937 random(56);
  const char pool[] = {'a', 'b', ' ', sep, sep, '\xE9'};
  for (int round = 0; round < 300; ++round) {
    QByteArray line(int(random() % 300), 'a');
    for (char& c : line) c = pool[random() % sizeof pool];
    ExpectScan(line, int(random() % kStarts), int(random() % 120));
  }
}

// Texts alike but for their length or a byte: the memo gives what was kept
// for that very text, or nothing, never another's.
TEST(ByteKernels, TheShortTextMemoGivesOnlyWhatItsOwnTextBecame) {
  ShortTextMemo memo(4);  // few places, so that texts take each other's
  std::map<QByteArray, QByteArray> kept;
  std::mt19937 random(56);
  const QByteArray stems[] = {"20261201", "2026120", "", QByteArray(3, '\0'), "1", "19991231", "2026-1-1"};
  for (int round = 0; round < 5000; ++round) {
    QByteArray text = stems[random() % 7].left(int(random() % 9));
    if (round % 3 == 0 && !text.isEmpty()) text[int(random() % unsigned(text.size()))] = char('0' + random() % 10);
    const Placed placed(text, int(random() % kStarts), char(random()));
    if (const char* found = memo.Find(placed.p, text.size())) {
      ASSERT_TRUE(kept.count(text)) << Hex(text);
      ASSERT_EQ(QByteArray(found, 8), kept[text]) << Hex(text);
    } else {
      QByteArray stored(8, '\0');
      for (char& c : stored) c = char(random());
      memo.Keep(placed.p, text.size(), stored.constData());
      kept[text] = stored;
      const char* again = memo.Find(Placed(text, 3, '\x11').p, text.size());
      ASSERT_NE(again, nullptr);
      ASSERT_EQ(QByteArray(again, 8), stored);
    }
  }
}

// Records of blanks and other bytes, every field of them (each start and
// width, across the map's words): the map's trim gives what the byte loop
// gives, and its pass tells whether the record is printable. The bytes
// read ahead are not blanks, so that a trim that took them shows.
TEST(ByteKernels, TheBlankMapTrimsEveryFieldAsTheByteLoopDoes) {
  std::mt19937 random(62);
  const char pool[] = {' ', ' ', ' ', 'a', 'b', '\t', '\x80'};
  BlankMap map;
  for (int round = 0; round < 60; ++round) {
    const int n = round < 10 ? round : int(random() % 200);
    QByteArray record(n, ' ');
    for (char& c : record) c = pool[random() % (round % 3 == 0 ? 6 : sizeof pool)];
    if (round % 7 == 0) record.fill(' ');
    const Placed placed(record, int(random() % kStarts));
    ASSERT_EQ(map.Map(placed.p, n), PlainPrintable(record.constData(), n)) << Hex(record);
    for (int offset = 0; offset <= n; ++offset)
      for (int width = 0; offset + width <= n; ++width) {
        qsizetype from = -1, to = -1, pf = offset, pt = offset + width;
        map.Trim(BlankMap::Field(offset, width), &from, &to);
        PlainTrim(record.constData(), &pf, &pt, [](unsigned char c) { return c == ' '; });
        ASSERT_EQ(to - from, pt - pf) << Hex(record) << " field " << offset << "+" << width;
        if (pt > pf) {
          ASSERT_EQ(from, pf) << Hex(record) << " field " << offset << "+" << width;
        }
      }
  }
}

// Every length up to a few vectors, at every start: the copy gives the
// bytes memcpy gives; CopyShort writes nothing past them, CopyAhead
// nothing past the 16 bytes after them it may use.
TEST(ByteKernels, TheShortCopiesGiveTheBytesAndKeepToTheirRoom) {
  for (int n = 0; n <= kLongest; ++n)
    for (int start = 0; start < kStarts; ++start)
      for (bool ahead : {false, true}) {
        QByteArray text(n, 'a');
        for (int i = 0; i < n; ++i) text[i] = char('A' + i);
        const Placed from(text, start, '#');
        QByteArray to(start + n + 32, '.');
        if (ahead) CopyAhead(to.data() + start, from.p, n);
        else CopyShort(to.data() + start, from.p, n);
        SCOPED_TRACE(std::to_string(n) + " at " + std::to_string(start) + (ahead ? " ahead" : ""));
        EXPECT_EQ(to.left(start), QByteArray(start, '.'));
        EXPECT_EQ(to.mid(start, n), text);
        EXPECT_EQ(to.mid(start + n + (ahead ? 16 : 0)), QByteArray(32 - (ahead ? 16 : 0), '.'));
      }
}

namespace {

DecimalShape PlainShape(const QByteArray& t) {
  qsizetype i = !t.isEmpty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  int digits = 0, after = 0, points = 0;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') (points ? after : digits)++;
    else if (t[i] == '.' && points == 0) points = 1;
    else return {};
  }
  if (digits + after == 0) return {};
  return {true, after};
}

}  // namespace

// Every text of up to four bytes from the bytes a number is made of and a
// few it is not, and long random ones up to 16: the vector test gives the
// shape the byte loop gives. The bytes read ahead are digits, so that a
// test that took them shows.
TEST(ByteKernels, TheDecimalShapeIsWhatTheByteLoopFinds) {
  const char alphabet[] = {'0', '7', '9', '.', '+', '-', ' ', 'e', '/', ':', ','};
  const int k = int(sizeof alphabet);
  std::vector<QByteArray> texts;
  for (int n = 1; n <= 4; ++n) {
    int total = 1;
    for (int i = 0; i < n; ++i) total *= k;
    for (int code = 0; code < total; ++code) {
      QByteArray t(n, ' ');
      for (int i = 0, c = code; i < n; ++i, c /= k) t[i] = alphabet[c % k];
      texts.push_back(t);
    }
  }
  std::mt19937 random(62);
  for (int round = 0; round < 20000; ++round) {
    QByteArray t(int(1 + random() % 16), '0');
    for (char& c : t) c = alphabet[random() % 4];
    if (round % 5 == 0) t[int(random() % unsigned(t.size()))] = alphabet[random() % unsigned(k)];
    texts.push_back(t);
  }
  for (const QByteArray& t : texts) {
    const DecimalShape got = ShapeOfDecimal(Placed(t, int(t.size() % kStarts), '5').p, t.size());
    const DecimalShape want = PlainShape(t);
    ASSERT_EQ(got.plain, want.plain) << t.toStdString();
    if (want.plain) {
      ASSERT_EQ(got.decimals, want.decimals) << t.toStdString();
    }
  }
}

TEST(ByteKernels, TheFieldCopyStopsAtALineBreakOrAQuoteWhereverItStands) {
  // The three it stops at, and bytes beside them and the word test's bound.
  const char marks[] = {'\r', '\n', '"'};
  const char others[] = {'\0', '\t', '!', '#', ' ', char(0x8A), char(0xA2), char(0xFF)};
  for (int n = 0; n <= kLongest; ++n)
    for (int start = 0; start < kStarts; ++start)
      for (int at = -1; at < n; ++at)
        for (char c : QByteArray(marks, 3) + QByteArray(others, 8)) {
          QByteArray text(n, 'a');
          for (int i = 0; i < n; ++i) text[i] = char('a' + i % 26);
          if (at >= 0) text[at] = c;
          if (at < 0 && c != marks[0]) continue;
          const bool plain = !text.contains('\r') && !text.contains('\n') && !text.contains('"');
          const Placed placed(text, start, '\r');
          QByteArray to(n + 32, '#');
          SCOPED_TRACE(Hex(text) + " at " + std::to_string(start));
          ASSERT_EQ(CopyWithoutBreakOrQuote(placed.p, n, to.data() + 16), plain);
          EXPECT_EQ(to.left(16), QByteArray(16, '#'));
          EXPECT_EQ(to.mid(16 + n), QByteArray(16, '#'));
          if (plain) {
            EXPECT_EQ(to.mid(16, n), text);
          }
        }
}

TEST(ByteKernels, SameBytesFindsADifferenceWhereverItStands) {
  for (int n = 0; n <= kLongest; ++n)
    for (int start = 0; start < kStarts; ++start) {
      QByteArray text(n, 'k');
      for (int i = 0; i < n; ++i) text[i] = char('A' + i % 26);
      const Placed a(text, start), b(text, (start + 5) % kStarts, 'Y');
      ASSERT_TRUE(SameBytes(a.p, b.p, n)) << n << " at " << start;
      for (int at = 0; at < n; ++at)
        for (char other : {'\0', 'a', char(0xC1)}) {
          QByteArray t = text;
          t[at] = other;
          const Placed c(t, start);
          ASSERT_EQ(SameBytes(a.p, c.p, n), std::memcmp(a.p, c.p, size_t(n)) == 0) << Hex(t) << " at " << start;
        }
    }
}
