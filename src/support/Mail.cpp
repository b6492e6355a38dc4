/*
 * Builds mailto: links and opens them, and web addresses, through the desktop or through a
 * replacement function kept for each of the two. SendMail checks the lengths of the parts, has
 * MailLink join them, each escaped by ReplaceSpecialCharacters, and passes the resulting URL to
 * the opener. OpenWebAddress goes its own way and checks only the address and its scheme.
 */
#include "support/Mail.h"

#include <QDesktopServices>
#include <QUrl>

#include "runtime/Ansi.h"
#include "runtime/ResStrings.h"
#include "storage/Trace.h"

namespace support {

namespace {

MailOpener& Opener() {
  static MailOpener o;
  return o;
}

MailOpener& WebOpener() {
  static MailOpener o;
  return o;
}

// Text lengths of the link's parts are counted in 16-bit signed integers.
constexpr int kLongestPart = 32766;

bool Escapes(unsigned char code) {
  if (code < 32 || code > 126) return true;
  switch (code) {
    case '%': case '#': case '?': case '&': case '=': case '+':
      return true;
    default:
      return false;
  }
}

}  // namespace

QString SupportMailAddress() { return LoadResString(1013); }

QString ReplaceSpecialCharacters(const QString& text, const QString& traceOwner) {
  if (!traceOwner.isEmpty()) basCommon::TraceProc(traceOwner + QStringLiteral(":ReplaceSpecialCharacters"));
  // Encoding first gives one byte per character, so "é" becomes "%E9" and not the two codes of
  // UTF-8.
  const QByteArray bytes = ansi::Encode(text);
  QString out;
  // An escaped byte takes three characters, the longest case.
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    const auto code = static_cast<unsigned char>(ch);
    if (Escapes(code)) out += QStringLiteral("%%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    else out += QLatin1Char(ch);
  }
  return out;
}

QString MailLink(const QString& to, const QString& cc, const QString& bcc, const QString& subject,
                 const QString& body, const QString& traceOwner) {
  QString query;
  // The table holds references to the arguments and fixes the order of the parts.
  const struct {
    const char* key;
    const QString& text;
  } parts[] = {{"CC", cc}, {"BCC", bcc}, {"Subject", subject}, {"Body", body}};
  for (const auto& p : parts)
    if (!p.text.isEmpty())
      query += QLatin1Char('&') + QLatin1String(p.key) + QLatin1Char('=') + ReplaceSpecialCharacters(p.text, traceOwner);
  // Every part was added with a leading "&"; the first one now becomes "?". With only a subject
  // "a&b" the query is "?Subject=a%26b", and with no parts it stays empty.
  if (!query.isEmpty()) query[0] = QLatin1Char('?');
  return QStringLiteral("mailto:") + to + query;
}

bool SendMail(const QString& traceOwner, const QString& to, const QString& cc, const QString& bcc,
              const QString& subject, const QString& body, QString* error) {
  if (!traceOwner.isEmpty()) basCommon::TraceProc(traceOwner + QStringLiteral(":SendMail"));
  // The limit applies to the text before escaping, which can make a part up to three times as
  // long.
  for (const QString* part : {&cc, &bcc, &subject, &body}) {
    if (part->size() > kLongestPart) {
      if (error) *error = QStringLiteral("a part of the message is longer than %1 characters").arg(kLongestPart);
      return false;
    }
  }
  const QString link = MailLink(to, cc, bcc, subject, body, traceOwner);
  // Every character outside printable ASCII is escaped already; blanks become
  // %20 here, as a URL needs.
  const QUrl url = QUrl::fromEncoded(link.toLatin1(), QUrl::TolerantMode);
  const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
  if (!opened && error) *error = QStringLiteral("no mail program is set up for mail links");
  return opened;
}

void SetMailOpener(MailOpener opener) { Opener() = std::move(opener); }

bool OpenWebAddress(const QString& address) {
  // fromUserInput gives a bare host name the http scheme, while a file path becomes a file: URL
  // and is refused below.
  QUrl url = QUrl::fromUserInput(address.trimmed());
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
  return WebOpener() ? WebOpener()(url) : QDesktopServices::openUrl(url);
}

void SetWebOpener(MailOpener opener) { WebOpener() = std::move(opener); }

}  // namespace support
