#pragma once
// KEMPlovix.ini: the program's own settings, written line by line as a whole
// and read line by line by key prefix. The values live in the setting
// variables of storage/StorageState.h.
#include <functional>

class QByteArray;
class QWidget;

namespace basCommon {

// Writes the default file; on failure shows string 126 and ends the program.
void MakeIniFile();
// Reads the file into the setting variables, writing the default file first
// when it cannot be opened.
void GetIniFile();
// The reading of GetIniFile over the file's bytes: every line whose key it
// knows sets its variable; nothing else is touched.
void ReadIniBytes(const QByteArray& bytes);
// Writes the file from the setting variables and the main window.
void UpdateIniFile();
// Writes the file as UpdateIniFile does, with the unattended download and
// upload selections switched off; the variables stay as they are.
void DeselectRemoteSelect();
// Ends the program at once, after a caller has shown its fatal message.
void EndProcess();

// The window whose place the [Form Position] section holds. Without one the
// variables WindowState, MainTop, MainLeft, MainHeight and MainWidth stand
// for it (and the clamp changes them).
void SetIniMainWindow(QWidget* window);

// Replaces the end of the program until reset with an empty hook (tests).
void SetEndProcessHook(std::function<void()> hook);

}  // namespace basCommon
