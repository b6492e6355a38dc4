/*
 * Turns rich text into HTML in one pass over the bytes. RtfToHtml holds the current style and a
 * stack of the styles saved at opening braces; control words change the style, and text goes with
 * it to Writer, which emits the tags. A skipped group is still parsed, so that its braces balance,
 * but nothing from it is written. The result is handed over only at the end, once no group is left
 * open.
 */
#include "runtime/RichText.h"

#include <QList>

#include "runtime/Ansi.h"

namespace richtext {
namespace {

struct Style {
  bool bold = false, italic = false, underline = false, skip = false;
  // skip is left out, as it has no tag: Writer turns skipped text away before it compares styles.
  bool operator==(const Style& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline;
  }
};

bool IsSkippedDestination(const QByteArray& word) {
  static const QList<QByteArray> words = {"fonttbl", "colortbl", "stylesheet", "info", "pict",
                                         "header", "footer", "headerl", "headerr", "footerl",
                                         "footerr", "object", "listtable", "listoverridetable",
                                         "generator", "themedata", "latentstyles", "xmlnstbl"};
  return words.contains(word);
}

// Tags are written only when text arrives in a style other than the one shown, so a change with no
// text after it leaves no empty pair. Bold "x" followed by plain "y" gives "<b>x</b>y".
class Writer {
 public:
  void Text(const QString& t, const Style& s) {
    if (s.skip || t.isEmpty()) return;
    if (!(s == shown_)) {
      Close();
      Open(s);
    }
    out_ += t.toHtmlEscaped();
  }
  // Takes ready HTML unescaped and leaves the open tags as they are, so a line break may stand
  // inside a bold run.
  void Raw(const QString& html, const Style& s) {
    if (s.skip) return;
    out_ += html;
  }
  QString Done() {
    Close();
    return out_;
  }

 private:
  void Open(const Style& s) {
    if (s.bold) out_ += QStringLiteral("<b>");
    if (s.italic) out_ += QStringLiteral("<i>");
    if (s.underline) out_ += QStringLiteral("<u>");
    shown_ = s;
  }
  // The reverse of the order in Open, so that the tags nest.
  void Close() {
    if (shown_.underline) out_ += QStringLiteral("</u>");
    if (shown_.italic) out_ += QStringLiteral("</i>");
    if (shown_.bold) out_ += QStringLiteral("</b>");
    shown_ = Style();
  }
  QString out_;
  Style shown_;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool RtfToHtml(const QByteArray& rtf, QString* html) {
  if (!rtf.startsWith("{\\rtf")) return false;
  QList<Style> stack;
  Style st;
  Writer w;
  int skipChars = 0;  // characters after \uN that stand in for it
  const int n = rtf.size();
  for (int i = 0; i < n; ++i) {
    const char c = rtf[i];
    if (c == '{') {
      stack.append(st);
      continue;
    }
    if (c == '}') {
      // A closing brace too many ends the reading, and what came before it is the result.
      if (stack.isEmpty()) break;
      st = stack.takeLast();
      continue;
    }
    // Line ends in the source only wrap it; a break in the text is "\par" or "\line".
    if (c == '\r' || c == '\n') continue;
    if (c != '\\') {
      if (skipChars > 0) {
        --skipChars;
        continue;
      }
      w.Text(ansi::Decode(QByteArray(1, c)), st);
      continue;
    }
    if (++i >= n) break;
    const char d = rtf[i];
    if (d == '\\' || d == '{' || d == '}') {
      w.Text(QString(QLatin1Char(d)), st);
      continue;
    }
    if (d == '\'') {
      // Two hex digits make one byte: "\'e9" is 14 * 16 + 9 = 233. Fewer than two fail the whole
      // document.
      const int hi = i + 1 < n ? HexDigit(rtf[i + 1]) : -1;
      const int lo = i + 2 < n ? HexDigit(rtf[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      i += 2;
      if (skipChars > 0) {
        --skipChars;
        continue;
      }
      w.Text(ansi::Decode(QByteArray(1, char(hi * 16 + lo))), st);
      continue;
    }
    if (d == '*') {
      // Holds until the group closes, when the style saved at its opening brace comes back.
      st.skip = true;
      continue;
    }
    if (d == '~') {
      w.Text(QString(QChar(0xA0)), st);
      continue;
    }
    if (!((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z'))) continue;  // other symbols
    int j = i;
    while (j < n && ((rtf[j] >= 'a' && rtf[j] <= 'z') || (rtf[j] >= 'A' && rtf[j] <= 'Z'))) ++j;
    const QByteArray word = rtf.mid(i, j - i);
    int k = j;
    if (k < n && rtf[k] == '-') ++k;
    while (k < n && rtf[k] >= '0' && rtf[k] <= '9') ++k;
    const QByteArray numText = rtf.mid(j, k - j);
    const bool hasNum = !numText.isEmpty() && numText != "-";
    // A word without a number counts as 1, so "\b" turns bold on and "\b0" turns it off.
    const int num = hasNum ? numText.toInt() : 1;
    if (k < n && rtf[k] == ' ') ++k;
    // One space after the word belongs to it and is no text. i stops on the last byte used, since
    // the loop steps on.
    i = k - 1;
    if (IsSkippedDestination(word)) {
      st.skip = true;
    } else if (word == "par" || word == "line") {
      w.Raw(QStringLiteral("<br>"), st);
    } else if (word == "tab") {
      w.Raw(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"), st);
    } else if (word == "b") {
      st.bold = num != 0;
    } else if (word == "i") {
      st.italic = num != 0;
    } else if (word == "ul") {
      st.underline = num != 0;
    } else if (word == "ulnone") {
      st.underline = false;
    } else if (word == "plain") {
      st.bold = st.italic = st.underline = false;
    } else if (word == "u" && hasNum) {
      // The number is a signed 16-bit one, so units from 32768 up come as negatives: -3913 is
      // 65536 - 3913 = 61623.
      w.Text(QString(QChar(char16_t(num < 0 ? num + 65536 : num))), st);
      skipChars = 1;
    }
  }
  if (!stack.isEmpty()) return false;  // cut off before its closing brace
  *html = w.Done();
  return true;
}

}  // namespace richtext
