#include "editing/RecordTable.h"

#include <QFileInfo>

#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/VB.h"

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
  if (!table_.FileOpen(path_)) {
    const QString why = table_.LastError();
    table_.FileClose();
    return Fail(why);
  }
  open_ = true;
  appended_ = 0;
  return true;
}

void RecordTable::Close() {
  if (open_) table_.FileClose();
  open_ = false;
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
  if (!table_.Go(n) || !table_.LastError().isEmpty()) return Fail(QString());
  return true;
}

QString RecordTable::Text(const QVariant& field) {
  if (!open_ || table_.RecordNumber() < 1) return QString();
  return table_.GetData(field).toString().trimmed();
}

bool RecordTable::Write(const QList<QPair<QVariant, QString>>& values, bool* written) {
  if (written) *written = false;
  if (!open_) return Fail(QStringLiteral("the table is not open"));
  if (table_.RecordNumber() < 1) return Fail(QStringLiteral("no record is shown"));
  bool changed = false;
  for (const auto& [field, text] : values) {
    const QVariant before = table_.GetData(field);
    if (!before.isValid()) continue;  // a field the table lacks
    QString value = text;
    int k = 0;
    if (field.typeId() == QMetaType::QString) {
      const QString want = field.toString().trimmed();
      for (int i = 1; i <= table_.NoFields() && !k; ++i)
        if (FieldName(i).startsWith(want, Qt::CaseInsensitive)) k = i;
    } else {
      k = field.toInt();
    }
    if (k > 0 && table_.GetFieldType(k).compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 &&
        !vb::IsNumeric(value) && value.count(QLatin1Char(',')) == 1 && !value.contains(QLatin1Char('.'))) {
      const QString dotted = QString(value).replace(QLatin1Char(','), QLatin1Char('.'));
      if (vb::IsNumeric(dotted)) value = dotted.trimmed();
    }
    if (!table_.WriteData(field, value)) return Fail(QString());
    if (table_.GetData(field).toString() != before.toString()) changed = true;
  }
  if (!changed) {
    // Nothing differs: the buffer is read again, the file stays untouched.
    return Go(table_.RecordNumber());
  }
  if (!table_.UpDate()) return Fail(QString());
  if (appended_ == table_.RecordNumber()) appended_ = 0;
  if (written) *written = true;
  return true;
}

bool RecordTable::Append() {
  if (!Go(-5)) return false;
  appended_ = table_.RecordNumber();
  return true;
}

bool RecordTable::CurrentIsUntouchedAppend() const {
  return open_ && appended_ > 0 && appended_ == table_.RecordNumber();
}

bool RecordTable::DropUntouchedAppend() {
  if (!open_ || appended_ == 0) return true;
  const qint32 r = appended_;
  appended_ = 0;
  if (r != table_.NoRecords) return true;  // no longer the last: keep it
  if (!Go(r)) return false;
  return DeleteCurrent();
}

bool RecordTable::DeleteCurrent() {
  if (!open_) return Fail(QStringLiteral("the table is not open"));
  if (table_.RecordNumber() < 1) return Fail(QStringLiteral("no record is shown"));
  if (!table_.DeleteRecord()) return Fail(QString());
  const bool packed = table_.ReIndex(path_);
  const QString why = table_.LastError();
  open_ = false;
  table_.ClearError();
  // Packed or not, the table is reopened: a failed pack leaves the file as
  // it was, the record flagged.
  if (!table_.FileOpen(path_)) return Fail(table_.LastError());
  open_ = true;
  appended_ = 0;
  if (!packed) return Fail(why);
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
