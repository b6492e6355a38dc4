// Reads any bytes as the settings file. Whatever the file holds, the purge
// age stays one the setup window offers and the switches stay on or off.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "storage/IniFile.h"
#include "storage/StorageState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace basCommon;
  ResetModuleVariables();
  ReadIniBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (PurgeDays < 1 || PurgeDays > 365) std::abort();
  for (qint16 flag : {PurgeBackup, RemoteSelect, RemoteClearSelect, UploadSelect, UpdateDemoTemplates})
    if (flag != 0 && flag != -1) std::abort();
  // Every line read leaves a usable last reset behind.
  if (size > 0 && !LastReset.isValid()) std::abort();
  return 0;
}
