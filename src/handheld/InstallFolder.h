#pragma once
// A HotSync user's install folder of HotSync Manager: what an install puts
// there and how it is taken back.
#include <QString>
#include <QStringList>

namespace basCommon {

// <HotSync folder>/<user folder>/Install/, or empty when the user folder is
// not one plain folder name inside the HotSync folder, or HotSyncPath is
// not set.
QString HSInstallDir(const QString& userFolder);

// Deletes every plain file of the user's install folder (sub-folders stay);
// refuses a folder name that is empty, not plain or leads outside the
// HotSync folder. Reports nothing.
void ClearHSInstallDir(const QString& userFolder);

// Deletes only the named files from the user's install folder: what one
// install run placed there.
void WithdrawInstallFiles(const QString& userFolder, const QStringList& names);

}  // namespace basCommon
