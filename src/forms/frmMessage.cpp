#include "frmMessage.h"

#include <QLabel>
#include <algorithm>
#include <QPushButton>

#include "runtime/Files.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "platform/WinApi.h"
#include "forms/FormUtils.h"
#include "forms/HTMLHelp.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "storage/Trace.h"

frmMessage::frmMessage() : Form(QString::fromLatin1(kName)) {
  // No control box: the box is answered by its buttons only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetSize(9120, 5385);
  CenterOnScreen();
  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblMessage->setTextFormat(Qt::PlainText);
  screen::Place(lblMessage, 180, 300, 8715, 3375);
  cmdYes = new QPushButton(this);
  cmdYes->setObjectName(QStringLiteral("cmdYes"));
  screen::Place(cmdYes, 2820, 4680, 1095, 315);
  cmdYes->setDefault(true);
  cmdYes->setAutoDefault(true);
  cmdNo = new QPushButton(this);
  cmdNo->setObjectName(QStringLiteral("cmdNo"));
  cmdNo->setAutoDefault(false);
  screen::Place(cmdNo, 4020, 4680, 1095, 315);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdHelp->setAutoDefault(false);
  screen::Place(cmdHelp, 5220, 4680, 975, 315);
  lblHelpURL = new QLabel(this);
  lblHelpURL->setObjectName(QStringLiteral("lblHelpURL"));
  lblHelpURL->hide();
  FitHeightToControls();
  CenterOnScreen();
  connect(cmdYes, &QPushButton::clicked, this, &frmMessage::cmdYes_Click);
  connect(cmdNo, &QPushButton::clicked, this, &frmMessage::cmdNo_Click);
  // Escape answers as the No (or Cancel) button does.
  SetCancelButton(cmdNo);
  connect(cmdHelp, &QPushButton::clicked, this, &frmMessage::cmdHelp_Click);
}

void frmMessage::Form_Load() {
  basCommon::TraceProc(QStringLiteral("frmMessage:Form_Load"));
  // A box closed without a button counts as No, never as an earlier Yes.
  forms::State().MsgAnswerYes = false;
  // Not kept above every other window: shown modal over the window that
  // asks, the box stays above that one and goes with it, as every other box
  // of the program does.
  winapi::MessageBeep();
}

void frmMessage::Form_Activate() { Form_GotFocus(); }

void frmMessage::Form_GotFocus() {
  basCommon::TraceProc(QStringLiteral("frmMessage:Form_GotFocus"));
  // The text's height by its line breaks, or by the lines it wraps into
  // when that is more: a paragraph wider than the label would otherwise
  // lose its last lines below the label's edge.
  QString text = lblMessage->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  const QFontMetrics fm(lblMessage->font());
  const int wrapped =
      fm.boundingRect(QRect(0, 0, lblMessage->contentsRect().width(), 1 << 20), int(Qt::TextWordWrap), text).height();
  const int textHeight = screen::ToTwips(std::max(lines * QFontMetrics(font()).height(), wrapped));
  screen::SetHeight(lblMessage, textHeight + 600);
  const int top = screen::TopOf(lblMessage) + screen::HeightOf(lblMessage) + 240;
  screen::SetTop(cmdYes, top);
  screen::SetTop(cmdNo, top);
  if (!cmdHelp->isHidden()) {
    screen::SetTop(cmdHelp, top);
  } else {
    screen::SetLeft(cmdYes, Width() / 2 - screen::WidthOf(cmdYes) - 60);
    screen::SetLeft(cmdNo, Width() / 2 + 60);
  }
  SetHeight(screen::TopOf(cmdYes) + screen::HeightOf(cmdYes) + 720);
  if (cmdHelp->text() == LoadResString(141)) {
    imgHelp = basCommon::PaintHelpButton(this, cmdHelp);
  }
}

void frmMessage::cmdYes_Click() {
  basCommon::TraceProc(QStringLiteral("frmMessage:cmdYes_Click"));
  forms::State().MsgAnswerYes = true;
  Unload();
}

void frmMessage::cmdNo_Click() {
  basCommon::TraceProc(QStringLiteral("frmMessage:cmdNo_Click"));
  forms::State().MsgAnswerYes = cmdNo->text() == LoadResString(139);
  Unload();
}

void frmMessage::cmdHelp_Click() {
  // The help window comes in front of the box: it belongs to the box.
  if (lblHelpURL->text().isEmpty()) {
    forms::State().MsgAnswerYes = false;
    Unload();
    return;
  }
  basCommon::ShowHelpTopic(lblHelpURL->text());
}

void frmMessage::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  forms::EndChildWait();
}

namespace basCommon {

qint16 MessageFormAsk(const QString& question, int yesId, int noId, const QString& helpTopic, QWidget* owner) {
  frmMessage* m = forms::Load<frmMessage>();
  if (!m) return forms::State().MsgAnswerYes ? -1 : 0;
  m->setWindowTitle(LoadResString(101));
  m->lblMessage->setText(question);
  m->cmdYes->setText(LoadResString(yesId));
  m->cmdNo->setText(LoadResString(noId));
  if (helpTopic.isEmpty()) m->cmdHelp->hide();
  else m->cmdHelp->setText(LoadResString(141));
  m->lblHelpURL->setText(helpTopic);
  // The box belongs to the window that asks: it comes and goes with it.
  if (!owner) owner = vbmsg::BoxOwner();
  if (!owner) owner = forms::Find(forms::kMainWindow.Name());
  m->Show(Form::Modal, owner);
  return forms::State().MsgAnswerYes ? -1 : 0;
}

}  // namespace basCommon
