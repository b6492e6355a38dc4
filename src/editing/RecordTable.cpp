#include "editing/RecordTable.h"

#include <QFileInfo>
#include <algorithm>

#include "hotsync/PendingMerge.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "runtime/VB.h"

namespace editing {

namespace {
QString CleanName(QString name) {
  QString out;
  for (QChar c : name)
    if (c.isDigit() || (c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_')) out += c;
  return out;
}
}  // namespace

QString TableErrorText(const QString& path, const QString& why) {
  return LoadResString(8030).arg(QFileInfo(path).fileName(), why);
}

bool RecordTable::Fail(const QString& why) {
  error_ = TableErrorText(path_, why.isEmpty() ? table_.LastError() : why);
  table_.ClearError();
  return false;
}

bool RecordTable::Open(const QString& path) {
  Close();
  path_ = files::Find(path);
  error_.clear();
  table_.ClearError();
  if (!QFileInfo(path_).isFile()) return Fail(QStringLiteral("the file is missing"));
  // A merge that waits for the table is finished before the editor holds
  // it: finished later, it would replace the file under the open editor.
  // When it cannot be finished the table still opens to be looked at; the
  // table engine then refuses its writes with the merge's reason.
  QString waits;  // the engine's refusal tells it when a write is tried
  pendingmerge::FinishFirst({QFileInfo(path_).fileName()}, mergeTold_, &waits);
  if (!table_.FileOpen(path_)) {
    const QString why = table_.LastError();
    table_.FileClose();
    return Fail(why);
  }
  open_ = true;
  adding_ = onNew_ = false;
  return true;
}

void RecordTable::Close() {
  if (open_) table_.FileClose();
  open_ = false;
  adding_ = onNew_ = false;
}

qint32 RecordTable::Count() const { return open_ ? table_.NoRecords + (adding_ ? 1 : 0) : 0; }

qint32 RecordTable::Current() const {
  if (!open_) return 0;
  return onNew_ ? table_.NoRecords + 1 : table_.RecordNumber();
}

int RecordTable::Width(const QVariant& field) {
  if (!open_) return 0;
  if (field.typeId() == QMetaType::QString) {
    const QString want = field.toString().trimmed();
    for (int i = 1; i <= table_.NoFields(); ++i)
      if (FieldName(i).compare(want, Qt::CaseInsensitive) == 0) return table_.FieldLength(i).toInt();
    return 0;
  }
  const int i = field.toInt();
  return i >= 1 && i <= table_.NoFields() ? table_.FieldLength(i).toInt() : 0;
}

QString RecordTable::FieldName(int i) { return open_ ? CleanName(table_.FieldName(i)) : QString(); }

bool RecordTable::Go(qint32 n) {
  if (!open_) return Fail(QStringLiteral("the table is not open"));
  if (adding_) {
    // The new record stands after the last one: a move reaches it as it
    // would a record of the file, and leaving it keeps it for coming back.
    const qint32 last = table_.NoRecords + 1;
    const qint32 at = Current();
    const qint32 to = n == -1 ? 1 : n == -2 ? last : n == -3 ? std::max(at - 1, 1) : n == -4 ? std::min(at + 1, last) : n;
    if (to == last) {
      onNew_ = true;
      return true;
    }
    if (to < 1 || to > last) return true;  // no record: nothing moves
    onNew_ = false;
    n = to;
  }
  if (!table_.Go(n) || !table_.LastError().isEmpty()) return Fail(QString());
  return true;
}

QString RecordTable::Text(const QVariant& field) {
  if (!open_ || onNew_ || table_.RecordNumber() < 1) return QString();
  return table_.GetData(field).toString().trimmed();
}

bool RecordTable::Write(const QList<QPair<QVariant, QString>>& values, bool* written) {
  if (written) *written = false;
  refused_ = QVariant();
  if (!open_) return Fail(QStringLiteral("the table is not open"));
  if (!onNew_ && table_.RecordNumber() < 1) return Fail(QStringLiteral("no record is shown"));
  // The numbers are looked at first, so that a refused one writes nothing
  // (and a new record stays unwritten).
  QList<QString> texts;
  for (const auto& [field, text] : values) {
    QString value = text;
    int k = 0;
    if (field.typeId() == QMetaType::QString) {
      const QString want = field.toString().trimmed();
      for (int i = 1; i <= table_.NoFields() && !k; ++i)
        if (FieldName(i).startsWith(want, Qt::CaseInsensitive)) k = i;
    } else {
      k = field.toInt();
    }
    if (k > 0 && k <= table_.NoFields() &&
        table_.GetFieldType(k).compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
      if (!vb::IsNumeric(value) && value.count(QLatin1Char(',')) == 1 && !value.contains(QLatin1Char('.'))) {
        const QString dotted = QString(value).replace(QLatin1Char(','), QLatin1Char('.'));
        if (vb::IsNumeric(dotted)) value = dotted.trimmed();
      }
      const int width = table_.FieldLength(k).toInt(), decimals = table_.FieldDecimals(k);
      QString stored;
      const DBFEdit::NumberFit fit = DBFEdit::FitNumberText(value, width, decimals, &stored);
      if (fit == DBFEdit::NumberFit::NoNumber || fit == DBFEdit::NumberFit::DoesNotFit) {
        refused_ = field;
        error_ = fit == DBFEdit::NumberFit::NoNumber
                     ? LoadResString(8060).arg(text.trimmed())
                     : LoadResString(8061).arg(text.trimmed()).arg(width);
        return false;
      }
    }
    texts.append(value);
  }
  // A new record is appended now, with its values: a blank one never
  // reaches the file. The values fill the appended record before it is
  // written out.
  const bool adding = onNew_;
  if (adding) {
    if (!table_.Go(-5)) return Fail(QString());
    adding_ = onNew_ = false;
  }
  if (table_.RecordNumber() < 1) return Fail(QStringLiteral("no record is shown"));
  bool changed = adding;
  for (qsizetype i = 0; i < values.size(); ++i) {
    const QVariant& field = values[i].first;
    const QVariant before = table_.GetData(field);
    if (!before.isValid()) continue;  // a field the table lacks
    if (!table_.WriteData(field, texts[i])) {
      const QString why = table_.LastError();
      table_.ClearError();
      Go(table_.RecordNumber());  // the record as it is stored
      return Fail(why);
    }
    if (table_.GetData(field).toString() != before.toString()) changed = true;
  }
  if (!changed) {
    // Nothing differs: the buffer is read again, the file stays untouched.
    return Go(table_.RecordNumber());
  }
  // A new record is on the disk before it is reported saved: a disk that
  // refuses room refuses the save, not the close long after.
  if (!table_.UpDate() || (adding && !table_.Flush())) return Fail(QString());
  if (written) *written = true;
  return true;
}

bool RecordTable::Append() {
  if (!open_) return Fail(QStringLiteral("the table is not open"));
  adding_ = onNew_ = true;
  return true;
}

bool RecordTable::AppendBlank() {
  if (!open_) return Fail(QStringLiteral("the table is not open"));
  adding_ = onNew_ = false;
  return Go(-5);
}

bool RecordTable::CurrentIsUntouchedAppend() const { return open_ && onNew_; }

bool RecordTable::DropUntouchedAppend() {
  adding_ = onNew_ = false;
  return true;
}

bool RecordTable::DeleteCurrent() {
  if (!open_) return Fail(QStringLiteral("the table is not open"));
  if (onNew_) {
    adding_ = onNew_ = false;  // nothing of it is in the file
    return true;
  }
  if (table_.RecordNumber() < 1) return Fail(QStringLiteral("no record is shown"));
  const qint32 record = table_.RecordNumber();
  if (!table_.DeleteRecord()) return Fail(QString());
  const bool packed = table_.ReIndex(path_);
  const QString why = table_.LastError();
  open_ = false;
  table_.ClearError();
  // Packed or not, the table is reopened. A failed pack (a disk out of
  // room) deleted nothing: the record loses its flag again, and the table
  // is as it was.
  if (!table_.FileOpen(path_)) return Fail(table_.LastError());
  open_ = true;
  if (!packed) {
    if (table_.Go(record)) table_.RecallRecord();
    return Fail(why);
  }
  return true;
}

QStringList RecordTable::LookupEntries(const QString& keyField, const QString& descField) {
  QStringList out;
  if (!open_ || table_.NoRecords < 1) return out;
  const qint32 keep = table_.RecordNumber();
  for (qint32 r = 1; r <= table_.NoRecords; ++r) {
    if (!table_.Go(r)) break;
    out << Text(keyField) + QStringLiteral(" : ") + Text(descField);
  }
  if (keep >= 1) table_.Go(keep);
  table_.ClearError();
  return out;
}

}  // namespace editing
