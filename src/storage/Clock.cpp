/*
 * Serves the time from a settable function, or from the system clock while none is set.
 */
#include "Clock.h"

namespace basCommon {

namespace {
std::function<QDateTime()>& ClockFn() {
  static std::function<QDateTime()> fn;
  return fn;
}
}  // namespace

void SetClock(std::function<QDateTime()> clock) { ClockFn() = std::move(clock); }

QDateTime Now() {
  QDateTime t = ClockFn() ? ClockFn()() : QDateTime::currentDateTime();
  const QTime tm = t.time();
  // Rebuilt from whole parts: 12:00:05.900 becomes 12:00:05.
  return QDateTime(t.date(), QTime(tm.hour(), tm.minute(), tm.second()));
}

}  // namespace basCommon
