#pragma once
// The search key of the customer and item tables: which field it is built
// from (the choice stored in the setup table) and the rewrite of every
// record's key from the chosen field.
#include <QList>
#include <QString>
#include <functional>

#include "hotsync/PendingMerge.h"

namespace configurator {

struct SearchChoice {
  int textId;      // the choice's text in the string table ("Code" ...)
  QString source;  // the field the key is built from
};

// What the customer and item configurator windows differ in.
struct MasterTable {
  QString table;        // "KEMCUST.DBF"
  QString keyField;     // "C_SEARCH"
  QString setupField;   // "SU_SRCHCUS"
  QList<SearchChoice> choices;
};
const MasterTable& CustomerTable();
const MasterTable& ItemTable();

// Every record's key (whatever its deletion mark) set to the source field
// of the choice whose text equals choice (case ignored), as stored: as
// wide as that field, spaces and case kept, padded or cut to the key's
// width. A choice that matches none leaves the keys as they are. Fields
// by name. The rewrite goes to a copy beside the table that replaces it
// when complete: on failure the table is unchanged and *error says why.
// storeCheck (tests) is asked before each record is written back; false
// fails that write. merged is told what the finish of a merge that waited
// for the table left, before the table is read.
bool RewriteSearchKeys(const QString& path, const MasterTable& master, const QString& choice, QString* error,
                       const std::function<bool(qint32 record)>& storeCheck = {},
                       const pendingmerge::Tell& merged = {});

// The setup table's first record (a blank one appended when it has none):
// reads the stored choice, or writes one.
bool ReadSetupChoice(const QString& setupPath, const QString& field, QString* value, QString* error);
bool WriteSetupChoice(const QString& setupPath, const QString& field, const QString& value, QString* error);

}  // namespace configurator
