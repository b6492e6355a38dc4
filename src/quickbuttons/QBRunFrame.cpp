/*
 * The common window of the QuickButton runs: the operator picks an activity, sees its two saved
 * settings and starts the run. A QBFrameLayout supplies the places, text numbers and activity
 * kind, so one class serves differing windows. Form_Load opens it closed up, with OK disabled;
 * cboMaster_Click reads the chosen activity, shows its rows and enables OK. BeginRun and EndRun
 * bracket a run, and the running state between them keeps Form_Unload from closing the window.
 * SetRowIcon records each row's result in between.
 */
#include "QBRunFrame.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "quickbuttons/frmOptions.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"

namespace {

void Put(QWidget* w, const QBPlace& p) { screen::Place(w, p.left, p.top, p.width, p.height); }

}  // namespace

// Only measures are set here; the name, kind, text numbers and designHeight are left to the
// caller. The progress label shares the top line with the activity chooser, which works because
// BeginRun hides the one as it shows the other. Opened, the buttons move from 1080 to 2220, clear
// of the second row, which ends at 1740 + 255 = 1995.
QBFrameLayout NarrowFrameLayout() {
  QBFrameLayout s;
  s.designWidth = 5400;
  s.closedHeight = 2025;
  s.closedButtonTop = 1080;
  s.openHeight = 3135;
  s.openButtonTop = 2220;
  s.loadTopConstant = 6870;
  s.resizeTopConstant = 6870;
  s.lblMaster = {240, 300, 1695, 255};
  s.cboMaster = {2040, 240, 1935, 315};
  s.cmdSetup = {4080, 240, 975, 315};
  s.lblProgress = {240, 240, 4815, 435};
  s.pgbProgress = {240, 720, 4815, 255};
  s.lblSSHeading = {240, 1020, 2475, 255};
  s.lblHead2 = {2820, 1020, 1905, 255};
  s.lblSS[0] = {240, 1380, 2475, 255};
  s.lblSS[1] = {240, 1740, 2475, 255};
  s.lblSST[0] = {2820, 1380, 1815, 255};
  s.lblSST[1] = {2820, 1740, 1815, 255};
  s.imgSuccess[0] = {4740, 1320, 315, 315};
  s.imgSuccess[1] = {4740, 1680, 315, 315};
  s.cmdOK = {1920, 1080, 975, 375};
  s.cmdCancel = {3000, 1080, 975, 375};
  s.cmdHelp = {4080, 1080, 975, 375};
  return s;
}

void QBRunFrame::SetBold(QLabel* label, bool bold) {
  QFont f = label->font();
  f.setBold(bold);
  label->setFont(f);
}

// The base class is built before the members, so layout.name is still whole when Form takes it. In
// the body only layout_ may be used, as layout has been moved from.
QBRunFrame::QBRunFrame(QBFrameLayout layout) : Form(layout.name), layout_(std::move(layout)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QString::number(layout_.captionId);

  lblMaster = forms::NewLabel(this, "lblMaster");
  forms::SetTag(lblMaster, QString::number(layout_.selectId));
  cboMaster = new QComboBox(this);
  cboMaster->setObjectName(QStringLiteral("cboMaster"));
  cmdSetup = forms::NewButton(this, "cmdSetup", layout_.setupId);
  cmdOK = forms::NewButton(this, "cmdOK", layout_.okId);
  cmdCancel = forms::NewButton(this, "cmdCancel", layout_.cancelId);
  cmdHelp = forms::NewButton(this, "cmdHelp", 8041);
  lblSSHeading = forms::NewLabel(this, "lblSSHeading");
  forms::SetBold(lblSSHeading);
  lblHead2 = forms::NewLabel(this, "lblHead2");
  forms::SetBold(lblHead2);
  lblProgress = forms::NewLabel(this, "lblProgress");
  lblProgress->setWordWrap(true);
  forms::SetTag(lblProgress, QStringLiteral("14030"));
  pgbProgress = new QProgressBar(this);
  pgbProgress->setObjectName(QStringLiteral("pgbProgress"));
  pgbProgress->setTextVisible(false);
  for (int i = 0; i < 2; ++i) {
    lblSS[i] = forms::NewLabel(this, QStringLiteral("lblSS(%1)").arg(i));
    lblSST[i] = forms::NewLabel(this, QStringLiteral("lblSST(%1)").arg(i));
    imgSuccess[i] = forms::NewLabel(this, QStringLiteral("imgSuccess(%1)").arg(i));
    imgSuccess[i]->setScaledContents(true);
  }

  Put(lblMaster, layout_.lblMaster);
  Put(cboMaster, layout_.cboMaster);
  Put(cmdSetup, layout_.cmdSetup);
  Put(cmdOK, layout_.cmdOK);
  Put(cmdCancel, layout_.cmdCancel);
  Put(cmdHelp, layout_.cmdHelp);
  Put(lblSSHeading, layout_.lblSSHeading);
  Put(lblHead2, layout_.lblHead2);
  Put(lblProgress, layout_.lblProgress);
  Put(pgbProgress, layout_.pgbProgress);
  for (int i = 0; i < 2; ++i) {
    Put(lblSS[i], layout_.lblSS[i]);
    Put(lblSST[i], layout_.lblSST[i]);
    Put(imgSuccess[i], layout_.imgSuccess[i]);
  }
  // The window starts closed up: rows, headings, pictures and progress stay hidden until a choice
  // or a run shows them.
  for (QWidget* w : std::initializer_list<QWidget*>{lblSSHeading, lblHead2, lblProgress, pgbProgress, lblSS[0],
                                                    lblSS[1], lblSST[0], lblSST[1], imgSuccess[0], imgSuccess[1]})
    w->hide();
  SetSize(layout_.designWidth, layout_.designHeight);

  // activated fires on the operator's choice, not when code changes the list, so PopMaster can
  // refill the box without reading an activity. It also fires when the same entry is picked again,
  // which reads the file anew.
  connect(cboMaster, qOverload<int>(&QComboBox::activated), this, [this] { cboMaster_Click(); });
  connect(cmdSetup, &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  SetCancelButton(cmdCancel);
}

// Defined here, where DBFEdit.h is included, because deleting through table_ needs the complete
// type.
QBRunFrame::~QBRunFrame() = default;

void QBRunFrame::Trace(const char* procedure) const {
  basCommon::TraceProc(layout_.name, procedure);
}

void QBRunFrame::Form_Load() {
  Trace("Form_Load");
  table_ = std::make_unique<DBFEdit>();
  const int left = (screen::Width() - Width()) / 2;
  // The window sits a little above the middle: 0.8 of half the height left over. A screen height
  // of 12870 with the constant 6870 gives 6000 * 0.8 / 2 = 2400. A screen lower than the constant
  // gives a negative top, so KeepOnScreen follows the move.
  const int top = int((screen::Height() - layout_.loadTopConstant) * 0.8 / 2);
  Move(left, top);
  basCommon::KeepOnScreen(this);
  PopMaster();
  LoadTagCaptions();
  forms::SetProgramIcon(this);
  SetHelpButton(cmdHelp, layout_.helpTopic);
  cmdOK->setEnabled(false);
  lblProgress->hide();
  pgbProgress->hide();
  cmdSetup->show();
  ShowRows(false);
  // The design height leaves the buttons no room under a modern title bar.
  FitHeightToControls();
  basCommon::BringToFront(this);
}

void QBRunFrame::Form_Unload(int& Cancel) {
  // A run in progress keeps its window: its rows are being written.
  if (running_) {
    Cancel = 1;
    return;
  }
  // table_ is empty until Form_Load has run, so it is tested before the close.
  if (table_) table_->FileClose();
  forms::EndChildWait();
}

void QBRunFrame::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  // Size changes before loading, such as the constructor's SetSize, must not move the window;
  // Form_Load and showEvent place it.
  if (IsLoaded()) Form_Resize();
}

void QBRunFrame::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  Form_Resize();
}

// The top depends on the constant and not on the present height, so the title bar stays at one
// level when cboMaster_Click lengthens or shortens the window. Each resize of the loaded window
// also centres it again from left to right.
void QBRunFrame::Form_Resize() {
  // On a screen lower than the constant the title bar stays on the screen.
  Move((screen::Width() - Width()) / 2, std::max(0, int((screen::Height() - layout_.resizeTopConstant) * 0.8 / 2)));
}

void QBRunFrame::PopMaster() {
  Trace("PopMaster");
  forms::FillAfterBlank(cboMaster, ActivityTemplate::List(layout_.kind), -1);
}

QString QBRunFrame::ActivityName() const { return cboMaster->currentText(); }

QString QBRunFrame::RowText(int row) const { return row >= 0 && row < 2 ? lblSST[row]->text() : QString(); }

// The second heading and the result pictures are left out because they belong to a run, not to the
// choice of an activity.
void QBRunFrame::ShowRows(bool shown) {
  lblSSHeading->setVisible(shown);
  for (int i = 0; i < 2; ++i) {
    lblSS[i]->setVisible(shown);
    lblSST[i]->setVisible(shown);
  }
}

void QBRunFrame::SetButtonTop(int top) {
  for (QWidget* b : {cmdOK, cmdCancel, cmdHelp}) screen::SetTop(b, top);
}

void QBRunFrame::BeginRun(int headingId) {
  // Set before anything else, so that Form_Unload already refuses to close. The Cancel button is
  // disabled as well, but the title bar's close button remains.
  SetRunning(true);
  for (QWidget* b : {cmdOK, cmdCancel, cmdSetup}) b->setEnabled(false);
  lblMaster->hide();
  cboMaster->hide();
  lblProgress->show();
  lblHead2->setText(LoadResString(headingId));
  lblHead2->show();
}

void QBRunFrame::EndRun(int errors, int headId, int closeId) {
  SetRunning(false);
  pgbProgress->hide();
  QApplication::beep();
  QString count;
  // The four texts are numbered on from headId: the heading, the word for zero, the singular and
  // the plural. No errors joins headId + 1 and headId + 3, one error gives "1 " and headId + 2,
  // and five give "5 " and headId + 3.
  if (errors == 0) count = LoadResString(headId + 1) + QLatin1Char(' ') + LoadResString(headId + 3);
  else if (errors == 1) count = QStringLiteral("1 ") + LoadResString(headId + 2);
  else count = QString::number(errors) + QLatin1Char(' ') + LoadResString(headId + 3);
  lblProgress->setText(LoadResString(headId) + QLatin1Char(' ') + count);
  SetBold(lblProgress, true);
  cmdCancel->setText(LoadResString(closeId));
  // Cancel, now under its closing text, is the way out. OK and Setup are hidden and the chooser
  // stays hidden from BeginRun, so a window carries out one run.
  cmdCancel->setEnabled(true);
  cmdOK->hide();
  cmdSetup->hide();
}

void QBRunFrame::cboMaster_Click() {
  Trace("cboMaster_Click");
  // Index 0 is the blank entry PopMaster puts first and -1 means no selection; both bring back the
  // closed window.
  if (cboMaster->currentIndex() < 1) {
    ShowRows(false);
    SetHeight(layout_.closedHeight);
    SetButtonTop(layout_.closedButtonTop);
    cmdOK->setEnabled(false);
    cmdSetup->show();
    return;
  }
  QList<ActivityTemplate::Row> rows;
  QStringList lines;
  if (!ActivityTemplate::Read(ActivityTemplate::FileOf(layout_.kind, cboMaster->currentText()), 2, &rows, &lines)) {
    basCommon::ShowMessage(LoadResString(layout_.openErrorId), basCommon::MsgIcon::Exclamation, LoadResString(101));
    return;
  }
  // The whole file is kept, including lines past the two shown, and is in place before
  // ActivityShown is called.
  lines_ = lines;
  lblSSHeading->setText(LoadResString(layout_.headingId));
  forms::GrowLabelAboutAlignment(lblSSHeading);
  const QString none = LoadResString(layout_.noneId);
  // Indexing rows by 0 and 1 holds even for a shorter file, since Read fills up to the count asked
  // for.
  for (int i = 0; i < 2; ++i) lblSS[i]->setText(rows[i].label);
  // The row labels take their texts' width (the names move along); a name
  // too long for its place shows shortened, whole in its tool tip.
  forms::GrowLabelColumn({lblSS[0], lblSS[1]}, {lblSST[0], lblSST[1]});
  for (int i = 0; i < 2; ++i) forms::SetElidedText(lblSST[i], rows[i].name.isEmpty() ? none : rows[i].name);
  ShowRows(true);
  ActivityShown();
  SetHeight(layout_.openHeight);
  SetButtonTop(layout_.openButtonTop);
  cmdOK->setEnabled(true);
  cmdSetup->hide();
}

void QBRunFrame::cmdSetup_Click() {
  Trace("cmdSetup_Click");
  forms::OptionsRequest request;
  request.EditTemplateMode = true;
  BeforeSetup(request);
  // False: this window went while it waited, so nothing of it is touched.
  if (!basCommon::ModalWait<frmOptions>(this, request)) return;
  AfterSetup();
  // The list is filled again because activities may have been written or deleted while the setup
  // window was open.
  PopMaster();
}

void QBRunFrame::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}

void QBRunFrame::cmdHelp_Click() { basCommon::ShowHelpTopic(layout_.helpTopic); }

void QBRunFrame::SetRowIcon(int row, int resource) {
  if (row < 0 || row > 1) return;
  // The number is kept beside the picture so that RowIcon can report the result; a pixmap could
  // not be turned back into it. 0 clears the picture.
  imgSuccess[row]->setProperty("Resource", resource);
  imgSuccess[row]->setPixmap(resource ? ResultIcon(resource) : QPixmap());
}

int QBRunFrame::RowIcon(int row) const {
  // A row that never had an icon has no such property, and its empty value converts to 0, the same
  // answer as for a row out of range.
  return row >= 0 && row < 2 ? imgSuccess[row]->property("Resource").toInt() : 0;
}

QPixmap QBRunFrame::ResultIcon(int resource) {
  // Drawn here rather than shipped: a green check mark or a red cross, at
  // twice the shown size so that they stay sharp when stretched.
  QPixmap pm(42, 42);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The points leave room for the pen, which reaches 3.5 to each side of its line: the cross runs
  // from 10 to 32 and so covers 6.5 to 35.5 of the 42. A number that is neither kCheck nor kCross
  // leaves the pixmap transparent.
  if (resource == kCheck) {
    p.setPen(QPen(QColor(0, 150, 0), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(8, 22);
    path.lineTo(17, 32);
    path.lineTo(35, 10);
    p.drawPath(path);
  } else if (resource == kCross) {
    p.setPen(QPen(QColor(200, 0, 0), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(10, 10, 32, 32);
    p.drawLine(32, 10, 10, 32);
  }
  return pm;
}
