/*
 * Turns a click on a named main-window control into its effect, driven by one static table. Run
 * finds the control's row, and the row's Kind decides which steps run and in what order: trace,
 * border reset, unloading of the open windows, then the window, help call or other action of its
 * Target. Delegate rows call Run again with a menu entry's name, so panel labels and menus share
 * one path. Controls, MenuTargets and TargetWindows list the same table, so a new row can show up
 * there too. The main window's own actions come in through Env, whose hooks may be empty.
 */
#include "runtime/FileNames.h"
#include "mainwindow/MainCommands.h"

#include <QDir>
#include <QLabel>
#include <QVariant>
#include <algorithm>
#include <functional>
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
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "hhstatus/HHStatus.h"
#include "mainwindow/MainHelp.h"
#include "mainwindow/frmMain1.h"
#include "forms/FormUtils.h"
#include "forms/Forms.h"
#include "forms/ExportRequest.h"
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

// Selects the branch of Run. Menu, Edit and View take the same branch, and so do Hotspot and
// TableHotspot; the request is already bound into the Target. MenuTargets filters on the first
// three, so a row's kind also decides whether it is listed there.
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

// What a command names: the window it opens, with how it opens it (the
// window and its request fixed where the table is made, so that the
// compiler checks that they belong together), or a help topic, help call or
// other command.
struct Target {
  // Not owned: the pointer must outlive the table, which holds for literals and the windows'
  // kName. Its meaning depends on the row's Kind, and TargetWindows recognises windows by the
  // prefix "frm".
  const char* name = "";
  std::function<void(Form::ShowMode, QWidget*)> open;  // none: no window
};
template <class W>
Target Window() {
  return {W::kName, [](Form::ShowMode mode, QWidget* owner) { forms::Show<W>(mode, owner); }};
}
// The request is captured by value when the table is built, and the lambda sees it as const, so
// each click starts from the same request whatever an earlier window did.
template <class W, class R>
Target Window(R request) {
  return {W::kName, [request](Form::ShowMode mode, QWidget* owner) { forms::Open<W>(request, mode, owner); }};
}
// Leaves open empty, so ShowTarget does nothing for such a row; the branch for its Kind has to
// interpret the name.
Target Named(const char* name) { return {name, {}}; }

// The requests the commands hand over: opened from the main menu (its
// menus and hotspots), on a table, as the clear of the PC's tables.
template <class R>
R FromMenu() {
  R r;
  r.FromMainMenu = true;
  return r;
}
// RequestFor fills in the table's part; FromMainMenu is then overwritten either way. The Edit rows
// leave it false, the View rows pass true.
TableRequest OnTable(forms::Table table, bool fromMenu = false) {
  TableRequest r = forms::RequestFor(table);
  r.FromMainMenu = fromMenu;
  return r;
}
forms::TemplateRequest ClearOfThePC() {
  forms::TemplateRequest r = FromMenu<forms::TemplateRequest>();
  // Both flags are needed: frmTableSelectPC is opened on a request with SelectClearMode and
  // SelectPCMode.
  r.SelectClearMode = r.SelectPCMode = true;
  return r;
}

// Rows that leave out modal open modeless. Only mnuViewSign and mnuMainAbout set it.
struct Cmd {
  const char* control;
  Kind kind;
  Target target;
  bool modal = false;
};

// Built at the first call and never changed afterwards, so pointers and references to its rows
// stay valid. The row order is the order of the lists made from it. Control names must be unique
// ignoring case, because FindCmd stops at the first match, and a delegate's target must be the
// control name of another row.
const std::vector<Cmd>& Commands() {
  using forms::Table;
  static const std::vector<Cmd> table = {
      // File
      {"mnuMainImport", Kind::Menu, Window<frmConvert>(FromMenu<forms::ImportRequest>())},
      {"mnuDownloadSelect", Kind::Menu, Window<frmTableSelectDL>(FromMenu<forms::TemplateRequest>())},
      {"mnuClearSelect", Kind::Menu, Window<frmTableSelectCL>(FromMenu<forms::TemplateRequest>())},
      {"mnuMainUpload", Kind::Menu, Window<frmUploadSelect>(forms::TemplateRequest{})},
      {"mnuMainExport", Kind::Menu, Window<frmExport1>(forms::ExportRequest{})},
      // Edit
      {"mnuChgComp", Kind::Edit, Window<frmCompany>(OnTable(Table::Company))},
      {"mnuChgLinks", Kind::Edit, Window<frmChgLink>(OnTable(Table::Links))},
      {"mnuChgPayments", Kind::Edit, Window<frmPay>(OnTable(Table::Payments))},
      {"mnuChgPrinter", Kind::Edit, Window<frmPrinter>(OnTable(Table::Printer))},
      {"mnuChgSTax", Kind::Edit, Window<frmEditSTax>(OnTable(Table::Stax))},
      {"mnuChgSetup", Kind::Edit, Window<frmChSetup>(OnTable(Table::Setup))},
      {"mnuChgCust", Kind::Edit, Window<frmEditCust>(OnTable(Table::Cust))},
      {"mnuChgItems", Kind::Edit, Window<frmEditItem>(OnTable(Table::Item))},
      // View
      {"mnuTblCompany", Kind::View, Window<frmViewData>(OnTable(Table::Company, true))},
      {"mnuTblLinks", Kind::View, Window<frmViewData>(OnTable(Table::Links, true))},
      {"mnuTblPayments", Kind::View, Window<frmViewData>(OnTable(Table::Payments, true))},
      {"mnuTblPrinter", Kind::View, Window<frmViewData>(OnTable(Table::Printer, true))},
      {"mnuTblStax", Kind::View, Window<frmViewData>(OnTable(Table::Stax, true))},
      {"mnuTblSetup", Kind::View, Window<frmViewData>(OnTable(Table::Setup, true))},
      {"mnuTblCust", Kind::View, Window<frmViewData>(OnTable(Table::Cust, true))},
      {"mnuTblItem", Kind::View, Window<frmViewData>(OnTable(Table::Item, true))},
      {"mnuTblOrHdr", Kind::View, Window<frmViewData>(OnTable(Table::OrHdr, true))},
      {"mnuTblOrLin", Kind::View, Window<frmViewData>(OnTable(Table::OrLin, true))},
      {"mnuViewSign", Kind::View, Window<frmViewSign>(), true},
      {"mnuTblOrHdrAudt", Kind::View, Window<frmViewData>(OnTable(Table::OrHdrAudt, true))},
      {"mnuTblOrLinAudt", Kind::View, Window<frmViewData>(OnTable(Table::OrLinAudt, true))},
      {"mnuTblHHTotals", Kind::View, Window<frmViewData>(OnTable(Table::HHTotals, true))},
      {"mnuTblBarIn", Kind::View, Window<frmViewData>(OnTable(Table::BarIn, true))},
      {"mnuTblPRN", Kind::View, Window<frmViewData>(OnTable(Table::PRN, true))},
      {"mnuViewTotals", Kind::View, Window<frmViewGrid>(OnTable(Table::PCTotals, true))},
      // Tools
      {"mnuPCSetup", Kind::Menu, Window<frmOptions>(FromMenu<forms::OptionsRequest>())},
      {"mnuClearPCTables", Kind::Menu, Window<frmTableSelectPC>(ClearOfThePC())},
      {"mnuRestore", Kind::View, Window<frmViewGrid>(OnTable(Table::Restore, true))},
      {"mnuUpdateReg", Kind::UpdateReg, Named("")},
      {"mnuConfig", Kind::Menu, Window<frmConfig>()},
      {"mnuQC", Kind::QualityCheck, Named(frmConfig::kName)},
      {"mnuNotes", Kind::Menu, Window<frmFindNotes>()},
      {"mnuSetupInitial", Kind::Menu, Window<frmHHInstall>(InstallRequest{})},
      // Help
      {"mnuHelpContents", Kind::HelpMenu, Named("contents")},
      {"mnuHelpIndex", Kind::HelpMenu, Named("index")},
      {"mnuHelpSearch", Kind::HelpMenu, Named("search")},
      {"mnuMainAbout", Kind::Menu, Window<frmAbout>(), true},
      // QuickButtons panel
      {"lblImportBtn", Kind::Hotspot, Window<frmQBImport>()},
      {"lblExportBtn", Kind::Hotspot, Window<frmQBExport>()},
      {"lblPCTables", Kind::Hotspot, Window<frmView>()},
      {"lblClearPC", Kind::Hotspot, Window<frmQBClearPC>()},
      {"lblUploadBtn", Kind::Hotspot, Window<frmQBUpload>()},
      {"lblDownloadBtn", Kind::Hotspot, Window<frmQBDownload>()},
      {"lblUA", Kind::Unattended, Window<frmQBRemote>()},
      // Tools panel: Tools page
      {"lblUpdateHSUsers", Kind::Delegate, Named("mnuUpdateReg")},
      {"lblConfigurator", Kind::Delegate, Named("mnuConfig")},
      {"lblInstallHH", Kind::DelegateQuiet, Named("mnuSetupInitial")},
      {"lblNotes", Kind::Delegate, Named("mnuNotes")},
      {"lblRestore", Kind::TableHotspot, Window<frmViewGrid>(OnTable(Table::Restore, true))},
      {"lblPurgeBU", Kind::Delegate, Named("mnuClearPCTables")},
      {"lblSetupPC", Kind::Delegate, Named("mnuPCSetup")},
      {"lblQC", Kind::Delegate, Named("mnuQC")},
      // System Summary page
      {"lblSysCust", Kind::TableHotspot, Window<frmViewGrid>(OnTable(Table::Cust, true))},
      {"lblSysItems", Kind::TableHotspot, Window<frmViewGrid>(OnTable(Table::Item, true))},
      {"lblSysOrders", Kind::TableHotspot, Window<frmViewGrid>(OnTable(Table::OrHdr, true))},
      // QuickStart page
      {"lblDemoInstall", Kind::Hotspot, Window<frmHHInstall>(InstallRequest{true})},
      {"lblHelpCompany", Kind::HelpCompany, Window<quickstart::frmQuickStart2>()},
      {"lblHelpOrders", Kind::HelpOrders, Named("QUICK_START_ENTERING_SALES_ORDERS_.htm")},
      // Help icons of the panel title bars
      {"imgQBHelp", Kind::HelpIcon, Named("QuickButtons.htm")},
      {"imgToolsHelp", Kind::HelpIcon, Named("")},
      {"imgHHStatusHelp", Kind::HelpIcon, Named("Handheld_Status.htm")},
      {"imgMatrixHelp", Kind::HelpIcon, Named("Recent_Uploaded_Orders.htm")},
  };
  return table;
}

// Linear search ignoring case; null when no row matches. The result points into the static table,
// so the caller may keep it.
const Cmd* FindCmd(const QString& control) {
  for (const Cmd& c : Commands())
    if (control.compare(QLatin1String(c.control), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// Uses the table's spelling of the control, not the caller's: Run("MNUTBLCUST") traces
// "frmMain1:mnuTblCust_Click".
void Trace(const Cmd& c) {
  TraceProc(QStringLiteral("frmMain1:") + QLatin1String(c.control) + QStringLiteral("_Click"));
}

// The main window's own unload replaces the default one completely; the two are never both run.
void Unload(const Env& env) {
  if (env.unloadForms)
    env.unloadForms();
  else
    UnloadForms();
}

void Borders(const Env& env) {
  if (env.resetHotspotBorders) env.resetHotspotBorders();
}

void ShowTarget(const Cmd& c, const Env& env) {
  // Rows made by Named have no opener, and calling an empty std::function would throw.
  if (!c.target.open) return;
  // Only modal windows get the owner: mnuMainAbout opens modal on env.owner, mnuConfig modeless
  // with none.
  c.target.open(c.modal ? Form::Modal : Form::Modeless, c.modal ? env.owner : nullptr);
}

// The question of the quality check of all processes; true for Yes.
bool AskQualityCheck(const Env& env) {
  return MessageFormAsk(QStringLiteral("This process will perform a Quality Check on ALL processes. "
                                       "Do you want to continue?"),
                        137, 138, QStringLiteral("Quality_Check_.htm"), env.owner) != 0;
}

// The row names frmConfig without an opener: the name serves TargetWindows, while the check itself
// runs through the configurator.
void QualityCheck(const Cmd& c, const Env& env) {
  Trace(c);
  // Asked before unloading, so a No leaves the open windows as they were; the click has been
  // traced by then.
  if (!AskQualityCheck(env)) return;
  Unload(env);
  configurator::QualityCheckAllUnseen();
}

QStringList UnattendedTemplates() {
  return files::ListTypedNames(storage::Folders().UnattendedHotsyncPath,
                               LoadResString(47008).mid(1));  // "*.uhs" -> ".uhs"
}

// Runs the start of the unattended mode between BeginUnattendedFromMain and EndUnattendedFromMain.
// Each path after the Begin must reach the End: at once when no window came up, otherwise when the
// window is destroyed.
void StartUnattended(const Cmd& c, const Env& env) {
  Trace(c);
  Borders(env);
  Unload(env);
  // Tested after the unload, so the other windows are already closed when the message appears.
  // Returning here comes before the Begin, so there is nothing to end.
  if (UnattendedTemplates().isEmpty()) {
    ShowMessage(LoadResString(17061), MsgIcon::Information);
    return;
  }
  // Must come before the window opens, so that the start is already marked while the window loads.
  configurator::BeginUnattendedFromMain();
  ShowTarget(c, env);
  // ShowTarget returns no window, so it is looked up by name. Without one there would be no
  // destroyed signal to end the start.
  Form* remote = forms::Find(QLatin1String(c.target.name));
  if (!remote) {
    configurator::EndUnattendedFromMain();
    return;
  }
  // Copied because env is only a reference and this function has returned long before a modeless
  // window closes.
  std::function<void()> rebuild = env.rebuildBricks;
  // By the time destroyed is emitted the form's own part is gone, so the lambda works from global
  // state and its copy and does not touch remote.
  QObject::connect(remote, &QObject::destroyed, [rebuild] {
    // Started or not, the start is over: a later quality check is not the
    // start's (a template that does not download never reaches the gate
    // that would clear it).
    configurator::EndUnattendedFromMain();
    // Read when the window goes, not when it opened: closing it without starting the mode leaves
    // the sent marks alone.
    if (hotsync::State().RemoteSyncActive) {
      // The mode has started: only now do the handhelds' sent marks go.
      ClearHHSentMarks();
      // Follows the clearing of the marks, with the rebuild last, so neither runs before the marks
      // are gone.
      UpdateHHStatus();
      if (rebuild) rebuild();
    }
  });
}

}  // namespace

void UnloadForms() {
  const QString mainSync = QString::fromLatin1(frmMainSync::kName);
  forms::UnloadAllExcept({QString::fromLatin1(frmMain1::kName), mainSync});
  // Loads only a window that is registered, so a program that does not register frmMainSync passes
  // through without it.
  if (!forms::IsLoaded(mainSync) && forms::IsRegistered(mainSync)) forms::Load(forms::NameOf<frmMainSync>());
}

// Page names match in any case. An unknown page gives an empty topic, which Run hands on to
// DisplayTopic unchanged.
QString ToolsHelpTopic(const QString& page) {
  if (page.compare(QLatin1String("Tools"), Qt::CaseInsensitive) == 0) return QStringLiteral("_Tools_.htm");
  if (page.compare(QLatin1String("System Summary"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("System_Summary.htm");
  if (page.compare(QLatin1String("QuickStart"), Qt::CaseInsensitive) == 0) return QStringLiteral("QuickStart.htm");
  return QString();
}

// True means only that the name is a command. It is also returned when the operator answers No or
// no window opens.
bool Run(const QString& control, const Env& env) {
  const Cmd* found = FindCmd(control);
  if (!found) return false;
  const Cmd& c = *found;
  switch (c.kind) {
    case Kind::Menu:
    case Kind::Edit:
    case Kind::View:
      Trace(c);
      // Has to precede ShowTarget: the default UnloadForms spares only frmMain1 and frmMainSync
      // and would close the new window as well.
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
      // Reset here because the menu entries' branches do not touch the borders.
      Borders(env);
      // The entry traces itself too, so lblQC leaves two traces, lblQC_Click and then mnuQC_Click.
      // The recursion is one step deep, since no delegate names another delegate.
      return Run(QLatin1String(c.target.name), env);
    case Kind::DelegateQuiet:
      Borders(env);
      return Run(QLatin1String(c.target.name), env);
    case Kind::HelpCompany:
      Trace(c);
      Unload(env);
      Borders(env);
      ShowTarget(c, env);
      break;
    case Kind::HelpOrders:
      Borders(env);
      mainhelp::DisplayTopic(QLatin1String(c.target.name));
      break;
    case Kind::HelpIcon: {
      QString topic = QLatin1String(c.target.name);
      // A row without a fixed topic takes it from the page now showing in the Tools panel, asked
      // for at each click.
      if (topic.isEmpty()) topic = ToolsHelpTopic(env.toolsPage ? env.toolsPage() : QString());
      mainhelp::DisplayTopic(topic);
      break;
    }
    // Any name other than "index" or "search" falls through to the contents.
    case Kind::HelpMenu: {
      const QString call = QLatin1String(c.target.name);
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
  // Filled once by the lambda called on the spot; later calls return the same list, so the
  // reference stays valid.
  static const QList<MenuTarget> list = [] {
    QList<MenuTarget> l;
    for (const Cmd& c : Commands()) {
      const QString name = QLatin1String(c.control);
      if (!name.startsWith(QLatin1String("mnu"))) continue;
      // Drops the "mnu" rows that do not open a window directly, such as mnuQC, mnuUpdateReg and
      // the help calls. mnuMainAbout stays, being of kind Menu.
      if (c.kind != Kind::Menu && c.kind != Kind::Edit && c.kind != Kind::View) continue;
      l.append({name, QLatin1String(c.target.name)});
    }
    return l;
  }();
  return list;
}

QStringList TargetWindows() {
  QStringList names;
  for (const Cmd& c : Commands()) {
    const QString t = QLatin1String(c.target.name);
    // The prefix keeps out help topics, help calls and delegate targets such as "mnuConfig". A
    // window named by several rows, as frmConfig is by mnuConfig and mnuQC, is added once.
    if (t.startsWith(QLatin1String("frm")) && !names.contains(t)) names << t;
  }
  return names;
}

}  // namespace maincmd
