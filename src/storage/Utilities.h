#pragma once
// Small path, file, quoting and version routines of basCommon, and the start
// of HotSync Manager. Folder paths end in "/" once they have passed
// AddBackslash.
#include <QString>
#include <QtGlobal>

#include "runtime/FileVersion.h"

namespace basCommon {

// Removes trailing blanks, then appends "/" unless the text ends in "/" or
// "\"; an empty text becomes "/".
void AddBackslash(QString& path);
// True (-1) when the file can be opened for reading; quotes around the path
// and one trailing separator are ignored. A folder gives False (0).
qint16 FileExists(const QString& path);
qint16 FolderExists(const QString& path);
// The part before the first NUL character.
QString StripNull(QString& text);
// Creates every missing folder of path; always True.
qint16 MakePath(const QString& path);
// The root of a path: "/" for an absolute path, else a drive ("c:\") or a
// share ("\\server\share\"), in small letters. False when there is none.
qint16 GetPathRoot(const QString& path, QString& root);
// The folder for the system's own files with a trailing "/".
QString GetWindowsFolder();
QString GetFileExtension(const QString& name);
QString GetFileName(const QString& path);
QString QuotePath(const QString& text, qint16 force, qint16 trim);
// The text trimmed, less the quotes around it when it stands between two.
QString UnquotePath(const QString& text);

// Puts from in place of to in one step (to may exist), synced to the disk
// (saferewrite::Replace); false leaves both.
bool ReplaceFile(const QString& from, const QString& to);

// Waits the given time while the event loop runs, so that windows paint.
void Pause(double seconds);

// The file version of a file's version resource, "major.minor.build.rev";
// empty when there is none.
QString GetFileVersionText(const QString& path, qint16 readDependency = 0);
qint16 GetFileVersionInfo(const QString& path, fileversion::FixedInfo& record, qint16 readDependency);
qint16 ReadDepVersion(const QString& path, fileversion::FixedInfo& record);
qint16 ReadDepVersionSwap(const QString& path, fileversion::FixedInfo& record);
void ParseVersion(const QString& text, fileversion::FixedInfo& record);

// True when Palm Desktop's HotSyncPath is set, after starting the program it
// names: an executable file named by an absolute path is started directly
// (never through a shell) and not again while it still runs; any other
// value names the HotSync Manager of this process, whose window is shown.
qint16 IsHotSyncActive();
// The same as a bool; when it is false the operator is told that HotSync
// Manager must be running (string 127).
bool HotSyncActiveOrTold();
// The process id of the HotSync program last started, 0 when none.
qint64 HotSyncProcessId();

}  // namespace basCommon
