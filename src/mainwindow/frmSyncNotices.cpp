#include "mainwindow/frmSyncNotices.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/ScreenFit.h"
#include "platform/Screen.h"
#include "runtime/ResStrings.h"
#include "storage/Trace.h"

frmSyncNotices::frmSyncNotices() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("2161");
  // It opens while a handheld's HotSync runs unattended, when the operator
  // may be typing in another program: it never takes the keyboard from
  // there (the operator comes to it to read it).
  setAttribute(Qt::WA_ShowWithoutActivating);
  lblNotices = forms::NewLabel(this, "lblNotices", 2162, {120, 120, 7560, 660});
  lblNotices->setWordWrap(true);
  txtNotices = new QTextEdit(this);
  txtNotices->setObjectName(QStringLiteral("txtNotices"));
  txtNotices->setReadOnly(true);
  screen::Place(txtNotices, 120, 840, 7560, 5100);
  // On a low screen the notices give the height: their lines scroll.
  forms::GivesHeight(txtNotices, 1500);
  cmdClose = forms::NewButton(this, "cmdClose", 2164, {6705, 6060, 975, 375});
  cmdClose->setDefault(true);
  SetCancelButton(cmdClose);
  connect(cmdClose, &QPushButton::clicked, this, &frmSyncNotices::cmdClose_Click);
  // No Help button: F1 opens the page of the unattended mode.
  SetWindowHelpTopic(QStringLiteral("Unattended_Hotsync_.htm"));
  resize(screen::ToPixels(7800), screen::ToPixels(6555));
}

void frmSyncNotices::Form_Load() {
  basCommon::TraceProc(QStringLiteral("frmSyncNotices:Form_Load"));
  forms::SetProgramIcon(this);
  LoadTagCaptions();
  // The label's text whole at every scale: the notices move down if it
  // needs more lines.
  forms::GrowLabelToText(lblNotices, {txtNotices, cmdClose});
  FitHeightToControls();
  CenterOnScreen();
  basCommon::KeepOnScreen(this);
}

void frmSyncNotices::showEvent(QShowEvent* e) {
  Form::showEvent(e);  // fitted to its screen first
  if (measured_ || txtNotices->parentWidget() != this) return;
  measured_ = true;
  const QRect text = txtNotices->geometry();
  textRight_ = width() - text.right() - 1;
  textBottom_ = height() - text.bottom() - 1;
  closeFromCorner_ = QPoint(width(), height()) - cmdClose->pos();
  setMinimumSize(size());
}

void frmSyncNotices::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  FollowSize();
}

void frmSyncNotices::FollowSize() {
  if (!measured_) return;
  const QPoint at = txtNotices->pos();
  txtNotices->resize(std::max(0, width() - at.x() - textRight_), std::max(0, height() - at.y() - textBottom_));
  lblNotices->resize(txtNotices->width(), lblNotices->height());
  cmdClose->move(QPoint(width(), height()) - closeFromCorner_);
}

void frmSyncNotices::Form_Unload(int&) { basCommon::TraceProc(QStringLiteral("frmSyncNotices:Form_Unload")); }

void frmSyncNotices::Add(const QDateTime& at, const QString& user, const QString& text) {
  const QString heading =
      LoadResString(2163).arg(QLocale().toString(at, QLocale::ShortFormat), user.trimmed());
  // Its own lines, as the box would have shown them.
  const QString body = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  notices_ << heading + QLatin1Char('\n') + body;
  QString html;
  if (!txtNotices->document()->isEmpty()) html += QStringLiteral("<p></p>");
  html += QStringLiteral("<p><b>") + heading.toHtmlEscaped() + QStringLiteral("</b><br>") +
          body.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</p>");
  txtNotices->append(html);
  // The newest in sight.
  txtNotices->verticalScrollBar()->setValue(txtNotices->verticalScrollBar()->maximum());
}

void frmSyncNotices::cmdClose_Click() { Unload(); }
