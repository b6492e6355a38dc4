#pragma once
// Table-selection templates (upload, download, clear handheld, clear PC):
// one line per table group, "<caption>=<box value>", CR LF each. Each kind
// is a file extension in a folder plus its group captions; the named
// template layer below (list, read, save, remove) serves every kind.
#include <QList>
#include <QString>
#include <QStringList>

#include "storage/TextFile.h"

namespace TableSelectTemplate {

// The value a line gives the group of caption, or -1 when the line does not
// belong to that group. A line belongs to a group when it begins with the
// caption, case ignored (the line is not trimmed for this test); its value is
// the last character of the line trimmed of spaces, as a digit (a character
// that is not a digit gives 0).
int LineValue(const QString& line, const QString& caption);

// Only a checked box (1) chooses its group; 2 (grayed) does not.
inline bool IsChosen(int value) { return value == 1; }

// The lines of a template file, decoded from ANSI; CR LF, LF and CR all end
// a line. False when the file is missing or cannot be read.
bool ReadLines(const QString& path, QStringList* lines);
// The same over the file's bytes.
inline QStringList SplitLines(const QByteArray& bytes) { return textfile::SplitLines(bytes); }

enum class ApplyResult { Done, BadValue };

// Sets values (one per caption) from the lines as a template form reads
// them: every line sets the value of each caption it begins with. A line
// whose value a box cannot hold (3 to 9) stops the reading there, earlier
// lines staying applied. Groups without a line keep their values.
ApplyResult ApplyLines(const QStringList& lines, const QStringList& captions, QList<int>* values);

// The file contents: "<caption>=<value>" for each group in order, CR LF each.
QByteArray Format(const QStringList& captions, const QList<int>& values);

// Writes the file through a temporary file in the same folder, renamed over
// the old file only when complete. On failure the old file stays and error
// says why.
bool Write(const QString& path, const QStringList& captions, const QList<int>& values,
           QString* error);

// ---- named templates: "<folder>/<name><extension>" ----

enum class Result { Done, NoName, InvalidName, Missing, BadValue, Failed };

// The template names of folder (file names less the extension, which is
// matched without regard to case), sorted by name with case ignored. A file
// that no typed name could reach is not listed: it could be neither read
// nor saved.
QStringList List(const QString& folder, const QString& extension);

// The index of the first entry equal to name, case ignored; -1 for none.
int FindEntry(const QStringList& entries, const QString& name);

// Reads the template into values (one per caption) as ApplyLines does. An
// empty name reads nothing (NoName); a name that is no plain file name
// (files::IsValidTypedName) InvalidName; a file that cannot be read Missing.
Result Read(const QString& folder, const QString& extension, const QString& name,
            const QStringList& captions, QList<int>* values);

// The template's lines, for a window that applies them one at a time (a
// box that follows another must see each change as it comes). NoName,
// InvalidName and Missing as Read.
Result ReadNamedLines(const QString& folder, const QString& extension, const QString& name,
                      QStringList* lines);

// Writes the template through a temporary file. A name that differs only in
// case from an existing template rewrites that file. An invalid name writes
// nothing; a failed write leaves the old file (Failed, error says why).
Result Save(const QString& folder, const QString& extension, const QString& name,
            const QStringList& captions, const QList<int>& values, QString* error);

// Deletes exactly the template's file, the name taken literally (never a
// pattern). Missing when there is no such file, Failed when it stays.
Result Remove(const QString& folder, const QString& extension, const QString& name);

}  // namespace TableSelectTemplate
