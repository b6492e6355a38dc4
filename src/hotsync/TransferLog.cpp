#include "TransferLog.h"

void TransferLog::Queued(int group, const QString& path) { entries_.append(Entry{group, path, State::Queued}); }

void TransferLog::Reported(bool done) {
  for (Entry& e : entries_)
    if (e.state == State::Queued) {
      e.state = done ? State::Done : State::Failed;
      return;
    }
}

int TransferLog::Outstanding() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.state == State::Queued;
  return n;
}

bool TransferLog::GroupComplete(int group) const {
  bool any = false;
  for (const Entry& e : entries_) {
    if (e.group != group) continue;
    if (e.state != State::Done) return false;
    any = true;
  }
  return any;
}

bool TransferLog::GroupQueued(int group) const {
  for (const Entry& e : entries_)
    if (e.group == group) return true;
  return false;
}

bool TransferLog::AllDone() const {
  for (const Entry& e : entries_)
    if (e.state != State::Done) return false;
  return true;
}

QStringList TransferLog::Paths(int group) const {
  QStringList out;
  for (const Entry& e : entries_)
    if (e.group == group) out.append(e.path);
  return out;
}

QStringList TransferLog::Unfinished(bool (*inGroup)(int)) const {
  QStringList out;
  for (const Entry& e : entries_)
    if (e.state != State::Done && (!inGroup || inGroup(e.group)))
      out.append(e.path + (e.state == State::Failed ? QStringLiteral(" (failed)") : QStringLiteral(" (not done)")));
  return out;
}
