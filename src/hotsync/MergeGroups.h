#pragma once
// The groups of tables whose earlier PC records an upload's merge adds back
// after the uploaded ones: each table with the dump it goes through and its
// saved copy, by group, in the order the merge windows take them, and the
// group's place among the upload templates' groups (the unattended
// queue names its own, UnattendedQueue::QueueGroupOf). A group is merged whole or not at all, so that headers never
// stand without their lines. The one list the unattended engine, the
// attended upload, the pending merge, the merge windows, the start and the
// tests read; the names themselves are tableset's, each copy's by the
// door's rule (mergejournal::SavedCopyOf), which the compiler holds them to.
#include <QLatin1String>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "hotsync/AppendGroups.h"
#include "hotsync/UploadTemplate.h"
#include "runtime/MergeJournal.h"
#include "storage/TableSet.h"

namespace mergegroups {

enum class Group { Orders, Audits, HandheldTotals };

struct Table {
  QLatin1String table, dump, copy;  // file names in the data folder
};

struct Merged {
  Group group;
  bool AppendGroups::*chosen;           // the flag that chooses it for a merge
  UploadTemplate::Group uploadGroup;    // its group of the upload templates
  QList<Table> tables;
};

namespace detail {
namespace ts = tableset;
inline constexpr Table kOrders[]{{ts::KEMORHDR, ts::OLDHDR_TXT, ts::KEMORHDR_DAP},
                                 {ts::KEMORLIN, ts::OLDLIN_TXT, ts::KEMORLIN_DAP}};
inline constexpr Table kAudits[]{{ts::KEMAUDTH, ts::OLDAUDTH_TXT, ts::KEMAUDTH_DAP},
                                 {ts::KEMAUDTL, ts::OLDAUDTL_TXT, ts::KEMAUDTL_DAP}};
inline constexpr Table kHandheldTotals[]{{ts::KEMAUDHH, ts::OLDAUDHH_TXT, ts::KEMAUDHH_DAP}};

template <std::size_t n>
constexpr bool CopiesOfTheirTables(const Table (&tables)[n]) {
  for (const Table& t : tables)
    if (!ts::IsCopyOf(t.copy, t.table)) return false;
  return true;
}
static_assert(CopiesOfTheirTables(kOrders) && CopiesOfTheirTables(kAudits) && CopiesOfTheirTables(kHandheldTotals),
              "a merged table's copy is named by the copy rule");

// The door of the record (runtime/, below this floor) holds each group
// whole from a list of its own: each group here is one of its groups.
template <std::size_t n>
constexpr bool HeldWholeByTheDoor(const Table (&tables)[n]) {
  std::array<std::string_view, n> names{};
  for (std::size_t i = 0; i < n; ++i) names[i] = {tables[i].table.data(), std::size_t(tables[i].table.size())};
  return mergejournal::IsTableGroup(names);
}
static_assert(HeldWholeByTheDoor(kOrders) && HeldWholeByTheDoor(kAudits) && HeldWholeByTheDoor(kHandheldTotals),
              "the record's door holds each merged group whole");

template <std::size_t n>
QList<Table> ListOf(const Table (&tables)[n]) {
  return QList<Table>(std::begin(tables), std::end(tables));
}
}  // namespace detail

inline const QList<Merged>& All() {
  static const QList<Merged> groups{
      {Group::Orders, &AppendGroups::orders, UploadTemplate::Orders, detail::ListOf(detail::kOrders)},
      {Group::Audits, &AppendGroups::audits, UploadTemplate::Audits, detail::ListOf(detail::kAudits)},
      {Group::HandheldTotals, &AppendGroups::handheldTotals, UploadTemplate::HandheldTotals,
       detail::ListOf(detail::kHandheldTotals)},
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
