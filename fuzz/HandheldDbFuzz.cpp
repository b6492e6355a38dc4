// Reads any bytes as a handheld database. A database the reader accepts
// must become a table that reads back with the same fields and records:
// nothing accepted may be lost on the way to the PC's table.
#include <QByteArray>
#include <QDate>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "handheldsim/PalmDb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  palmdb::Table t;
  QString error;
  if (!palmdb::ReadPdb(bytes, &t, &error)) return 0;
  palmdb::Table back;
  if (!palmdb::TableFromDbf(palmdb::DbfFromTable(t, QDate(2024, 1, 1)), &back, &error)) std::abort();
  if (back.fields.size() != t.fields.size() || back.records != t.records) std::abort();
  return 0;
}
