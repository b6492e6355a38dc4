#include "frmViewSign.h"

#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/HTMLHelp.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/ModuleVars.h"
#include "storage/Trace.h"
#include "viewing/SignatureTable.h"
#include "viewing/ViewerCommon.h"

using namespace basCommon;

namespace {

constexpr basCommon::FormTrace Trace{"frmViewSign"};

QPushButton* Button(QWidget* parent, const char* name, int left, int top, int width) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  screen::Place(b, left, top, width, 375);
  return b;
}

}  // namespace

frmViewSign::frmViewSign() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Tag = QStringLiteral("34050");
  setFixedSize(screen::ToPixels(6120), screen::ToPixels(5535));
  picFields = new QWidget(this);
  picFields->setObjectName(QStringLiteral("picFields"));
  screen::Place(picFields, 60, 60, 5655, 555);
  auto* label = new QLabel(picFields);
  label->setObjectName(QStringLiteral("lblOrHdr"));
  screen::Place(label, 60, 180, 1695, 255);
  auto* text = new QLineEdit(picFields);
  text->setObjectName(QStringLiteral("txtOrHdr"));
  text->setReadOnly(true);
  screen::Place(text, 1800, 120, 3795, 315);
  lblOrHdr << label;
  txtOrHdr << text;
  imgSign = new QLabel(picFields);
  imgSign->setObjectName(QStringLiteral("imgSign"));
  imgSign->setFrameShape(QFrame::Box);
  imgSign->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  screen::Place(imgSign, 1800, 660, 3795, 1695);
  imgSign->hide();

  picDummy = new QWidget(this);
  picDummy->setObjectName(QStringLiteral("picDummy"));
  screen::Place(picDummy, 0, 4440, 6075, 1155);
  cmdFirst = Button(picDummy, "cmdFirst", 420, 60, 1215);
  cmdPrevious = Button(picDummy, "cmdPrevious", 1740, 60, 1215);
  cmdNext = Button(picDummy, "cmdNext", 3060, 60, 1215);
  cmdLast = Button(picDummy, "cmdLast", 4380, 60, 1215);
  lblCount = new QLabel(picDummy);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  lblCount->setAlignment(Qt::AlignCenter);
  screen::Place(lblCount, 1920, 600, 1935, 255);
  cmdHelp = Button(picDummy, "cmdHelp", 4980, 600, 975);
  forms::SetTag(cmdHelp, QStringLiteral("8041"));
  imgForm = new QLabel(picDummy);
  imgForm->setObjectName(QStringLiteral("imgForm"));
  screen::Place(imgForm, 180, 420, 735, 675);
  cmdOK = Button(this, "cmdOK", 3900, 5040, 975);
  forms::SetTag(cmdOK, QStringLiteral("33025"));
  cmdOK->setDefault(true);

  connect(cmdFirst, &QPushButton::clicked, this, &frmViewSign::cmdFirst_Click);
  connect(cmdPrevious, &QPushButton::clicked, this, &frmViewSign::cmdPrevious_Click);
  connect(cmdNext, &QPushButton::clicked, this, &frmViewSign::cmdNext_Click);
  connect(cmdLast, &QPushButton::clicked, this, &frmViewSign::cmdLast_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmViewSign::cmdOK_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmViewSign::cmdHelp_Click);
  FitHeightToControls();
}

void frmViewSign::Form_Load() {
  Trace("Form_Load");
  viewing::PlaceViewer(this);
  LoadTagCaptions();
  setWindowIcon(QIcon(files::Find(GraphicsPath + QStringLiteral("kem1.ico"))));
  for (QLineEdit* t : txtOrHdr) t->clear();
  const QPixmap orders(files::Find(GraphicsPath + QStringLiteral("Orders48x48-16M.ico")));
  if (!orders.isNull()) imgForm->setPixmap(orders);
  const struct {
    QPushButton* b;
    int id;
  } pictures[] = {{cmdFirst, 122}, {cmdPrevious, 123}, {cmdNext, 124}, {cmdLast, 125}};
  for (const auto& p : pictures) {
    forms::SetNavPicture(p.b, p.id);
    p.b->setEnabled(false);
  }
  PaintHelpButton(this, cmdHelp);

  // The live order headers are only copied; every later step works on the
  // copy. A copy that fails is said, and no earlier copy stands in for it.
  QString error;
  bool ready = signatures::MakeWorkTable(&error);
  if (ready) ready = signatures::FilterWorkTable(table_, &error);
  if (!ready) ShowMessage(LoadResString(34092) + QStringLiteral("\n") + error, MsgIcon::Exclamation);
  DisplayFields(ready ? signatures::WorkTablePath() : QString());
  if (table_.IsOpen()) table_.Go(-1);
  DisplayData();
  BringToFront(this);
}

void frmViewSign::Form_Unload(int&) {
  Trace("Form_Unload");
  TblOrHdr = 0;
  table_.FileClose();
  signatures::RemoveWorkTable();
  ChildFormOpen = 0;
}

qint32 frmViewSign::Records() const { return table_.IsOpen() ? table_.NoRecords : 0; }

void frmViewSign::DisplayFields(const QString& path) {
  Trace("DisplayFields");
  if (!path.isEmpty()) table_.FileOpen(path);
  lblOrHdr[0]->setText(LoadResString(34051));
  for (int i = 1; i <= 5; ++i) {
    auto* label = new QLabel(picFields);
    label->setObjectName(QStringLiteral("lblOrHdr"));
    label->setGeometry(lblOrHdr.last()->geometry().translated(0, screen::ToPixels(360)));
    label->setText(LoadResString(i < 5 ? 34051 + i : 33001));
    label->show();
    lblOrHdr << label;
    if (i == 5) break;  // the picture stands in the last row
    screen::SetHeight(picFields, screen::HeightOf(picFields) + 360);
    auto* text = new QLineEdit(picFields);
    text->setObjectName(QStringLiteral("txtOrHdr"));
    text->setReadOnly(true);
    text->setGeometry(txtOrHdr.last()->geometry().translated(0, screen::ToPixels(360)));
    text->show();
    txtOrHdr << text;
  }
  imgSign->move(txtOrHdr.last()->x(), txtOrHdr.last()->y() + screen::ToPixels(360));
  imgSign->show();
  screen::SetHeight(picFields, screen::HeightOf(picFields) + screen::HeightOf(imgSign) + 360);
}

void frmViewSign::DisplayData() {
  Trace("DisplayData");
  const qint32 n = Records(), k = table_.RecordNumber();
  imgSign->clear();
  if (n > 0) {
    const int fields[] = {1, 2, 3, 4, 6};
    for (int i = 0; i < 5; ++i) txtOrHdr[i]->setText(table_.GetData(fields[i]).toString().trimmed());
    const QString picture = signatures::PicturePath(table_.GetData(QStringLiteral("H_ORDCODE")).toString());
    if (!picture.isEmpty()) {
      QImageReader reader(picture);
      const QImage image = reader.read();
      // At its own size; what does not fit the panel is cut off.
      if (!image.isNull()) imgSign->setPixmap(QPixmap::fromImage(image));
    }
  }
  lblCount->setText(n > 0 ? QStringLiteral("%1 %2 %3").arg(k).arg(LoadResString(33002)).arg(n)
                          : LoadResString(33003));
  forms::GrowLabelAboutAlignment(lblCount);
  // A grown count stays clear of OK at its right.
  const int over = lblCount->mapTo(this, QPoint(lblCount->width(), 0)).x() + screen::ToPixels(60) - cmdOK->x();
  if (over > 0 && lblCount->y() + picDummy->y() + lblCount->height() > cmdOK->y())
    lblCount->move(lblCount->x() - over, lblCount->y());
  cmdFirst->setEnabled(n > 0 && k > 1);
  cmdPrevious->setEnabled(n > 0 && k > 1);
  cmdNext->setEnabled(k < n);
  cmdLast->setEnabled(k < n);
}

void frmViewSign::Move(const char* handler, qint32 code) {
  Trace(handler);
  if (table_.IsOpen()) table_.Go(code);
  DisplayData();
}

void frmViewSign::cmdOK_Click() {
  Trace("cmdOK_Click");
  Unload();
}

void frmViewSign::cmdHelp_Click() { ShowHelpTopic(QStringLiteral("Customer_Signatures.htm")); }

void RegisterViewSignWindow() { forms::Register<frmViewSign>(); }
