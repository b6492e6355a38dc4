// Reads any bytes as an unattended HotSync template. A template is taken
// whole or not at all, and its switches are on or off.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "hotsync/UnattendedTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace UnattendedTemplate;
  Settings before;
  before.RemoteSelSettings = QStringLiteral("kept");
  Settings s = before;
  QString error;
  const Result r = Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &s, &error);
  if (r == Result::Missing) std::abort();
  if (r == Result::BadValue) {
    if (error.isEmpty() || s.RemoteSelSettings != before.RemoteSelSettings || s.RemoteSelect != 0 ||
        s.UploadSelect != 0 || s.RemoteClearSelect != 0)
      std::abort();
    return 0;
  }
  for (qint16 flag : {s.RemoteSelect, s.UploadSelect, s.RemoteClearSelect})
    if (flag != 0 && flag != -1) std::abort();
  return 0;
}
