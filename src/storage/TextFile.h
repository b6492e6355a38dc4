#pragma once
// Whole text files (templates, status files, data files): read as lines (CR LF, LF or CR) and written
// to a temporary file beside the target that replaces it only when complete.
// Both open their file under a number of the process-wide pool.
#include <QString>
#include <QStringList>

class QByteArray;

namespace textfile {

// The lines of an ANSI text file; false when it cannot be opened or read.
bool ReadLines(const QString& path, QStringList* lines);

// The same for data files from other programs: UTF-8 when the file opens
// with a UTF-8 byte order mark (which is dropped), or when it has none but
// holds bytes above 127 that are valid UTF-8 throughout; Windows-1252
// otherwise.
bool ReadDataLines(const QString& path, QStringList* lines);

// The lines of a file's bytes, as ReadLines (or, with utf8Bom, ReadDataLines)
// makes them; a line break at the end opens no further line.
QStringList SplitLines(const QByteArray& bytes, bool utf8Bom = false);

// Writes each line followed by CR LF, ANSI encoded. On any failure the
// original file is left as it was and false is returned.
bool WriteLines(const QString& path, const QStringList& lines);

}  // namespace textfile
