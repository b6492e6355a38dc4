// Guide pages 4 (Add Customers & Items) and 5 (Download).
#include <QPushButton>

#include "configurator/CheckAll.h"
#include "configurator/ConfiguratorState.h"
#include "configurator/TemplateChecks.h"
#include "forms/FormUtils.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"
#include "hotsync/MergeFirst.h"
#include "runtime/ResStrings.h"
#include "quality/CheckFrame.h"
#include "quality/ResultSink.h"
#include "quality/TableChecks.h"
#include "quickstart/GuidePages.h"
#include "storage/Messages.h"
#include "handheld/frmTableSelect.h"
#include "configurator/frmConfigMaster.h"
#include "configurator/frmConfigMsg.h"

namespace quickstart {

// ---------------------------------------------------------------------------
// Page 4

frmQuickStart4::frmQuickStart4() : GuidePage(QString::fromLatin1(kName), 27530, 2) {
  // In each row the text starts 60 below the top of its button, as 2760 against 2700, and a second
  // line follows 180 further down, at 2940. A row that is moved has to keep these distances.
  imgImport = AddPicture("imgImport", 4320, 1140, 3000, 945);
  cmdCust = AddButton("cmdCust", 27555, 660, 2700, 1395);
  imgCustHelp = AddHelpIcon("imgCustHelp", 2160, 2700, QStringLiteral("Master_Tables.htm"));
  QLabel* the = AddAutoText("lblCust1", 27538, 2580, 2760);
  QLabel* name = AddAutoText("lblCust2", 27564, 2940, 2760, true);
  QLabel* rest = AddAutoText("lblCust3", 27556, 3780, 2760);
  Follow(the, name);
  Follow(name, rest);
  AddText("lblCust4", 27557, 2580, 2940, 8475, 255);
  cmdItems = AddButton("cmdItems", 27558, 660, 3540, 1395);
  imgItemsHelp = AddHelpIcon("imgItemsHelp", 2160, 3540, QStringLiteral("Master_Tables.htm"));
  // The three pointers serve only the Follow calls, so the item row reuses them once the customer
  // row is linked.
  the = AddAutoText("lblItems1", 27538, 2580, 3600);
  name = AddAutoText("lblItems2", 27559, 2940, 3600, true);
  rest = AddAutoText("lblItems3", 27560, 3360, 3600);
  Follow(the, name);
  Follow(name, rest);
  AddText("lblItems4", 27561, 2580, 3780, 8715, 255);
  cmdQC = AddButton("cmdQC", 27562, 660, 4380, 1395);
  imgQCHelp = AddHelpIcon("imgQCHelp", 2160, 4350, QStringLiteral("Quality_Check_.htm"));
  AddText("lblQC", 27563, 2580, 4440, 8715, 675, false, true);
  connect(cmdCust, &QPushButton::clicked, this, &frmQuickStart4::cmdCust_Click);
  connect(cmdItems, &QPushButton::clicked, this, &frmQuickStart4::cmdItems_Click);
  connect(cmdQC, &QPushButton::clicked, this, &frmQuickStart4::cmdQC_Click);
}

// Defined here because the header only declares CheckHost: the unique_ptr needs the complete type
// to delete it.
frmQuickStart4::~frmQuickStart4() = default;

void frmQuickStart4::LoadPictures() { SetPicture(imgImport, QStringLiteral("ULQwhiteImport.gif")); }

// The host is made at the first check and kept as long as the page, so later checks work with the
// same one. TellMergeTo is called just once, when the host is made; code that needs the host
// should come through here and not read host_, which is null until then.
quality::CheckHost& frmQuickStart4::CheckHost() {
  if (!host_) {
    host_ = std::make_unique<quality::CheckHost>(quality::HostKind::GuidePage4, Name());
    host_->TellMergeTo(mergefirst::Shown());
  }
  return *host_;
}

// Both configurator buttons come through here. The window is passed as an untyped name, so one
// body serves two window classes, and the same name is used to open it and to register the return.
void frmQuickStart4::OpenConfigurator(const char* trace, forms::WindowName<void> window) {
  // An open configurator closes first (and empties ReturnForm): the flags
  // are set afresh for the new one.
  LeaveFor(trace, true);
  forms::Open(window);
  ComeBackAfter(window.Name());
}

void frmQuickStart4::cmdCust_Click() { OpenConfigurator("cmdCust_Click", forms::NameOf<frmConfigCust>()); }
void frmQuickStart4::cmdItems_Click() { OpenConfigurator("cmdItems_Click", forms::NameOf<frmConfigItem>()); }

// The page's return is tied to the message window frmConfigMsg and not to a configurator, and it
// is registered once the check has run. A second click checks again with the host made by the
// first.
void frmQuickStart4::cmdQC_Click() {
  // The Configurator's guide check: the customer and item checks, a fatal
  // finding told with the results shown.
  configurator::QuickStartCheck(CheckHost());
  ComeBackAfter(QString::fromLatin1(frmConfigMsg::kName));
}

// ---------------------------------------------------------------------------
// Page 5

frmQuickStart5::frmQuickStart5() : GuidePage(QString::fromLatin1(kName), 27565, 3) {
  // The rows keep the spacing of page 4: the texts at 4020 and 5040 start 60 below their buttons
  // at 3960 and 4980.
  imgDownload = AddPicture("imgDownload", 4620, 1020, 2340, 2505);
  cmdQC = AddButton("cmdQC", 27562, 660, 3960, 1395);
  imgQCHelp = AddHelpIcon("imgQCHelp", 2160, 3930, QStringLiteral("Quality_Check_.htm"));
  AddText("lblQC4", 27569, 2580, 4020, 8715, 645, false, true);
  cmdDownload = AddButton("cmdDownload", 27570, 660, 4980, 1395);
  imgDownloadHelp = AddHelpIcon("imgDownloadHelp", 2160, 4950, QStringLiteral("DOWNLOADING_TABLES_TO_HANDHELD_UNITS.htm"));
  AddText("lblDL1", 27571, 2580, 5040, 8715, 255);
  connect(cmdQC, &QPushButton::clicked, this, &frmQuickStart5::cmdQC_Click);
  connect(cmdDownload, &QPushButton::clicked, this, &frmQuickStart5::cmdDownload_Click);
}

void frmQuickStart5::LoadPictures() { SetPicture(imgDownload, QStringLiteral("ULQwhiteDownload.gif")); }

// The host lives only for this call, unlike the one page 4 keeps, so each click starts with a new
// one. It stays alive until ComeBackAfter has registered the return.
void frmQuickStart5::cmdQC_Click() {
  // The Configurator's download template check, with this page as its host:
  // it unloads the other windows and brings the page back afterwards.
  quality::CheckHost host(quality::HostKind::GuidePage5, Name());
  configurator::QuickStart5Check(host);
  ComeBackAfter(QString::fromLatin1(frmConfigMsg::kName));
}

// An empty request is enough here. This is the one WorkIn call of the guide pages that passes a
// third argument; the upload, export and options calls leave it at its default.
void frmQuickStart5::cmdDownload_Click() {
  // The download's quality check closes this page while it waits; the
  // download screen shows it again when it closes.
  WorkIn<frmTableSelectDL>("cmdDownload_Click", {}, true);
}

}  // namespace quickstart
