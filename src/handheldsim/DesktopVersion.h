#pragma once
// The versions the simulated Palm Desktop reports for its programs: the
// folder holds no real Palm.exe or hotsync.exe to read a version from, so
// the stand-in answers for them, as the real files' version blocks would.
#include <QString>

namespace handheldsim {

// "major.minor.build.rev" of program ("Palm.exe" or "hotsync.exe", case
// ignored) in folder when folder is a simulated Palm Desktop folder (it
// holds the users file); empty otherwise.
QString SimulatedProgramVersion(const QString& folder, const QString& program);

}  // namespace handheldsim
