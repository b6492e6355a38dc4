#pragma once
// The table an editor window holds open from its load to its close, with
// the rules every editor shares: a record is written back only when one of
// its stored bytes changes (browsing leaves the file as it was), a record
// added reaches the file only when it is written with its values, and a
// delete packs the table through the engine's rewrite (a work file renamed
// over the table when complete). Every failure is a value: false, with
// Error() naming the table and the cause for the operator.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "hotsync/PendingMerge.h"
#include "storage/DBFEdit.h"

namespace editing {

class RecordTable {
 public:
  // Opens path (resolved without regard to case). A table that is already
  // open is closed first. A merge that waits for it is finished first.
  bool Open(const QString& path);
  // Where Open tells what the finish of a merge that waited left: the
  // editor window's own teller (hotsync/MergeFirst.h), given once; none
  // tells nobody.
  void TellMergeTo(pendingmerge::Tell tell) { mergeTold_ = std::move(tell); }
  void Close();
  bool IsOpen() const { return open_; }
  QString Path() const { return path_; }

  // The records, a new one being added counted (it stands after the last).
  qint32 Count() const;
  qint32 Current() const;
  int FieldCount() { return open_ ? table_.NoFields() : 0; }
  // The width of the field of that name or number, 0 when there is none.
  int Width(const QVariant& field);
  // The stored name of field i, filler characters removed.
  QString FieldName(int i);

  // 1..Count, or the engine's -1 first, -2 last, -3 previous, -4 next. A
  // new record counts as the last one until it is written or dropped.
  bool Go(qint32 n);
  // The trimmed text of a field of the current record ("" when none).
  QString Text(const QVariant& field);

  // Puts each value into its field (by name or number) and writes the
  // record only when that changes a stored byte. *written tells whether it
  // did. A value that is no number in a numeric field but reads as one
  // with its comma taken for the decimal point is stored that way. A value
  // a numeric field refuses (no number, or a number that does not fit)
  // writes nothing at all: false, RefusedField() the field as given and
  // Error() the operator's message.
  bool Write(const QList<QPair<QVariant, QString>>& values, bool* written = nullptr);
  QVariant RefusedField() const { return refused_; }

  // Shows a new, blank record after the last one. Nothing reaches the file
  // until a Write, which appends it with its values in one go, so that a
  // crash never leaves a blank record behind.
  bool Append();
  // Appends a blank record to the file at once and makes it current: the
  // one-record tables keep their record 1 even when nothing is saved.
  bool AppendBlank();
  bool CurrentIsUntouchedAppend() const;
  // Drops a new record that was never written; nothing to do is success.
  bool DropUntouchedAppend();

  // Deletes the current record, packs the table and opens it again; the
  // current record is then none. A new record is only dropped.
  bool DeleteCurrent();

  // "key : description" of every record in record order; the current
  // record is kept.
  QStringList LookupEntries(const QString& keyField, const QString& descField);

  QString Error() const { return error_; }
  DBFEdit& Engine() { return table_; }

 private:
  bool Fail(const QString& why);
  DBFEdit table_;
  QString path_;
  bool open_ = false;
  bool adding_ = false;  // a new record stands after the last, not yet in the file
  bool onNew_ = false;   // and is the one shown
  QString error_;
  QVariant refused_;
  pendingmerge::Tell mergeTold_;
};

// The operator's message of a failed table: string 8030 with the table's
// file name and the cause.
QString TableErrorText(const QString& path, const QString& why);

}  // namespace editing
