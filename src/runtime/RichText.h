#pragma once
// Reads the rich text of a read-me into HTML for a text box: paragraphs,
// tabs, bold, italic and underline, Windows-1252 and Unicode characters;
// font, colour and style tables, pictures and other destinations are
// passed over.
#include <QByteArray>
#include <QString>

namespace richtext {

// False (and html untouched) for bytes that are not a rich-text document.
bool RtfToHtml(const QByteArray& rtf, QString* html);

}  // namespace richtext
