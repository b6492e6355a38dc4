// Guide pages 6 (Upload), 7 (Export) and 8 (Advanced Tools).
#include <QPushButton>

#include "forms/ExportRequest.h"
#include "forms/FormUtils.h"
#include "forms/OptionsRequest.h"
#include "forms/TemplateRequest.h"
#include "forms/TableRequest.h"
#include "platform/Screen.h"
#include "quickstart/GuidePages.h"
#include "export/frmExport1.h"
#include "hotsync/frmUploadSelect.h"
#include "maintenance/frmTableSelectPC.h"
#include "quickbuttons/frmOptions.h"
#include "viewing/frmViewGrid.h"

namespace quickstart {

// ---------------------------------------------------------------------------
// Page 6

frmQuickStart6::frmQuickStart6() : GuidePage(QString::fromLatin1(kName), 27572, 4) {
  imgUpload = AddPicture("imgUpload", 4560, 840, 2340, 2505);
  imgOrders = AddPicture("imgOrders", 1140, 3480, 480, 480);
  lblOrders = new GuideLabel(Frame1);
  lblOrders->setObjectName(QStringLiteral("lblOrders"));
  // The clickable label encloses the picture: it spans 1020 to 1695 across and 3420 to 4095 down,
  // the picture 1140 to 1620 and 3480 to 3960. Its border therefore shows as a frame around the
  // icon.
  screen::Place(lblOrders, 1020, 3420, 675, 675);
  AddText("lblOrders1", 27573, 2580, 3540, 8715, 435, false, true);
  cmdUpload = AddButton("cmdUpload", 27574, 660, 4260, 1395);
  imgUploadHelp = AddHelpIcon("imgUploadHelp", 2160, 4230, QStringLiteral("UPLOADING_SALES_ORDERS_FROM_HANDHELD_UNITS.htm"));
  AddText("lblUL1", 27575, 2580, 4320, 8715, 495, false, true);
  imgHandheld = AddPicture("imgHandheld", 1080, 4980, 480, 480);
  imgHHHelp = AddHelpIcon("imgHHHelp", 2160, 5040, QStringLiteral("Processing_Upload.htm"));
  // Its picture is the one stored with the layout, not reloaded.
  imgHHHelp->setProperty("helpFile", QVariant());
  // Setting helpFile to an invalid QVariant removes a dynamic property instead of storing an empty
  // value. The picture is then set directly, made for this screen's pixel ratio, and this has to
  // follow AddHelpIcon, which creates the label.
  imgHHHelp->setPixmap(GuidePicture(QStringLiteral("Help24x24-16M.ico"), 360, 360, devicePixelRatioF()));
  AddText("lblHH", 27588, 2580, 5040, 8535, 615, false, true);
  // Raised above the picture it covers, as otherwise imgOrders would take the mouse moves and
  // clicks.
  lblOrders->raise();
  // The frame appears on a move over the label and goes at the next move over the backdrop. The
  // two connections belong together: without the second the frame would stay once shown.
  connect(lblOrders, &GuideLabel::mouseMoved, lblOrders, [this] { lblOrders->SetBorderStyle(1); });
  connect(lblOrders, &GuideLabel::clicked, this, &frmQuickStart6::lblOrders_Click);
  connect(this, &GuidePage::backdropMoved, lblOrders, [this] { lblOrders->SetBorderStyle(0); });
  connect(cmdUpload, &QPushButton::clicked, this, &frmQuickStart6::cmdUpload_Click);
}

void frmQuickStart6::LoadPictures() {
  SetPicture(imgOrders, QStringLiteral("EnterOrders32x32-16M.ico"));
  SetPicture(imgUpload, QStringLiteral("ULQwhiteUpload.gif"));
  SetPicture(imgHandheld, QStringLiteral("KEMhandheld32x32-16M.ico"));
}

void frmQuickStart6::cmdUpload_Click() { WorkIn<frmUploadSelect>("cmdUpload_Click", {}); }

// The frame is taken off by hand before the help opens, as the pointer may go straight to the help
// window without a move over the backdrop.
void frmQuickStart6::lblOrders_Click() {
  Trace("lblOrders_Click");
  lblOrders->SetBorderStyle(0);
  ShowHelp(QStringLiteral("QUICK_START_ENTERING_SALES_ORDERS_.htm"));
}

// ---------------------------------------------------------------------------
// Page 7

frmQuickStart7::frmQuickStart7() : GuidePage(QString::fromLatin1(kName), 27576, 5) {
  // The text names are those of page 6 but the strings are not: here lblOrders1 explains the
  // export button and lblUL1 the clear button. Look for them by page as well as by name.
  imgExport = AddPicture("imgExport", 4320, 1200, 3135, 1065);
  cmdExport = AddButton("cmdExport", 27577, 660, 3120, 1395);
  imgExportHelp = AddHelpIcon("imgExportHelp", 2160, 3120, QStringLiteral("EXPORTING_SALES_ORDERS_TO_ACCOUNTING_SYSTEM.htm"));
  AddText("lblOrders1", 27578, 2580, 3180, 8715, 435, false, true);
  cmdClear = AddButton("cmdClear", 27579, 660, 4200, 1395);
  imgClearHelp = AddHelpIcon("imgClearHelp", 2160, 4170, QStringLiteral("Clearing_PC_Tables_.htm"));
  AddText("lblUL1", 27580, 2580, 4260, 8715, 495, false, true);
  connect(cmdExport, &QPushButton::clicked, this, &frmQuickStart7::cmdExport_Click);
  connect(cmdClear, &QPushButton::clicked, this, &frmQuickStart7::cmdClear_Click);
}

void frmQuickStart7::LoadPictures() { SetPicture(imgExport, QStringLiteral("ULQwhiteExport.bmp")); }

void frmQuickStart7::cmdExport_Click() { WorkIn<frmExport1>("cmdExport_Click", {}); }

// Both modes are set in the request before the window opens, as the same window class is steered
// by these flags. OpenWork is used here, where the export button goes through WorkIn.
void frmQuickStart7::cmdClear_Click() {
  LeaveFor("cmdClear_Click");
  forms::TemplateRequest request;
  request.SelectClearMode = request.SelectPCMode = true;
  OpenWork<frmTableSelectPC>(request);
}

// ---------------------------------------------------------------------------
// Page 8

frmQuickStart8::frmQuickStart8() : GuidePage(QString::fromLatin1(kName), 27581, 6) {
  // The buttons are wider than on pages 3 to 7, so the columns to their right move too. The gap to
  // the help icon stays 105: 540 + 1695 + 105 = 2340 here, 660 + 1395 + 105 = 2160 there.
  cmdQB = AddButton("cmdQB", 27582, 540, 1680, 1695);
  imgQBHelp = AddHelpIcon("imgQBHelp", 2340, 1680, QStringLiteral("QuickButtons.htm"));
  AddText("lblQB1", 27583, 2820, 1680, 8475, 615, false, true);
  cmdUA = AddButton("cmdUA", 27584, 540, 3000, 1695);
  imgUAHelp = AddHelpIcon("imgUAHelp", 2340, 3000, QStringLiteral("Unattended_Hotsync_.htm"));
  AddText("lblUA1", 27585, 2820, 3000, 8475, 795, false, true);
  cmdRestore = AddButton("cmdRestore", 27586, 540, 4500, 1695);
  imgRestoreHelp = AddHelpIcon("imgRestoreHelp", 2340, 4500, QStringLiteral("Restoring_PC_Tables_from_Backup_.htm"));
  AddText("lblRestore1", 27587, 2820, 4560, 8475, 495, false, true);
  connect(cmdQB, &QPushButton::clicked, this, &frmQuickStart8::cmdQB_Click);
  connect(cmdUA, &QPushButton::clicked, this, &frmQuickStart8::cmdUA_Click);
  connect(cmdRestore, &QPushButton::clicked, this, &frmQuickStart8::cmdRestore_Click);
}

// One window serves two buttons, and OpenMode alone tells it which tab is wanted: "QB" for
// QuickButtons, "UA" for unattended HotSync. The trace name is passed along so that each button
// still leaves its own entry.
void frmQuickStart8::OpenOptions(const char* trace, const QString& mode) {
  forms::OptionsRequest request;
  request.OpenMode = mode;
  WorkIn<frmOptions>(trace, request);
}

void frmQuickStart8::cmdQB_Click() { OpenOptions("cmdQB_Click", QStringLiteral("QB")); }
void frmQuickStart8::cmdUA_Click() { OpenOptions("cmdUA_Click", QStringLiteral("UA")); }

// The restore runs in the grid viewer, steered by the request: the table is Restore and
// FromMainMenu is set, although the guide makes the call. The click is traced directly, without
// the LeaveFor call that the clear button on page 7 makes.
void frmQuickStart8::cmdRestore_Click() {
  using namespace basCommon;
  Trace("cmdRestore_Click");
  forms::TableRequest request = forms::RequestFor(forms::Table::Restore);
  request.FromMainMenu = true;
  OpenWork<frmViewGrid>(request);
}

}  // namespace quickstart
