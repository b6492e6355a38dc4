/*
 * Rebuilds the search key of every record in a customer or item table, and reads or stores the
 * setup value that says which field the key comes from. The rewrite never edits the table
 * directly: its bytes are checked in memory, copied to a work file, changed there record by record
 * and committed over the table at the end. The setup functions work in place on the first record
 * of their own table. Failures come back as false with the cause in *error.
 */
#include "configurator/SearchKey.h"

#include <QFile>
#include <QFileInfo>

#include "dbf/DbfFile.h"
#include "hotsync/PendingMerge.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/SafeRewrite.h"
#include "storage/DBFEdit.h"

namespace configurator {

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// Each choice pairs a string table id with the field it stands for; the id's text is what a stored
// choice is compared with.
const MasterTable& CustomerTable() {
  static const MasterTable t{QStringLiteral("KEMCUST.DBF"), QStringLiteral("C_SEARCH"), QStringLiteral("SU_SRCHCUS"),
                             {{3509, QStringLiteral("C_CODE")}, {3510, QStringLiteral("C_NAME")},
                              {3511, QStringLiteral("C_PHONE")}}};
  return t;
}

const MasterTable& ItemTable() {
  static const MasterTable t{QStringLiteral("KEMITEM.DBF"), QStringLiteral("I_SEARCH"), QStringLiteral("SU_SRCHITM"),
                             {{3513, QStringLiteral("I_ITEMCODE")}, {3514, QStringLiteral("I_DESC1")}}};
  return t;
}

bool RewriteSearchKeys(const QString& path, const MasterTable& master, const QString& choice, QString* error,
                       const std::function<bool(qint32)>& storeCheck, const pendingmerge::Tell& merged) {
  // A merge that waits for the table is finished first: its put-back would
  // otherwise undo the new keys.
  if (!pendingmerge::FinishFirst({QFileInfo(path).fileName()}, merged, error)) return false;
  const QString real = files::Find(path);
  QByteArray bytes;
  if (real.isEmpty()) {
    *error = QStringLiteral("the table is missing");
    return false;
  }
  if (!dbf::ReadFile(real, &bytes, error)) return false;
  // The copy is refused under the table's own name, as any reader refuses it.
  dbf::Header h;
  if (!dbf::ReadTable(bytes, &h, error)) {
    *error = dbf::UnusableText(real, *error);
    return false;
  }
  saferewrite::Rewrite tmp(real);
  // The flush matters because DBFEdit opens the work file by its path and would not see bytes
  // still held in this file object's buffer.
  if (!tmp.Open() || tmp.File().write(bytes) != bytes.size() || !tmp.File().flush()) {
    *error = QStringLiteral("no copy can be written beside it (%1)")
                 .arg(tmp.ErrorString().isEmpty() ? tmp.File().errorString() : tmp.ErrorString());
    return false;
  }

  // The last matching choice wins; with no match source stays empty and the loop below writes each
  // record back with its key untouched.
  QString source;
  for (const SearchChoice& c : master.choices)
    if (LoadResString(c.textId).compare(choice, Qt::CaseInsensitive) == 0) source = c.source;
  DBFEdit t;
  if (!t.FileOpen(tmp.WorkPath())) {
    *error = t.LastError();
    return false;
  }
  const qint32 n = t.NoRecords;
  QString why;
  if (n > 0) t.Go(-1);
  for (qint32 i = 1; i <= n && why.isEmpty(); ++i) {
    if (!source.isEmpty()) t.WriteData(master.keyField, t.GetData(source));
    if (storeCheck && !storeCheck(i)) {
      why = QStringLiteral("record %1 could not be written").arg(i);
      break;
    }
    if (!t.UpDate() || !t.LastError().isEmpty()) break;
    t.Go(-4);
  }
  // A storeCheck refusal keeps its own text; otherwise the table's last error decides whether the
  // copy may be committed.
  if (why.isEmpty()) why = t.LastError();
  t.FileClose();
  if (!why.isEmpty()) {
    *error = why;
    return false;
  }
  if (!tmp.Commit()) {
    *error = tmp.ErrorString();
    return false;
  }
  return true;
}

namespace {

// Opens the setup table at its first record, appending one when empty.
bool OpenSetup(DBFEdit& t, const QString& setupPath, QString* error) {
  if (!t.FileOpen(setupPath)) {
    *error = t.LastError();
    return false;
  }
  // An empty table gets its record here, so even reading a choice can add one. On success the
  // table stays open and the caller closes it.
  if (t.NoRecords == 0) t.Go(-5);
  t.Go(-1);
  if (!t.LastError().isEmpty()) {
    *error = t.LastError();
    t.FileClose();
    return false;
  }
  return true;
}

}  // namespace

bool ReadSetupChoice(const QString& setupPath, const QString& field, QString* value, QString* error) {
  DBFEdit t;
  if (!OpenSetup(t, setupPath, error)) return false;
  *value = t.GetData(field).toString();
  t.FileClose();
  return true;
}

bool WriteSetupChoice(const QString& setupPath, const QString& field, const QString& value, QString* error) {
  DBFEdit t;
  if (!OpenSetup(t, setupPath, error)) return false;
  t.WriteData(field, value);
  t.UpDate();
  const QString why = t.LastError();
  t.FileClose();
  if (!why.isEmpty()) {
    *error = why;
    return false;
  }
  return true;
}

}  // namespace configurator
