#pragma once
// The mail hand-off: the program sends no mail itself; it builds one
// mailto: link from the message's parts and hands it to the desktop's mail
// program, which opens a new message for the operator to review and send.
// Nothing passes through a shell.
#include <QString>
#include <functional>

class QUrl;

namespace support {

// The maker's support address that every mail goes to (string 1013).
QString SupportMailAddress();

// Each character that a mail link cannot carry as it is becomes "%" and its
// Windows-1252 code in two upper-case hex digits: controls, everything above
// "~", and the characters that would end or split a part ("%", "#", "?",
// "&", "=", "+"). Letters, digits, the blank and other punctuation pass.
// traceOwner names the calling window for the trace ("frmAbout"); empty
// writes no trace entry.
QString ReplaceSpecialCharacters(const QString& text, const QString& traceOwner = QString());

// "mailto:" + address, then "?CC=", "&BCC=", "&Subject=", "&Body=" for the
// parts that are not empty, in that order, each escaped.
QString MailLink(const QString& to, const QString& cc, const QString& bcc, const QString& subject,
                 const QString& body, const QString& traceOwner = QString());

// Builds the link and opens it with the desktop's mail program. False, with
// *error, when a part is too long for the link (32 767 characters or more)
// or the desktop has no program for mail links. Traces
// "<traceOwner>:SendMail" unless traceOwner is empty.
bool SendMail(const QString& traceOwner, const QString& to, const QString& cc, const QString& bcc,
              const QString& subject, const QString& body, QString* error = nullptr);

// Replaces the desktop's opener (tests capture the link); an empty function
// puts the desktop's back.
using MailOpener = std::function<bool(const QUrl&)>;
void SetMailOpener(MailOpener opener);

// Opens an http or https address in the desktop's browser; any other
// scheme is refused (false).
bool OpenWebAddress(const QString& address);
void SetWebOpener(MailOpener opener);

}  // namespace support
