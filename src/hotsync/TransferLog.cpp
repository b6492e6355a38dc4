/*
 * Matches a stream of anonymous done or failed reports to a queue of file transfers, and answers
 * which groups of them arrived. Queued stores an upload with a signature of its PC file, so it
 * must be called before the transfer can touch that file; Reported later compares signatures to
 * choose the entry a report belongs to. The other methods only read the entries and leave their
 * states alone.
 */
#include "TransferLog.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "runtime/FileLock.h"
#include "runtime/Files.h"

QString TransferLog::Signature(const QString& path) {
  // Identity, size and time of change to the nanosecond: a file replaced
  // or rewritten since shows a different one.
  struct stat st {};
  // A file that cannot be examined gives "-", so an upload that creates its file shows as changed,
  // while one still absent does not.
  if (::stat(QFile::encodeName(files::Find(path)).constData(), &st) != 0) return QStringLiteral("-");
  return QStringLiteral("%1:%2:%3:%4.%5")
      .arg(st.st_dev)
      .arg(st.st_ino)
      .arg(st.st_size)
      .arg(st.st_mtim.tv_sec)
      .arg(st.st_mtim.tv_nsec);
}

void TransferLog::Queued(int group, const QString& path, bool upload) {
  entries_.append(Entry{group, path, upload, upload ? Signature(path) : QString(), State::Queued});
}

// With uploads A and B and download C queued and only B's file replaced, a first done report marks
// B, a second marks C, and a third, finding A unchanged, marks A failed.
void TransferLog::Reported(bool done) {
  Entry* first = nullptr;
  for (Entry& e : entries_) {
    if (e.state != State::Queued) continue;
    if (!first) first = &e;
    // A failure needs no search: it belongs to the first entry still queued.
    if (!done) break;
    if (!e.upload || Signature(e.path) != e.before) {
      e.state = State::Done;
      return;
    }
  }
  if (!first) return;
  first->state = State::Failed;
  // Asked at once, while what made the transfer fail still holds it.
  QString why;
  if (first->upload && filelock::Test(files::Find(first->path), &why) == filelock::State::Locked)
    first->held = why.isEmpty() ? first->path : why;
}

// Names are compared without path or case, and within each list only, so one name can appear in
// two lists. A reason is added only together with its name, which keeps held and heldWhy in step.
TransferLog::Missing TransferLog::WhyMissing(int group) const {
  Missing out;
  const auto add = [](QStringList* list, const QString& name) {
    if (list->contains(name, Qt::CaseInsensitive)) return false;
    list->append(name);
    return true;
  };
  for (const Entry& e : entries_) {
    if (e.group != group || e.state == State::Done) continue;
    const QString name = QFileInfo(e.path).fileName();
    if (e.state == State::Queued)
      add(&out.lost, name);
    else if (e.held.isEmpty())
      add(&out.notSent, name);
    else if (add(&out.held, name))
      out.heldWhy.append(e.held);
  }
  return out;
}

// The first upload with exactly this path decides, whatever its reported state; the file is
// examined anew on each call.
bool TransferLog::Replaced(int group, const QString& path) const {
  for (const Entry& e : entries_)
    if (e.group == group && e.upload && e.path == path) return Signature(e.path) != e.before;
  return false;
}

int TransferLog::Outstanding() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.state == State::Queued;
  return n;
}

bool TransferLog::GroupFailed(int group) const {
  for (const Entry& e : entries_)
    if (e.group == group && e.state == State::Failed) return true;
  return false;
}

// A group with no transfers is not complete, whereas AllDone is true for an empty log.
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
