/*
 * Edits one note, from the request that opened the window to the record written back. Form_Load
 * takes the NoteRequest and either prepares a blank note with today's date or reads the stored
 * one; from then on the controls themselves hold the note, and saving, printing and mailing all
 * read it back from them. Text passes through Shown on its way into the multi-line boxes and
 * through Stored on its way to the file or the mail. Print and mail also borrow the system
 * information from the About window.
 */
#include "support/frmNotes.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "runtime/Ansi.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "runtime/VB.h"
#include "storage/Clock.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "forms/HoverHint.h"
#include "forms/ScreenFit.h"
#include "storage/Trace.h"
#include "support/TitledPrint.h"
#include "support/Mail.h"
#include "support/NotesFile.h"
#include "support/SystemInfo.h"
#include "support/frmAbout.h"
#include "support/frmFindNotes.h"

using namespace basCommon;

namespace {

// Loading and saving both take the path from here, so a note goes back to the file it came from.
QString NotesPath() { return storage::Folders().DBFPath + QStringLiteral("Notes.dat"); }

// The text boxes keep line breaks as CR LF, as the notes file holds them.
QString Stored(const QString& shown) {
  QString s = shown;
  // Existing CR LF pairs are reduced first, or the next step would make them CR CR LF. "a\nb" and
  // "a\r\nb" both end up as the same four characters.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return s;
}
// The reverse of Stored for text whose breaks are CR LF, so an unedited text is saved as it was
// read. A CR standing alone is left in place.
QString Shown(QString stored) {
  stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return stored;
}

// A box that refuses typing beyond its field's width (line breaks counted
// as the two characters they take in the file).
void LimitTyping(QPlainTextEdit* box, int width) {
  // The last accepted text outlives this function because the handler below compares against it at
  // each change; the box's destroyed signal frees it.
  auto* last = new QString;
  QObject::connect(box, &QObject::destroyed, [last] { delete last; });
  QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, width, last] {
    const QString now = box->toPlainText();
    // Measured as stored, not as shown: with a width of 10, "abcd\nefghi" has ten characters on
    // screen but needs eleven in the file, and is refused.
    if (Stored(now).size() <= width) {
      *last = now;
      return;
    }
    // The cursor goes back to where the refused typing began.
    const int typed = int(now.size() - last->size());
    const int pos = qBound(0, box->textCursor().position() - typed, int(last->size()));
    // Without the block, putting the old text back would emit textChanged and run this handler
    // again from within itself.
    const QSignalBlocker block(box);
    box->setPlainText(*last);
    // Setting the whole text has moved the cursor to the start, so it is fetched anew and placed
    // by hand.
    QTextCursor c = box->textCursor();
    c.setPosition(pos);
    box->setTextCursor(c);
  });
}

}  // namespace

frmNotes::frmNotes() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("59001");
  lblNoteNo = forms::NewLabel(this, "lblNoteNo", 59004, {240, 300, 1215, 255});
  // The labels made with id 0 (this one, the date, the version and the help text) get their text
  // in Form_Load.
  lblRecNo = forms::NewLabel(this, "lblRecNo", 0, {1620, 300, 1275, 255});
  lblDate = forms::NewLabel(this, "lblDate", 59005, {4560, 300, 1215, 255});
  lblDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblDate1 = forms::NewLabel(this, "lblDate1", 0, {5880, 300, 1695, 255});
  lblVersion = forms::NewLabel(this, "lblVersion", 0, {9000, 300, 2595, 255});
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblPerson = forms::NewLabel(this, "lblPerson", 59007, {240, 720, 1215, 255});
  txtPerson = new QLineEdit(this);
  txtPerson->setObjectName(QStringLiteral("txtPerson"));
  txtPerson->setMaxLength(support::kPersonWidth);
  screen::Place(txtPerson, 1620, 660, 2955, 315);
  lblProcess = forms::NewLabel(this, "lblProcess", 59011, {240, 1140, 1215, 255});
  // The box is not editable, so a process can only be chosen from the entries Form_Load adds.
  cboProcess = new QComboBox(this);
  cboProcess->setObjectName(QStringLiteral("cboProcess"));
  screen::Place(cboProcess, 1620, 1080, 2955, 345);
  lblIssue = forms::NewLabel(this, "lblIssue", 59006, {240, 1620, 1215, 255});
  txtIssue = new QPlainTextEdit(this);
  txtIssue->setObjectName(QStringLiteral("txtIssue"));
  screen::Place(txtIssue, 240, 1920, 11355, 675);
  // The limit must be in place before Form_Load fills the box, since the loaded text then becomes
  // the accepted one. Attached later, the first refused key would bring back an empty box.
  LimitTyping(txtIssue, support::kIssueWidth);
  // The issue is a line or two: Tab goes on to the next box.
  txtIssue->setTabChangesFocus(true);
  lblNote = forms::NewLabel(this, "lblNote", 59012, {240, 2820, 1215, 255});
  txtNote = new QPlainTextEdit(this);
  txtNote->setObjectName(QStringLiteral("txtNote"));
  screen::Place(txtNote, 240, 3120, 11355, 2595);
  // On a low screen the resolution gives the height: its lines scroll.
  forms::GivesHeight(txtNote, 1200);
  LimitTyping(txtNote, support::kResolutionWidth);
  // Tab goes on to Date Resolved and the buttons, as from the issue box.
  txtNote->setTabChangesFocus(true);
  lblResolved = forms::NewLabel(this, "lblResolved", 59008, {240, 5940, 1380, 255});
  txtResolved = new QLineEdit(this);
  txtResolved->setObjectName(QStringLiteral("txtResolved"));
  // No typing here: the date comes from the calendar or is cleared through the menu.
  txtResolved->setReadOnly(true);
  txtResolved->setMaxLength(support::kDateResolvedWidth);
  // A line edit has no clicked signal, so eventFilter watches its mouse presses and calls
  // txtResolved_Click.
  txtResolved->installEventFilter(this);
  screen::Place(txtResolved, 1620, 5880, 1815, 315);
  lblHelp = forms::NewLabel(this, "lblHelp", 0, {240, 6360, 11355, 1035});
  lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblHelp->setFrameShape(QFrame::Box);
  lblHelp->setWordWrap(true);
  imgForm = forms::NewLabel(this, "imgForm", 0, {240, 7500, 435, 435});
  cmdPrint = forms::NewButton(this, "cmdPrint", 59014, {6300, 7620, 975, 375});
  cmdEMail = forms::NewButton(this, "cmdEMail", 59015, {7380, 7620, 975, 375});
  cmdOK = forms::NewButton(this, "cmdOK", 21064, {8460, 7620, 975, 375});
  cmdCancel = forms::NewButton(this, "cmdCancel", 21065, {9540, 7620, 975, 375});
  cmdHelp = forms::NewButton(this, "cmdHelp", 0, {10620, 7620, 975, 375});
  cmdOK->setDefault(true);
  SetCancelButton(cmdCancel);
  MonthView1 = new QCalendarWidget(this);
  MonthView1->setObjectName(QStringLiteral("MonthView1"));
  screen::Place(MonthView1, 1620, 3300, 3600, 2900);
  // At the desktop's font the day names need more room than the design's.
  MonthView1->resize(MonthView1->size().expandedTo(MonthView1->sizeHint()));
  MonthView1->hide();
  mnuPop = new QMenu(this);
  mnuSelect = mnuPop->addAction(QStringLiteral("Change Date"));
  mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
  mnuClear = mnuPop->addAction(QStringLiteral("Clear Date"));
  mnuClear->setObjectName(QStringLiteral("mnuClear"));
  connect(mnuSelect, &QAction::triggered, this, &frmNotes::mnuSelect_Click);
  connect(mnuClear, &QAction::triggered, this, &frmNotes::mnuClear_Click);
  connect(MonthView1, &QCalendarWidget::clicked, this, &frmNotes::MonthView1_DateClick);
  connect(cmdOK, &QPushButton::clicked, this, &frmNotes::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmNotes::cmdCancel_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &frmNotes::cmdPrint_Click);
  connect(cmdEMail, &QPushButton::clicked, this, &frmNotes::cmdEMail_Click);
  auto* hints = new forms::HoverHint(lblHelp, this);
  hints->WatchIds({cmdPrint, cmdEMail, cmdOK, cmdCancel}, [this](const QObject* w) {
    if (w == cmdPrint) return 59047;
    if (w == cmdEMail) return 59046;
    if (w == cmdOK) return 59048;
    return w == cmdCancel ? 59049 : 0;
  });
  hints->SetDefault(110);
  resize(screen::ToPixels(11760), screen::ToPixels(8175));
  CenterOnScreen();
}

void frmNotes::Form_Load() {
  TraceProc(QStringLiteral("frmNotes:Form_Load"));
  KeepOnScreen(this);
  setWindowIcon(QIcon(storage::Folders().GraphicsPath + QStringLiteral("kem1.ico")));
  forms::ShowGraphic(imgForm, QStringLiteral("notes-168M-32.ico"));
  LoadTagCaptions();
  // The colon is added to the caption already on the label, so this has to follow LoadTagCaptions.
  // PrintLines and MailBody rely on it too, as they join caption and value with nothing between.
  for (QLabel* l : {lblNoteNo, lblDate, lblPerson, lblProcess, lblIssue, lblNote, lblResolved})
    l->setText(l->text() + QLatin1Char(':'));
  lblHelp->setText(LoadResString(110));
  SetHelpButton(cmdHelp, QStringLiteral("Notes.htm"));
  // Entry 0 is blank and means that no process is chosen, which cmdOK_Click does not accept. The
  // 16 named processes follow as entries 1 to 16.
  cboProcess->addItem(QString());
  for (int id = 59021; id <= 59036; ++id) cboProcess->addItem(LoadResString(id));
  // Kept for the life of the window: cmdOK_Click writes to the record named here.
  request_ = forms::TakeRequest<Request>(Name());
  if (request_.NewNote) {
    cboProcess->setCurrentIndex(0);
    lblRecNo->setText(QString::number(request_.NoteNumber));
    // This label is also where the date is kept; saving parses its text back into a date.
    lblDate1->setText(vb::ShortDate(basCommon::Now().date()));
    lblVersion->setText(support::VersionComment());
  } else {
    support::NoteRecord note;
    QString error;
    // After a failed read the fields are still filled from whatever the note holds, but it cannot
    // be saved.
    if (!support::ReadNote(NotesPath(), request_.NoteNumber, &note, &error)) {
      ShowMessage(error, MsgIcon::Exclamation);
      cmdOK->setEnabled(false);  // a damaged file is never written over
    }
    lblRecNo->setText(QString::number(note.NoteNo));
    lblDate1->setText(note.NoteDate.isValid() ? vb::ShortDate(note.NoteDate) : QString());
    txtIssue->setPlainText(Shown(note.Issue.trimmed()));
    txtPerson->setText(note.Person.trimmed());
    txtResolved->setText(note.DateResolved.trimmed());
    lblVersion->setText(note.Version);
    // Blank unless a match is found below. A stored process that is no longer in the list
    // therefore stays blank, and has to be chosen again before the note can be saved.
    cboProcess->setCurrentIndex(0);
    // Starts at 1 to pass over the blank entry. Case and outer blanks make no difference to the
    // match.
    for (int i = 1; i < cboProcess->count(); ++i) {
      if (cboProcess->itemText(i).compare(note.Process.trimmed(), Qt::CaseInsensitive) == 0) {
        cboProcess->setCurrentIndex(i);
        break;
      }
    }
    txtNote->setPlainText(Shown(note.Resolution.trimmed()));
  }
  BringToFront(this);
}

void frmNotes::Form_Unload(int&) { forms::EndChildWait(); }

void frmNotes::cmdOK_Click() {
  TraceProc(QStringLiteral("frmNotes:cmdOK_Click"));
  // The process is the one field that must be filled; the other fields may be empty.
  if (cboProcess->currentText().trimmed().isEmpty()) {
    ShowMessage(LoadResString(59020), MsgIcon::Exclamation);
    cboProcess->setFocus();
    return;
  }
  support::NoteRecord note;
  // The number comes from the request, not from the label, so the note's number and its record
  // agree after a save even if they differed before.
  note.NoteNo = request_.NoteNumber;
  note.NoteDate = vb::CDate(lblDate1->text()).date();
  note.Issue = Stored(txtIssue->toPlainText());
  note.Person = txtPerson->text();
  note.DateResolved = txtResolved->text();
  note.Version = lblVersion->text();
  note.Process = cboProcess->currentText();
  note.Resolution = Stored(txtNote->toPlainText());
  QString error;
  if (!support::WriteNote(NotesPath(), request_.NoteNumber, note, &error)) {
    // The window stays open with what was typed; nothing is lost.
    ShowMessage(error, MsgIcon::Exclamation);
    return;
  }
  // The finder reads Notes.dat as it loads, so it is shown only after the write has succeeded and
  // lists the note as saved.
  forms::Show<frmFindNotes>();
  Unload();
}

// Unlike OK, this does not bring the finder back.
void frmNotes::cmdCancel_Click() {
  TraceProc(QStringLiteral("frmNotes:cmdCancel_Click"));
  Unload();
}

// An empty field goes straight to the calendar; a filled one first offers the choice between
// changing and clearing the date.
void frmNotes::txtResolved_Click() {
  TraceProc(QStringLiteral("frmNotes:txtResolved_Click"));
  if (txtResolved->text().isEmpty()) {
    MonthView1->show();
    MonthView1->raise();
  } else {
    mnuPop->popup(QCursor::pos());
  }
}

// The old date stays in the field until a day is clicked in the calendar.
void frmNotes::mnuSelect_Click() {
  TraceProc(QStringLiteral("frmNotes:mnuSelect_Click"));
  MonthView1->show();
  MonthView1->raise();
}

void frmNotes::mnuClear_Click() {
  TraceProc(QStringLiteral("frmNotes:mnuClear_Click"));
  txtResolved->clear();
}

// The date is kept as short date text and saved in that form, without being parsed again.
void frmNotes::MonthView1_DateClick(const QDate& date) {
  TraceProc(QStringLiteral("frmNotes:MonthView1_DateClick"));
  txtResolved->setText(vb::ShortDate(date));
  MonthView1->hide();
}

// The issue and the resolution are one list entry each, even when they hold several lines. The
// last entry before the system information is its heading.
QStringList frmNotes::PrintLines(const QStringList& systemInfo) const {
  QStringList lines = {lblNoteNo->text() + lblRecNo->text(),
                       lblDate->text() + lblDate1->text(),
                       lblVersion->text(),
                       lblPerson->text() + txtPerson->text(),
                       lblProcess->text() + cboProcess->currentText(),
                       QString(),
                       lblIssue->text(),
                       txtIssue->toPlainText(),
                       QString(),
                       lblNote->text(),
                       txtNote->toPlainText(),
                       QString(),
                       lblResolved->text() + txtResolved->text(),
                       QString(),
                       LoadResString(53001)};
  return lines + systemInfo;
}

QString frmNotes::MailBody(const QStringList& systemInfo) const {
  // Stands before every part after the first, so an empty part shows as a wider gap. The system
  // information rows further down are joined by a plain CR LF and stay close together.
  const QString s = QStringLiteral("\r\n\n");
  QString body = lblNoteNo->text() + lblRecNo->text();
  // The same order as in PrintLines, except that no empty part comes before the system information
  // heading.
  for (const QString& part : {lblDate->text() + lblDate1->text(), lblVersion->text(),
                              lblPerson->text() + txtPerson->text(), lblProcess->text() + cboProcess->currentText(),
                              QString(), lblIssue->text(), Stored(txtIssue->toPlainText()), QString(),
                              lblNote->text(), Stored(txtNote->toPlainText()), QString(),
                              lblResolved->text() + txtResolved->text(), LoadResString(53001)})
    body += s + part;
  for (const QString& row : systemInfo) body += QStringLiteral("\r\n") + row;
  return body;
}

namespace {
// The nine system information lines, from the About window loaded unseen.
bool SystemInfoFromAbout(QStringList* lines) {
  auto* about = forms::Load<frmAbout>();
  // Without the window the list is left untouched, and the caller decides how to go on.
  if (!about) return false;
  *lines = about->SystemInfoLines();
  // Unloaded only after its lines have been fetched, since the window supplies them.
  forms::Unload(QString::fromLatin1(frmAbout::kName));
  return true;
}
}  // namespace

void frmNotes::cmdPrint_Click() {
  TraceProc(QStringLiteral("frmNotes:cmdPrint_Click"));
  SetHourglass(11);
  QStringList info;
  bool cancelled = false;
  // Nothing is sent to the printer when the system information cannot be had. In that case
  // cancelled is still false, and the failure message appears.
  const bool ok = SystemInfoFromAbout(&info) &&
                  support::PrintTitledLines(QStringLiteral("KEM Plovix PC Notes"), PrintLines(info), nullptr, &cancelled);
  SetHourglass(0);
  if (cancelled) return;
  ShowMessage(LoadResString(ok ? 56022 : 56014), MsgIcon::Information);
}

void frmNotes::cmdEMail_Click() {
  TraceProc(QStringLiteral("frmNotes:cmdEMail_Click"));
  // Any answer but Yes ends here, before the About window is loaded or any mail is made.
  if (MsgBox(LoadResString(59016), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) return;
  SetHourglass(11);
  QStringList info;
  bool ok = SystemInfoFromAbout(&info);
  if (!ok) ShowMessage(LoadResString(56025), MsgIcon::Exclamation);
  if (!support::SendMail(QStringLiteral("frmNotes"), support::SupportMailAddress(), QString(), QString(),
                         QStringLiteral("KEM Plovix Note # ") + lblRecNo->text(), MailBody(info))) {
    ShowMessage(LoadResString(56025), MsgIcon::Exclamation);
    ok = false;
  }
  // Success is reported only when both the system information and the mail went through.
  if (ok) ShowMessage(LoadResString(56024), MsgIcon::Information);
  SetHourglass(0);
}

// A press of any mouse button counts. The event is not swallowed here: the base class decides, so
// the field can still take the focus as usual.
bool frmNotes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtResolved && event->type() == QEvent::MouseButtonPress) txtResolved_Click();
  return Form::eventFilter(watched, event);
}

