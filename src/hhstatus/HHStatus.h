#pragma once
// The handheld status file HSStatus.dat in the Install folder and the status
// arrays of hhstatus/HHStatusState.h (HHCount, HHID, HHUploadCheck, HHSentMark).
//
// One CR LF line per handheld, in links-table order: the HotSync id filled
// with spaces to 30 characters, the upload check letter ("G", "B" or a
// space) in column 31, spaces to column 60, and the sent mark "S" in column
// 61 when there is one. A line is therefore 60 or 61 characters long.
#include <QString>
#include <QStringList>

namespace basCommon {

constexpr int kHHIdWidth = 30;  // HotSync ids are at most 30 characters

struct HHStatusLine {
  QString id;
  QString uploadCheck;
  QString sentMark;
};

// Columns 1-30, 31 and 61, each trimmed; missing columns read as blank.
HHStatusLine ParseHHStatusLine(const QString& line);
// The line as written, without its line end. An id longer than 30
// characters is cut to 30 so that the letters keep their columns.
QString FormatHHStatusLine(const QString& id, const QString& uploadCheck, const QString& sentMark);

// AppPath + HSStatus.dat (with the data, not the supplied files, which may
// be read-only), under the name it has on disk.
QString HHStatusFilePath();

// Rebuilds the file from KEMLINK.DBF: one line per record holding its
// trimmed first field, so every status is blank. Does not touch the arrays.
void MakeHHStatusFile();
// Loads the file into the arrays; a file that cannot be opened is made from
// the links table and read once more (still unreadable: no entries).
void GetHHStatus();
// Writes entries 1 to HHCount to the file, replacing it whole.
void UpdateHHStatus();

// Entry i (1-based) of a status array; empty when the array has none.
QString HHEntry(const QStringList& array, int i);
// Sets entry i (1-based), growing the array with empty entries.
void SetHHEntry(QStringList& array, int i, const QString& value);

// The first entry whose HHID equals user, case ignored; 0 when none.
int FindHHEntry(const QString& user);

// Empties both letters of entries 1 to HHCount, or only the sent marks.
void ClearHHLetters();
void ClearHHSentMarks();

}  // namespace basCommon
