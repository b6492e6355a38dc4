// Every writer of the program while a merge waits: an upload has replaced
// the PC's order tables and the PC's earlier orders are only in the saved
// copies (.DAP) that KEMMERGE.PND names. Two such merges: one to be added
// back after the handheld's orders, and one whose upload arrived in part
// (the headers, the customers and the items came, the lines did not), to
// be put back. Each writer runs as the operator starts it, then the
// program starts again. Afterwards every order stands once where the
// writer leaves the orders (the tables, or the backup it made and the file
// it exported), the restart undid nothing the writer did, and no record or
// saved copy is left.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "OrderSets.h"
#include "ProgramFolder.h"
#include "Waits.h"
#include "configurator/QualityGate.h"
#include "configurator/SearchKey.h"
#include "dbf/DbfStructure.h"
#include "editing/RecordTable.h"
#include "export/frmExport1.h"
#include "forms/ExportRequest.h"
#include "forms/Forms.h"
#include "forms/ImportRequest.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"
#include "forms/frmCopyDBF.h"
#include "handheld/HandheldWindows.h"
#include "handheld/InstallFiles.h"
#include "handheld/frmHHInstall.h"
#include "handheld/frmTableSelect.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/PalmDb.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/InstallStatus.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmRemoteSync.h"
#include "hotsync/frmUploadSelect.h"
#include "import/frmConvert.h"
#include "import/frmImport1.h"
#include "maintenance/ClearPCTemplate.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/PCClear.h"
#include "maintenance/frmTableSelectPC.h"
#include "mainwindow/StartUp.h"
#include "platform/MsgBox.h"
#include "platform/vbalGrid.h"
#include "quickbuttons/ActivityTemplate.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "quickbuttons/QuickButtonWindows.h"
#include "quickbuttons/frmQBClearPC.h"
#include "quickbuttons/frmQBExport.h"
#include "quickbuttons/frmQBImport.h"
#include "runtime/Registry.h"
#include "runtime/ResStrings.h"
#include "storage/Backup.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "tableprep/TablePrep.h"
#include "viewing/ViewingWindows.h"
#include "viewing/frmViewGrid.h"

namespace {

namespace ts = tableset;
using Records = QList<QStringList>;  // each a record's values by position from its first field

// What waits: an add-back, a put-back, or (a record written by hand or
// left so by damage) an add-back that names the headers alone.
enum class Waits { Append, PutBack, HeadersAlone };

const OrderSet kPc{QStringLiteral("P"), 2};        // the PC's orders before the upload
const OrderSet kUploaded{QStringLiteral("H"), 3};  // the handheld's, as the upload brought them
const OrderSet kBackedUp{QStringLiteral("B"), 1};  // in the backup the restore takes
// The PC's customers and items out of their order, so that a sort moves
// them; those of the upload that arrived in part.
const QStringList kPcCustomers{"C003", "C001", "C002"}, kUploadedCustomers{"U002", "U001"};
const QStringList kPcItems{"I003", "I001", "I002"}, kUploadedItems{"V002", "V001"};
const QString kUser = QStringLiteral("Sales 1");

QString Data(const QString& name) { return storage::Folders().DBFPath + name; }
QString Out(const QString& name) { return storage::Folders().DataOutPath + name; }
void Write(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(WriteAll(path, bytes)) << path.toStdString(); }

// The empty table of that name with the records, written to path.
bool PutTable(const QString& path, const QString& table, const Records& records) {
  return WriteAll(path, TableWithRecords(ReadAll(storage::Folders().DBFEmptyPath + table), records));
}
// H_ORDCODE.
Records HeadersOf(const OrderSet& s) {
  Records out;
  for (const QString& c : s.Headers()) out.append({c});
  return out;
}
// L_ORDCODE, the others up to L_KEY: each line has a key of its own, so
// that the duplicate check of an export finds none to ask about.
Records LinesOf(const OrderSet& s) {
  Records out;
  for (const QString& c : s.Lines()) out.append({c, {}, {}, {}, {}, c + "-" + QString::number(out.size())});
  return out;
}
// C_SEARCH, C_CODE, C_PHONE, C_NAME.
Records CustomersOf(const QStringList& codes) {
  Records out;
  for (const QString& c : codes) out.append({c, c, {}, "Name " + c});
  return out;
}
// I_SEARCH, I_ITEMCODE, I_BARCODE.
Records ItemsOf(const QStringList& codes) {
  Records out;
  for (const QString& c : codes) out.append({c, c, "B" + c});
  return out;
}

std::string Sorted(QStringList list) {
  std::sort(list.begin(), list.end());
  return list.join(QLatin1Char(' ')).toStdString();
}
// The headers and lines the sets hold, each once, in any order.
void ExpectOrdersOnce(const QString& folder, const QList<OrderSet>& sets) {
  QStringList headers, lines;
  for (const OrderSet& s : sets) {
    headers << s.Headers();
    lines << s.Lines();
  }
  EXPECT_EQ(Sorted(TableColumn(folder + ts::KEMORHDR, "H_ORDCODE")), Sorted(headers)) << folder.toStdString();
  EXPECT_EQ(Sorted(TableColumn(folder + ts::KEMORLIN, "L_ORDCODE")), Sorted(lines)) << folder.toStdString();
}
void ExpectExportedOnce(const QString& file, const QList<OrderSet>& sets) {
  QStringList codes, expected;
  for (const QString& line : QString::fromLatin1(ReadAll(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    codes << line.trimmed();
  for (const OrderSet& s : sets) expected << s.Headers();
  EXPECT_EQ(Sorted(codes), Sorted(expected)) << file.toStdString();
}

// Every file name of a folder with its bytes.
QMap<QString, QByteArray> FilesOf(const QString& folder, const QStringList& patterns) {
  QMap<QString, QByteArray> out;
  for (const QString& f : QDir(folder).entryList(patterns, QDir::Files)) out.insert(f, ReadAll(folder + f));
  return out;
}
QStringList Backups() {
  return QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}
QStringList WaitingInDBFNew() {
  return QDir(storage::Folders().DBFNewPath).entryList({QStringLiteral("*.DBF")}, QDir::Files, QDir::Name);
}

QList<DbfFieldDef> FieldsOf(const QString& path) {
  dbf::Header h;
  QString error;
  EXPECT_TRUE(ReadDbfHeader(ReadAll(path), &h, &error)) << path.toStdString() << ": " << error.toStdString();
  return FieldDefs(h);
}
// The supplied table's fields with one more number field, as a new
// version of the program delivers it.
QList<DbfFieldDef> NewStructure(const QString& table) {
  QList<DbfFieldDef> fields = FieldsOf(storage::Folders().InstallPath + table);
  fields.append({QStringLiteral("X_NEWNUM"), 'N', 8, 0});
  return fields;
}
bool SameFields(const QList<DbfFieldDef>& a, const QList<DbfFieldDef>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype k = 0; k < a.size(); ++k)
    if (a[k].name != b[k].name || a[k].type != b[k].type || a[k].length != b[k].length) return false;
  return true;
}

class MergeWaits;

struct Writer {
  std::string name;
  // Runs the writer as the operator would; true when it did its work.
  std::function<bool(MergeWaits&)> run;
  // Where the orders are once it is done: still in the tables, or in the
  // backup it made before it emptied or replaced them.
  bool ordersInItsBackup = false;
  QString exportFile = {};  // its name in DataOut
  std::function<void(MergeWaits&)> check = {};  // what else its work shows after the restart
  // A step of the start, which leaves a merge it could not finish to the
  // next start: the tables the merge names are that start's to change.
  bool partOfTheStart = false;
};

class MergeWaits : public ::testing::TestWithParam<std::tuple<int, Waits>> {
 public:
  void SetUp() override {
    basCommon::ResetModuleVariables();
    storage::SetFolders(pf.path());
    const storage::FolderPaths& f = storage::Folders();
    for (const QString& dir : {f.DBFPath, f.DBFEmptyPath, f.ImagesPath, f.BackupPath, f.DataInPath, f.DataOutPath,
                               f.ClearPCTemplatePath, f.ImportTemplatePath, f.ExportTemplatePath, f.QuickButtonsPath,
                               f.DownloadTemplatePath, f.HHTotalsPath})
      ASSERT_TRUE(QDir().mkpath(dir));
    for (const QString& t : QDir(f.InstallPath).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      const QByteArray empty = ReadAll(f.InstallPath + t);
      Write(f.DBFPath + t, empty);
      Write(f.DBFEmptyPath + t, empty);
    }
    // A handheld whose HotSync user the PC knows.
    palm = palmDir.path() + QStringLiteral("/Palm");
    ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm, kUser, &user, &error)) << error.toStdString();
    handheldsim::Manager::Instance().SetProgressLinger(0);
    ASSERT_TRUE(PutTable(Data(ts::KEMLINK), ts::KEMLINK, {{kUser}}));
    basCommon::MakeHHStatusFile();
    basCommon::MakeHHStatus();
    basCommon::GetHHStatus();
    configurator::SetQualityGateChecks([](configurator::GateCaller) { return false; });

    // A backup to restore from, listed by its time.
    const QDateTime taken(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QString backup = f.BackupPath + basCommon::BackupStamp(taken) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(backup));
    for (const auto& t : ts::BackupTables) Write(backup + t, ReadAll(f.DBFEmptyPath + t));
    ASSERT_TRUE(PutTable(backup + ts::KEMORHDR, ts::KEMORHDR, HeadersOf(kBackedUp)));
    ASSERT_TRUE(PutTable(backup + ts::KEMORLIN, ts::KEMORLIN, LinesOf(kBackedUp)));
    Write(backup + "Backup.txt", ("CLEAR\r\n" + basCommon::BackupTimeText(taken) + "\r\n").toLatin1());

    // What the upload left, and what waits.
    const Waits waits = std::get<1>(GetParam());
    QList<pendingmerge::Entry> entries;
    if (waits != Waits::PutBack) {
      ASSERT_TRUE(PutTable(Data(ts::KEMORHDR), ts::KEMORHDR, HeadersOf(kUploaded)));
      ASSERT_TRUE(PutTable(Data(ts::KEMORLIN), ts::KEMORLIN, LinesOf(kUploaded)));
      ASSERT_TRUE(PutTable(Data(ts::KEMORHDR_DAP), ts::KEMORHDR, HeadersOf(kPc)));
      ASSERT_TRUE(PutTable(Data(ts::KEMORLIN_DAP), ts::KEMORLIN, LinesOf(kPc)));
      ASSERT_TRUE(PutTable(Data(ts::KEMCUST), ts::KEMCUST, CustomersOf(kPcCustomers)));
      ASSERT_TRUE(PutTable(Data(ts::KEMITEM), ts::KEMITEM, ItemsOf(kPcItems)));
      entries = {{pendingmerge::Action::Append, ts::KEMORHDR}};
      if (waits == Waits::Append) entries.append({pendingmerge::Action::Append, ts::KEMORLIN});
    } else {
      ASSERT_TRUE(PutTable(Data(ts::KEMORHDR), ts::KEMORHDR, HeadersOf(kUploaded)));
      ASSERT_TRUE(PutTable(Data(ts::KEMORLIN), ts::KEMORLIN, LinesOf(kPc)));
      ASSERT_TRUE(PutTable(Data(ts::KEMORHDR_DAP), ts::KEMORHDR, HeadersOf(kPc)));
      ASSERT_TRUE(PutTable(Data(ts::KEMCUST), ts::KEMCUST, CustomersOf(kUploadedCustomers)));
      ASSERT_TRUE(PutTable(Data("KEMCUST.DAP"), ts::KEMCUST, CustomersOf(kPcCustomers)));
      ASSERT_TRUE(PutTable(Data(ts::KEMITEM), ts::KEMITEM, ItemsOf(kUploadedItems)));
      ASSERT_TRUE(PutTable(Data("KEMITEM.DAP"), ts::KEMITEM, ItemsOf(kPcItems)));
      entries = {{pendingmerge::Action::PutBack, ts::KEMORHDR},
                 {pendingmerge::Action::PutBack, ts::KEMCUST},
                 {pendingmerge::Action::PutBack, ts::KEMITEM}};
    }

    RegisterUnattendedWindows();
    RegisterExportWindows();
    RegisterImportWindows();
    RegisterHandheldWindows();
    RegisterMaintenanceWindows();
    RegisterViewingWindows();
    RegisterQuickButtonWindows();
    RegisterQuickButtonRunners();
    forms::Load(QStringLiteral("frmMainSync"));
    ASSERT_TRUE(pendingmerge::Begin(entries, &error)) << error.toStdString();
    for (const pendingmerge::Entry& e : entries) merged << e.table;
    ASSERT_TRUE(pendingmerge::Pending());
    responder = std::make_unique<vbmsg::ScopedResponder>([](const vbmsg::Call& c) {
      return (c.buttons & 7) == vbmsg::vbYesNo ? vbmsg::vbYes : vbmsg::vbOK;
    });
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    forms::UnloadAllExcept({});  // an unload may load the HotSync engine window again
    configurator::SetQualityGateChecks({});
    responder.reset();
    basCommon::ResetModuleVariables();
  }

  // The program starts again: the start's work on the tables, in its order.
  void Restart() {
    forms::UnloadAllExcept({});
    forms::UnloadAllExcept({});
    basCommon::ResetModuleVariables();
    storage::SetFolders(pf.path());
    EXPECT_TRUE(startup::RecoverInterruptedWork());
    startup::FinishPendingMerge();
    frmCopyDBF::UpgradeTables();
  }

  // Every box shown since the last call.
  QString Said() {
    const QStringList p = responder->prompts();
    const QString text = p.mid(said_).join(QStringLiteral("\n---\n"));
    said_ = int(p.size());
    return text;
  }

  // Runs act, pressing the handheld's HotSync button once a flush waits
  // for it; whether it was pressed.
  bool PressingHotSync(const std::function<void()>& act) {
    bool pressed = false;
    QObject scope;
    testwait::WhenTrue(
        &scope,
        [] {
          handheldsim::Manager& m = handheldsim::Manager::Instance();
          return m.FlushWaiting() && !m.SessionRunning();
        },
        [&pressed] {
          pressed = true;
          QString error;
          EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(kUser, {}, &error)) << error.toStdString();
        });
    act();
    return pressed;
  }
  QStringList HandheldColumn(const QString& table, const QString& field) const {
    palmdb::Table t;
    QString error;
    if (!handheldsim::ReadHandheldTable(handheldsim::HandheldDir(palm, user), table, &t, &error))
      return {"unreadable: " + error};
    QStringList out;
    for (int r = 0; r < int(t.records.size()); ++r) out << t.Value(r, t.FieldIndex(field)).trimmed();
    return out;
  }

  static const std::vector<Writer>& Writers();
  // The HotSyncs the writers leave out: the unattended ones and the
  // attended upload, each of which also takes the saved copies.
  static const std::vector<Writer>& HotSyncs();

  ProgramFolder pf;
  QTemporaryDir palmDir;
  QString palm;
  handheldsim::HotSyncUser user;
  QStringList merged;  // the tables the merge names
  std::unique_ptr<vbmsg::ScopedResponder> responder;

 private:
  int said_ = 0;
};

template <class T>
T* Picked(T* w, const QString& activity) {
  w->Show();
  w->cboMaster->setCurrentIndex(w->cboMaster->findText(activity));
  w->cboMaster_Click();
  return w;
}
void Pick(QListWidget* list, const QString& name) {
  list->clearSelection();
  for (QListWidgetItem* i : list->findItems(name, Qt::MatchExactly)) i->setSelected(true);
}
bool Emptied(const QStringList& tables) {
  for (const QString& t : tables)
    if (ReadAll(Data(t)) != ReadAll(storage::Folders().DBFEmptyPath + t)) return false;
  return true;
}
bool Imported() { return TableColumn(Data(ts::KEMCUST), "C_CODE").contains(QStringLiteral("N2")); }
void WriteImportFile() { Write(storage::Folders().DataInPath + "new.csv", "N1,New one\r\nN2,New two\r\n"); }

// The index names every item's bar code with the item's place.
void ExpectIndexOfItems(MergeWaits&) {
  const QStringList barcodes = TableColumn(Data(ts::KEMITEM), "I_BARCODE");
  const QStringList index = TableColumn(Data(ts::KEMBARIN), "BARCODE");
  const QStringList rows = TableColumn(Data(ts::KEMBARIN), "ROWNUM");
  ASSERT_EQ(index.size(), barcodes.size()) << Sorted(index) << " for " << Sorted(barcodes);
  for (qsizetype i = 0; i < index.size(); ++i)
    EXPECT_EQ(barcodes.value(rows[i].toInt()).toStdString(), index[i].toStdString());
}

const std::vector<Writer>& MergeWaits::Writers() {
  static const std::vector<Writer> writers = [] {
    std::vector<Writer> w;
    w.push_back({"ExportWindow",
                 [](MergeWaits&) {
                   frmExport1* f = forms::Load<frmExport1>(forms::ExportRequest{});
                   if (!f) return false;
                   f->txtExpFile->setText(QStringLiteral("ORDERS"));
                   f->optTAB->click();
                   Pick(f->lstAvailable, QStringLiteral("H_ORDCODE"));
                   f->cmdAdd1->click();
                   f->chkSort->click();
                   f->chkQC->click();
                   if (!f->chkSort->isChecked() || !f->chkQC->isChecked()) return false;
                   f->cmdOK->click();  // the emptying answered Yes
                   return QFile::exists(Out("ORDERS.txt")) && Emptied({ts::KEMORHDR, ts::KEMORLIN});
                 },
                 true, QStringLiteral("ORDERS.txt")});
    w.push_back({"ExportQuickButton",
                 [](MergeWaits&) {
                   Write(storage::Folders().ExportTemplatePath + "orders.xor",
                         "Filename=QBORDERS\r\nTAB\r\nSort Orders1\r\nQuality Check1\r\nH_ORDCODE\r\n");
                   EXPECT_TRUE(ActivityTemplate::Write(ActivityTemplate::Kind::Export, QStringLiteral("Daily"),
                                                       QStringLiteral("orders.xor"), QString()));
                   Picked(forms::Load<frmQBExport>(), QStringLiteral("Daily"))->cmdOK->click();
                   return QFile::exists(Out("QBORDERS.txt")) && Emptied({ts::KEMORHDR, ts::KEMORLIN});
                 },
                 true, QStringLiteral("QBORDERS.txt")});
    w.push_back({"ImportWindow", [](MergeWaits&) {
                   WriteImportFile();
                   forms::ImportRequest menu;
                   menu.FromMainMenu = true;
                   forms::Open<frmConvert>(menu);
                   frmConvert* c = forms::Find<frmConvert>();
                   if (!c) return false;
                   c->optCustomer->click();
                   const QList<QListWidgetItem*> files = c->filFiles->findItems("new.csv", Qt::MatchExactly);
                   if (files.isEmpty()) return false;
                   files.first()->setSelected(true);
                   c->cmdOK->click();
                   frmImport1* f = forms::Find<frmImport1>();
                   if (!f) return false;
                   for (const char* field : {"C_CODE", "C_NAME"}) {
                     Pick(f->lstAvailable, QLatin1String(field));
                     f->cmdAdd1->click();
                   }
                   f->cmdOK->click();
                   return Imported();
                 }});
    w.push_back({"ImportQuickButton", [](MergeWaits&) {
                   WriteImportFile();
                   Write(storage::Folders().ImportTemplatePath + "Cust.cst",
                         "new.csv\r\nCSV\r\nStartLine=1\r\n[FIELDS]\r\nC_CODE\r\nC_NAME\r\n[LITERALS]\r\n");
                   EXPECT_TRUE(ActivityTemplate::Write(ActivityTemplate::Kind::Import, QStringLiteral("Daily"),
                                                       QStringLiteral("Cust.cst"), QString()));
                   frmQBImport* f = Picked(forms::Load<frmQBImport>(), QStringLiteral("Daily"));
                   f->cmdOK->click();
                   return f->FailedRows() == 0 && Imported();
                 }});
    w.push_back({"CustomerSort", [](MergeWaits&) { return tableprep::SortCustFile(Data(ts::KEMCUST)).ok; }});
    w.push_back({"ItemSort", [](MergeWaits&) { return tableprep::SortItemFile(Data(ts::KEMITEM)).ok; }});
    w.push_back({"BarcodeIndex", [](MergeWaits&) { return tableprep::RebuildItemIndex().ok; }, false, {},
                 ExpectIndexOfItems});
    w.push_back({"SearchKeys", [](MergeWaits&) {
                   QString why;
                   return configurator::RewriteSearchKeys(Data(ts::KEMCUST), configurator::CustomerTable(),
                                                          LoadResString(3510), &why);
                 }});
    // Clear Tables on PC, one group at a time, in the window's order.
    const char* const groups[] = {"OrderTables", "AuditTables", "HandheldTotals", "BarcodeIndex", "CompanyInfo",
                                  "Customers",   "Help",        "Items",          "PrintSettings", "SetupTables",
                                  "SalesTax",    "Payments",    "Links",          "PCTotals"};
    static_assert(std::size(groups) == ClearPCTemplate::GroupCount);
    for (int g = 0; g < ClearPCTemplate::GroupCount; ++g)
      w.push_back({std::string("PCClear") + groups[g],
                   [g](MergeWaits&) {
                     forms::TemplateRequest r;
                     r.FromMainMenu = r.SelectClearMode = r.SelectPCMode = true;
                     frmTableSelectPC* f = forms::Load<frmTableSelectPC>(r);
                     if (!f) return false;
                     QList<int> boxes(ClearPCTemplate::GroupCount, 0);
                     boxes[g] = 1;
                     f->SetBoxes(boxes);
                     f->cmdOK->click();  // the warning answered Yes
                     return frmTableSelectPC::LastOutcome() == frmTableSelectPC::Outcome::Cleared;
                   },
                   g == ClearPCTemplate::OrderTables});
    w.push_back({"ClearQuickButton",
                 [](MergeWaits&) {
                   Write(storage::Folders().ClearPCTemplatePath + "orders.pct", "Order Tables=1\r\n");
                   EXPECT_TRUE(ActivityTemplate::Write(ActivityTemplate::Kind::ClearPC, QStringLiteral("Night"),
                                                       QStringLiteral("orders.pct"), QString()));
                   Picked(forms::Load<frmQBClearPC>(), QStringLiteral("Night"))->cmdOK->click();
                   return Emptied({ts::KEMORHDR, ts::KEMORLIN});
                 },
                 true});
    // The customer and item editors: a new record, a changed one, one deleted.
    const struct {
      const char* name;
      QLatin1String table;
      const char *key, *text;
    } editors[] = {{"Customer", ts::KEMCUST, "C_CODE", "C_NAME"}, {"Item", ts::KEMITEM, "I_ITEMCODE", "I_DESC1"}};
    for (const auto& e : editors) {
      const QString table = e.table, key = QLatin1String(e.key), text = QLatin1String(e.text);
      auto edit = [table](std::function<bool(editing::RecordTable&)> change) {
        return [table, change](MergeWaits&) {
          editing::RecordTable t;
          const bool done = t.Open(Data(table)) && change(t);
          EXPECT_TRUE(done) << t.Error().toStdString();
          t.Close();
          return done && t.Error().isEmpty();
        };
      };
      w.push_back({std::string(e.name) + "Add",
                   edit([key](editing::RecordTable& t) { return t.Append() && t.Write({{key, QStringLiteral("NEW1")}}); })});
      w.push_back({std::string(e.name) + "Save",
                   edit([text](editing::RecordTable& t) { return t.Go(1) && t.Write({{text, QStringLiteral("Changed")}}); })});
      w.push_back({std::string(e.name) + "Delete", edit([](editing::RecordTable& t) { return t.Go(2) && t.DeleteCurrent(); })});
    }
    // New structures for a master table and an order table, waiting in DBFNew.
    w.push_back({"StructureUpgrade",
                 [](MergeWaits&) {
                   EXPECT_TRUE(QDir().mkpath(storage::Folders().DBFNewPath));
                   for (const QString& t : {QString(ts::KEMCUST), QString(ts::KEMORHDR)})
                     Write(storage::Folders().DBFNewPath + t, BuildEmptyTable(NewStructure(t)));
                   frmCopyDBF::UpgradeTables();
                   return true;
                 },
                 false, {},
                 [](MergeWaits&) {
                   for (const QString& t : {QString(ts::KEMCUST), QString(ts::KEMORHDR)})
                     EXPECT_TRUE(SameFields(FieldsOf(Data(t)), NewStructure(t))) << t.toStdString() << " kept its structure";
                   EXPECT_EQ(Sorted(WaitingInDBFNew()), "");
                 },
                 true});
    w.push_back({"Restore",
                 [](MergeWaits&) {
                   frmViewGrid* v = forms::Load<frmViewGrid>(forms::RequestFor(forms::Table::Restore));
                   if (!v) return false;
                   v->FG1->SetSelectedRow(3);  // the one backup, under the two heading rows
                   v->FG1_SelectionChange(3, 1);
                   v->cmdEdit->click();
                   return WhichSet(storage::Folders().DBFPath, {kBackedUp}) == "B";
                 },
                 true});
    // The attended HotSyncs: the customers and items sent, the handheld's
    // orders cleared.
    w.push_back({"DownloadHotSync",
                 [](MergeWaits& t) {
                   auto* f = forms::Load<frmTableSelectDL>(forms::TemplateRequest{});
                   if (!f) return false;
                   f->SetBoxes({1, 1, 0});
                   return t.PressingHotSync([f] { f->cmdOK->click(); });
                 },
                 false, {},
                 [](MergeWaits& t) {
                   // The handheld got the customers the PC keeps.
                   EXPECT_EQ(Sorted(t.HandheldColumn(QStringLiteral("KEMCUST"), QStringLiteral("C_CODE"))),
                             Sorted(TableColumn(Data(ts::KEMCUST), "C_CODE")));
                 }});
    // The live install: the program files in a first HotSync, then every
    // live table sent in the install's own.
    w.push_back({"LiveInstall",
                 [](MergeWaits& t) {
                   auto* f = forms::Load<frmHHInstall>();
                   if (!f) return false;
                   int pressed = 0;
                   QObject scope;
                   auto press = [&pressed] {
                     ++pressed;
                     QString error;
                     EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(kUser, {}, &error))
                         << error.toStdString();
                   };
                   auto idle = [] {
                     return !handheldsim::Manager::Instance().SessionRunning() && !handheldsim::ProgressWindow();
                   };
                   testwait::WhenTrue(
                       &scope, [idle] { return hotsync::State().InstallWaiting && idle(); },
                       [&, idle, press] {
                         press();
                         testwait::WhenTrue(
                             &scope, [idle] { return handheldsim::Manager::Instance().FlushWaiting() && idle(); },
                             press);
                       });
                   f->cmdLive->click();
                   (void)t;
                   return pressed == 2 && f->LiveQueued().size() == InstallFiles::LiveTables().size();
                 },
                 false, {},
                 [](MergeWaits& t) {
                   // The handheld got the PC's tables, not what half an upload left,
                   // and its order tables empty: the orders are the PC's to export.
                   EXPECT_EQ(Sorted(t.HandheldColumn(QStringLiteral("KEMCUST"), QStringLiteral("C_CODE"))),
                             Sorted(TableColumn(Data(ts::KEMCUST), "C_CODE")));
                   EXPECT_TRUE(t.HandheldColumn(QStringLiteral("KEMORHDR"), QStringLiteral("H_ORDCODE")).isEmpty());
                   EXPECT_TRUE(t.HandheldColumn(QStringLiteral("KEMORLIN"), QStringLiteral("L_ORDCODE")).isEmpty());
                 }});
    w.push_back({"ClearHotSync", [](MergeWaits& t) {
                   auto* f = forms::Load<frmTableSelectCL>(forms::TemplateRequest{});
                   if (!f) return false;
                   f->SetBoxes({1, 0, 0});
                   return t.PressingHotSync([f] { f->cmdOK->click(); });  // the warning answered Yes
                 }});
    return w;
  }();
  return writers;
}

const std::vector<Writer>& MergeWaits::HotSyncs() {
  static const std::vector<Writer> hotsyncs = [] {
    std::vector<Writer> w;
    // The mode started with one template, the handheld's HotSync button
    // pressed once.
    const auto unattended = [](const QByteArray& upload, const QByteArray& clear, const QByteArray& download) {
      return [=](MergeWaits& t) {
        const storage::FolderPaths& f = storage::Folders();
        for (const QString& dir : {f.UploadTemplatePath, f.UnattendedHotsyncPath}) EXPECT_TRUE(QDir().mkpath(dir));
        Write(f.UploadTemplatePath + "Up.ust", upload);
        Write(f.DownloadTemplatePath + "Wipe.dct", clear);
        Write(f.DownloadTemplatePath + "Send.dst", download);
        const auto on = [](const QByteArray& text) { return QByteArray(text.isEmpty() ? "False" : "True"); };
        Write(f.UnattendedHotsyncPath + "Daily.uhs", "Download=" + on(download) + "\r\nDownloadTemplate=Send\r\nUpload=" +
                                                         on(upload) + "\r\nUploadTemplate=Up\r\nClear=" + on(clear) +
                                                         "\r\nClearTemplate=Wipe\r\n");
        QString error;
        EXPECT_TRUE(handheldsim::AddSampleOrders(handheldsim::HandheldDir(t.palm, t.user), t.user, 2, 2, nullptr, &error))
            << error.toStdString();
        if (!UnattendedMode::StartUnattended(QStringLiteral("Daily"))) return false;
        const bool pressed = handheldsim::Manager::Instance().PressHotSync(kUser, {}, &error);
        UnattendedMode::cmdStopRemoteSync_Click();
        return pressed;
      };
    };
    const QByteArray orders = "Orders=1\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n";
    const QByteArray clearOrders = "Order Tables=1\r\nAudit Tables=0\r\nHandheld Totals=0\r\n";
    const QByteArray customers = "Setup Tables=0\r\nItems=0\r\nCustomers=1\r\n";
    w.push_back({"UnattendedDownloadHotSync", unattended({}, {}, customers)});
    w.push_back({"UnattendedClearHotSync", unattended({}, clearOrders, {})});
    w.push_back({"UnattendedUploadHotSync", unattended(orders, clearOrders, customers)});
    w.push_back({"AttendedUpload", [](MergeWaits& t) {
                   RegisterUploadWindow();
                   auto* f = forms::Load<frmUploadSelect>(forms::TemplateRequest{});
                   if (!f) return false;
                   f->SetBoxes({1, 0, 0, 0, 0, 0});
                   return t.PressingHotSync([f] { f->cmdOK->click(); });
                 }});
    return w;
  }();
  return hotsyncs;
}

TEST_P(MergeWaits, TheWriterFinishesItFirstAndTheRestartUndoesNothing) {
  const auto [index, waits] = GetParam();
  const Writer& w = Writers()[size_t(index)];
  const QStringList backupsBefore = Backups();

  const bool done = w.run(*this);
  const QString said = Said();
  EXPECT_TRUE(done) << said.toStdString();
  const QMap<QString, QByteArray> left = FilesOf(storage::Folders().DBFPath, {QStringLiteral("*.DBF")});
  const QStringList waiting = WaitingInDBFNew();  // what the start still carries into place

  Restart();
  const QString restartSaid = Said();
  SCOPED_TRACE("the writer said:\n" + said.toStdString() + "\nthe restart said:\n" + restartSaid.toStdString());

  // Every order once: the handheld keeps those of an upload put back.
  const QList<OrderSet> orders = waits == Waits::Append ? QList<OrderSet>{kPc, kUploaded} : QList<OrderSet>{kPc};
  QString folder = storage::Folders().DBFPath;
  if (w.ordersInItsBackup) {
    QStringList made = Backups();
    for (const QString& b : backupsBefore) made.removeAll(b);
    ASSERT_EQ(made.size(), 1) << Sorted(made);
    folder = storage::Folders().BackupPath + made[0] + QLatin1Char('/');
  }
  ExpectOrdersOnce(folder, orders);
  if (!w.exportFile.isEmpty()) ExpectExportedOnce(Out(w.exportFile), orders);

  // Nothing the writer did undone: the tables are as it left them, those
  // it left to the start carried into place.
  const QMap<QString, QByteArray> now = FilesOf(storage::Folders().DBFPath, {QStringLiteral("*.DBF")});
  EXPECT_EQ(Sorted(now.keys()), Sorted(left.keys()));
  for (auto it = left.begin(); it != left.end(); ++it) {
    if (waiting.contains(it.key(), Qt::CaseInsensitive)) continue;
    if (w.partOfTheStart && merged.contains(it.key(), Qt::CaseInsensitive)) continue;
    EXPECT_TRUE(now.value(it.key()) == it.value()) << it.key().toStdString() << " changed at the restart";
  }
  if (waits == Waits::PutBack) {
    for (const QString& c : TableColumn(Data(ts::KEMCUST), "C_CODE"))
      EXPECT_FALSE(kUploadedCustomers.contains(c)) << c.toStdString() << " of the half upload";
    for (const QString& i : TableColumn(Data(ts::KEMITEM), "I_ITEMCODE"))
      EXPECT_FALSE(kUploadedItems.contains(i)) << i.toStdString() << " of the half upload";
  }
  if (w.check) w.check(*this);

  // Nothing left of the merge.
  EXPECT_FALSE(pendingmerge::Pending());
  EXPECT_EQ(Sorted(QDir(storage::Folders().DBFPath).entryList({QStringLiteral("*.DAP")}, QDir::Files)), "");
}

// A record that names the headers alone: the finish refuses it (the
// lines' own records may wait in their copy), and the lines go with the
// headers: no writer and no HotSync changes the lines or their saved copy,
// nor the headers, theirs or the record, and neither does the start after.
class HeadersAlone : public MergeWaits {};

TEST_P(HeadersAlone, NoWriterOrHotSyncChangesTheLinesOrTheirCopy) {
  const size_t index = size_t(std::get<0>(GetParam()));
  const Writer& w = index < Writers().size() ? Writers()[index] : HotSyncs()[index - Writers().size()];
  QMap<QString, QByteArray> before;
  for (const QString& f : {QString(ts::KEMORLIN), QString(ts::KEMORLIN_DAP), QString(ts::KEMORHDR),
                           QString(ts::KEMORHDR_DAP), QString(ts::PendingMergeRecord)})
    before.insert(f, ReadAll(Data(f)));
  const auto expectUnchanged = [&](const std::string& after) {
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_TRUE(ReadAll(Data(it.key())) == it.value()) << it.key().toStdString() << " changed by " << after;
  };
  w.run(*this);
  const std::string said = Said().toStdString();
  expectUnchanged(w.name + ", which said:\n" + said);
  Restart();
  expectUnchanged("the restart after " + w.name);
}

INSTANTIATE_TEST_SUITE_P(EveryWriterAndHotSync, HeadersAlone,
                         ::testing::Combine(::testing::Range(0, int(MergeWaits::Writers().size() +
                                                                    MergeWaits::HotSyncs().size())),
                                            ::testing::Values(Waits::HeadersAlone)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Waits>>& info) {
                           const size_t i = size_t(std::get<0>(info.param));
                           return i < MergeWaits::Writers().size()
                                      ? MergeWaits::Writers()[i].name
                                      : MergeWaits::HotSyncs()[i - MergeWaits::Writers().size()].name;
                         });

INSTANTIATE_TEST_SUITE_P(EveryWriter, MergeWaits,
                         ::testing::Combine(::testing::Range(0, int(MergeWaits::Writers().size())),
                                            ::testing::Values(Waits::Append, Waits::PutBack)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Waits>>& info) {
                           return MergeWaits::Writers()[size_t(std::get<0>(info.param))].name +
                                  (std::get<1>(info.param) == Waits::Append ? "_Append" : "_PutBack");
                         });

}  // namespace
