#pragma once
// The command-line tool kem-handheld, for demonstrations and tests:
//   kem-handheld [--palm DIR] users
//   kem-handheld [--palm DIR] add-user [--version V] NAME
//   kem-handheld [--palm DIR] add-orders [--lines N] NAME COUNT
//   kem-handheld [--palm DIR] dump NAME TABLE
//   kem-handheld [--palm DIR] installed NAME
//   kem-handheld desktop DIR [NAME...]
// DIR defaults to the Palm Desktop folder that the registry's HotSyncPath
// names. Output goes to out, messages to err; the result is the exit code
// (0 done, 1 failed, 2 wrong use).
#include <QStringList>
#include <QTextStream>

namespace handheldsim {

int RunHandheldTool(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace handheldsim
