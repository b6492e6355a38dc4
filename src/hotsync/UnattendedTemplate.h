#pragma once
// Unattended HotSync templates: "<name>.uhs" in UnattendedHotsyncPath, six
// lines "Download=", "DownloadTemplate=", "Upload=", "UploadTemplate=",
// "Clear=", "ClearTemplate=" each followed directly by its value (the
// switches True or False, the names without extension).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "storage/StorageState.h"

namespace UnattendedTemplate {

// The six unattended settings (switches -1 on, 0 off).
struct Settings {
  qint16 RemoteSelect = 0;
  QString RemoteSelSettings;
  qint16 UploadSelect = 0;
  QString UploadSelSettings;
  qint16 RemoteClearSelect = 0;
  QString RemoteClearSettings;
};

// The module variables of the same names, and setting them.
Settings Current();
void Apply(const Settings& s);

// ".uhs": the listing pattern of the string table without its "*".
QString Extension();
// The template file of name in UnattendedHotsyncPath; empty when the name
// cannot be a template's.
QString FileOf(const QString& name);

enum class Result { Done, Missing, BadValue };

// Reads the file into *s, which starts with the values to keep: a line
// that begins with a key (case ignored) gives that setting the rest of the
// line unchanged, a later line overriding an earlier one; other lines are
// skipped; a key without a line keeps its value. A switch takes True or
// False (case ignored) or a number (0 off, any other on). On Missing or
// BadValue (error says which line) *s is left as it was: a template is
// taken whole or not at all.
Result Read(const QString& path, Settings* s, QString* error);
// The reading of Read over the file's bytes (never Missing).
Result Parse(const QByteArray& bytes, Settings* s, QString* error);
// The same, but a bad line ends the reading keeping what the lines before
// it gave (the PC setup window shows what could be read).
Result ReadUpToError(const QString& path, Settings* s, QString* error);

// The template names of UnattendedHotsyncPath, less their extension, in
// name order (case ignored); files no typed name could reach are left out.
QStringList List();

// The six lines of a template, each ending in CR LF when written.
QStringList Lines(const Settings& s);
// Writes the template of name through a temporary file; false with *error
// when the name is no plain file name or the write fails (an old file stays).
bool Write(const QString& name, const Settings& s, QString* error = nullptr);
// Deletes the template of name; false when there is none or it stays.
bool Remove(const QString& name);

}  // namespace UnattendedTemplate
