#pragma once
// A fresh program folder with empty template folders, a Configurator host
// writing into a results model of its own, message boxes answered and
// recorded, and small helpers to lay down template files byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "ProgramFolder.h"
#include "platform/MsgBox.h"
#include "quality/CheckFrame.h"
#include "quality/ResultSink.h"
#include "storage/StorageState.h"

class TestHost : public quality::CheckHost {
 public:
  TestHost(const QString& window, quality::ResultSink* sink) : CheckHost(window) { SetResults(sink); }
  void UnloadOtherForms() override { ++unloads; }
  int unloads = 0;
};

class ConfiguratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace basCommon;
    for (const QString& p : {DataInPath, ImportTemplatePath, ExportTemplatePath, DownloadTemplatePath,
                             UploadTemplatePath, ClearPCTemplatePath, QuickButtonsPath, UnattendedHotsyncPath})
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
  TestHost host{QStringLiteral("frmConfig"), &model};
  vbmsg::ScopedResponder boxes;
};

// The same with the real results window registered: the checks write into
// frmConfigMsg, View's screens are recorded instead of opened.
#include "configurator/FlexGridPrint.h"
#include "configurator/frmConfigMsg.h"
#include "forms/ExportRequest.h"
#include "forms/ImportRequest.h"
#include "forms/OptionsRequest.h"
#include "forms/TemplateRequest.h"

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
    frmConfigMsg::SetScreenOpener([this](const QString& name, Form::ShowMode mode, const std::any& r) {
      OpenedScreen s{name, mode, QString(), 0, {}};
      auto take = [&s](const auto* q) {
        if (!q) return;
        s.target = q->QCViewTarget;
        s.fromResults = q->FromQCResults ? -1 : 0;
      };
      take(std::any_cast<forms::TemplateRequest>(&r));
      take(std::any_cast<forms::ImportRequest>(&r));
      take(std::any_cast<forms::ExportRequest>(&r));
      take(std::any_cast<forms::OptionsRequest>(&r));
      take(std::any_cast<forms::TableRequest>(&r));
      if (const auto* t = std::any_cast<forms::TableRequest>(&r)) s.request = *t;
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

  TestHost configHost{QStringLiteral("frmConfig"), nullptr};
  QList<OpenedScreen> opened;
};
