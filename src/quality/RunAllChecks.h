#pragma once
// The table checks of a whole series run unseen, for the quality-check gate
// until the Configurator runs them itself.
#include <QString>

namespace tableprep {
class PrepProgress;
}

namespace quality {

class ResultModel;

// Runs, as the Configurator's check of all processes does, the customer,
// item, sales tax, payment and bar-code checks in that order into one list,
// without a results window and without unloading any window (the
// requester's stays open). The tables are prepared (sorted, the bar-code
// index rebuilt) as by every check; progress goes to progress, or to the
// progress window when it is nullptr.
//
// QCFatalFound is cleared first and is set afterwards exactly when a
// "Fatal" row was written; the requester clears it when it stops. A table
// that is missing or cannot be read is a "Fatal" row. The result is true
// when a "Fatal" row was written; *error (when given) then holds the
// problem and issue of every Fatal row, one row a paragraph, for the
// requester's message. While another check runs nothing is checked: the
// result is true (nothing may pass unchecked), QCFatalFound is left as it
// was and *error says that a check is running.
//
// rows, when given, receives every row of the series (Fatal and Warn).
bool RunAllChecksUnseen(QString* error, ResultModel* rows = nullptr, tableprep::PrepProgress* progress = nullptr);

}  // namespace quality
