/*
 * Turns a template kind into its captions and file extension and leaves the file work to
 * TableSelectTemplate. Saving and reading ask for the same captions, which ties the two together.
 */
#include "HandheldTemplate.h"

#include "runtime/ResStrings.h"

namespace HandheldTemplate {

namespace TST = TableSelectTemplate;

namespace {
constexpr int kResInvalidName = 28153;  // %1 the name
constexpr int kResSaveFailed = 28154;   // %1 the name, %2 the reason
}  // namespace

// The captions are the keys in the file as well, so after a changed caption or id Read finds no
// line for that group in older templates and leaves its value alone.
QStringList Captions(Kind kind) {
  const QList<int> ids = kind == Kind::Download ? QList<int>{28016, 28018, 28022} : QList<int>{28009, 28010, 28081};
  QStringList out;
  for (int id : ids) out << LoadResString(id);
  return out;
}

QString Extension(Kind kind) { return LoadResString(kind == Kind::Download ? 28008 : 28068).mid(1); }

QStringList List(Kind kind, const QString& folder) { return TST::List(folder, Extension(kind)); }

int FindEntry(const QStringList& entries, const QString& name) { return TST::FindEntry(entries, name); }

Result Read(Kind kind, const QString& folder, const QString& name, QList<int>* values) {
  return TST::Read(folder, Extension(kind), name, Captions(kind), values);
}

Result Save(Kind kind, const QString& folder, const QString& name, const QList<int>& values, QString* error) {
  return TST::Save(folder, Extension(kind), name, Captions(kind), values, error);
}

Result Remove(Kind kind, const QString& folder, const QString& name) {
  return TST::Remove(folder, Extension(kind), name);
}

QString SaveMessage(Result result, const QString& name, const QString& error) {
  switch (result) {
    case Result::InvalidName: return LoadResString(kResInvalidName).arg(name);
    // Both places are filled in one pass, so a name containing "%2" does not take in the reason.
    case Result::Failed: return LoadResString(kResSaveFailed).arg(name, error);
    default: return QString();
  }
}

}  // namespace HandheldTemplate
