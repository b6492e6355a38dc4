#pragma once
// The counts of the System Summary page: customers, items and orders.
class QLabel;

namespace basCommon {

// Writes into each label the record count of its table, a blank and the
// text of the label's Tag (KEMCUST.DBF, KEMITEM.DBF, KEMORHDR.DBF in turn).
// A table that cannot be opened counts 0; one a merge that waits holds
// says so after its count, and its label widens to the whole text.
void ShowSystemSummary(QLabel* customers, QLabel* items, QLabel* orders);

}  // namespace basCommon
