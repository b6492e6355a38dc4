#pragma once
// The program's clock, to the second: one place that tests can set.
#include <QDateTime>
#include <functional>

namespace basCommon {

// The local date and time now, without milliseconds.
QDateTime Now();

// Replaces the clock until reset with an empty function (tests).
void SetClock(std::function<QDateTime()> clock);

}  // namespace basCommon
