#pragma once
// The groups of tables whose earlier PC records an upload's merge adds back
// after the uploaded ones: each table with the dump it goes through and its
// saved copy, by group, in the order the merge windows take them. A group
// is merged whole or not at all, so that headers never stand without their
// lines. The one list the unattended engine, the attended upload, the
// pending merge, the merge windows and the tests read.
#include <QLatin1String>
#include <QList>
#include <QString>

#include "hotsync/AppendGroups.h"
#include "storage/TableSet.h"

namespace mergegroups {

enum class Group { Orders, Audits, HandheldTotals };

struct Table {
  QLatin1String table, dump, copy;  // file names in the data folder
};

struct Merged {
  Group group;
  bool AppendGroups::*chosen;  // the flag that chooses it for a merge
  int uploadGroup;             // its group of the upload templates (UploadTemplate::Group)
  int queueGroup;              // its group of the unattended queue (UnattendedQueue::Group)
  QList<Table> tables;
};

inline const QList<Merged>& All() {
  namespace ts = tableset;
  // The numbers are those of UploadTemplate::Group and UnattendedQueue::Group.
  static const QList<Merged> groups{
      {Group::Orders, &AppendGroups::orders, 0, 1,
       {{ts::KEMORHDR, ts::OLDHDR_TXT, ts::KEMORHDR_DAP}, {ts::KEMORLIN, ts::OLDLIN_TXT, ts::KEMORLIN_DAP}}},
      {Group::Audits, &AppendGroups::audits, 1, 2,
       {{ts::KEMAUDTH, ts::OLDAUDTH_TXT, ts::KEMAUDTH_DAP}, {ts::KEMAUDTL, ts::OLDAUDTL_TXT, ts::KEMAUDTL_DAP}}},
      {Group::HandheldTotals, &AppendGroups::handheldTotals, 2, 3,
       {{ts::KEMAUDHH, ts::OLDAUDHH_TXT, ts::KEMAUDHH_DAP}}},
  };
  return groups;
}

inline const Merged& Of(Group g) { return All()[int(g)]; }

// The group table (a file name) belongs to; nullptr for none.
inline const Merged* GroupOf(const QString& table) {
  for (const Merged& m : All())
    for (const Table& t : m.tables)
      if (table.compare(t.table, Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}

// The groups for which chosen(group) holds, as the merge windows take them.
template <class F>
AppendGroups GroupsWhere(F chosen) {
  AppendGroups out;
  for (const Merged& m : All()) out.*m.chosen = chosen(m);
  return out;
}

// The tables of the groups chosen, in order.
inline QList<QLatin1String> TablesOf(const AppendGroups& chosen) {
  QList<QLatin1String> out;
  for (const Merged& m : All())
    if (chosen.*m.chosen)
      for (const Table& t : m.tables) out << t.table;
  return out;
}

}  // namespace mergegroups
