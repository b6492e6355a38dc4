#pragma once
// Our help file format: one file holding the help's HTML topics, its table
// of contents, its keyword index and its popup texts.
//
//   KEMHELP 1\n
//   then per member: <name>\t<size in bytes>\n<bytes>\n
//
// Reserved members: "#title" (the window title), "#contents" (one entry a
// line: tabs for the depth, the title, a tab and the topic; a line without
// a topic is a heading), "#index" (keyword, tab, topic). Every other
// member is a file of the help (topics "*.htm", the popup texts "*.txt").
// Member names are found without regard to case.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace helpfile {

struct ContentsEntry {
  int depth = 0;
  QString title;
  QString topic;  // empty for a heading
};

struct IndexEntry {
  QString keyword;
  QString topic;
};

struct Archive {
  QString title;
  QList<ContentsEntry> contents;
  QList<IndexEntry> index;
  QStringList names;                 // members in file order
  QHash<QString, QByteArray> files;  // by lower-case name

  bool Has(const QString& name) const { return files.contains(name.toLower()); }
  QByteArray File(const QString& name) const { return files.value(name.toLower()); }
  // The real spelling of a member's name, or an empty text.
  QString NameOf(const QString& name) const;
  // The topic's <title>, else its name.
  QString TopicTitle(const QString& topic) const;
  // The first topic of the contents (the home page).
  QString HomeTopic() const;
};

// Reads a help file. False with a reason when the file cannot be read or
// is not in this format (a wrong header, a member running past the end).
bool Read(const QString& path, Archive* out, QString* error = nullptr);
bool Parse(const QByteArray& bytes, Archive* out, QString* error = nullptr);

// The bytes of a help file with these members (reserved ones included).
QByteArray Build(const QList<QPair<QString, QByteArray>>& members);

// The plain text of an HTML topic (for the search), tags and entities gone.
QString PlainText(const QByteArray& html);

// Popup texts: ".topic <number>" starts a text; the lines up to the next
// ".topic" are its text (CR LF or LF). Returns the text, or a null text.
QString PopupText(const QByteArray& source, quint32 id);

}  // namespace helpfile
