#pragma once
// What the editor windows share beside their tables: the load placement,
// the navigation pictures, the match of a stored value against a list and
// the hint box that follows the mouse.
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

#include "forms/HoverHint.h"
#include "forms/TableRequest.h"

class Form;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace editing {

class RecordTable;

// The table's last error, when there is one, in the program's message box.
void ReportTableError(const RecordTable& table);
// Leaves an editor's table: an Add never written is dropped (a failure of
// that is told), then the table is closed.
void LeaveTable(RecordTable& table);
// The same on the way to the grid viewer: the record the viewer opens at,
// the current one within what is left of the table.
qint32 LeaveTableForView(RecordTable& table);
// An editor's Cancel: leaves the table (the main window's summary then
// refreshed when refreshSummary) and closes the editor.
void CancelEditor(Form& editor, RecordTable& table, bool refreshSummary = false);
// An editor's View: leaves the table for the grid viewer, opens the viewer
// on the editor's table at that record and closes the editor.
void ViewFromEditor(Form& editor, RecordTable& table, forms::TableRequest request);

// Centred across, its top at (screen - height) * 0.8 / 2 when centre is
// true (else left where it is), then kept on the screen: the right edge
// within the width, and a bottom closer than 240 twips to the screen's
// bottom moves the top to lowTop (or to 240 twips above the bottom when
// lowTop is negative).
void PlaceEditor(Form* form, bool centre, int lowTop = -1);

// The entry whose trimmed text equals the trimmed value ignoring case; a
// field narrower than an entry holds that entry cut to its width, which
// then matches too (width 0: no cut). -1 when none does.
int MatchEntry(const QStringList& entries, const QString& value, int fieldWidth = 0);

// The window picture from the graphics folder, or nothing when missing.
QPixmap GraphicsPicture(const QString& file);

// The record navigation of an editor window: First, Previous, Next, Last
// and the line that counts the records.
struct RecordNavigation {
  QLabel* count;
  QAbstractButton *first, *previous, *next, *last;
};
// Shows record r of n ("r <of> n", or none with no record) and enables the
// moves that lead somewhere.
void ShowRecordPosition(const RecordNavigation& nav, qint32 r, qint32 n, const QString& of, const QString& none);
// The window itself took the focus: the record line ("r <of> n", or none),
// Next and Last enabled where a record is, then the same rules as above.
void ShowRecordPositionOnFocus(const RecordNavigation& nav, qint32 r, qint32 n, const QString& of, const QString& none);
// The controls below a one-record editor's fields, each held in the
// window's own member: the record line, the moves, Add, Delete, View, OK,
// Cancel, Help and the window picture, with the caption tags of Add,
// Delete, OK and Cancel.
struct RecordBar {
  QLabel*& count;
  QPushButton *&first, *&previous, *&next, *&last, *&add, *&del, *&view, *&ok, *&cancel, *&help;
  QLabel*& picture;
  int addTag, deleteTag, okTag, cancelTag;
};
// Makes the bar's controls under their stored names in that order (OK the
// default button) and places them: the moves a row from (left, top) below
// the record line, Add and Delete under Previous and Next, View to Help a
// row from buttonsLeft and the picture at pictureLeft beside it.
void MakeRecordBar(QWidget* window, const RecordBar& bar, int left, int top, int buttonsLeft, int pictureLeft);
// First, Previous, Next, Last and Add call move with the engine's record
// (-1, -3, -4, -2; 0 for a new one) and the name of their handler.
void ConnectRecordMoves(const RecordBar& bar, QObject* context, const std::function<void(qint32, const char*)>& move);
// A box holding more than limit characters keeps the first limit of them,
// the caret after them.
void CutToLimit(QLineEdit* box, int limit);
// A box that holds no more than its field: an edit of the operator's that
// would make the text longer than limit is undone whole (a paste is never
// cut to fit, since a cut value would pass for the whole one), and refused
// is told the length the edit would have made, to say why. A text set by
// the program is left as it is.
void RefuseBeyondLimit(QLineEdit* box, int limit, const std::function<void(int wouldBe)>& refused);
// RefuseBeyondLimit told as the operator meets it: a beep, and a box naming
// the field by its label's caption, how much it holds and what the edit
// would have made (followed by more, where the field has more to say), once
// for the text the box stands at: a further key there only beeps.
void HoldToField(QLineEdit* box, QLabel* label, int limit, const QString& more = QString());
// Entering the box puts the caret at its start and selects as many
// characters as its trimmed text has, however it was entered.
void SelectTrimmedTextOnEntry(QLineEdit* box);
// The hints of the navigation and of the Add, Delete, OK and Cancel buttons.
void AddRecordHints(forms::HoverHint& hints, const RecordNavigation& nav, QWidget* add, QWidget* del, QWidget* ok,
                    QWidget* cancel);

}  // namespace editing
