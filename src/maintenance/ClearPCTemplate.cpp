/*
 * Binds the shared table-select template code to one file extension and one list of captions, so
 * that Read and Save match lines by the same keys. Both come from the string table on each call.
 */
#include "ClearPCTemplate.h"

#include "runtime/ResStrings.h"

namespace ClearPCTemplate {

namespace TST = TableSelectTemplate;

namespace {
// The position is the Group value, so a moved id would tie saved lines to another group. An id
// left out still compiles and stands as 0 at the end.
constexpr int kCaptionIds[GroupCount] = {28009, 28010, 28081, 28012, 28014, 28016, 28017,
                                         28018, 28021, 28022, 28032, 28064, 28066, 28076};
constexpr int kPatternId = 28077;      // "*.pct"
constexpr int kResInvalidName = 28160;  // %1 the name
constexpr int kResSaveFailed = 28161;   // %1 the name, %2 the reason
}  // namespace

QStringList Captions() {
  QStringList out;
  for (int id : kCaptionIds) out << LoadResString(id);
  return out;
}

// Drops just the first character: "*.pct" gives ".pct".
QString Extension() { return LoadResString(kPatternId).mid(1); }

QStringList List(const QString& folder) { return TST::List(folder, Extension()); }

int FindEntry(const QStringList& entries, const QString& name) { return TST::FindEntry(entries, name); }

Result Read(const QString& folder, const QString& name, QList<int>* values) {
  return TST::Read(folder, Extension(), name, Captions(), values);
}

Result ReadLines(const QString& folder, const QString& name, QStringList* lines) {
  return TST::ReadNamedLines(folder, Extension(), name, lines);
}

Result Save(const QString& folder, const QString& name, const QList<int>& values, QString* error) {
  return TST::Save(folder, Extension(), name, Captions(), values, error);
}

Result Remove(const QString& folder, const QString& name) { return TST::Remove(folder, Extension(), name); }

QString SaveMessage(Result result, const QString& name, const QString& error) {
  switch (result) {
    case Result::InvalidName: return LoadResString(kResInvalidName).arg(name);
    // Both texts go in at one pass, so a "%2" inside the name is not taken for the reason's place.
    case Result::Failed: return LoadResString(kResSaveFailed).arg(name, error);
    default: return QString();
  }
}

}  // namespace ClearPCTemplate
