#include "DbfFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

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
  if (f.error() != QFileDevice::NoError) {
    *why = f.errorString();
    return false;
  }
  return true;
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* why) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
    *why = f.errorString();
    f.close();
    QFile::remove(path);
    return false;
  }
  return true;
}

}  // namespace dbf
