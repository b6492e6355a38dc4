#include "hhstatus/SystemSummary.h"

#include <QLabel>
#include <QVariant>

#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

namespace basCommon {

void ShowSystemSummary(QLabel* customers, QLabel* items, QLabel* orders) {
  DBFEdit table;
  const struct {
    QLabel* label;
    const char* file;
  } rows[] = {{customers, "KEMCUST.DBF"}, {items, "KEMITEM.DBF"}, {orders, "KEMORHDR.DBF"}};
  for (const auto& r : rows) {
    qint32 count = 0;
    if (table.FileOpen(storage::Folders().DBFPath + QLatin1String(r.file))) count = table.NoRecords;
    table.FileClose();
    r.label->setText(QString::number(count) + QLatin1Char(' ') +
                     LoadResString(r.label->property("Tag").toInt()));
  }
}

}  // namespace basCommon
