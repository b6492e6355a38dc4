#pragma once
// The counts of the System Summary page: customers, items and orders.
class QLabel;

namespace basCommon {

// Writes into each label the record count of its table, a blank and the
// text of the label's Tag (KEMCUST.DBF, KEMITEM.DBF, KEMORHDR.DBF in turn).
// A table that cannot be opened counts 0; one a merge that waits holds
// says so after its count. A label widens to its whole text as far as
// rightEdge (in its parent, pixels; -1 for no edge); a text longer still
// takes a smaller size with the other counts, a point a step down to 8
// points, and past that ends at the edge, whole in its tool tip.
void ShowSystemSummary(QLabel* customers, QLabel* items, QLabel* orders, int rightEdge = -1);

}  // namespace basCommon
