#pragma once
// Order tables that tell which set they came from: set "B" of three orders
// holds the headers B1, B2, B3 and, for order k, k lines coded Bk. A pair of
// tables read back names its set, "empty" for no orders, or says how the
// headers and lines disagree; a backup folder can hold a set too.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

#include "ProgramFolder.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

struct OrderSet {
  QString tag;
  int orders;

  QStringList Headers() const {
    QStringList out;
    for (int k = 1; k <= orders; ++k) out << tag + QString::number(k);
    return out;
  }
  QStringList Lines() const {
    QStringList out;
    for (int k = 1; k <= orders; ++k)
      for (int i = 0; i < k; ++i) out << tag + QString::number(k);
    return out;
  }

  // Writes the set's order tables into folder (ending in "/"), each the
  // empty table of emptyFolder with the records appended.
  bool Put(const QString& emptyFolder, const QString& folder) const {
    const struct {
      QLatin1String table;
      const char* field;
      QStringList codes;
    } tables[] = {{tableset::KEMORHDR, "H_ORDCODE", Headers()}, {tableset::KEMORLIN, "L_ORDCODE", Lines()}};
    for (const auto& t : tables) {
      const QString path = folder + t.table;
      if (!WriteAll(path, ReadAll(emptyFolder + t.table))) return false;
      DBFEdit e;
      if (!e.FileOpen(path)) return false;
      for (const QString& c : t.codes) {
        e.Go(-5);
        e.WriteData(QString::fromLatin1(t.field), c);
        e.UpDate();
      }
      e.FileClose();
      if (!e.LastError().isEmpty()) return false;
    }
    return true;
  }
};

// A complete backup folder of that stamp in the backup folder, holding set
// s; the other tables a backup holds are the empty copies of DBFEmpty.
inline QString PutBackup(const QString& stamp, const OrderSet& s) {
  const QString folder = storage::Folders().BackupPath + stamp + QLatin1Char('/');
  QDir().mkpath(folder);
  for (const auto& t : tableset::BackupTables) WriteAll(folder + t, ReadAll(storage::Folders().DBFEmptyPath + t));
  EXPECT_TRUE(s.Put(storage::Folders().DBFEmptyPath, folder));
  WriteAll(folder + "Backup.txt", "CLEAR\r\n");
  return folder;
}

// The set whose order tables folder holds, among sets.
inline std::string WhichSet(const QString& folder, const QList<OrderSet>& sets) {
  const QStringList headers = TableColumn(folder + tableset::KEMORHDR, "H_ORDCODE");
  const QStringList lines = TableColumn(folder + tableset::KEMORLIN, "L_ORDCODE");
  if (headers.isEmpty() && lines.isEmpty()) return "empty";
  for (const OrderSet& s : sets)
    if (headers == s.Headers() && lines == s.Lines()) return s.tag.toStdString();
  return QStringLiteral("headers %1 with lines %2")
      .arg(headers.join(QLatin1Char(',')), lines.join(QLatin1Char(',')))
      .toStdString();
}
