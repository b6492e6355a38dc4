// Opens any bytes as a table and drives every member over it: reading each
// record and field, sorting, appending, deleting and packing. The table must
// fail cleanly or work; it must never read or write out of bounds.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "runtime/FileNumbers.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

namespace {

const QString& WorkFolder() {
  // tmpfs where there is one: the pack and the sort sync their files.
  static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                               ? QStringLiteral("/dev/shm/kem-fuzz-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/kem-fuzz-XXXXXX"));
  static const QString path = dir.path() + QLatin1Char('/');
  return path;
}

void Scan(DBFEdit& db) {
  for (qint32 r = 1; r <= db.NoRecords; ++r) {
    db.Go(r);
    for (int k = 0; k <= db.NoFields() + 1; ++k) {
      db.GetData(k);
      db.FieldName(k);
      db.FieldLength(k);
      db.GetFieldType(k);
    }
    db.GetData(QStringLiteral("C_"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString table = WorkFolder() + QStringLiteral("KEMCUST.DBF");
  {
    QFile f(table);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  DBFEdit db;
  if (db.FileOpen(table)) {
    Scan(db);
    for (qint32 code : {-1, -2, -3, -4, 0, -6}) db.Go(code);
    db.SortFile(1, -1);
    db.Go(-2);
    db.KillEOFFlag();
    db.Go(-5);
    db.WriteData(1, QStringLiteral("FUZZ"));
    db.WriteData(db.NoFields(), 12.5);
    db.UpDate();
    db.Go(1);
    db.DeleteRecord();
    db.ReIndex(table);
    if (db.FileOpen(table)) Scan(db);
    db.FileClose();
  }
  // The same bytes as a memo file holding a signature.
  storage::FolderPaths folders;
  folders.AppPath = WorkFolder();
  storage::ReplaceFolders(folders);
  db.GetDBTImage(table, 0);
  db.GetDBTImage(table, 1);
  storage::ReplaceFolders({});
  filenumbers::CloseAll();
  return 0;
}
