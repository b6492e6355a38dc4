/*
 * Gives the record editors their common parts: the bar of record buttons, the position display,
 * limits on typed text and the ways of leaving a table. MakeRecordBar has to run before
 * ConnectRecordMoves, which hooks up the buttons it creates. The leaving helpers drop an untouched
 * append before the table closes, and the window is unloaded last. For typed text,
 * RefuseBeyondLimit undoes the edit and HoldToField adds the message; what they remember lives in
 * shared pointers held by the signal connections.
 */
#include "editing/EditorCommon.h"

#include <QAbstractButton>
#include <QApplication>
#include <algorithm>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <memory>
#include <optional>

#include "editing/RecordTable.h"
#include "forms/Controls.h"
#include "forms/Forms.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "hhstatus/HHButtons.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "viewing/frmViewGrid.h"

namespace editing {

namespace {
constexpr int kResBeyondField = 40098;  // %1 the field's caption, %2 what it holds, %3 what was tried
}  // namespace

// Shows nothing when the table holds no error, so callers need not test first.
void ReportTableError(const RecordTable& table) {
  if (!table.Error().isEmpty()) basCommon::ShowMessage(table.Error(), basCommon::MsgIcon::Exclamation);
}

// A failed drop is reported but does not keep the table open. Calling this on a closed table does
// nothing.
void LeaveTable(RecordTable& table) {
  if (!table.IsOpen()) return;
  if (!table.DropUntouchedAppend()) ReportTableError(table);
  table.Close();
}

qint32 LeaveTableForView(RecordTable& table) {
  // Read before the drop, which can leave fewer records than this number. Standing on untouched
  // record 11 after 10 others, the drop leaves 10 and the result is 10; an emptied table gives 0.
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

// The request is taken by value, so the start record is set on a copy. It is filled in before the
// grid opens, because LeaveTableForView also closes the table.
void ViewFromEditor(Form& editor, RecordTable& table, forms::TableRequest request) {
  request.StartRecord = LeaveTableForView(table);
  forms::Open<frmViewGrid>(request);
  editor.Unload();
}

void PlaceEditor(Form* form, bool centre, int lowTop) {
  int left = form->Left(), top = form->Top();
  if (centre) {
    left = (screen::Width() - form->Width()) / 2;
    // Somewhat above the middle: a screen height of 10000 and a form of 5000 give 2000, not 2500.
    top = int((screen::Height() - form->Height()) * 0.8 / 2);
  }
  if (left + form->Width() > screen::Width()) left = screen::Width() - form->Width();
  // The lowest 240 units of the screen are kept clear. A form reaching into them goes to lowTop,
  // or, when that is negative, up until it just touches them.
  if (top + form->Height() > screen::Height() - 240)
    top = lowTop >= 0 ? lowTop : screen::Height() - 240 - form->Height();
  form->Move(left, top);
}

// Returns the index of the first match, or -1. Whole entries are compared before cut ones, so an
// exact entry wins over an earlier one that merely begins the same way.
int MatchEntry(const QStringList& entries, const QString& value, int fieldWidth) {
  const QString v = value.trimmed();
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].trimmed().compare(v, Qt::CaseInsensitive) == 0) return i;
  // A stored value may be an entry cut to the field's width: with width 10, "Cash on de" finds
  // "Cash on delivery". An empty value is left out here and can match only a blank entry above.
  if (fieldWidth > 0 && !v.isEmpty())
    for (int i = 0; i < entries.size(); ++i) {
      const QString e = entries[i].trimmed();
      // Trimmed again after the cut, which may end on a blank that the trimmed value no longer
      // has.
      if (e.size() > fieldWidth && e.left(fieldWidth).trimmed().compare(v, Qt::CaseInsensitive) == 0) return i;
    }
  return -1;
}

QPixmap GraphicsPicture(const QString& file) {
  // When the file cannot be loaded QPixmap is null, so the caller gets an empty picture and no
  // error.
  const QString path = files::Find(storage::Folders().GraphicsPath + file);
  return QPixmap(path);
}

void ShowRecordPosition(const RecordNavigation& nav, qint32 r, qint32 n, const QString& of, const QString& none) {
  // All four are set from the count first, then the ends are switched off. Record 3 of 10 leaves
  // all four enabled, record 1 of 1 none.
  for (QAbstractButton* b : {nav.next, nav.first, nav.last, nav.previous}) b->setEnabled(n > 0);
  nav.count->setText(n > 0 ? QStringLiteral("%1 %2 %3").arg(r).arg(of).arg(n) : none);
  if (r >= n || n == 1) nav.last->setEnabled(false), nav.next->setEnabled(false);
  if (r <= 1) nav.first->setEnabled(false), nav.previous->setEnabled(false);
}

// Unlike ShowRecordPosition, this enables only next and last. First and previous keep the state
// they had unless r is at most 1, which disables them.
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

void MakeRecordBar(QWidget* window, const RecordBar& bar, int left, int top, int buttonsLeft, int pictureLeft) {
  bar.count = forms::NewControl<QLabel>(window, "lblCount");
  bar.count->setAlignment(Qt::AlignCenter);
  bar.first = forms::NewControl<QPushButton>(window, "cmdFirst");
  bar.previous = forms::NewControl<QPushButton>(window, "cmdPrevious");
  bar.next = forms::NewControl<QPushButton>(window, "cmdNext");
  bar.last = forms::NewControl<QPushButton>(window, "cmdLast");
  bar.add = forms::NewControl<QPushButton>(window, "cmdAdd", bar.addTag);
  bar.del = forms::NewControl<QPushButton>(window, "cmdDelete", bar.deleteTag);
  bar.view = forms::NewControl<QPushButton>(window, "cmdView", 40081);
  bar.ok = forms::NewControl<QPushButton>(window, "cmdOK", bar.okTag);
  bar.ok->setDefault(true);
  bar.cancel = forms::NewControl<QPushButton>(window, "cmdCancel", bar.cancelTag);
  bar.help = forms::NewControl<QPushButton>(window, "cmdHelp", 8041);
  bar.picture = forms::NewControl<QLabel>(window, "imgForm");

  // As wide as the four move buttons below it: three steps of 1140 and a last button of 1035 make
  // 4455.
  screen::Place(bar.count, left, top - 360, 4455, 255);
  int x = left;
  for (QPushButton* b : {bar.first, bar.previous, bar.next, bar.last}) screen::Place(b, x, top, 1035, 375), x += 1140;
  // One and two steps of 1140 in, so that add stands under previous and delete under next.
  screen::Place(bar.add, left + 1140, top + 480, 1035, 375);
  screen::Place(bar.del, left + 2280, top + 480, 1035, 375);
  x = buttonsLeft;
  for (QPushButton* b : {bar.view, bar.ok, bar.cancel, bar.help}) screen::Place(b, x, top + 1020, 975, 375), x += 1080;
  screen::Place(bar.picture, pictureLeft, top + 960, 495, 495);
}

// The callback gets a code, not a record number: 0 adds, -1 is first, -2 last, -3 previous, -4
// next. Each connection holds its own copy of move and ends with context, so whatever move refers
// to must live as long as context does.
void ConnectRecordMoves(const RecordBar& bar, QObject* context, const std::function<void(qint32, const char*)>& move) {
  const struct {
    QPushButton* button;
    qint32 to;
    const char* handler;
  } moves[] = {{bar.first, -1, "cmdFirst_Click"},
               {bar.previous, -3, "cmdPrevious_Click"},
               {bar.next, -4, "cmdNext_Click"},
               {bar.last, -2, "cmdLast_Click"},
               {bar.add, 0, "cmdAdd_Click"}};
  for (const auto& m : moves)
    QObject::connect(m.button, &QPushButton::clicked, context, [move, to = m.to, handler = m.handler] { move(to, handler); });
}

void CutToLimit(QLineEdit* box, int limit) {
  if (box->text().size() <= limit) return;
  // setText emits textChanged. Should this be called from that signal, the nested call finds the
  // text within the limit and returns at once.
  box->setText(box->text().left(limit));
  box->setCursorPosition(limit);
}

// An edit that goes too far is undone whole, not cut to fit, so a paste never leaves a part of
// itself behind.
void RefuseBeyondLimit(QLineEdit* box, int limit, const std::function<void(int wouldBe)>& refused) {
  // The text before the operator's edit: the box tells an edit (textEdited)
  // before it tells the change (textChanged), so this still holds the text
  // the edit started from.
  struct Before {
    QString text;
    int cursor = 0;
  };
  auto before = std::make_shared<Before>(Before{box->text(), box->cursorPosition()});
  QObject::connect(box, &QLineEdit::textChanged, box, [box, before] {
    before->text = box->text();
    before->cursor = box->cursorPosition();
  });
  QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [box, before](int, int now) {
    // A cursor move belonging to an edit finds a text other than the remembered one and is
    // ignored, which keeps the position from before the edit.
    if (box->text() == before->text) before->cursor = now;
  });
  QObject::connect(box, &QLineEdit::textEdited, box, [box, limit, before, refused](const QString& text) {
    // A stored text longer than the box may still be shortened.
    if (text.size() <= limit || text.size() <= before->text.size()) return;
    {
      // Restoring the text is not a change for the box's listeners, so its signals are held back
      // meanwhile.
      const QSignalBlocker quiet(box);
      box->setText(before->text);
      box->setCursorPosition(before->cursor);
      // setText clears the modified flag, so it is raised again.
      box->setModified(true);
    }
    // Called once the old text is back, with the length the edit would have given: five characters
    // pasted into a full box of ten report 15.
    if (refused) refused(int(text.size()));
  });
}

void HoldToField(QLineEdit* box, QLabel* label, int limit, const QString& more) {
  // The text the message was last shown for; empty until the first refusal, so that one is always
  // explained.
  auto toldAt = std::make_shared<std::optional<QString>>();
  RefuseBeyondLimit(box, limit, [=](int wouldBe) {
    QApplication::beep();
    // Typing on against the same full text only beeps. The message returns once the text has
    // changed, or when an edit would add more than one character, as a paste does.
    if (*toldAt == box->text() && wouldBe == box->text().size() + 1) return;
    *toldAt = box->text();
    // Read at each refusal, so a label changed since the connection is quoted as it now stands.
    QString caption = label->text().trimmed();
    if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
    QString text = LoadResString(kResBeyondField).arg(caption).arg(limit).arg(wouldBe);
    if (!more.isEmpty()) text += QLatin1Char(' ') + more;
    basCommon::MsgBox(text, vbmsg::vbOKOnly + vbmsg::vbExclamation);
    box->setFocus();
  });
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
          // Focus may have moved on by then. Padding stays out of the selection: "AB" followed by
          // three blanks selects 2 characters.
          if (box->hasFocus()) box->setSelection(0, int(box->text().trimmed().size()));
        });
    // Never consumes the event, so the box still does its own focus handling.
    return false;
  }
};
}  // namespace

// The box is the filter's parent and deletes it. Call this once per box, as each call adds another
// filter.
void SelectTrimmedTextOnEntry(QLineEdit* box) { box->installEventFilter(new EntrySelection(box)); }

void AddRecordHints(forms::HoverHint& hints, const RecordNavigation& nav, QWidget* add, QWidget* del, QWidget* ok,
                    QWidget* cancel) {
  hints.Add(add, QStringLiteral("Create a new record."));
  hints.Add(cancel, QStringLiteral("Ignore changes to the current record and close this window."));
  hints.Add(del, QStringLiteral("Delete the currently displayed record."));
  // The move hints promise that changes are saved first, so the handlers behind these buttons have
  // to keep to that.
  hints.Add(nav.first, QStringLiteral("Update changes to the current record, then move to the first record in the table."));
  hints.Add(nav.previous, QStringLiteral("Update changes to the current record, then move to the previous record in the table."));
  hints.Add(nav.next, QStringLiteral("Update changes to the current record, then move to the next record in the table."));
  hints.Add(nav.last, QStringLiteral("Update changes to the current record, then move to the last record in the table."));
  hints.Add(ok, QStringLiteral("Update changes to the current record and close this window."));
}

}  // namespace editing
