/*
 * Lays out a read-only text window in the constructor, then fills it in Form_Load with a single
 * read of the whole log file into rtbEvents. Printing works from that text box and not from the
 * file, so the paper matches the screen even if the log has grown since. The OK handler only
 * unloads the window.
 */
#include "support/frmEventLog.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/ScreenFit.h"
#include "runtime/Ansi.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "support/TitledPrint.h"

using namespace basCommon;

frmEventLog::frmEventLog() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("1201");
  rtbEvents = new QPlainTextEdit(this);
  rtbEvents->setObjectName(QStringLiteral("rtbEvents"));
  rtbEvents->setReadOnly(true);
  rtbEvents->setLineWrapMode(QPlainTextEdit::NoWrap);
  screen::Place(rtbEvents, 180, 180, 8715, 7215);
  // On a low screen the log gives the height: its lines scroll.
  forms::GivesHeight(rtbEvents, 1500);
  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  screen::Place(imgLogo, 180, 7560, 1800, 495);
  cmdEMail = forms::NewButton(this, "cmdEMail", 1026, {4620, 7620, 975, 375});
  cmdEMail->setVisible(false);  // the window offers no mailing
  cmdPrint = forms::NewButton(this, "cmdPrint", 1025, {6840, 7620, 975, 375});
  cmdOK = forms::NewButton(this, "cmdOK", 53009, {7920, 7620, 975, 375});
  cmdOK->setDefault(true);
  // OK is the default and the cancel button at once, as the window has nothing to save or discard.
  SetCancelButton(cmdOK);
  // No Help button: F1 opens the program log's part of the About page.
  SetWindowHelpTopic(QStringLiteral("System_Information.htm#ProgramLog"));
  connect(cmdPrint, &QPushButton::clicked, this, &frmEventLog::cmdPrint_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmEventLog::cmdOK_Click);
  resize(screen::ToPixels(9075), screen::ToPixels(8175));
  CenterOnScreen();
}

void frmEventLog::Form_Load() {
  setWindowIcon(QIcon(storage::Folders().GraphicsPath + QStringLiteral("kem1.ico")));
  LoadTagCaptions();
  forms::ShowGraphic(imgLogo, QStringLiteral("IconPlovix.gif"));
  QFile log(storage::Folders().AppPath + QStringLiteral("Events.log"));
  // A log that cannot be opened leaves the box empty, without a message; printing then gets a
  // single empty line.
  if (log.open(QIODevice::ReadOnly)) rtbEvents->setPlainText(ansi::Decode(log.readAll()));
  KeepOnScreen(this);
}

void frmEventLog::Form_Unload(int&) { forms::EndChildWait(); }

void frmEventLog::cmdPrint_Click() {
  SetHourglass(11);
  // CR LF stands first in the pattern so that it counts as one break: "a\r\nb" gives two lines,
  // not three with an empty one between.
  QStringList lines = rtbEvents->toPlainText().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  bool cancelled = false;
  const bool ok = support::PrintTitledLines(QStringLiteral("KEM Plovix PC Event Log"), lines, nullptr, &cancelled);
  SetHourglass(0);
  // A cancelled printout is neither a success nor a failure, so neither message is shown.
  if (cancelled) return;
  ShowMessage(LoadResString(ok ? 1209 : 1208), MsgIcon::Information);
}

void frmEventLog::cmdOK_Click() { Unload(); }
