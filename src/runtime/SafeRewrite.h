#pragma once
// The one way a file is rewritten: the new content goes to a work file in
// the target's folder, is flushed and synced to the disk, and then takes
// the target's place in one rename. What it promises:
// - Until the rename, the target is untouched; after it, the target is the
//   whole new file. On any failure (open, write, flush, sync, rename) the
//   target is as it was, the work file is removed, and the caller gets
//   false with the reason in ErrorString().
// - The work file is named <target name>.XXXXXX.kemnew (six letters or
//   digits), so that a leftover of a killed process can be told by its name
//   alone (IsWorkFileName); it is never the only copy of anything.
// - A new file gets the permissions a plain new file would; a replaced one
//   keeps its own. A link at the target is followed: the file it names is
//   replaced. An existing target that may not be written is refused.
// - A rewrite not committed (the object goes, or Discard) removes its work
//   file and leaves the target alone.
// - With Sync::AtomicOnly the disk sync is left out and nothing waits for
//   the disk: a crash or a kill of the program leaves the target old or
//   whole new, but a power cut may lose it. For a file written very often
//   whose loss costs nothing (the trace), or one every start makes again.
// - A file another program holds (filelock::TestOthers: a flock or a record
//   lock of another process) is not replaced: the rename would leave that
//   program writing into, or reading, a file no longer there. The rewrite
//   is refused just before the rename, the target as it was, and the
//   reason names the file and its holder. Our own open tables do not
//   count: a writer may replace a table it has open itself. Every way of
//   replacing below keeps this rule; Holders::Ignore leaves it out for the
//   files the program alone keeps and rewrites all the time (the trace,
//   the handheld status), whose holder can only be a reader of an old
//   copy, and whose refusal would stop the work they serve.
// - A file a merge that waits holds (runtime/MergeJournal.h: a table whose
//   PC records wait in its saved copy, or that copy) is not replaced
//   either, but by the merge's own work: the reason says so.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace saferewrite {

enum class Sync { Durable, AtomicOnly };
enum class Holders { Refuse, Ignore };

class Rewrite {
 public:
  explicit Rewrite(const QString& target, Sync sync = Sync::Durable, Holders holders = Holders::Refuse);
  ~Rewrite();
  Rewrite(const Rewrite&) = delete;
  Rewrite& operator=(const Rewrite&) = delete;

  // Makes the empty work file and opens File() on it for writing.
  bool Open();
  // Where the new content is written. A writer that opens files by path
  // (the table engine) may write WorkPath() instead; File() then stays
  // unused but open.
  QFile& File() { return file_; }
  QString WorkPath() const { return workPath_; }
  // Records a failure of the caller's own (a record it could not make):
  // Commit then fails and removes the work file.
  void Fail(const QString& why);
  // Flushes, syncs and renames the work file over the target.
  bool Commit();
  // Removes the work file; the target stays as it was.
  void Discard();
  QString ErrorString() const { return error_; }
  // The file that is replaced: the target with any link followed.
  QString TargetPath() const { return target_; }

 private:
  bool Failed(const QString& why);
  QString target_;
  QString workPath_;
  QFile file_;
  QString error_;
  bool open_ = false;
  Sync sync_;
  Holders holders_;
};

// The whole file in one call; error (when given) receives the reason.
bool WriteWhole(const QString& target, const QByteArray& bytes, QString* error = nullptr,
                Sync sync = Sync::Durable, Holders holders = Holders::Refuse);

// WriteWhole for a file rewritten with what it mostly holds already: when
// the target holds exactly bytes, it is left as it is (no write, no disk
// sync), once it is known that it could have been replaced.
bool WriteWholeIfChanged(const QString& target, const QByteArray& bytes, QString* error = nullptr,
                         Holders holders = Holders::Refuse);

// Whether the file at path holds exactly bytes (a missing one holds none).
bool HoldsExactly(const QString& path, const QByteArray& bytes);

// Copies from over target through a work file; error as above.
bool CopyOver(const QString& from, const QString& target, QString* error = nullptr);

// Puts a complete file that another writer made in the target's folder
// (work) in the target's place: synced, renamed over it (a link at the
// target followed), the folder synced. On failure both stay as they were;
// the work file is the caller's to keep or remove.
bool Replace(const QString& work, const QString& target, QString* error = nullptr);

// Writes all n bytes to f. A write the disk cuts short is taken up again,
// so that a refusal comes back with the system's reason (Qt gives none for
// a short write); false and *why then.
bool WriteAll(QFile& f, const char* p, qint64 n, QString* why);

// Whether a file name (no folder) is the name of a work file of Rewrite.
bool IsWorkFileName(const QString& name);

}  // namespace saferewrite
