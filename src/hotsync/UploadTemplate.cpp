#include "UploadTemplate.h"

#include <QDir>
#include <algorithm>
#include <QFile>

#include "hotsync/TableSelectTemplate.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"

namespace UploadTemplate {

namespace {
constexpr int kCaptionIds[GroupCount] = {46009, 46011, 46048, 46050, 46052, 46053};
constexpr int kPatternId = 46022;   // "*.ust"
constexpr int kInvalidNameId = 46055;
constexpr int kSaveFailedId = 46056;

QString FilePath(const QString& folder, const QString& name) {
  return files::Find(files::Join(folder, name + Extension()));
}
}  // namespace

QStringList Captions() {
  QStringList out;
  for (int id : kCaptionIds) out.append(LoadResString(id));
  return out;
}

QString Extension() { return LoadResString(kPatternId).mid(1); }

QStringList List(const QString& folder) { return files::ListTypedNames(folder, Extension()); }

int FindEntry(const QStringList& entries, const QString& name) { return files::FindName(entries, name); }

Result Read(const QString& folder, const QString& name, QList<int>* boxes) {
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  QStringList lines;
  if (!TableSelectTemplate::ReadLines(FilePath(folder, name), &lines)) return Result::Missing;
  return TableSelectTemplate::ApplyLines(lines, Captions(), boxes) ==
                 TableSelectTemplate::ApplyResult::Done
             ? Result::Done
             : Result::BadValue;
}

Result Save(const QString& folder, const QString& name, const QList<int>& boxes,
            QStringList* entries, QString* error) {
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  if (entries && FindEntry(*entries, name) < 0) entries->prepend(name);
  if (!TableSelectTemplate::Write(FilePath(folder, name), Captions(), boxes, error))
    return Result::Failed;
  return Result::Done;
}

Result Remove(const QString& folder, const QString& name, QString* error) {
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  const files::Resolved r = files::Resolve(files::Join(folder, name + Extension()));
  if (!r.exists || r.ambiguous) return Result::Missing;
  QFile f(r.path);
  if (!f.remove()) {
    if (error) *error = f.errorString();
    return Result::Failed;
  }
  return Result::Done;
}

QString Message(Result result, const QString& name, const QString& error) {
  switch (result) {
    case Result::InvalidName:
      return LoadResString(kInvalidNameId) + QStringLiteral("\n\n") + name;
    case Result::Failed:
      return LoadResString(kSaveFailedId) + QLatin1Char(' ') + name + QStringLiteral("\n\n") +
             error;
    default:
      return QString();
  }
}

}  // namespace UploadTemplate
