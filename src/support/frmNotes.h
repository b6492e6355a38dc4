#pragma once
// "Maintain Notes": one support note, a stored one chosen in the notes
// finder or a new one started there (a NoteRequest). Ok saves it into its
// record of Notes.dat and opens the finder again; Cancel or the close box
// leave without saving (a new note then takes no record). Print and
// Email carry the note as shown, followed by the system information of the
// About window (loaded unseen for it).
#include "forms/Forms.h"

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;

// The note the editor is opened on: its record in Notes.dat, and whether it
// starts a new note in that record (the one after the last listed).
struct NoteRequest {
  qint32 NoteNumber = 0;
  bool NewNote = false;
};

class frmNotes : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmNotes";
  using Request = NoteRequest;
  frmNotes();

  QLabel *lblNoteNo, *lblRecNo, *lblDate, *lblDate1, *lblVersion, *lblPerson, *lblProcess, *lblIssue, *lblNote,
      *lblResolved, *lblHelp, *imgForm;
  QLineEdit *txtPerson, *txtResolved;
  QComboBox* cboProcess;
  QPlainTextEdit *txtIssue, *txtNote;
  QCalendarWidget* MonthView1;
  QMenu* mnuPop;
  QAction *mnuSelect, *mnuClear;
  QPushButton *cmdPrint, *cmdEMail, *cmdOK, *cmdCancel, *cmdHelp;

  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdPrint_Click();
  void cmdEMail_Click();
  void txtResolved_Click();
  void mnuSelect_Click();
  void mnuClear_Click();
  void MonthView1_DateClick(const QDate& date);

  // The lines of the printout after its title, and the mail's body.
  QStringList PrintLines(const QStringList& systemInfo) const;
  QString MailBody(const QStringList& systemInfo) const;
  const NoteRequest& OpenedOn() const { return request_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NoteRequest request_;
};
