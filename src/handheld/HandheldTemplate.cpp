#include "HandheldTemplate.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "hotsync/TableSelectTemplate.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"

namespace HandheldTemplate {

namespace {
constexpr int kResInvalidName = 28153;  // %1 the name
constexpr int kResSaveFailed = 28154;   // %1 the name, %2 the reason

QString FilePath(Kind kind, const QString& folder, const QString& name) {
  return files::Find(files::Join(folder, name + Extension(kind)));
}
}  // namespace

QStringList Captions(Kind kind) {
  const QList<int> ids = kind == Kind::Download ? QList<int>{28016, 28018, 28022} : QList<int>{28009, 28010, 28081};
  QStringList out;
  for (int id : ids) out << LoadResString(id);
  return out;
}

QString Extension(Kind kind) { return LoadResString(kind == Kind::Download ? 28008 : 28068).mid(1); }

QStringList List(Kind kind, const QString& folder) { return files::ListTypedNames(folder, Extension(kind)); }

int FindEntry(const QStringList& entries, const QString& name) { return files::FindName(entries, name); }

Result Read(Kind kind, const QString& folder, const QString& name, QList<int>* values) {
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  QStringList lines;
  if (!TableSelectTemplate::ReadLines(FilePath(kind, folder, name), &lines)) return Result::Missing;
  return TableSelectTemplate::ApplyLines(lines, Captions(kind), values) == TableSelectTemplate::ApplyResult::Done
             ? Result::Done
             : Result::BadValue;
}

Result Save(Kind kind, const QString& folder, const QString& name, const QList<int>& values, QString* error) {
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  return TableSelectTemplate::Write(FilePath(kind, folder, name), Captions(kind), values, error) ? Result::Done
                                                                                                 : Result::Failed;
}

Result Remove(Kind kind, const QString& folder, const QString& name) {
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  const files::Resolved r = files::Resolve(files::Join(folder, name + Extension(kind)));
  if (!r.exists || r.ambiguous) return Result::Missing;
  return QFile::remove(r.path) ? Result::Done : Result::Failed;
}

QString SaveMessage(Result result, const QString& name, const QString& error) {
  switch (result) {
    case Result::InvalidName: return LoadResString(kResInvalidName).arg(name);
    case Result::Failed: return LoadResString(kResSaveFailed).arg(name, error);
    default: return QString();
  }
}

}  // namespace HandheldTemplate
