#include "editing/EditorCommon.h"

#include <QAbstractButton>
#include <algorithm>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>

#include "editing/RecordTable.h"
#include "forms/Forms.h"
#include "platform/Files.h"
#include "platform/Screen.h"
#include "hhstatus/HHButtons.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "viewing/frmViewGrid.h"

namespace editing {

void ReportTableError(const RecordTable& table) {
  if (!table.Error().isEmpty()) basCommon::ShowMessage(table.Error(), basCommon::MsgIcon::Exclamation);
}

void LeaveTable(RecordTable& table) {
  if (!table.IsOpen()) return;
  if (!table.DropUntouchedAppend()) ReportTableError(table);
  table.Close();
}

qint32 LeaveTableForView(RecordTable& table) {
  qint32 record = table.Current();
  if (table.IsOpen()) {
    if (!table.DropUntouchedAppend()) ReportTableError(table);
    record = std::min(record, table.Count());
    table.Close();
  }
  return record;
}

void CancelEditor(Form& editor, RecordTable& table, bool refreshSummary) {
  LeaveTable(table);
  if (refreshSummary) basCommon::ShowSystemSummary();
  editor.Unload();
}

void ViewFromEditor(Form& editor, RecordTable& table, forms::TableRequest request) {
  request.StartRecord = LeaveTableForView(table);
  forms::Open<frmViewGrid>(request);
  editor.Unload();
}

void PlaceEditor(Form* form, bool centre, int lowTop) {
  int left = form->Left(), top = form->Top();
  if (centre) {
    left = (screen::Width() - form->Width()) / 2;
    top = int((screen::Height() - form->Height()) * 0.8 / 2);
  }
  if (left + form->Width() > screen::Width()) left = screen::Width() - form->Width();
  if (top + form->Height() > screen::Height() - 240)
    top = lowTop >= 0 ? lowTop : screen::Height() - 240 - form->Height();
  form->Move(left, top);
}

int MatchEntry(const QStringList& entries, const QString& value, int fieldWidth) {
  const QString v = value.trimmed();
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].trimmed().compare(v, Qt::CaseInsensitive) == 0) return i;
  if (fieldWidth > 0 && !v.isEmpty())
    for (int i = 0; i < entries.size(); ++i) {
      const QString e = entries[i].trimmed();
      if (e.size() > fieldWidth && e.left(fieldWidth).trimmed().compare(v, Qt::CaseInsensitive) == 0) return i;
    }
  return -1;
}

QPixmap GraphicsPicture(const QString& file) {
  const QString path = files::Find(storage::Folders().GraphicsPath + file);
  return QPixmap(path);
}

void HintBox::Add(QWidget* control, const QString& hint) {
  control->setMouseTracking(true);
  control->installEventFilter(this);
  hints_.insert(control, hint);
}

void HintBox::SetDefault(QWidget* window, const QString& hint) {
  window->setMouseTracking(true);
  window->installEventFilter(this);
  window_ = window;
  default_ = hint;
}

bool HintBox::eventFilter(QObject* watched, QEvent* event) {
  if (box_ && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
    if (watched == window_) {
      if (event->type() == QEvent::MouseMove) box_->setText(default_);
    } else if (hints_.contains(watched)) {
      box_->setText(hints_.value(watched));
    }
  }
  return QObject::eventFilter(watched, event);
}

void ShowRecordPosition(const RecordNavigation& nav, qint32 r, qint32 n, const QString& of, const QString& none) {
  for (QAbstractButton* b : {nav.next, nav.first, nav.last, nav.previous}) b->setEnabled(n > 0);
  nav.count->setText(n > 0 ? QStringLiteral("%1 %2 %3").arg(r).arg(of).arg(n) : none);
  if (r >= n || n == 1) nav.last->setEnabled(false), nav.next->setEnabled(false);
  if (r <= 1) nav.first->setEnabled(false), nav.previous->setEnabled(false);
}

void ShowRecordPositionOnFocus(const RecordNavigation& nav, qint32 r, qint32 n, const QString& of, const QString& none) {
  if (n < 1) {
    nav.count->setText(none);
  } else {
    nav.count->setText(QStringLiteral("%1 %2 %3").arg(r).arg(of).arg(n));
    nav.next->setEnabled(true);
    nav.last->setEnabled(true);
  }
  if (r >= n || n == 1) nav.last->setEnabled(false), nav.next->setEnabled(false);
  if (r <= 1) nav.first->setEnabled(false), nav.previous->setEnabled(false);
}

namespace {
// Selects after the box's own handling of the entry (a Tab selects all, a
// click places the caret), which comes once the focus event is through.
class EntrySelection : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn)
      if (auto* box = qobject_cast<QLineEdit*>(watched))
        QTimer::singleShot(0, box, [box] {
          if (box->hasFocus()) box->setSelection(0, int(box->text().trimmed().size()));
        });
    return false;
  }
};
}  // namespace

void SelectTrimmedTextOnEntry(QLineEdit* box) { box->installEventFilter(new EntrySelection(box)); }

void AddRecordHints(HintBox& hints, const RecordNavigation& nav, QWidget* add, QWidget* del, QWidget* ok,
                    QWidget* cancel) {
  hints.Add(add, QStringLiteral("Create a new record."));
  hints.Add(cancel, QStringLiteral("Ignore changes to the current record and close this window."));
  hints.Add(del, QStringLiteral("Delete the currently displayed record."));
  hints.Add(nav.first, QStringLiteral("Update changes to the current record, then move to the first record in the table."));
  hints.Add(nav.previous, QStringLiteral("Update changes to the current record, then move to the previous record in the table."));
  hints.Add(nav.next, QStringLiteral("Update changes to the current record, then move to the next record in the table."));
  hints.Add(nav.last, QStringLiteral("Update changes to the current record, then move to the last record in the table."));
  hints.Add(ok, QStringLiteral("Update changes to the current record and close this window."));
}

}  // namespace editing
