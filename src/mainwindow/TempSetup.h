#pragma once
// The private folder that the conduit installer runs from when it cannot run
// from Install/ (ConduitRegistration.h); the main window's form switch
// removes what this program put there.
#include <QString>

namespace basCommon {

// The temporary setup folder: a private folder made fresh on first use
// (never a fixed shared path), ending in "/".
QString TempSetupPath();
// A file this program put into that folder; only these are deleted.
void RecordTempSetupFile(const QString& name);
// Deletes the recorded files lying directly in the folder, then the folder
// when it is empty; a later TempSetupPath() makes a new one. Nothing is
// reported.
void RemoveTempSetupFolder();

}  // namespace basCommon
