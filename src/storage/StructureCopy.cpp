#include "StructureCopy.h"


#include "DBFEdit.h"
#include "TableSet.h"
#include "Trace.h"
#include "Utilities.h"
#include "runtime/Ansi.h"
#include "dbf/DbfFile.h"
#include "dbf/DbfHeader.h"
#include "dbf/DbfStructure.h"
#include "runtime/Files.h"
#include "runtime/SafeRewrite.h"
#include "runtime/VB.h"

namespace basCommon {

namespace {

bool ReadTable(const QString& path, QByteArray* bytes, dbf::Header* h, QString* why) {
  QString system;
  if (!dbf::ReadFile(files::Find(path), bytes, &system)) {
    *why = QStringLiteral("it cannot be read");
    return false;
  }
  return ReadDbfHeader(*bytes, h, why);
}

// A name as a list box shows it: cut at its first binary zero, trimmed.
QString ListName(const QString& name) {
  const qsizetype z = name.indexOf(QChar(0));
  return (z < 0 ? name : name.left(z)).trimmed();
}

}  // namespace

bool IsValidTable(const QString& path, QString* why) {
  QByteArray bytes;
  dbf::Header h;
  return ReadTable(path, &bytes, &h, why);
}

bool StructureCopy::Fail(const QString& why) {
  error_ = why;
  return false;
}

bool StructureCopy::PrepareNewDBF(const QString& tablePath) {
  TraceProc(QStringLiteral("frmCopyDBF:PrepareNewDBF"));
  QByteArray bytes;
  dbf::Header h;
  QString why;
  if (!ReadTable(tablePath, &bytes, &h, &why)) return Fail(QStringLiteral("%1: %2").arg(tablePath, why));
  lstNew.clear();
  for (const DbfFieldDef& f : FieldDefs(h)) lstNew << ListName(f.name);
  return true;
}

bool StructureCopy::OldDBFtoText(const QString& tablePath, const QString& textPath) {
  TraceProc(QStringLiteral("frmCopyDBF:OldDBFtoText"));
  QByteArray bytes;
  dbf::Header h;
  QString why;
  if (!ReadTable(tablePath, &bytes, &h, &why)) return Fail(QStringLiteral("%1: %2").arg(tablePath, why));
  DBFEdit t;
  if (!t.FileOpen(tablePath)) return Fail(t.LastError());
  max_ = 2 * t.NoRecords + 1;
  value_ = 0;
  if (setMax) setMax(max_);
  if (setValue) setValue(0);
  lstOld.clear();
  for (int k = 1; k <= t.NoFields(); ++k) lstOld << ListName(t.FieldName(k));
  records_.clear();
  QByteArray dump;
  const int n = t.NoFields();
  t.Go(-1);
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    if (!RecordDeleted(bytes, h, r)) {
      QStringList values;
      for (int k = 1; k <= n; ++k) {
        values << vb::CStr(t.GetData(k)).trimmed();
        dump += ansi::Encode(values.last()) + char(0xA5);
      }
      dump += "\r\n";
      records_ << values;
    }
    t.Go(-4);
    value_ = r;
    if (setValue) setValue(r);
  }
  const QString failed = t.LastError();
  t.FileClose();
  if (!failed.isEmpty()) return Fail(failed);
  if (!saferewrite::WriteWhole(files::Find(textPath), dump))
    return Fail(QStringLiteral("%1 cannot be written").arg(textPath));
  return true;
}

bool StructureCopy::TextToNewDBF(const QString& tablePath, const QString& textPath) {
  Q_UNUSED(textPath);  // the records travel in memory
  TraceProc(QStringLiteral("frmCopyDBF:TextToNewDBF"));
  const QString target = files::Find(tablePath);
  QByteArray bytes;
  dbf::Header h;
  QString why;
  if (!ReadTable(target, &bytes, &h, &why)) return Fail(QStringLiteral("%1: %2").arg(tablePath, why));

  // The receiving structure with no records, filled beside the table.
  const QByteArray empty = EmptyCopy(bytes, h, false);
  saferewrite::Rewrite work(target);
  if (!work.Open() || work.File().write(empty) != empty.size() || !work.File().flush())
    return Fail(QStringLiteral("no room to rewrite %1").arg(tablePath));

  // Each receiving field takes the first source field of its name; fields
  // are written by number, so that a name that begins another cannot
  // take the other's value.
  QList<int> from;
  for (const QString& name : lstNew) {
    int j = -1;
    for (int i = 0; i < lstOld.size() && j < 0; ++i)
      if (lstOld[i].compare(name, Qt::CaseInsensitive) == 0) j = i;
    from << j;
  }

  DBFEdit t;
  if (!t.FileOpen(work.WorkPath())) return Fail(t.LastError());
  if (!records_.isEmpty()) {
    t.Go(-2);
    t.KillEOFFlag();  // the first record's flag byte is not yet in the file
  }
  for (const QStringList& values : records_) {
    t.Go(-5);
    for (int k = 0; k < from.size(); ++k)
      if (from[k] >= 0 && from[k] < values.size()) t.WriteData(k + 1, values[from[k]]);
    t.UpDate();
    if (max_ - 1 > value_ && setValue) setValue(++value_);
  }
  // Closing writes the last gathered records: its failure counts too.
  t.FileClose();
  const QString failed = t.LastError();
  if (!failed.isEmpty()) return Fail(failed);
  if (!work.Commit()) return Fail(QStringLiteral("%1 could not be replaced").arg(tablePath));
  return true;
}

}  // namespace basCommon
