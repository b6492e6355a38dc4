#include "handheld/LiveHeld.h"

#include <QFileInfo>
#include <QSet>

#include "hotsync/MergeGroups.h"
#include "hotsync/TakenOrders.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/TableSet.h"

namespace liveheld {

namespace {

constexpr int kResHoldsOrders = 26093;  // %1 the user, %2 orders, %3 audit records
constexpr int kResNotLearnt = 26094;    // %1 the user, %2 the tables

// The trimmed field of every record of the table at path; false where it
// cannot be read.
bool ReadColumn(const QString& path, const char* field, QStringList* out) {
  DBFEdit t;
  if (!t.FileOpenToRead(files::Find(path))) return false;
  const int k = t.FieldOf(QString::fromLatin1(field));
  bool ok = k > 0;
  for (qint32 r = 1; ok && r <= t.NoRecords; ++r) {
    ok = t.Go(r);
    if (ok) *out << t.GetData(QString::fromLatin1(field)).toString().trimmed();
  }
  t.FileClose();
  return ok;
}

// The records of the table at path; -1 where it cannot be read.
qint32 RecordsOf(const QString& path) {
  DBFEdit t;
  if (!t.FileOpenToRead(files::Find(path))) return -1;
  const qint32 n = t.NoRecords;
  t.FileClose();
  return n;
}

}  // namespace

QStringList Tables() {
  QStringList out;
  for (mergegroups::Group g : {mergegroups::Group::Orders, mergegroups::Group::Audits})
    for (const mergegroups::Table& t : mergegroups::Of(g).tables) out << QString(t.table);
  return out;
}

Held Count(const QString& folder, const QString& user, const QStringList& notArrived) {
  Held held;
  const auto arrived = [&](const QString& table) {
    if (!notArrived.contains(table, Qt::CaseInsensitive)) return true;
    held.unread << table;
    return false;
  };
  // Taken is what the list names and the PC still holds or has sent: an
  // order a restore or a PC clear took out of the PC is the handheld's
  // alone again, and the install would erase it.
  const QSet<QString> holds = takenorders::HeldBefore();
  QSet<QString> taken;
  for (const takenorders::Entry& e : takenorders::Entries(user))
    if (e.sent || holds.contains(e.code)) taken.insert(e.code);
  QSet<QString> orders;
  const std::pair<QString, const char*> orderTables[]{{QString(tableset::KEMORHDR), "H_ORDCODE"},
                                                      {QString(tableset::KEMORLIN), "L_ORDCODE"}};
  for (const auto& [table, field] : orderTables) {
    if (!arrived(table)) continue;
    QStringList codes;
    if (!ReadColumn(files::Join(folder, table), field, &codes)) {
      held.unread << table;
      continue;
    }
    // Lines without their header are an order too: theirs would go as well.
    for (const QString& c : codes)
      if (!taken.contains(c)) orders.insert(c);
  }
  held.orders = int(orders.size());
  for (const mergegroups::Table& t : mergegroups::Of(mergegroups::Group::Audits).tables) {
    const QString table(t.table);
    if (!arrived(table)) continue;
    const qint32 n = RecordsOf(files::Join(folder, table));
    if (n < 0)
      held.unread << table;
    else
      held.audits += n;
  }
  return held;
}

QString RefusalMessage(const Held& held, const QString& user) {
  if (held.Any())
    return LoadResString(kResHoldsOrders).arg(user, QString::number(held.orders), QString::number(held.audits));
  return LoadResString(kResNotLearnt).arg(user, held.unread.join(QStringLiteral(", ")));
}

}  // namespace liveheld
