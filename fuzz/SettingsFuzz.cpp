// Reads any bytes as the settings file. Whatever the file holds, the purge
// age stays one the setup window offers (the switches are bool: on or off).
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
  if (storage::State().PurgeDays < 1 || storage::State().PurgeDays > 365) std::abort();
  // Every line read leaves a usable last reset behind.
  if (size > 0 && !storage::State().LastReset.isValid()) std::abort();
  return 0;
}
