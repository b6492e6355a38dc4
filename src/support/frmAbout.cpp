/*
 * Fills and runs the window with the system information. The constructor creates the controls, and
 * Form_Load puts the values in them. Rows pairs each caption with its value, and SystemInfoLines
 * turns these pairs into text, so the printout and the mail both carry what the labels hold and
 * need a loaded window. The web label is a plain label made into a link by the event filter, while
 * the hand pointer is an application-wide override that has to be taken back when the mouse leaves
 * the link or the window unloads.
 */
#include "support/frmAbout.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "storage/Trace.h"
#include "support/TitledPrint.h"
#include "support/Mail.h"
#include "support/SystemInfo.h"
#include "support/frmEventLog.h"
#include "support/frmFindNotes.h"
#include "support/frmNotes.h"

using namespace basCommon;

namespace {

QFont SansSerif(double points, bool bold = false) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// The pointing hand over a link; the pointer goes back to the default
// only over the window's free area.
void HandPointer() {
  const QCursor* c = QGuiApplication::overrideCursor();
  // Override cursors stack up and mouse moves come in numbers, so the hand is pushed only when it
  // is not already on top.
  if (!c || c->shape() != Qt::PointingHandCursor) QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
}
void DefaultPointer() {
  // Only hands are popped; an override of another shape on top ends the loop and stays.
  while (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::PointingHandCursor)
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace

frmAbout::frmAbout() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("1018");
  lblVersion = forms::NewLabel(this, "lblVersion", 0, {180, 180, 8610, 300});
  lblAddress = forms::NewLabel(this, "lblAddress", 0, {180, 540, 8610, 1140});
  lblWeb = forms::NewLabel(this, "lblWeb", 0, {180, 1740, 8610, 300});
  for (QLabel* l : {lblVersion, lblAddress, lblWeb}) {
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setFont(SansSerif(9.75));
  }
  // The blue colour and the underline make the label look like a link; its behaviour comes from
  // eventFilter.
  QPalette link = lblWeb->palette();
  link.setColor(QPalette::WindowText, Qt::blue);
  lblWeb->setPalette(link);
  QFont web = lblWeb->font();
  web.setUnderline(true);
  lblWeb->setFont(web);
  // Without tracking, the label would get move events only while a mouse button is down.
  lblWeb->setMouseTracking(true);
  lblWeb->installEventFilter(this);
  lblSysInfo = forms::NewLabel(this, "lblSysInfo", 53001, {180, 2280, 4000, 300});
  lblSysInfo->setFont(SansSerif(8.25, true));

  // Each row holds the addresses of two label members, so the loop below both creates the labels
  // and sets the members. These have no initial value in the class and must not be used before
  // this point.
  const struct {
    QLabel** caption;
    const char* captionName;
    int tag;
    QLabel** value;
    const char* valueName;
  } rows[] = {
      {&lblKEMVer, "lblKEMVer", 53002, &lblKEMVer1, "lblKEMVer1"},
      {&lblOSName, "lblOSName", 53004, &lblOSName1, "lblOSName1"},
      {&lblOSVer, "lblOSVer", 53005, &lblOSVer1, "lblOSVer1"},
      {&lblPalmDTVer, "lblPalmDTVer", 53006, &lblPalmDTVer1, "lblPalmDTVer1"},
      {&lblHotsyncVer, "lblHotsyncVer", 53013, &lblHotsyncVer1, "lblHotsyncVer1"},
      {&lblAppPath, "lblAppPath", 53007, &lblAppPath1, "lblAppPath1"},
      {&lblDBFPath, "lblDBFPath", 53008, &lblDBFPath1, "lblDBFPath1"},
      {&lblDataInPath, "lblDataInPath", 53014, &lblDataInPath1, "lblDataInPath1"},
      {&lblDataOutPath, "lblDataOutPath", 53015, &lblDataOutPath1, "lblDataOutPath1"},
  };
  // Rows are 330 apart, so the ninth starts at 2700 + 8 * 330 = 5340 and ends at 5595, well above
  // the logo and the buttons at the bottom. A new row belongs in this table and in Rows.
  int top = 2700;
  for (const auto& r : rows) {
    *r.caption = forms::NewLabel(this, r.captionName, r.tag, {180, top, 2520, 255});
    *r.value = forms::NewLabel(this, r.valueName, 0, {2820, top, 6075, 255});
    (*r.value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top += 330;
  }
  imgLogo = forms::NewLabel(this, "imgLogo", 0, {180, 7560, 1800, 495});
  // Wider than its neighbours, so that its caption is not cut.
  cmdEventLog = forms::NewButton(this, "cmdEventLog", 1032, {3900, 7620, 1455, 375});
  cmdPrint = forms::NewButton(this, "cmdPrint", 1025, {5460, 7620, 1095, 375});
  cmdEMail = forms::NewButton(this, "cmdEMail", 1026, {6660, 7620, 1095, 375});
  cmdOK = forms::NewButton(this, "cmdOK", 53009, {7860, 7620, 1095, 375});
  cmdOK->setDefault(true);
  SetCancelButton(cmdOK);
  // No Help button: F1 opens the page about this window and the log.
  SetWindowHelpTopic(QStringLiteral("System_Information.htm"));
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &frmAbout::cmdPrint_Click);
  connect(cmdEMail, &QPushButton::clicked, this, &frmAbout::cmdEMail_Click);
  connect(cmdEventLog, &QPushButton::clicked, this, &frmAbout::cmdEventLog_Click);
  // The window itself needs tracking too, so that mouseMoveEvent sees the pointer cross the free
  // area with no button pressed.
  setMouseTracking(true);
  // The client area holds the bottom line whole.
  resize(screen::ToPixels(9090), screen::ToPixels(8175));
  CenterOnScreen();
}

// The order here is the order of the lines in the printout and the mail, and it matches the rows
// on the window.
QList<QPair<QLabel*, QLabel*>> frmAbout::Rows() const {
  return {{lblKEMVer, lblKEMVer1},       {lblOSName, lblOSName1},       {lblOSVer, lblOSVer1},
          {lblPalmDTVer, lblPalmDTVer1}, {lblHotsyncVer, lblHotsyncVer1}, {lblAppPath, lblAppPath1},
          {lblDBFPath, lblDBFPath1},     {lblDataInPath, lblDataInPath1}, {lblDataOutPath, lblDataOutPath1}};
}

QStringList frmAbout::SystemInfoLines() const {
  QStringList out;
  // The folder values are set through SetElidedText and may be shown shortened, so WholeText is
  // used in place of the label's own text.
  for (const auto& [caption, value] : Rows())
    out << support::SystemInfoLine(caption->text(), forms::WholeText(value));
  return out;
}

void frmAbout::Form_Load() {
  TraceProc(QStringLiteral("frmAbout:Form_Load"));
  setWindowIcon(QIcon(storage::Folders().GraphicsPath + QStringLiteral("kem1.ico")));
  LoadTagCaptions();
  forms::ShowGraphic(imgLogo, QStringLiteral("IconPlovix.gif"));
  // The same text appears twice, in the heading and in the first row.
  const QString version = support::VersionComment();
  lblVersion->setText(version);
  lblAddress->setText(QStringList{LoadResString(1008), LoadResString(1009), LoadResString(1010), LoadResString(1011)}
                          .join(QLatin1Char('\n')));
  lblWeb->setText(LoadResString(1012));
  lblKEMVer1->setText(version);
  lblOSName1->setText(support::OperatingSystemName());
  lblOSVer1->setText(support::OperatingSystemVersion());
  lblPalmDTVer1->setText(support::PalmProgramVersion(QStringLiteral("Palm.exe")));
  lblHotsyncVer1->setText(support::PalmProgramVersion(QStringLiteral("hotsync.exe")));
  // A deep folder keeps both its ends: where it lies and which folder it is.
  forms::SetElidedText(lblAppPath1, storage::Folders().AppPath, Qt::ElideMiddle);
  forms::SetElidedText(lblDBFPath1, storage::Folders().DBFPath, Qt::ElideMiddle);
  forms::SetElidedText(lblDataInPath1, storage::Folders().DataInPath, Qt::ElideMiddle);
  forms::SetElidedText(lblDataOutPath1, storage::Folders().DataOutPath, Qt::ElideMiddle);
  KeepOnScreen(this);
}

void frmAbout::Form_Unload(int&) {
  // The override cursor belongs to the application and would outlive the window if it closed with
  // the pointer still on the link.
  DefaultPointer();
  forms::EndChildWait();
}

void frmAbout::cmdOK_Click() {
  TraceProc(QStringLiteral("frmAbout:cmdOK_Click"));
  Unload();
}

void frmAbout::cmdPrint_Click() {
  TraceProc(QStringLiteral("frmAbout:cmdPrint_Click"));
  SetHourglass(11);
  bool cancelled = false;
  // No error text is asked for: the operator sees one of two fixed messages, whatever the cause.
  const bool ok = support::PrintTitledLines(QStringLiteral("KEM Plovix PC System Information"), SystemInfoLines(),
                                            nullptr, &cancelled);
  SetHourglass(0);
  // Cancelling the print dialog was the operator's own choice, so no message follows.
  if (cancelled) return;
  ShowMessage(LoadResString(ok ? 1031 : 1030), MsgIcon::Information);
}

void frmAbout::cmdEMail_Click() {
  TraceProc(QStringLiteral("frmAbout:cmdEMail_Click"));
  // Any answer other than Yes leaves before the link is built.
  if (MsgBox(LoadResString(1027), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) return;
  SetHourglass(11);
  QString body = QStringLiteral("KEM Plovix PC System Information:");
  // Line breaks go in as they are; the mail link turns each into "%0D%0A".
  for (const QString& line : SystemInfoLines()) body += QStringLiteral("\r\n") + line;
  // The empty copy parts are left out of the link, which then carries only the subject and the
  // body.
  const bool sent = support::SendMail(QStringLiteral("frmAbout"), support::SupportMailAddress(), QString(), QString(),
                                      QStringLiteral("KEM Plovix PC System Information"), body);
  // The success message only when the desktop took the message.
  ShowMessage(LoadResString(sent ? 1028 : 1029), sent ? MsgIcon::Information : MsgIcon::Exclamation);
  SetHourglass(0);
}

void frmAbout::cmdEventLog_Click() {
  // Not traced: the log is to show what came before this button.
  forms::Show<frmEventLog>(Form::Modal, forms::Find(forms::kMainWindow.Name()));
}

void frmAbout::lblWeb_Click() {
  TraceProc(QStringLiteral("frmAbout:lblWeb_Click"));
  // The label's text doubles as the address, so string 1012 has to read as an http or https
  // address for the link to open.
  support::OpenWebAddress(lblWeb->text());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblWeb) {
    // Both events are needed by name only for the pointer; repeated calls do no harm, since
    // HandPointer checks what is already set.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) HandPointer();
    if (event->type() == QEvent::MouseButtonRelease) lblWeb_Click();
  }
  // The event is passed on in every case, so the label still handles it itself.
  return Form::eventFilter(watched, event);
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) {
  // Moves that a child ignores reach the window as well. The test for a child keeps the hand while
  // the pointer is on the link, where it would otherwise be removed at once.
  if (!childAt(event->position().toPoint())) DefaultPointer();
  Form::mouseMoveEvent(event);
}

// Registers the four support windows with the forms layer; a further window of this group needs
// its own line here.
void RegisterSupportWindows() {
  forms::Register<frmAbout>();
  forms::Register<frmEventLog>();
  forms::Register<frmNotes>();
  forms::Register<frmFindNotes>();
}
