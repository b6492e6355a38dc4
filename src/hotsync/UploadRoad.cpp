#include "UploadRoad.h"

#include <QFileInfo>
#include <utility>

#include "hotsync/HotSyncState.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/PendingMerge.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/StorageState.h"

namespace uploadroad {

namespace {

constexpr int kResNotMade = 2113;
constexpr int kResPutBack = 2123;
constexpr int kResUntold = 2131;  // %1 the record

QString Folder() { return files::Find(storage::Folders().DBFPath); }
bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether a and b (file names) are one table or of one merged group: what
// a clear of a would lose with b.
bool Together(const QString& a, const QString& b) {
  if (Same(a, b)) return true;
  const mergegroups::Merged* g = mergegroups::GroupOf(a);
  return g && g == mergegroups::GroupOf(b);
}

ClearAnswer Withheld(const QString& why) { return ClearAnswer{false, why, true}; }

}  // namespace

Road::Road(Road&& other) noexcept
    : begun_(std::exchange(other.begun_, {})), own_(std::exchange(other.own_, {})) {}

Road& Road::operator=(Road&& other) noexcept {
  if (this != &other) {
    Over();
    begun_ = std::exchange(other.begun_, {});
    own_ = std::exchange(other.own_, {});
  }
  return *this;
}

Road::~Road() { Over(); }

namespace {

// The file names of tables (names or paths) that belong to a merged group.
QStringList Merged(const QStringList& tables) {
  QStringList merged;
  for (const QString& t : tables) {
    const QString name = QFileInfo(t).fileName();
    if (mergegroups::GroupOf(name)) merged << name;
  }
  return merged;
}

}  // namespace

void Road::Claim(const QStringList& tables) {
  const QStringList merged = Merged(tables);
  if (merged.isEmpty()) return;
  hotsync::BeginOwnUploads(merged, hotsync::State().SyncUserName);
  own_ += merged;
}

bool Road::Begin(const QStringList& tables, QString* why) {
  const QStringList merged = Merged(tables);
  if (!pendingmerge::BeginUploads(merged, why)) return false;
  begun_ += merged;
  // What it claimed and does not upload is not replaced: free again.
  Over();
  Claim(merged);
  return true;
}

void Road::Over() {
  if (!own_.isEmpty()) hotsync::EndOwnUploads(own_);
  own_.clear();
}

ClearAnswer Road::MayClear(const QStringList& tables, ThisUpload upload) const {
  switch (upload) {
    case ThisUpload::NotMade: return ClearAnswer{false, LoadResString(kResNotMade), false};
    // Whatever did not reach the PC stays on the handheld; the HotSync's
    // message about what did not arrive says so.
    case ThisUpload::NotWhole: return ClearAnswer{false, QString(), false};
    case ThisUpload::None:
    case ThisUpload::Arrived: break;
  }
  if (tables.isEmpty() || !pendingmerge::Pending()) return {};
  mergejournal::Record record;
  QString damage;
  const mergejournal::Read read = mergejournal::ReadRecord(Folder(), &record, &damage);
  if (read == mergejournal::Read::Missing) return {};
  const QString recordPath = mergejournal::RecordIn(Folder());
  if (read == mergejournal::Read::Damaged) {
    // It cannot be told what the tables it may need hold.
    const QStringList held = mergejournal::Held(Folder());
    for (const QString& t : tables)
      for (const QString& h : held)
        if (Together(QFileInfo(t).fileName(), h)) return Withheld(LoadResString(kResUntold).arg(recordPath));
    return {};
  }
  for (const QString& path : tables) {
    const QString t = QFileInfo(path).fileName();
    for (const mergejournal::Entry& e : record.entries) {
      if (!Together(t, e.table)) continue;
      switch (e.step) {
        // What the handheld sent stands in the table: the merge only adds
        // the PC's earlier records after it.
        case mergejournal::Step::Append: break;
        // What arrived goes when the PC's records are put back.
        case mergejournal::Step::PutBack: return Withheld(LoadResString(kResPutBack));
        case mergejournal::Step::Upload:
          // This HotSync's own upload, reported whole, is in the table; one
          // of another HotSync that no finish has looked at yet may not be.
          if (upload == ThisUpload::Arrived && begun_.contains(e.table, Qt::CaseInsensitive)) break;
          return Withheld(LoadResString(kResUntold).arg(recordPath));
      }
    }
  }
  return {};
}

bool Road::End(const AppendGroups& arrived, const QStringList& unrestored,
               const std::optional<mergejournal::Count>& count, QString* why) {
  QList<pendingmerge::Entry> waits;
  for (const QString& t : unrestored) waits.append({pendingmerge::Action::PutBack, QFileInfo(t).fileName()});
  waits += pendingmerge::ToMerge(arrived);
  const bool written = pendingmerge::Begin(waits, why, count);
  if (written) begun_.clear();
  return written;
}

ClearAnswer MayClear(const QStringList& tables) { return Road().MayClear(tables, ThisUpload::None); }

}  // namespace uploadroad
