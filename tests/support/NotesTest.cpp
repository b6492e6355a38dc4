// Support notes: the file's records byte for byte, the finder and the note
// editor driven as the operator uses them.
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtEndian>
#include <QtTest/QTest>
#include <cstring>

#include "KeyPress.h"
#include "SupportFixture.h"
#include "TabWalk.h"
#include "TextFit.h"
#include "runtime/ResStrings.h"
#include "platform/vbalGrid.h"
#include "storage/Clock.h"
#include "support/NotesFile.h"
#include "support/frmFindNotes.h"
#include "support/frmNotes.h"

namespace {

// The resolution is made from the issue, so notes with different issues also differ in their last
// text field.
support::NoteRecord Note(qint32 n, const QString& issue, const QString& process = "Other") {
  support::NoteRecord r;
  r.NoteNo = n;
  r.NoteDate = QDate(2026, 12, 1);
  r.Issue = issue;
  r.Person = "Ann";
  r.Version = "Version 3.07.b5";
  r.Process = process;
  r.Resolution = "resolved " + issue;
  return r;
}

}  // namespace

using Notes = SupportFixture;

TEST_F(Notes, ANewNoteInAnEmptyFileIsRecordOne) {
  // The program's clock, so that the note's date cannot change under the test at midnight.
  const QDate today(2031, 3, 4);
  // One second before midnight also shows that the time of day stays out of the stored date, which
  // is compared as a whole number below.
  basCommon::SetClock([&] { return QDateTime(today, QTime(23, 59, 59)); });
  // A failed ASSERT returns from the test at once, so a destructor puts the clock back. It runs
  // before today goes, which the clock's lambda refers to.
  struct ClockBack {
    ~ClockBack() { basCommon::SetClock({}); }
  } clockBack;
  ASSERT_TRUE(WriteAll(NotesPath(), ""));
  forms::Show("frmFindNotes");
  auto* finder = forms::Find<frmFindNotes>();
  ASSERT_NE(finder, nullptr);
  EXPECT_EQ(finder->FG1->Columns(), 7);
  EXPECT_EQ(finder->FG1->Rows(), 0);
  finder->cmdNew->click();
  auto* editor = forms::Find<frmNotes>();
  ASSERT_NE(editor, nullptr);
  // The finder is unloaded when the editor opens, so the finder pointer is not used again until it
  // has been looked up anew.
  EXPECT_FALSE(forms::IsLoaded("frmFindNotes"));
  EXPECT_EQ(editor->lblRecNo->text(), "1");

  editor->txtIssue->setPlainText("x");
  editor->cmdOK->click();  // no process chosen
  EXPECT_EQ(hooks.messages.last(), "KEM Plovix PC|" + LoadResString(59020));
  // The refused save leaves the file empty and the editor open, so the same note can be completed
  // and saved below.
  EXPECT_EQ(ReadAll(NotesPath()).size(), 0);
  ASSERT_TRUE(editor->IsLoaded());

  editor->cboProcess->setCurrentText("Upload");
  editor->cmdOK->click();
  const QByteArray file = ReadAll(NotesPath());
  // One record is 1112 bytes: the number in bytes 0 to 3, the date in 4 to 11, then text padded
  // with blanks. The issue starts at 12 and is 250 wide, the version starts at 302, and 302 + 30 =
  // 332 is where the process starts.
  ASSERT_EQ(file.size(), 1112);
  EXPECT_EQ(file.left(4), QByteArray("\x01\x00\x00\x00", 4));
  EXPECT_EQ(file.mid(12, 250), "x" + QByteArray(249, ' '));
  EXPECT_EQ(file.mid(302, 30), "Version 3.07.b5" + QByteArray(15, ' '));
  EXPECT_EQ(file.mid(332, 30), "Upload" + QByteArray(24, ' '));
  double days;
  // The date is a double stored low byte first. Its bits are brought into the machine's order as
  // an integer and then copied, since a cast between the pointer types would be undefined
  // behaviour.
  const quint64 bits = qFromLittleEndian<quint64>(file.constData() + 4);
  std::memcpy(&days, &bits, 8);
  // Days count from 30 December 1899, so 4 March 2031 is stored as 47911 with no fraction for the
  // time.
  EXPECT_EQ(days, double(QDate(1899, 12, 30).daysTo(today)));

  // The finder is back with the note listed; the next new note takes the
  // record after it.
  EXPECT_FALSE(forms::IsLoaded("frmNotes"));
  finder = forms::Find<frmFindNotes>();
  ASSERT_NE(finder, nullptr);
  ASSERT_EQ(finder->FG1->Rows(), 1);
  EXPECT_EQ(finder->FG1->CellText(1, 1), "1");
  EXPECT_EQ(finder->FG1->CellText(1, 3), "Upload");
  finder->cmdNew->click();
  ASSERT_NE(forms::Find<frmNotes>(), nullptr);
  // The number comes from the file's length in records: one note is stored, so the new one is
  // offered 2.
  EXPECT_EQ(forms::Find<frmNotes>()->OpenedOn().NoteNumber, 2);
}

TEST_F(Notes, ANewNoteLeftUnsavedGivesItsNumberBack) {
  QString error;
  ASSERT_TRUE(support::WriteNote(NotesPath(), 1, Note(1, "a"), &error)) << error.toStdString();
  // The bytes are kept from before the editor opens, so that a record reserved on opening or
  // written on closing would show as a difference.
  const QByteArray before = ReadAll(NotesPath());
  forms::Show("frmFindNotes");
  forms::Find<frmFindNotes>()->cmdNew->click();
  EXPECT_EQ(forms::Find<frmNotes>()->OpenedOn().NoteNumber, 2);
  EXPECT_TRUE(forms::Find<frmNotes>()->OpenedOn().NewNote);
  forms::Find<frmNotes>()->close();  // the close box
  EXPECT_EQ(ReadAll(NotesPath()), before);
  // Unlike a save with cmdOK, the close box does not bring the finder back, so the test shows it
  // again itself.
  EXPECT_FALSE(forms::IsLoaded("frmFindNotes"));
  // The number is free again: the next new note takes it.
  forms::Show("frmFindNotes");
  forms::Find<frmFindNotes>()->cmdNew->click();
  EXPECT_EQ(forms::Find<frmNotes>()->OpenedOn().NoteNumber, 2);
}

TEST_F(Notes, SavingAStoredNoteRewritesOnlyItsTextFields) {
  QString error;
  // The notes are written in rising order because a write may go no further than the record after
  // the last one.
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(support::WriteNote(NotesPath(), n, Note(n, QString("issue %1").arg(n)), &error));
  const QByteArray before = ReadAll(NotesPath());
  forms::Open<frmNotes>(NoteRequest{2, false});
  auto* editor = forms::Find<frmNotes>();
  EXPECT_EQ(editor->txtIssue->toPlainText(), "issue 2");
  EXPECT_EQ(editor->cboProcess->currentText(), "Other");
  editor->txtNote->setPlainText("fixed it\nfor good");
  editor->cmdOK->click();
  const QByteArray after = ReadAll(NotesPath());
  ASSERT_EQ(after.size(), 3 * 1112);
  EXPECT_EQ(after.left(1112), before.left(1112));
  EXPECT_EQ(after.mid(2 * 1112), before.mid(2 * 1112));
  // The second record starts at byte 1112, and its first 362 bytes hold everything up to the
  // process. They must come back unchanged although the editor saved the whole note, the stored
  // date included.
  EXPECT_EQ(after.mid(1112, 362), before.mid(1112, 362));  // number, date, issue, person, version, process
  // The editor's line break is stored as two bytes, CR and LF: 8 + 2 + 8 = 18 bytes.
  EXPECT_EQ(after.mid(1112 + 362, 18), "fixed it\r\nfor good");
}

TEST_F(Notes, TheFinderSortsPerColumnAndOpensTheNoteOfTheRow) {
  QString error;
  for (int n = 1; n <= 10; ++n) ASSERT_TRUE(support::WriteNote(NotesPath(), n, Note(n, QString("issue %1").arg(n)), &error));
  forms::Show("frmFindNotes");
  auto* finder = forms::Find<frmFindNotes>();
  ASSERT_EQ(finder->FG1->Rows(), 10);
  // The first click sorts upwards by value. Sorted as text, \"10\" would come right after \"1\"
  // and stand in row 2.
  emit finder->FG1->ColumnClick(1);
  EXPECT_EQ(finder->FG1->CellText(2, 1), "2");
  EXPECT_EQ(finder->FG1->CellText(10, 1), "10");
  // A second click on the same column turns the order round, so row 1 holds 10 and row 2 holds 9,
  // the note opened below.
  emit finder->FG1->ColumnClick(1);
  EXPECT_EQ(finder->FG1->CellText(1, 1), "10");
  emit finder->FG1->DblClick(2, 1);
  auto* editor = forms::Find<frmNotes>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->OpenedOn().NoteNumber, 9);
  EXPECT_FALSE(editor->OpenedOn().NewNote);
  EXPECT_EQ(editor->txtIssue->toPlainText(), "issue 9");
}

TEST_F(Notes, ARowOpensItsOwnRecordWhateverNumberTheRecordHolds) {
  // Two records whose numbers are each other's.
  ASSERT_TRUE(WriteAll(NotesPath(), support::EncodeNote(Note(2, "first")) + support::EncodeNote(Note(1, "second"))));
  forms::Show("frmFindNotes");
  auto* finder = forms::Find<frmFindNotes>();
  ASSERT_EQ(finder->FG1->Rows(), 2);
  // Sorting by number puts the file's second record in row 1 and its first record in row 2, so
  // neither the row nor the number shown equals the record's position.
  emit finder->FG1->ColumnClick(1);
  ASSERT_EQ(finder->FG1->CellText(2, 1), "2");
  emit finder->FG1->DblClick(2, 1);
  // Row 2 shows number 2 but comes from record 1, and that position is what the editor must get.
  // Going by the number shown would open \"second\", and a save would then land in the wrong
  // record.
  EXPECT_EQ(forms::Find<frmNotes>()->OpenedOn().NoteNumber, 1);
  EXPECT_EQ(forms::Find<frmNotes>()->txtIssue->toPlainText(), "first");
}

TEST_F(Notes, ANoteNumberedBeyondTheFileIsDamageAndNothingIsWrittenFarOut) {
  // The file holds two records, so 3 is the smallest number beyond it; the others go up to the
  // largest qint32, and -1 covers the negative side.
  for (qint32 last : {3, 300000, 2000000000, 2147483647, -1}) {
    SCOPED_TRACE(last);
    const QByteArray damaged = support::EncodeNote(Note(1, "a")) + support::EncodeNote(Note(last, "b"));
    ASSERT_TRUE(WriteAll(NotesPath(), damaged));
    QList<support::NoteRecord> notes;
    QString error;
    EXPECT_FALSE(support::ListNotes(NotesPath(), &notes, &error));
    EXPECT_TRUE(error.contains("damaged")) << error.toStdString();
    // Record 3 would be the next free place after two records, so it is the damage and not the
    // distance that stops this write.
    EXPECT_FALSE(support::WriteNote(NotesPath(), 3, Note(3, "c"), &error));
    forms::Show("frmFindNotes");
    auto* finder = forms::Find<frmFindNotes>();
    ASSERT_NE(finder, nullptr);
    ASSERT_FALSE(hooks.messages.isEmpty());
    EXPECT_TRUE(hooks.messages.last().contains("damaged"));
    // With the New button off, the finder offers no way to add a note to a file whose numbering
    // cannot be relied on.
    EXPECT_FALSE(finder->cmdNew->isEnabled());
    finder->cmdCancel->click();
    EXPECT_EQ(ReadAll(NotesPath()), damaged);
  }
  // A sound file takes a note in its records or in the one after the last,
  // never further out.
  ASSERT_TRUE(WriteAll(NotesPath(), support::EncodeNote(Note(1, "a"))));
  QString error;
  EXPECT_FALSE(support::WriteNote(NotesPath(), 3, Note(3, "c"), &error));
  // At 1112 bytes a record this number lies about 2.4 million million bytes out, far more than a
  // 32-bit offset can hold.
  EXPECT_FALSE(support::WriteNote(NotesPath(), 2147483647, Note(2147483647, "c"), &error));
  EXPECT_EQ(ReadAll(NotesPath()).size(), 1112);
  EXPECT_TRUE(support::WriteNote(NotesPath(), 2, Note(2, "b"), &error)) << error.toStdString();
  // Record 1 is rewritten in place after record 2 was added, so the file stays at 2 * 1112 = 2224
  // bytes.
  EXPECT_TRUE(support::WriteNote(NotesPath(), 1, Note(1, "a2"), &error)) << error.toStdString();
  EXPECT_EQ(ReadAll(NotesPath()).size(), 2 * 1112);
}

TEST_F(Notes, TypingStopsAtTheFieldsWidth) {
  // The request names the record number and says whether the note is new; here it is a new note
  // for record 1.
  forms::Open<frmNotes>(NoteRequest{1, true});
  auto* editor = forms::Find<frmNotes>();
  editor->txtPerson->setFocus();
  QTest::keyClicks(editor->txtPerson, QString(40, 'p'));
  EXPECT_EQ(editor->txtPerson->text().size(), 30);
  editor->txtIssue->setFocus();
  // The limit of 250 is the width of the issue in the stored record, so what the operator sees
  // typed is what fits there.
  QTest::keyClicks(editor->txtIssue, QString(300, 'i'));
  EXPECT_EQ(editor->txtIssue->toPlainText().size(), 250);
}

// A click into the empty date field opens the calendar over the editor,
// its day names whole; a date clicked fills the field and closes it.
TEST_F(Notes, TheCalendarOfTheDateFieldShowsWholeDayNames) {
  forms::Open<frmNotes>(NoteRequest{1, true});
  auto* editor = forms::Find<frmNotes>();
  ASSERT_NE(editor, nullptr);
  editor->show();
  QTest::mouseClick(editor->txtResolved, Qt::LeftButton);
  // Pending events are worked off first, so that the calendar has its final place and size when it
  // is measured.
  QApplication::processEvents();
  ASSERT_TRUE(editor->MonthView1->isVisible());
  EXPECT_TRUE(editor->rect().contains(editor->MonthView1->geometry()));
  EXPECT_EQ(CutTexts(editor).join("; ").toStdString(), "");
  // The signal is sent directly, which spares the test from finding the pixel where the 17th is
  // drawn.
  emit editor->MonthView1->clicked(QDate(2026, 12, 17));
  EXPECT_FALSE(editor->MonthView1->isVisible());
  EXPECT_FALSE(editor->txtResolved->text().isEmpty());
}

TEST_F(Notes, ADamagedNotesFileIsReportedAndNeverWrittenOver) {
  // One full record and 7 bytes more: 1119 is no multiple of 1112, which is enough to call the
  // file damaged.
  const QByteArray damaged(1112 + 7, 'z');
  ASSERT_TRUE(WriteAll(NotesPath(), damaged));
  QList<support::NoteRecord> notes;
  QString error;
  EXPECT_FALSE(support::ListNotes(NotesPath(), &notes, &error));
  // Record 1 lies wholly inside the file, yet the write is refused, because the length of the
  // whole file is checked and not just the place written to.
  EXPECT_FALSE(support::WriteNote(NotesPath(), 1, Note(1, "a"), &error));
  EXPECT_TRUE(error.contains("damaged"));
  forms::Show("frmFindNotes");
  EXPECT_TRUE(hooks.messages.last().contains("damaged"));
  EXPECT_EQ(ReadAll(NotesPath()), damaged);
}

TEST_F(Notes, ARecordNumberedZeroEndsTheList) {
  // The file's length is sound at three full records; the zero in the middle one is what hides the
  // third from the list.
  QByteArray bytes = support::EncodeNote(Note(1, "a")) + support::EncodeNote(Note(0, "")) + support::EncodeNote(Note(3, "c"));
  ASSERT_TRUE(WriteAll(NotesPath(), bytes));
  QList<support::NoteRecord> notes;
  QString error;
  ASSERT_TRUE(support::ListNotes(NotesPath(), &notes, &error)) << error.toStdString();
  ASSERT_EQ(notes.size(), 1);
  forms::Show("frmFindNotes");
  forms::Find<frmFindNotes>()->cmdNew->click();
  // The new note is given the place of the zero record, 2, and not 4, the place after the end of
  // the file.
  EXPECT_EQ(forms::Find<frmNotes>()->OpenedOn().NoteNumber, 2);
}

// The issue is a line or two: Tab there goes on to the note, as in every
// other box, and types nothing; the walk goes on through the window.
TEST_F(Notes, TabInTheIssueBoxMovesOnToTheNoteAndTypesNoTab) {
  forms::Open<frmNotes>(NoteRequest{1, true});
  auto* editor = forms::Find<frmNotes>();
  ASSERT_NE(editor, nullptr);
  editor->Show();
  editor->txtIssue->setFocus();
  QTest::keyClicks(editor->txtIssue, "Printer jams");
  PressKey(editor->txtIssue, Qt::Key_Tab);
  EXPECT_EQ(editor->txtIssue->toPlainText(), "Printer jams");
  EXPECT_EQ(editor->focusWidget(), editor->txtNote);
  // Back with Shift+Tab lands in the issue again, its text as typed.
  QTest::keyClick(editor->txtNote, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(editor->focusWidget(), editor->txtIssue);
  EXPECT_EQ(editor->txtIssue->toPlainText(), "Printer jams");
  // The faults are joined into one string, so a failure prints which boxes are out of order
  // instead of a bare count.
  EXPECT_EQ(TabOrderFaults(editor).join("\n").toStdString(), "");
}
