#include "hhstatus/SystemSummary.h"

#include <QLabel>
#include <QVariant>
#include <algorithm>

#include "runtime/MergeJournal.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

namespace basCommon {

void ShowSystemSummary(QLabel* customers, QLabel* items, QLabel* orders) {
  DBFEdit table;
  // A merge that waits leaves uploaded records in a table beside (or in
  // place of) the PC's own: its count is then told as one that waits.
  const QStringList held = mergejournal::Held(storage::Folders().DBFPath);
  const struct {
    QLabel* label;
    const char* file;
  } rows[] = {{customers, "KEMCUST.DBF"}, {items, "KEMITEM.DBF"}, {orders, "KEMORHDR.DBF"}};
  for (const auto& r : rows) {
    qint32 count = 0;
    if (table.FileOpen(storage::Folders().DBFPath + QLatin1String(r.file))) count = table.NoRecords;
    table.FileClose();
    QString text = QString::number(count) + QLatin1Char(' ') + LoadResString(r.label->property("Tag").toInt());
    if (held.contains(QLatin1String(r.file), Qt::CaseInsensitive)) text += QLatin1Char(' ') + LoadResString(2124);
    r.label->setText(text);
    r.label->resize(std::max(r.label->width(), r.label->sizeHint().width()), r.label->height());
  }
}

}  // namespace basCommon
