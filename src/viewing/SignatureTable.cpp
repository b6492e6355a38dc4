/*
 * Makes, reduces and removes the signature viewer's work table. MakeWorkTable must run before
 * FilterWorkTable, which opens the copy and keeps the orders for which PicturePath finds a bitmap.
 * Both report failure through *error, which is written only when they return false.
 */
#include "SignatureTable.h"

#include <QFile>
#include <QFileInfo>

#include "dbf/DbfFile.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace signatures {

QString WorkTablePath() { return files::Find(storage::Folders().DBFPath + QLatin1String(tableset::SignTable)); }

QString PicturePath(const QString& orderCode) {
  const QString code = orderCode.trimmed();
  // Tested after trimming and before the path is joined, so " A100 " leads to A100.bmp while a
  // code with a separator is never looked up.
  if (!files::IsValidTypedName(code)) return QString();
  const QString path = files::Find(storage::Folders().ImagesPath + code + QStringLiteral(".bmp"));
  // isFile also turns away a folder that bears the picture's name.
  return QFileInfo(path).isFile() ? path : QString();
}

bool MakeWorkTable(QString* error) {
  const QString target = WorkTablePath();
  if (QFileInfo::exists(target) && !QFile::remove(target)) {
    *error = QStringLiteral("%1: %2").arg(target, QStringLiteral("an earlier copy cannot be removed"));
    return false;
  }
  const QString source = files::Find(storage::Folders().DBFPath + QLatin1String(tableset::KEMORHDR));
  QByteArray bytes;
  QString system;
  if (!dbf::ReadFile(source, &bytes, &system)) {
    *error = QStringLiteral("%1: %2").arg(source, system);
    return false;
  }
  // The copy is refused under the table's own name, as any reader refuses it.
  dbf::Header h;
  // The bytes are parsed before anything is written, so an unusable source leaves no work table
  // behind.
  if (!dbf::ReadTable(bytes, &h, &system)) {
    *error = dbf::UnusableText(source, system);
    return false;
  }
  QString why;
  if (!saferewrite::WriteWhole(target, bytes, &why)) {
    *error = QStringLiteral("%1: %2").arg(target, why);
    return false;
  }
  return true;
}

bool FilterWorkTable(DBFEdit& table, QString* error) {
  const QString path = WorkTablePath();
  if (!table.FileOpen(path)) {
    *error = table.LastError();
    return false;
  }
  table.Go(-1);
  // Read once, so the loop takes exactly n steps while records are being marked; an empty table
  // goes straight to ReIndex.
  const qint32 n = table.NoRecords;
  for (qint32 i = 0; i < n; ++i) {
    if (PicturePath(table.GetData(QStringLiteral("H_ORDCODE")).toString()).isEmpty()) table.DeleteRecord();
    table.Go(-4);
  }
  if (!table.ReIndex(path)) {
    *error = table.LastError();
    table.FileClose();
    return false;
  }
  return true;
}

void RemoveWorkTable() {
  const QString path = WorkTablePath();
  if (QFileInfo::exists(path)) QFile::remove(path);
}

}  // namespace signatures
