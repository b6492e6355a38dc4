#pragma once
// The Configurator suites' fixtures.
//  - ConfiguratorTest: a fresh program folder with empty template folders,
//    a Configurator host writing into a results model of its own, message
//    boxes answered and recorded, and small helpers to lay down template
//    files byte for byte; ResultsWindowTest: the same with the real results
//    window registered.
//  - ConfigTest: a fresh program folder with the supplied master tables, the
//    Configurator family registered, preparation without the progress
//    window, the checks' rows going to a model of the test's own, and
//    message boxes answered and recorded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>
#include <variant>

#include "MasterTables.h"
#include "ProgramFolder.h"
#include "RequestProbe.h"
#include "configurator/ConfiguratorWindows.h"
#include "configurator/FlexGridPrint.h"
#include "configurator/WindowHost.h"
#include "configurator/frmConfigMsg.h"
#include "forms/ExportRequest.h"
#include "forms/Forms.h"
#include "forms/ImportRequest.h"
#include "forms/OptionsRequest.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"
#include "dbf/DbfStructure.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "quality/CheckFrame.h"
#include "quality/ResultSink.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "tableprep/PrepProgress.h"

class TestHost : public quality::CheckHost {
 public:
  TestHost(quality::HostKind kind, const QString& window, quality::ResultSink* sink) : CheckHost(kind, window) {
    SetResults(sink);
  }
  void UnloadOtherForms() override { ++unloads; }
  int unloads = 0;
};

class ConfiguratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace basCommon;
    for (const QString& p : {storage::Folders().DataInPath, storage::Folders().ImportTemplatePath, storage::Folders().ExportTemplatePath, storage::Folders().DownloadTemplatePath,
                             storage::Folders().UploadTemplatePath, storage::Folders().ClearPCTemplatePath, storage::Folders().QuickButtonsPath, storage::Folders().UnattendedHotsyncPath})
      ASSERT_TRUE(QDir().mkpath(p)) << p.toStdString();
  }

  // Writes bytes as they stand (the line endings are the caller's).
  static void Put(const QString& folder, const QString& name, const QByteArray& bytes) {
    ASSERT_TRUE(WriteAll(folder + name, bytes)) << name.toStdString();
  }
  static QByteArray Lines(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* l : lines) out += QByteArray(l) + "\r\n";
    return out;
  }

  // Row r's eight cells.
  QStringList Row(int r) const { return model.Row(r); }

  ProgramFolder folder{false};
  quality::ResultModel model;
  TestHost host{quality::HostKind::Configurator, QStringLiteral("frmConfig"), &model};
  vbmsg::ScopedResponder boxes;
};

// The same with the real results window registered: the checks write into
// frmConfigMsg, View's screens are recorded instead of opened.

struct OpenedScreen {
  QString name;
  Form::ShowMode mode;
  QString target;
  qint16 fromResults;
  forms::TableRequest request;
};

class ResultsWindowTest : public ConfiguratorTest {
 protected:
  void SetUp() override {
    ConfiguratorTest::SetUp();
    RegisterConfigMsgWindows();
    frmConfigMsg::SetScreenOpener(
        [this](const QString& name, Form::ShowMode mode, const frmConfigMsg::ScreenRequest& r) {
          OpenedScreen s{name, mode, QString(), 0, {}};
          std::visit(
              [&s](const auto& q) {
                s.target = q.QCViewTarget;
                s.fromResults = q.FromQCResults ? -1 : 0;
              },
              r);
          if (const auto* t = std::get_if<forms::TableRequest>(&r)) s.request = *t;
          opened.append(s);
        });
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    frmConfigMsg::SetScreenOpener({});
    configurator::SetPrintDeviceFactory({});
    quality::SetResultsWindow({});
  }
  frmConfigMsg* Window() { return forms::Find<frmConfigMsg>(); }

  TestHost configHost{quality::HostKind::Configurator, QStringLiteral("frmConfig"), nullptr};
  QList<OpenedScreen> opened;
};


// A window of the program that the others unload or keep (any name of the
// unload list will do). It keeps the request it was opened on.
using OtherWindow = AnyRequestProbe;
// The request of type R of the loaded window of that name, or nullptr.
template <class R>
const R* HandedTo(const char* name) {
  auto* w = dynamic_cast<OtherWindow*>(forms::Find(QLatin1String(name)));
  return w ? w->Handed<R>() : nullptr;
}
// The request of the loaded window of that name (none loaded: the default).
inline forms::TableRequest RequestOf(const char* name) {
  auto* w = dynamic_cast<OtherWindow*>(forms::Find(QLatin1String(name)));
  return w ? w->request : forms::TableRequest{};
}

class ConfigTest : public ::testing::Test, protected MasterTables {
 protected:
  void SetUp() override {
    CopyInstalled({"KEMCUST.DBF", "KEMSTAX.DBF", "KEMITEM.DBF", "KEMBARIN.DBF", "KEMPAY.DBF", "KEMLINK.DBF",
                   "KEMSETUP.DBF"});
    // Payments the check accepts, so that only what a test puts is found.
    Put("KEMPAY.DBF", {{"CASH"}, {"CHECK"}, {"CARD"}});
    RegisterConfiguratorWindows();
    for (const char* name : {"frmTableSelectDL", "frmHHInstall", "frmAbout", "frmQuickStart4", "frmEditCust",
                             "frmEditItem", "frmImport1", "frmOptions", "frmExport1", "frmEditSTax", "frmCompany",
                             "frmPrinter", "frmQuickStart3"}) {
      const QString n = QLatin1String(name);
      if (!forms::IsRegistered(n)) forms::Register(n, [n] { return new OtherWindow(n); });
    }
    configurator::SetCheckProgress(&quiet);
    quality::SetResultsWindow([this] { return &results; });
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    quality::SetResultsWindow({});
    configurator::SetCheckProgress(nullptr);
  }

  // Items as (search, code, price): bar codes and descriptions blank.
  void Items(const QList<QStringList>& rows) {
    QList<QStringList> recs;
    for (const QStringList& r : rows) recs.append({r.value(0), r.value(1), QString(), QString(), QString(), r.value(2)});
    Put("KEMITEM.DBF", recs);
  }
  // A field of every record of a table, as stored (padded).
  static QStringList Column(const QString& table, const QString& field) {
    DBFEdit t;
    QStringList out;
    if (!t.FileOpen(Path(table))) return out;
    for (qint32 i = 1; i <= t.NoRecords; ++i) {
      qint32 n = i;
      t.Go(n);
      out << t.GetData(field).toString();
    }
    t.FileClose();
    return out;
  }
  static QString Res(int id) { return LoadResString(id); }
  // The severities (cell 1) of the rows in the results.
  QStringList Severities() const {
    QStringList out;
    for (int r = 1; r <= results.Rows(); ++r) out << results.Cell(r, 1);
    return out;
  }

  ProgramFolder pf;
  tableprep::QuietProgress quiet;
  quality::ResultModel results;
  vbmsg::ScopedResponder boxes;
};
