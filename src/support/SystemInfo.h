#pragma once
// What the system information window shows: the program's version comment,
// the operating system, Palm Desktop's and HotSync Manager's versions and
// the four folders, and the line form in which printouts and mails carry
// each row.
#include <QString>

namespace support {

// The program's version comment.
QString VersionComment();

// The caption padded with blanks to 30 characters, then the value.
QString SystemInfoLine(const QString& caption, const QString& value);

// The operating system's name ("Unidentified" when it tells none), and
// "Version <version>, Build <kernel>".
QString OperatingSystemName();
QString OperatingSystemVersion();

// "Version " + the file version of program ("Palm.exe", "hotsync.exe") in
// Palm Desktop's folder (the registry's Path); "Version " alone when
// there is no Palm Desktop or no version.
QString PalmProgramVersion(const QString& program);

}  // namespace support
