#pragma once
// A benchmark's input table written before the clock runs is still being
// written back by the kernel when the work starts; a durable rewrite's sync
// then waits for that writing back too, which is no part of the work (the
// program that wrote the table made it safe when it did). Syncing the input
// first times the work as it is met in use.
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <unistd.h>

namespace benchfiles {

// True once the file's bytes are on the disk.
inline bool SyncToDisk(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace benchfiles
