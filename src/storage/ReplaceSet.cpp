#include "storage/ReplaceSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/FileLock.h"
#include "runtime/MergeJournal.h"

namespace replaceset {

namespace {

constexpr char kHeading[] = "KEM replace set 1";

bool Rename(const QString& from, const QString& to) {
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Makes the renames and the removals inside the folder durable.
void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Unsafe(const QString& name) {
  return name.contains(QLatin1Char('\t')) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'));
}

bool WriteRecord(const QString& record, const QList<Step>& steps, QString* error) {
  const QDir folder = QFileInfo(record).absoluteDir();
  QByteArray text = QByteArray(kHeading) + '\n';
  for (const Step& s : steps) {
    // A line: the work file, its target, then the files dropped after it
    // (an earlier version wrote one drop, empty for none).
    QStringList names = {folder.relativeFilePath(s.work), folder.relativeFilePath(s.target)};
    for (const QString& d : s.drops) names << folder.relativeFilePath(d);
    if (s.drops.isEmpty()) names << QString();
    for (const QString& n : names)
      if (Unsafe(n)) {
        *error = QStringLiteral("the file name %1 cannot be recorded").arg(n);
        return false;
      }
    text += names.join(QLatin1Char('\t')).toUtf8() + '\n';
  }
  const QString work = record + QStringLiteral(".new");
  QFile f(work);
  bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() && f.flush() &&
            ::fsync(f.handle()) == 0;
  f.close();
  ok = ok && Rename(work, record);
  if (!ok) {
    QFile::remove(work);
    *error = QStringLiteral("cannot write %1").arg(record);
    return false;
  }
  SyncFolder(folder.absolutePath());
  return true;
}

bool ReadRecord(const QString& record, QList<Step>* steps, QString* error) {
  QFile f(record);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1").arg(record);
    return false;
  }
  const QList<QByteArray> lines = f.readAll().split('\n');
  const QDir folder = QFileInfo(record).absoluteDir();
  auto bad = [&] {
    *error = QStringLiteral("%1 is damaged; the files it names are left as they are").arg(record);
    return false;
  };
  // The record is whole (written by rename) and ends with a line end.
  if (lines.size() < 2 || lines.first() != kHeading || !lines.last().isEmpty()) return bad();
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
    const QStringList parts = QString::fromUtf8(lines[i]).split(QLatin1Char('\t'));
    if (parts.size() < 3 || parts[0].isEmpty() || parts[1].isEmpty()) return bad();
    Step step{folder.absoluteFilePath(parts[0]), folder.absoluteFilePath(parts[1]), {}};
    for (qsizetype k = 2; k < parts.size(); ++k)
      if (!parts[k].isEmpty()) step.drops << folder.absoluteFilePath(parts[k]);
    steps->append(step);
  }
  return true;
}

bool Complete(const QString& record, const QList<Step>& steps, QString* error) {
  for (const Step& s : steps) {
    // A work file that is gone has taken its place already.
    if (QFileInfo::exists(s.work) && !Rename(s.work, s.target)) {
      *error = QStringLiteral("cannot replace %1 by %2").arg(s.target, s.work);
      return false;
    }
  }
  SyncFolder(QFileInfo(record).absolutePath());
  for (const Step& s : steps)
    for (const QString& d : s.drops) QFile::remove(d);
  QFile::remove(record);
  SyncFolder(QFileInfo(record).absolutePath());
  return true;
}

}  // namespace

bool Pending(const QString& record) { return QFileInfo::exists(record); }

bool Replace(const QString& record, const QList<Step>& steps, QString* error) {
  if (steps.isEmpty()) return true;
  if (Pending(record)) {
    *error = QStringLiteral("%1 is still to be finished").arg(record);
    return false;
  }
  // A table another program holds is not replaced (runtime/SafeRewrite.h),
  // and the set goes whole or not at all: every table is asked before the
  // first rename.
  for (const Step& s : steps) {
    // Nor is a table whose earlier records wait to be added back to it
    // (runtime/MergeJournal.h), but by that merge itself.
    if (const mergejournal::Refusal r = mergejournal::Ask(s.target)) {
      *error = r.text + QStringLiteral("; no table of the set has been replaced");
      return false;
    }
    QString why;
    if (filelock::TestOthers(s.target, &why) == filelock::State::Locked) {
      *error = why + QStringLiteral("; no table of the set has been replaced");
      return false;
    }
  }
  if (!WriteRecord(record, steps, error)) return false;
  // The first rename decides: until it is done nothing has changed.
  if (!Rename(steps.first().work, steps.first().target)) {
    QFile::remove(record);
    *error = QStringLiteral("cannot replace %1 by %2").arg(steps.first().target, steps.first().work);
    return false;
  }
  if (!Complete(record, steps, error)) {
    *error += QStringLiteral("; the rest is put in place at the next start");
    return false;
  }
  return true;
}

bool Finish(const QString& record, QString* error) {
  if (!Pending(record)) return true;
  QList<Step> steps;
  if (!ReadRecord(record, &steps, error)) return false;
  return Complete(record, steps, error);
}

}  // namespace replaceset
