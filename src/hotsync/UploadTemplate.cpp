/*
 * Binds the shared table-select template code to the upload form by supplying the upload captions,
 * extension and messages, while Save adds its own name checks and list upkeep before handing over
 * the write.
 */
#include "UploadTemplate.h"

#include "hotsync/TableSelectTemplate.h"
#include "runtime/FileNames.h"
#include "runtime/ResStrings.h"

namespace UploadTemplate {

namespace TST = TableSelectTemplate;

namespace {
// Kept in Group order; an id left out here would compile as 0, and Captions would then ask the
// string table for string 0.
constexpr int kCaptionIds[GroupCount] = {46009, 46011, 46048, 46050, 46052, 46053};
constexpr int kPatternId = 46022;   // "*.ust"
constexpr int kInvalidNameId = 46055;
constexpr int kSaveFailedId = 46056;

}  // namespace

QStringList Captions() {
  QStringList out;
  for (int id : kCaptionIds) out.append(LoadResString(id));
  return out;
}

// Dropping the first character turns "*.ust" into ".ust".
QString Extension() { return LoadResString(kPatternId).mid(1); }

QStringList List(const QString& folder) { return TST::List(folder, Extension()); }

int FindEntry(const QStringList& entries, const QString& name) { return TST::FindEntry(entries, name); }

Result Read(const QString& folder, const QString& name, QList<int>* boxes) {
  return TST::Read(folder, Extension(), name, Captions(), boxes);
}

Result Save(const QString& folder, const QString& name, const QList<int>& boxes,
            QStringList* entries, QString* error) {
  // Both name checks come before the list is touched, so a refused name changes neither entries
  // nor the folder.
  if (name.isEmpty()) return Result::NoName;
  if (!files::IsValidTypedName(name)) return Result::InvalidName;
  // With "Day" listed, saving "DAY" finds index 0 and adds nothing; null entries skip this step.
  if (entries && FindEntry(*entries, name) < 0) entries->prepend(name);
  return TST::Save(folder, Extension(), name, Captions(), boxes, error);
}

Result Remove(const QString& folder, const QString& name, QString* error) {
  const Result r = TST::Remove(folder, Extension(), name);
  // Only Failed sets error; after other results it keeps its earlier text.
  if (r == Result::Failed && error) *error = QStringLiteral("the file could not be deleted");
  return r;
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
