#include "platform/FileNames.h"
#include "mainwindow/MainCommands.h"

#include <QDir>
#include <QLabel>
#include <QVariant>
#include <algorithm>
#include <any>
#include <vector>

#include "configurator/QualityGate.h"
#include "configurator/frmConfig.h"
#include "editing/MasterEditors.h"
#include "editing/frmChSetup.h"
#include "editing/frmChgLink.h"
#include "editing/frmCompany.h"
#include "editing/frmPay.h"
#include "editing/frmPrinter.h"
#include "export/frmExport1.h"
#include "handheld/frmHHInstall.h"
#include "handheld/frmTableSelect.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmUploadSelect.h"
#include "import/frmConvert.h"
#include "maintenance/frmTableSelectPC.h"
#include "quickbuttons/frmOptions.h"
#include "quickbuttons/frmQBClearPC.h"
#include "quickbuttons/frmQBDownload.h"
#include "quickbuttons/frmQBExport.h"
#include "quickbuttons/frmQBImport.h"
#include "quickbuttons/frmQBRemote.h"
#include "quickstart/GuidePages.h"
#include "support/frmAbout.h"
#include "support/frmFindNotes.h"
#include "viewing/frmView.h"
#include "viewing/frmViewData.h"
#include "viewing/frmViewGrid.h"
#include "viewing/frmViewSign.h"
#include "handheld/frmHHInstall.h"
#include "platform/MsgBox.h"
#include "platform/ResStrings.h"
#include "hhstatus/HHStatus.h"
#include "mainwindow/MainHelp.h"
#include "mainwindow/frmMain1.h"
#include "forms/FormUtils.h"
#include "forms/Forms.h"
#include "forms/ImportRequest.h"
#include "forms/OptionsRequest.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"
#include "forms/frmMessage.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "hotsync/HotSyncState.h"
#include "configurator/ConfiguratorState.h"
#include "storage/Trace.h"

using namespace basCommon;
using forms::TableRequest;

namespace maincmd {
namespace {

enum class Kind {
  Menu,          // trace, unload, open on its request
  Edit,          // trace, unload, open on its table
  View,          // trace, unload, open on its table
  Hotspot,       // trace, borders, unload, open on its request
  TableHotspot,  // trace, borders, unload, open on its table
  Delegate,      // trace, borders, then the menu entry in target
  DelegateQuiet, // borders, then the menu entry in target
  HelpCompany,   // trace, unload, borders, show
  HelpOrders,    // borders, help topic
  HelpIcon,      // help topic
  HelpMenu,      // help call named in target
  UpdateReg,
  QualityCheck,
  Unattended,
};

// What a command hands its window besides a table: fields of the window's
// open request.
enum class Hand { FromMainMenu, ClearPCModes };

struct Cmd {
  const char* control;
  Kind kind;
  std::vector<Hand> flags;
  const char* target;
  bool modal = false;
  forms::Table table = forms::Table::None;  // the table a viewer or editor opens on
  std::any request{};                // what another window opens on
};

const std::vector<Cmd>& Commands() {
  static const std::vector<Cmd> table = {
      // File
      {"mnuMainImport", Kind::Menu, {Hand::FromMainMenu}, frmConvert::kName},
      {"mnuDownloadSelect", Kind::Menu, {Hand::FromMainMenu}, frmTableSelectDL::kName},
      {"mnuClearSelect", Kind::Menu, {Hand::FromMainMenu}, frmTableSelectCL::kName},
      {"mnuMainUpload", Kind::Menu, {}, frmUploadSelect::kName},
      {"mnuMainExport", Kind::Menu, {}, frmExport1::kName},
      // Edit
      {"mnuChgComp", Kind::Edit, {}, frmCompany::kName, false, forms::Table::Company},
      {"mnuChgLinks", Kind::Edit, {}, frmChgLink::kName, false, forms::Table::Links},
      {"mnuChgPayments", Kind::Edit, {}, frmPay::kName, false, forms::Table::Payments},
      {"mnuChgPrinter", Kind::Edit, {}, frmPrinter::kName, false, forms::Table::Printer},
      {"mnuChgSTax", Kind::Edit, {}, frmEditSTax::kName, false, forms::Table::Stax},
      {"mnuChgSetup", Kind::Edit, {}, frmChSetup::kName, false, forms::Table::Setup},
      {"mnuChgCust", Kind::Edit, {}, frmEditCust::kName, false, forms::Table::Cust},
      {"mnuChgItems", Kind::Edit, {}, frmEditItem::kName, false, forms::Table::Item},
      // View
      {"mnuTblCompany", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::Company},
      {"mnuTblLinks", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::Links},
      {"mnuTblPayments", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::Payments},
      {"mnuTblPrinter", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::Printer},
      {"mnuTblStax", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::Stax},
      {"mnuTblSetup", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::Setup},
      {"mnuTblCust", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::Cust},
      {"mnuTblItem", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::Item},
      {"mnuTblOrHdr", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::OrHdr},
      {"mnuTblOrLin", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::OrLin},
      {"mnuViewSign", Kind::View, {}, frmViewSign::kName, true},
      {"mnuTblOrHdrAudt", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::OrHdrAudt},
      {"mnuTblOrLinAudt", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::OrLinAudt},
      {"mnuTblHHTotals", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::HHTotals},
      {"mnuTblBarIn", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::BarIn},
      {"mnuTblPRN", Kind::View, {Hand::FromMainMenu}, frmViewData::kName, false, forms::Table::PRN},
      {"mnuViewTotals", Kind::View, {Hand::FromMainMenu}, frmViewGrid::kName, false, forms::Table::PCTotals},
      // Tools
      {"mnuPCSetup", Kind::Menu, {Hand::FromMainMenu}, frmOptions::kName},
      {"mnuClearPCTables", Kind::Menu, {Hand::FromMainMenu, Hand::ClearPCModes}, frmTableSelectPC::kName},
      {"mnuRestore", Kind::View, {Hand::FromMainMenu}, frmViewGrid::kName, false, forms::Table::Restore},
      {"mnuUpdateReg", Kind::UpdateReg, {}, ""},
      {"mnuConfig", Kind::Menu, {}, frmConfig::kName},
      {"mnuQC", Kind::QualityCheck, {}, frmConfig::kName},
      {"mnuNotes", Kind::Menu, {}, frmFindNotes::kName},
      {"mnuSetupInitial", Kind::Menu, {}, frmHHInstall::kName},
      // Help
      {"mnuHelpContents", Kind::HelpMenu, {}, "contents"},
      {"mnuHelpIndex", Kind::HelpMenu, {}, "index"},
      {"mnuHelpSearch", Kind::HelpMenu, {}, "search"},
      {"mnuMainAbout", Kind::Menu, {}, frmAbout::kName, true},
      // QuickButtons panel
      {"lblImportBtn", Kind::Hotspot, {}, frmQBImport::kName},
      {"lblExportBtn", Kind::Hotspot, {}, frmQBExport::kName},
      {"lblPCTables", Kind::Hotspot, {}, frmView::kName},
      {"lblClearPC", Kind::Hotspot, {}, frmQBClearPC::kName},
      {"lblUploadBtn", Kind::Hotspot, {}, frmQBUpload::kName},
      {"lblDownloadBtn", Kind::Hotspot, {}, frmQBDownload::kName},
      {"lblUA", Kind::Unattended, {}, frmQBRemote::kName},
      // Tools panel: Tools page
      {"lblUpdateHSUsers", Kind::Delegate, {}, "mnuUpdateReg"},
      {"lblConfigurator", Kind::Delegate, {}, "mnuConfig"},
      {"lblInstallHH", Kind::DelegateQuiet, {}, "mnuSetupInitial"},
      {"lblNotes", Kind::Delegate, {}, "mnuNotes"},
      {"lblRestore", Kind::TableHotspot, {Hand::FromMainMenu}, frmViewGrid::kName, false, forms::Table::Restore},
      {"lblPurgeBU", Kind::Delegate, {}, "mnuClearPCTables"},
      {"lblSetupPC", Kind::Delegate, {}, "mnuPCSetup"},
      {"lblQC", Kind::Delegate, {}, "mnuQC"},
      // System Summary page
      {"lblSysCust", Kind::TableHotspot, {Hand::FromMainMenu}, frmViewGrid::kName, false, forms::Table::Cust},
      {"lblSysItems", Kind::TableHotspot, {Hand::FromMainMenu}, frmViewGrid::kName, false, forms::Table::Item},
      {"lblSysOrders", Kind::TableHotspot, {Hand::FromMainMenu}, frmViewGrid::kName, false, forms::Table::OrHdr},
      // QuickStart page
      {"lblDemoInstall", Kind::Hotspot, {}, frmHHInstall::kName, false, forms::Table::None, InstallRequest{true}},
      {"lblHelpCompany", Kind::HelpCompany, {}, quickstart::frmQuickStart2::kName},
      {"lblHelpOrders", Kind::HelpOrders, {}, "QUICK_START_ENTERING_SALES_ORDERS_.htm"},
      // Help icons of the panel title bars
      {"imgQBHelp", Kind::HelpIcon, {}, "QuickButtons.htm"},
      {"imgToolsHelp", Kind::HelpIcon, {}, ""},
      {"imgHHStatusHelp", Kind::HelpIcon, {}, "Handheld_Status.htm"},
      {"imgMatrixHelp", Kind::HelpIcon, {}, "Recent_Uploaded_Orders.htm"},
  };
  return table;
}

const Cmd* FindCmd(const QString& control) {
  for (const Cmd& c : Commands())
    if (control.compare(QLatin1String(c.control), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

void Trace(const Cmd& c) {
  TraceProc(QStringLiteral("frmMain1:") + QLatin1String(c.control) + QStringLiteral("_Click"));
}

void Unload(const Env& env) {
  if (env.unloadForms)
    env.unloadForms();
  else
    UnloadForms();
}

void Borders(const Env& env) {
  if (env.resetHotspotBorders) env.resetHotspotBorders();
}

bool Hands(const Cmd& c, Hand field) { return std::find(c.flags.begin(), c.flags.end(), field) != c.flags.end(); }

// The open request of a window opened on no table; none for a window that
// takes none.
std::any RequestOf(const Cmd& c) {
  const QString name = QLatin1String(c.target);
  for (const char* w : {frmTableSelectDL::kName, frmTableSelectCL::kName, frmTableSelectPC::kName, frmUploadSelect::kName}) {
    if (name != QLatin1String(w)) continue;
    forms::TemplateRequest r;
    r.FromMainMenu = Hands(c, Hand::FromMainMenu);
    r.SelectClearMode = r.SelectPCMode = Hands(c, Hand::ClearPCModes);
    return r;
  }
  if (name == QLatin1String(frmOptions::kName)) {
    forms::OptionsRequest r;
    r.FromMainMenu = Hands(c, Hand::FromMainMenu);
    return r;
  }
  if (name == QLatin1String(frmConvert::kName)) {
    forms::ImportRequest r;
    r.FromMainMenu = Hands(c, Hand::FromMainMenu);
    return r;
  }
  return {};
}

void ShowTarget(const Cmd& c, const Env& env) {
  const QString name = QLatin1String(c.target);
  const Form::ShowMode mode = c.modal ? Form::Modal : Form::Modeless;
  QWidget* const owner = c.modal ? env.owner : nullptr;
  if (c.table != forms::Table::None) {
    TableRequest request = forms::RequestFor(c.table);
    request.FromMainMenu = Hands(c, Hand::FromMainMenu);
    forms::Open(name, request, mode, owner);
  } else if (c.request.has_value())
    forms::Open(name, c.request, mode, owner);
  else if (std::any request = RequestOf(c); request.has_value())
    forms::Open(name, std::move(request), mode, owner);
  else
    forms::Show(name, mode, owner);
}

// The question of the quality check of all processes; true for Yes.
bool AskQualityCheck(const Env& env) {
  return MessageFormAsk(QStringLiteral("This process will perform a Quality Check on ALL processes. "
                                       "Do you want to continue?"),
                        137, 138, QStringLiteral("Quality_Check_.htm"), env.owner) != 0;
}

void QualityCheck(const Cmd& c, const Env& env) {
  Trace(c);
  if (!AskQualityCheck(env)) return;
  Unload(env);
  configurator::QualityCheckAllUnseen();
}

QStringList UnattendedTemplates() {
  return files::ListTypedNames(storage::Folders().UnattendedHotsyncPath,
                               LoadResString(47008).mid(1));  // "*.uhs" -> ".uhs"
}

void StartUnattended(const Cmd& c, const Env& env) {
  Trace(c);
  Borders(env);
  Unload(env);
  if (UnattendedTemplates().isEmpty()) {
    ShowMessage(LoadResString(17061), MsgIcon::Information);
    return;
  }
  configurator::BeginUnattendedFromMain();
  ShowTarget(c, env);
  Form* remote = forms::Find(QLatin1String(c.target));
  if (!remote) {
    configurator::EndUnattendedFromMain();
    return;
  }
  std::function<void()> rebuild = env.rebuildBricks;
  QObject::connect(remote, &QObject::destroyed, [rebuild] {
    // Started or not, the start is over: a later quality check is not the
    // start's (a template that does not download never reaches the gate
    // that would clear it).
    configurator::EndUnattendedFromMain();
    if (hotsync::State().RemoteSyncActive) {
      // The mode has started: only now do the handhelds' sent marks go.
      ClearHHSentMarks();
      UpdateHHStatus();
      if (rebuild) rebuild();
    }
  });
}

}  // namespace

void UnloadForms() {
  const QString mainSync = QString::fromLatin1(frmMainSync::kName);
  forms::UnloadAllExcept({QString::fromLatin1(frmMain1::kName), mainSync});
  if (!forms::IsLoaded(mainSync) && forms::IsRegistered(mainSync)) forms::Load(mainSync);
}

QString ToolsHelpTopic(const QString& page) {
  if (page.compare(QLatin1String("Tools"), Qt::CaseInsensitive) == 0) return QStringLiteral("_Tools_.htm");
  if (page.compare(QLatin1String("System Summary"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("System_Summary.htm");
  if (page.compare(QLatin1String("QuickStart"), Qt::CaseInsensitive) == 0) return QStringLiteral("QuickStart.htm");
  return QString();
}

bool Run(const QString& control, const Env& env) {
  const Cmd* found = FindCmd(control);
  if (!found) return false;
  const Cmd& c = *found;
  switch (c.kind) {
    case Kind::Menu:
    case Kind::Edit:
    case Kind::View:
      Trace(c);
      Unload(env);
      ShowTarget(c, env);
      break;
    case Kind::Hotspot:
    case Kind::TableHotspot:
      Trace(c);
      Borders(env);
      Unload(env);
      ShowTarget(c, env);
      break;
    case Kind::Delegate:
      Trace(c);
      Borders(env);
      return Run(QLatin1String(c.target), env);
    case Kind::DelegateQuiet:
      Borders(env);
      return Run(QLatin1String(c.target), env);
    case Kind::HelpCompany:
      Trace(c);
      Unload(env);
      Borders(env);
      ShowTarget(c, env);
      break;
    case Kind::HelpOrders:
      Borders(env);
      mainhelp::DisplayTopic(QLatin1String(c.target));
      break;
    case Kind::HelpIcon: {
      QString topic = QLatin1String(c.target);
      if (topic.isEmpty()) topic = ToolsHelpTopic(env.toolsPage ? env.toolsPage() : QString());
      mainhelp::DisplayTopic(topic);
      break;
    }
    case Kind::HelpMenu: {
      const QString call = QLatin1String(c.target);
      if (call == QLatin1String("index"))
        mainhelp::DisplayIndex(env.owner);
      else if (call == QLatin1String("search"))
        mainhelp::DisplaySearch(env.owner);
      else
        mainhelp::DisplayContents(env.owner);
      break;
    }
    case Kind::UpdateReg:
      // Traces, asks and reports by itself; unloads nothing.
      if (env.updateReg) env.updateReg();
      break;
    case Kind::QualityCheck:
      QualityCheck(c, env);
      break;
    case Kind::Unattended:
      StartUnattended(c, env);
      break;
  }
  return true;
}

QStringList Controls() {
  QStringList l;
  for (const Cmd& c : Commands()) l << QLatin1String(c.control);
  return l;
}

const QList<MenuTarget>& MenuTargets() {
  static const QList<MenuTarget> list = [] {
    QList<MenuTarget> l;
    for (const Cmd& c : Commands()) {
      const QString name = QLatin1String(c.control);
      if (!name.startsWith(QLatin1String("mnu"))) continue;
      if (c.kind != Kind::Menu && c.kind != Kind::Edit && c.kind != Kind::View) continue;
      l.append({name, QLatin1String(c.target)});
    }
    return l;
  }();
  return list;
}

QStringList TargetWindows() {
  QStringList names;
  for (const Cmd& c : Commands()) {
    const QString t = QLatin1String(c.target);
    if (t.startsWith(QLatin1String("frm")) && !names.contains(t)) names << t;
  }
  return names;
}

}  // namespace maincmd
