/*
 * Shows signed orders one at a time from a private work table, so browsing leaves the live order
 * headers alone. Loading makes the copy, filters it, builds the field rows and then draws the
 * first record. DisplayFields must run before DisplayData, which writes into the text boxes it
 * creates. Both work through the table_ member, which unloading closes before the copy is deleted.
 */
#include "frmViewSign.h"

#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "viewing/SignatureTable.h"
#include "viewing/ViewerCommon.h"

using namespace basCommon;

namespace {

constexpr basCommon::FormTrace Trace{"frmViewSign"};

}  // namespace

frmViewSign::frmViewSign()
    : RecordViewFrame(QString::fromLatin1(kName), {60, 60, 5655, 555}, {60, 180, 1695, 255}, {1800, 120, 3795, 315}) {
  Tag = QStringLiteral("34050");
  setFixedSize(screen::ToPixels(6120), screen::ToPixels(5535));
  imgSign = forms::NewLabel(picFields, "imgSign", 0, {1800, 660, 3795, 1695});
  imgSign->setFrameShape(QFrame::Box);
  imgSign->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Stays hidden until DisplayFields has placed it under the last text row.
  imgSign->hide();

  AddBar({{0, 4440, 6075, 1155}, {420, 1740, 3060, 4380}, 60, 1215, {1920, 600, 1935, 255}});
  cmdHelp = forms::NewButton(picDummy, "cmdHelp", 8041, {4980, 600, 975, 375});
  imgForm = forms::NewLabel(picDummy, "imgForm", 0, {180, 420, 735, 675});
  cmdOK = forms::NewButton(this, "cmdOK", 33025, {3900, 5040, 975, 375});
  cmdOK->setDefault(true);

  connect(cmdOK, &QPushButton::clicked, this, &frmViewSign::cmdOK_Click);
  SetCancelButton(cmdOK);  // Esc closes the viewer as OK does
  connect(cmdHelp, &QPushButton::clicked, this, &frmViewSign::cmdHelp_Click);
  FitHeightToControls();
}

void frmViewSign::Form_Load() {
  Trace("Form_Load");
  OpenFrame();
  forms::ShowGraphic(imgForm, QStringLiteral("Orders48x48-16M.ico"), forms::GraphicSize::File);

  // The live order headers are only copied; every later step works on the
  // copy. A copy that fails is said, and no earlier copy stands in for it.
  QString error;
  bool ready = signatures::MakeWorkTable(&error);
  if (ready) ready = signatures::FilterWorkTable(table_, &error);
  if (!ready) ShowMessage(LoadResString(34092) + QStringLiteral("\n") + error, MsgIcon::Exclamation);
  // After a failure the empty path still builds the labelled rows, but opens no table here.
  DisplayFields(ready ? signatures::WorkTablePath() : QString());
  if (table_.IsOpen()) table_.Go(-1);
  DisplayData();
  BringToFront(this);
}

void frmViewSign::Form_Unload(int&) {
  Trace("Form_Unload");
  table_.FileClose();
  signatures::RemoveWorkTable();
  forms::EndChildWait();
}

// A closed table counts as 0 records, so DisplayData then fills no field and loads no picture.
qint32 frmViewSign::Records() const { return table_.IsOpen() ? table_.NoRecords : 0; }

void frmViewSign::DisplayFields(const QString& path) {
  Trace("DisplayFields");
  if (!path.isEmpty()) table_.FileOpen(path);
  lblOrHdr[0]->setText(LoadResString(34051));
  // Row 0 already exists, so four passes add a label and a text box each, making five boxes. The
  // fifth pass adds only the picture's label, with string 33001 instead of the 34052 to 34055 run.
  for (int i = 1; i <= 5; ++i) {
    AddRowLabel()->setText(LoadResString(i < 5 ? 34051 + i : 33001));
    if (i == 5) break;  // the picture stands in the last row
    screen::SetHeight(picFields, screen::HeightOf(picFields) + 360);
    AddRowText();
  }
  imgSign->move(txtOrHdr.last()->x(), txtOrHdr.last()->y() + screen::ToPixels(360));
  imgSign->show();
  screen::SetHeight(picFields, screen::HeightOf(picFields) + screen::HeightOf(imgSign) + 360);
}

void frmViewSign::DisplayData() {
  Trace("DisplayData");
  const qint32 n = Records(), k = table_.RecordNumber();
  // Cleared first, so an order whose picture is absent or unreadable does not keep the previous
  // order's signature.
  imgSign->clear();
  if (n > 0) {
    // Box i takes column fields[i]; column 5 is skipped, so the fifth box shows column 6.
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
  ShowCount(n, k);
  // A grown count stays clear of OK at its right.
  const int over = lblCount->mapTo(this, QPoint(lblCount->width(), 0)).x() + screen::ToPixels(60) - cmdOK->x();
  // The count moves only if it also reaches down past the top of OK. With its right edge plus gap
  // at 274 and OK starting at 260, it shifts left by 14.
  if (over > 0 && lblCount->y() + picDummy->y() + lblCount->height() > cmdOK->y())
    lblCount->move(lblCount->x() - over, lblCount->y());
  // At record 3 of 3, First and Previous are enabled while Next and Last are not; with a single
  // record all four are disabled.
  cmdFirst->setEnabled(n > 0 && k > 1);
  cmdPrevious->setEnabled(n > 0 && k > 1);
  cmdNext->setEnabled(k < n);
  cmdLast->setEnabled(k < n);
}

void frmViewSign::cmdHelp_Click() { ShowHelpTopic(QStringLiteral("Customer_Signatures.htm")); }

void RegisterViewSignWindow() { forms::Register<frmViewSign>(); }
