/*
 * Builds the first guide page and runs the program's start step when the page loads. One table in
 * the constructor yields three numbered steps, each an icon under a clickable label with its texts
 * beside it. The install and company steps lead to another window and unload this page, while the
 * orders step opens a help topic. The HotSync control made in the constructor is what the start
 * step reads users from, so it has to exist before Form_Load.
 */
#include "quickstart/frmQuickStart.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>

#include "forms/FormUtils.h"
#include "handheld/frmHHInstall.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "handheldsim/SFrmAX40.h"
#include "quickstart/StartStep.h"
#include "forms/MainWidgets.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/Flag.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"
#include "quickstart/GuidePages.h"

namespace quickstart {

frmQuickStart::frmQuickStart() : GuidePage(QString::fromLatin1(kName), 27501, -1) {
  // Page 1's banner: the plain title and the hand with the handheld where
  // the other pages show the company icon.
  forms::SetTag(lblQS, QStringLiteral("27501"));
  // The banner labels come from the base constructor; page 1 only moves them.
  screen::Place(lblQS, 4380, 480, 3135, 375);
  imgCompany->hide();
  imgPalmHand = new QLabel(this);
  imgPalmHand->setObjectName(QStringLiteral("imgPalmHand"));
  screen::Place(imgPalmHand, 10860, 240, 735, 735);
  screen::Place(lblQ1, 45, 0, 11010, 240);
  screen::Place(lblQ1W, 240, 660, 11175, 5715);

  imgHelp = AddHelpIcon("imgHelp", 780, 1260, QStringLiteral("Introduction.htm"), false);
  AddText("lblHelpMsg", 27502, 1260, 1380, 10035, 255);
  QLabel* intro = AddText("lblIntro", 27503, 300, 2160, 11055, 255);
  intro->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  const struct {
    const char* number;
    int top;
    const char* image;
    const char* label;
    const char* msg2;
    const char* msg3;
    const char* msg4;
    int tag;
  } steps[] = {{"1.", 2820, "imgInstall", "lblInstall", "lblInstallMsg2", "lblInstallMsg3", "lblInstallMsg4", 27504},
               {"2.", 3900, "imgOrders", "lblOrders", "lblOrdersMsg2", "lblOrdersMsg3", "lblOrdersMsg4", 27507},
               {"3.", 4980, "imgCompany", "lblCompany", "lblCompanyMsg2", "lblCompanyMsg3", "lblCompanyMsg4", 27510}};
  QList<QLabel*> images;
  QList<GuideLabel*> labels;
  for (const auto& s : steps) {
    QLabel* number = AddText("lblNumber", 0, 1320, s.top, 240, 255, true);
    // The name takes the first character of the number, so "1." gives lblNumber1.
    number->setObjectName(QStringLiteral("lblNumber%1").arg(QLatin1Char(s.number[0])));
    number->setText(QString::fromLatin1(s.number));
    // The icon frame lies 60 twips around the picture.
    images << AddPicture(s.image, 720, s.top - (s.top == 2820 ? 0 : 60), 480, 480);
    auto* l = new GuideLabel(Frame1);
    l->setObjectName(QString::fromLatin1(s.label));
    // The first step sits 60 lower against its texts than the others, and picture and frame shift
    // together. For top 2820 the picture is at 2820 and the label at 2760; for 3900 they are at
    // 3840 and 3780.
    screen::Place(l, 600, s.top - 60 - (s.top == 2820 ? 0 : 60), 675, 675);
    labels << l;
    // Each step uses three consecutive strings from its tag: 27504 to 27506, 27507 to 27509 and
    // 27510 to 27512.
    QLabel* m2 = AddAutoText(s.msg2, s.tag, 1620, s.top, true);
    QLabel* m3 = AddAutoText(s.msg3, s.tag + 1, 1620, s.top);
    Follow(m2, m3);
    AddAutoText(s.msg4, s.tag + 2, 1620, s.top + 240);
  }
  // Taken by position, so these lines have to follow the order of steps. The third picture has the
  // object name imgCompany but is held in imgCompanyIcon, as the member imgCompany is the banner
  // icon hidden above.
  imgInstall = images[0];
  imgOrders = images[1];
  imgCompanyIcon = images[2];
  lblInstall = labels[0];
  lblOrders = labels[1];
  lblCompany = labels[2];
  for (GuideLabel* l : labels) {
    l->raise();
    connect(l, &GuideLabel::mouseMoved, l, [l] { l->SetBorderStyle(1); });
  }
  connect(this, &GuidePage::backdropMoved, this, &frmQuickStart::ClearIconBorders);
  connect(lblInstall, &GuideLabel::clicked, this, &frmQuickStart::lblInstall_Click);
  connect(lblOrders, &GuideLabel::clicked, this, &frmQuickStart::lblOrders_Click);
  connect(lblCompany, &GuideLabel::clicked, this, &frmQuickStart::lblCompany_Click);

  // The demonstration install's controls, hidden until it waits.
  cmdCancel = AddButton("cmdCancel", 26009, 5340, 3960, 1035, 375);
  cmdCancel->hide();
  connect(cmdCancel, &QPushButton::clicked, this, &frmQuickStart::cmdCancel_Click);
  QLabel* lblSyncMsg = AddText("lblSyncMsg", 26024, 3900, 2940, 2175, 435);
  lblSyncMsg->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lblSyncMsg->hide();
  AddText("lblHSMsg", 0, 360, 1800, 10935, 735)->hide();
  AddText("lblHSID", 0, 6180, 2880, 1365, 435, true)->hide();

  SFInstall = new SFrmAX40(this);
  SFInstall->setObjectName(QStringLiteral("SFInstall"));
}

void frmQuickStart::LoadPictures() {
  SetResPicture(imgPalmHand, 128);
  SetPicture(imgInstall, QStringLiteral("Install32x32-16M.ico"));
  SetPicture(imgOrders, QStringLiteral("EnterOrders32x32-16M.ico"));
  SetPicture(imgCompanyIcon, QStringLiteral("SetupCompanyData32x32-16M.ico"));
}

// The page may be gone once StartStep returns. In that case RunStartStep gives true, so Unload is
// not called on a deleted page; false means the links table could not be opened or written.
void frmQuickStart::Form_Load() {
  GuidePage::Form_Load();
  if (!StartStep()) Unload();
}

// The chooser is modal, and this page can be closed while it is open. The hold is a local, so it
// outlives the page and can be asked before the page is touched again. The function is called only
// if the chooser was shown; a links table with records never reaches it.
bool frmQuickStart::StartStep() {
  FormHold hold(this);
  return RunStartStep(*SFInstall, [this, &hold] {
    if (!hold.Alive()) return false;
    basCommon::BringToFront(this);
    return true;
  });
}

void frmQuickStart::ClearIconBorders() {
  for (GuideLabel* l : {lblInstall, lblOrders, lblCompany}) l->SetBorderStyle(0);
}

void frmQuickStart::lblCompany_Click() {
  Trace("lblCompany_Click");
  forms::Show<quickstart::frmQuickStart2>();
  Unload();
}

void frmQuickStart::lblOrders_Click() { ShowHelp(QStringLiteral("QUICK_START_ENTERING_SALES_ORDERS_.htm")); }

void frmQuickStart::imgHelp_Click() { ShowHelp(QStringLiteral("Introduction.htm")); }

void frmQuickStart::lblInstall_Click() {
  using namespace basCommon;
  Trace("lblInstall_Click");
  ResetPointer();
  // A false answer ends the click here, with the page still open.
  if (!HotSyncActiveOrTold()) return;
  QString steps;
  // Seven strings, 27513 to 27519, are joined with a line end after each; trimmed() takes off the
  // last one.
  for (int id = 27513; id <= 27519; ++id) steps += LoadResString(id) + QStringLiteral("\r\n");
  ShowMessage(steps.trimmed(), MsgIcon::Information);
  // The installation window carries the demonstration install through:
  // the user, the queued files, the wait for the HotSync and its cancel.
  UnloadOtherForms(this);
  // The other windows are unloaded before the installation window opens, as afterwards it would be
  // among them. This page goes last because its own handler is still running.
  forms::Open<frmHHInstall>(InstallRequest{true});
  Unload();
}

void frmQuickStart::cmdCancel_Click() {
  cmdCancel->hide();
  cmdOK->setEnabled(true);
}

}  // namespace quickstart
