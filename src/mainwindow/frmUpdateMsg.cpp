/*
 * Shows the rich-text read-me UpdateReadMe.rtf in a window that stays on top, and takes the user's
 * OK or Cancel. The constructor builds and places the controls, and Form_Load fills in the text or
 * closes the window at once. The answer travels through the shared flag UpdateMsgCancel: Cancel
 * and a failed load set it, while OK leaves it untouched, so a value set earlier would still stand
 * after OK.
 */
#include "mainwindow/frmUpdateMsg.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "runtime/Files.h"
#include "platform/Screen.h"
#include "platform/WinApi.h"
#include "mainwindow/MainHelp.h"
#include "runtime/RichText.h"
#include "forms/FormUtils.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "mainwindow/MainWindowState.h"
#include "storage/Trace.h"

using namespace basCommon;

frmUpdateMsg::frmUpdateMsg() : Form(QString::fromLatin1(kName)) {
  Tag = QStringLiteral("39001");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  RTB1 = new QTextEdit(this);
  RTB1->setObjectName(QStringLiteral("RTB1"));
  RTB1->setReadOnly(true);
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  forms::SetTag(cmdOK, QStringLiteral("39002"));
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  forms::SetTag(cmdCancel, QStringLiteral("39003"));
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  forms::SetTag(cmdHelp, QStringLiteral("8041"));
  imgHelp = new QLabel(this);
  imgHelp->setObjectName(QStringLiteral("imgHelp"));
  imgHelp->hide();
  screen::Place(RTB1, 120, 120, 9555, 6675);
  screen::Place(cmdOK, 6540, 7020, 975, 375);
  screen::Place(cmdCancel, 7620, 7020, 975, 375);
  screen::Place(cmdHelp, 8700, 7020, 975, 375);
  // Leaves 120 twips to the right of the text and the Help button, which both end at 9675, and 180
  // below the buttons, which end at 7395.
  setFixedSize(screen::ToPixels(9795), screen::ToPixels(7575));
  connect(cmdOK, &QPushButton::clicked, this, &frmUpdateMsg::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmUpdateMsg::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmUpdateMsg::cmdHelp_Click);
}

void frmUpdateMsg::Form_Load() {
  TraceProc(QStringLiteral("frmUpdateMsg:Form_Load"));
  // Qt hides a shown window when its flags change, so this has to happen before the window is
  // shown.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  CenterOnScreen();
  KeepOnScreen(this);
  LoadTagCaptions();
  // The help button: the icon and "Help" painted on its face.
  imgHelp->setPixmap(PaintHelpButton(this, cmdHelp));
  QString html;
  QFile f(files::Find(storage::Folders().AppPath + QStringLiteral("UpdateReadMe.rtf")));
  // Tested in this order: no path, a file that will not open, then text that cannot be converted.
  if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly) || !richtext::RtfToHtml(f.readAll(), &html)) {
    // A read-me that cannot be shown counts as Cancel.
    mainwindow::State().UpdateMsgCancel = true;
    Unload();
    return;
  }
  RTB1->setHtml(html);
}

void frmUpdateMsg::Form_Unload(int&) { forms::EndChildWait(); }

void frmUpdateMsg::cmdOK_Click() {
  TraceProc(QStringLiteral("frmUpdateMsg:cmdOK_Click"));
  Unload();
}

void frmUpdateMsg::cmdCancel_Click() {
  TraceProc(QStringLiteral("frmUpdateMsg:cmdCancel_Click"));
  // Set before Unload, because Form_Unload ends the wait and the flag may be read from then on.
  mainwindow::State().UpdateMsgCancel = true;
  Unload();
}

void frmUpdateMsg::cmdHelp_Click() { mainhelp::DisplayTopic(QStringLiteral("SOFTWARE_UPDATES.htm")); }
