#pragma once
// Which queued transfers of one HotSync were reported done. HotSync Manager
// runs the transfers a control queued in the order queued and reports each
// with one status 3 (arg 0 done, 1 failed), so the n-th report belongs to
// the n-th transfer; a transfer never reported (the HotSync ended first, or
// the report was lost) counts as not done. Shared by the unattended engine
// and the attended upload to decide which groups arrived whole.
#include <QList>
#include <QString>
#include <QStringList>

class TransferLog {
 public:
  enum class State { Queued, Done, Failed };

  void Clear() { entries_.clear(); }
  // One more transfer of group (any number the caller chooses).
  void Queued(int group, const QString& path);
  // The next transfer not yet reported: done or failed. A report beyond
  // the last queued transfer is ignored.
  void Reported(bool done);

  int Count() const { return int(entries_.size()); }
  int Outstanding() const;  // queued and not reported
  // Every transfer of group was queued and reported done (at least one).
  bool GroupComplete(int group) const;
  bool GroupQueued(int group) const;
  // Every transfer queued so far was reported done.
  bool AllDone() const;
  // The paths of the transfers of group, in order.
  QStringList Paths(int group) const;
  // The transfers not reported done, as "path (failed)" or "path (not done)".
  // Only the transfers of the groups for which inGroup is true, when given.
  QStringList Unfinished(bool (*inGroup)(int) = nullptr) const;

 private:
  struct Entry {
    int group;
    QString path;
    State state;
  };
  QList<Entry> entries_;
};
