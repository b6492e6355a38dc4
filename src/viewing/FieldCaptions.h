#pragma once
// Readable captions of the table fields for the two viewers: the grid
// header of a column and the label of a record row (ending in ":"). The
// list is chosen by the table flag of the viewer's request, tried in a fixed order; a name
// is matched whole, without regard to case, and a name the list does not
// know comes back unchanged.
#include <QString>

#include "forms/TableRequest.h"

namespace captions {

struct Entry {
  const char* field;
  const char* header;
  const char* label;  // nullptr: the header followed by ":"
};

struct List {
  const Entry* entries;
  int count;
};

// The list of the first table flag that is set, in the order order headers,
// order lines, header audit, line audit, handheld totals, customers, items,
// bar-code index, sales tax, setup, print spooler, print settings,
// payments, company, links; nullptr when none of these is set.
const List* ForFlags(const forms::TableRequest& request);

// The grid header of a field name under the request's flags.
QString GridHeader(const forms::TableRequest& request, const QString& name);
// The record label of a field name; a name without an entry stays as it is.
QString RecordLabel(const forms::TableRequest& request, const QString& name);

}  // namespace captions
