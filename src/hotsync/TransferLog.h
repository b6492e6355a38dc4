#pragma once
// Which queued transfers of one HotSync were reported done. HotSync Manager
// runs the transfers a control queued in the order queued and reports each
// with one status 3 (arg 0 done, 1 failed). A report names no transfer, so
// a done report goes to the first unreported transfer that can have been
// it: an upload only once its PC file has been replaced since it was
// queued. A lost report (the HotSync ended, or it never came) therefore
// never makes an upload that did not arrive count as done; a transfer never
// reported counts as not done. Shared by the unattended engine and the
// attended upload to decide which groups arrived whole.
#include <QList>
#include <QString>
#include <QStringList>

class TransferLog {
 public:
  enum class State { Queued, Done, Failed };

  void Clear() { entries_.clear(); }
  // One more transfer of group (any number the caller chooses); for an
  // upload, the PC file as it is now is remembered.
  void Queued(int group, const QString& path, bool upload = false);
  // A status 3: done (arg 0) or failed. A failure goes to the first
  // unreported transfer; a done report to the first unreported download or
  // replaced upload, and to the first unreported transfer (as failed) when
  // no upload is replaced. A report beyond the last transfer is ignored.
  void Reported(bool done);

  int Count() const { return int(entries_.size()); }
  int Outstanding() const;  // queued and not reported
  // Every transfer of group was queued and reported done (at least one).
  bool GroupComplete(int group) const;
  bool GroupQueued(int group) const;
  // A transfer of group was reported failed (the handheld could not send
  // it, as when it has no such table), not merely left unreported.
  bool GroupFailed(int group) const;

  // Why the transfers of group that were not reported done did not
  // arrive, as far as the PC can tell: a failure reported while another
  // program held the upload's PC file (the report names no reason, but
  // the desktop cannot replace a held file), a failure with its file free
  // (the handheld did not send it: it has no such table, or could not
  // read it), or no report at all. Each file name once, in queue order.
  struct Missing {
    QStringList notSent;
    QStringList held;
    QStringList heldWhy;  // what held each of held, as the lock test says
    QStringList lost;
  };
  Missing WhyMissing(int group) const;
  // Every transfer queued so far was reported done.
  bool AllDone() const;
  // The paths of the transfers of group, in order.
  QStringList Paths(int group) const;
  // Whether the file of an upload of group queued for path has been
  // replaced (or rewritten) since it was queued: only such a file needs
  // putting back when its group did not arrive whole.
  bool Replaced(int group, const QString& path) const;
  // The transfers not reported done, as "path (failed)" or "path (not
  // done)"; only those of the groups for which inGroup is true, when given.
  QStringList Unfinished(bool (*inGroup)(int) = nullptr) const;

 private:
  struct Entry {
    int group;
    QString path;
    bool upload;
    QString before;  // the upload's file when queued
    State state;
    QString held{};  // a failed upload's file was held when it was reported: by what
  };
  static QString Signature(const QString& path);
  QList<Entry> entries_;
};
