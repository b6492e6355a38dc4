// Guide pages 2 (Overview) and 3 (Setup Tables).
#include <QPainter>
#include <QPushButton>

#include "configurator/ConfiguratorState.h"
#include "forms/FormUtils.h"
#include "forms/TableRequest.h"
#include "platform/Screen.h"
#include "quickstart/GuidePages.h"
#include "storage/Trace.h"
#include "editing/frmChgLink.h"
#include "editing/frmCompany.h"
#include "editing/frmPay.h"
#include "configurator/frmConfigSmall.h"

namespace quickstart {

namespace {
// A filled circle, the bullet before a body link.
QLabel* Bullet(QWidget* parent, int index, int left, int top) {
  // The painter works in logical units on a pixmap of device pixels: at a ratio of 2 a label 6
  // wide gets a pixmap 12 wide, while the ellipse is still given as 6 wide. Without the ratio the
  // circle would blur on a scaled screen.
  auto* l = new QLabel(parent);
  l->setObjectName(QStringLiteral("Shape1_%1").arg(index));
  screen::Place(l, left, top, 90, 90);
  const qreal dpr = parent->devicePixelRatioF();
  QPixmap pm(l->size() * dpr);
  pm.setDevicePixelRatio(dpr);
  // A new pixmap's contents are undefined, so the corners outside the circle have to be cleared
  // before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(0, 0, l->width(), l->height()));
  p.end();
  l->setPixmap(pm);
  return l;
}
}  // namespace

// ---------------------------------------------------------------------------
// Page 2

frmQuickStart2::frmQuickStart2() : GuidePage(QString::fromLatin1(kName), 27521, 0) {
  // The last base argument is the page number less two: 0 here, 1 for page 3, up to 6 for page 8.
  imgHelp = AddHelpIcon("imgHelp", 780, 1260, QStringLiteral("QUICK_START_SETUP_YOUR_COMPANY_DATA_.htm"), false);
  AddText("lblHelpMsg", 27502, 1260, 1380, 10035, 255);
  AddText("lblReady", 27522, 840, 2100, 10095, 255);
  const struct {
    const char* name;
    int tag;
  } links[] = {{"lblSetup", 27523},  {"lblAdd", 27524},    {"lblDownload", 27525},
               {"lblUpload", 27527}, {"lblExport", 27528}, {"lblEnter", 27526}};
  // The order of links sets their targets, since i travels with the click: moving a row changes
  // the page it opens. Each link lies 60 above its bullet; for i = 1 the bullet is at 3240 and the
  // link at 3180.
  for (int i = 0; i < 6; ++i) {
    Bullet(Frame1, i, 900, 2700 + 540 * i);
    GuideLabel* l = AddBodyLink(links[i].name, links[i].tag, 1200, 2640 + 540 * i);
    BodyLinks << l;
    connect(l, &GuideLabel::clicked, this, [this, i] { BodyLink_Click(i); });
  }
  imgOverview = AddPicture("imgOverview", 6120, 2700, 4620, 2700);
}

void frmQuickStart2::LoadPictures() { SetResPicture(imgOverview, 135); }

// Body links send their own index here and the bar sends its index less one. GoToPage takes the
// numbers the pages give their base, so link 0 asks for 1, which is page 3, and link 5 asks for 6,
// page 8.
void frmQuickStart2::BodyLink_Click(int index) {
  basCommon::TraceProc(Name() + QLatin1Char(':') + BodyLinks[index]->objectName() + QStringLiteral("_Click"));
  ResetPointer();
  GoToPage(index + 1);
}

// The bar's links run the body links: lblSetup1 runs lblSetup and so on.
void frmQuickStart2::NavigateFromBar(int index) { BodyLink_Click(index - 1); }

// ---------------------------------------------------------------------------
// Page 3

frmQuickStart3::frmQuickStart3() : GuidePage(QString::fromLatin1(kName), 27523, 1) {
  QLabel* accessed = AddAutoText("lblHelpMsg", 27535, 720, 1200);
  QLabel* menu = AddAutoText("lblReady", 27536, 3660, 1200, true);
  Follow(accessed, menu);
  AddAutoText("lblOptions", 27545, 720, 3540);
  struct Row {
    const char* button;
    int caption;
    int top;
    const char* help;
    const char* topic;
    int bold;
    int rest;
    int second;  // the second line's string, 0: none, -1: the company row's
  };
  // Caption and bold name share one string except in the cmdPrinters row, which has 27548 for the
  // button and 27549 for the text.
  const Row rows[] = {{"cmdCompany", 27537, 1620, nullptr, nullptr, 27537, 27539, -1},
                      {"cmdLinks", 27542, 2520, nullptr, nullptr, 27542, 27543, 27544},
                      {"cmdPayments", 27546, 3960, "imgPaymentsHelp", "Payments.htm", 27546, 27547, 0},
                      {"cmdPrinters", 27548, 4500, "imgPrintersHelp", "Printers.htm", 27549, 27550, 0},
                      {"cmdSTax", 27552, 5040, "imgSTaxHelp", "Sales_Tax.htm", 27552, 27553, 0}};
  QList<QPushButton*> buttons;
  QList<GuideLabel*> helps;
  int n = 0;
  for (const Row& r : rows) {
    ++n;
    buttons << AddButton(r.button, r.caption, 660, r.top, 1395);
    // Rows without a topic add nothing to helps, so its positions differ from those of buttons:
    // helps[0] belongs to the third row, cmdPayments.
    if (r.help) helps << AddHelpIcon(r.help, 2160, r.top, QString::fromLatin1(r.topic));
    const QByteArray base = QByteArray("lblRow") + QByteArray::number(n);
    // One sentence in three labels, as only the middle part is bold. All three are created at the
    // same left, 2580, so the Follow calls are needed to set them one after the other.
    QLabel* the = AddAutoText((base + "a").constData(), 27538, 2580, r.top + 60);
    QLabel* name = AddAutoText((base + "b").constData(), r.bold, 2580, r.top + 60, true);
    QLabel* rest = AddAutoText((base + "c").constData(), r.rest, 2580, r.top + 60);
    Follow(the, name);
    Follow(name, rest);
    if (r.second) {
      // A second of -1 creates the label with string 0 and then sets its text directly. The second
      // line lies 180 under the first: for cmdLinks at 2520 they are at 2580 and 2760.
      QLabel* line2 = AddAutoText((base + "d").constData(), r.second > 0 ? r.second : 0, 2580, r.top + 240);
      if (r.second < 0) line2->setText(QStringLiteral("screens and reports, and also prints on the sales order."));
    }
  }
  cmdCompany = buttons[0];
  cmdLinks = buttons[1];
  cmdPayments = buttons[2];
  cmdPrinters = buttons[3];
  cmdSTax = buttons[4];
  imgPaymentsHelp = helps[0];
  imgPrintersHelp = helps[1];
  imgSTaxHelp = helps[2];
  connect(cmdCompany, &QPushButton::clicked, this, &frmQuickStart3::cmdCompany_Click);
  connect(cmdLinks, &QPushButton::clicked, this, &frmQuickStart3::cmdLinks_Click);
  connect(cmdPayments, &QPushButton::clicked, this, &frmQuickStart3::cmdPayments_Click);
  connect(cmdPrinters, &QPushButton::clicked, this, &frmQuickStart3::cmdPrinters_Click);
  connect(cmdSTax, &QPushButton::clicked, this, &frmQuickStart3::cmdSTax_Click);
}

void frmQuickStart3::cmdCompany_Click() {
  LeaveFor("cmdCompany_Click");
  OpenWork<frmCompany>(forms::RequestFor(forms::Table::Company));
}

void frmQuickStart3::cmdLinks_Click() {
  LeaveFor("cmdLinks_Click");
  OpenWork<frmChgLink>(forms::RequestFor(forms::Table::Links));
}

void frmQuickStart3::cmdPayments_Click() {
  LeaveFor("cmdPayments_Click");
  forms::TableRequest request = forms::RequestFor(forms::Table::Payments);
  // The flag travels inside the request, so it has to be set before OpenWork hands the request
  // over.
  request.FromConfigurator = true;
  OpenWork<frmPay>(request);
}

// Leaving comes first, then the new window, and ComeBackAfter last: an open configurator empties
// ReturnForm as it closes, so a return registered earlier would be lost. cmdSTax_Click keeps the
// same order.
void frmQuickStart3::cmdPrinters_Click() {
  LeaveFor("cmdPrinters_Click", true);
  forms::Show<frmConfigPrint>();
  ComeBackAfter(QString::fromLatin1(frmConfigPrint::kName));
}

void frmQuickStart3::cmdSTax_Click() {
  LeaveFor("cmdSTax_Click", true);
  forms::Show<frmConfigSTax>();
  ComeBackAfter(QString::fromLatin1(frmConfigSTax::kName));
}

}  // namespace quickstart
