/*
 * Moves a table's bytes between disk and memory: a file's first bytes, the whole of it, or its
 * checked header, and a buffer back out as a whole file. The readers share one opening step. For
 * the checked header the descriptor goes to ReadTable as a callback, so the records can be judged
 * without loading the file whole.
 */
#include "DbfFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "dbf/DbfBlocks.h"

namespace dbf {

namespace {

bool Open(QFile& f, QString* why) {
  if (!QFileInfo(f.fileName()).isFile()) {
    *why = QStringLiteral("no such file");
    return false;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    *why = f.errorString();
    return false;
  }
  return true;
}

}  // namespace

bool ReadStart(const QString& path, qint64 max, QByteArray* out, qint64* size, QString* why) {
  QFile f(path);
  if (!Open(f, why)) return false;
  *size = f.size();
  *out = f.read(std::min(*size, max));
  if (f.error() != QFileDevice::NoError) {
    *why = f.errorString();
    return false;
  }
  return true;
}

bool ReadFile(const QString& path, QByteArray* out, QString* why) {
  QFile f(path);
  if (!Open(f, why)) return false;
  *out = f.readAll();
  // readAll has no way to report a failure, so the file's error state tells an empty file from an
  // unreadable one.
  if (f.error() != QFileDevice::NoError) {
    *why = f.errorString();
    return false;
  }
  return true;
}

bool ReadTableStart(const QString& path, QByteArray* head, Header* h, qint64* size, QString* why) {
  QFile f(path);
  QString system;
  const auto cannot = [&] {
    *why = QStringLiteral("cannot read %1: %2").arg(path, system);
    return false;
  };
  if (!Open(f, &system)) return cannot();
  const int fd = f.handle();
  *size = f.size();
  bool failed = false;
  // Notes that a read failed, since ReadTable's own false cannot tell an unreadable file from a
  // table it refuses.
  const auto read = [&](qint64 at, char* to, qint64 n) {
    const qint64 got = ReadAt(fd, at, to, n, &system);
    failed = failed || got < 0;
    return got;
  };
  QByteArray start(std::min(*size, kMaxPlainHeader), Qt::Uninitialized);
  const qint64 got = read(0, start.data(), start.size());
  if (got < 0) return cannot();
  QString wrong;
  if (!ReadTable(start.constData(), got, *size, read, h, &wrong)) {
    if (failed) return cannot();
    *why = UnusableText(path, wrong);
    return false;
  }
  // A stated header longer than the field list is read whole.
  const qint64 flagStart = h->FlagStart();
  // start holds at most 8225 bytes while a stated header may reach 65535, so one of 9000 is
  // fetched again.
  if (start.size() < flagStart) {
    start.resize(flagStart);
    if (read(0, start.data(), flagStart) != flagStart) {
      if (system.isEmpty()) system = QStringLiteral("the file changed while it was read");
      return cannot();
    }
  }
  start.truncate(flagStart);
  *head = std::move(start);
  return true;
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* why) {
  QFile f(path);
  // flush pushes out what QFile still buffers, so a failed write shows here and not after true was
  // returned.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
    *why = f.errorString();
    f.close();
    QFile::remove(path);
    return false;
  }
  return true;
}

}  // namespace dbf
