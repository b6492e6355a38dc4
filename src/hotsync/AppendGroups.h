#pragma once
// Which groups of order tables an upload brought, so that the merge windows
// add the PC's earlier records back to those and to no others. Both
// uploads open the merge windows on this value: the unattended engine with
// the groups it counted, the upload form with the groups the operator chose
// that arrived whole.
struct AppendGroups {
  bool orders = false;          // order headers and lines
  bool audits = false;          // the two order audits
  bool handheldTotals = false;  // the handheld totals

  bool operator==(const AppendGroups&) const = default;
};
