#pragma once
// A program folder with live tables and their empty copies, a simulated
// Palm Desktop with the HotSync user "Sales 1" (links record " sales 1",
// two customers on the PC), the HotSync engine window loaded, and a
// quality-check gate that passes unless a test says otherwise.
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "configurator/QualityGate.h"
#include "forms/Forms.h"
#include "forms/FormsState.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/frmMainSync.h"
#include "runtime/Files.h"
#include "runtime/Registry.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/PalmDb.h"
#include "quality/QualityState.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/InstallStatus.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

inline palmdb::Table MakeTable(const QString& table, const QList<QList<std::pair<const char*, QString>>>& rows) {
  palmdb::Table t;
  t.fields = handheldsim::SuppliedFields(table);
  for (const auto& row : rows) {
    const int r = t.AppendBlank();
    for (const auto& [field, value] : row) t.SetValue(r, t.FieldIndex(QLatin1String(field)), value);
  }
  return t;
}

// One trimmed field of every record of a table file.
inline QStringList Column(const QString& path, const char* field) { return TableColumn(path, field); }

class HandheldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    palm = dir.path() + QStringLiteral("/Palm");
    ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Sales 1"), &sales1, &error)) << error.toStdString();
    handheldsim::Manager::Instance().SetProgressLinger(0);
    for (const QString& folder :
         {storage::Folders().DBFPath, storage::Folders().DBFEmptyPath, storage::Folders().DownloadTemplatePath}) {
      QDir().mkpath(folder);
    }
    for (const QString& name : QDir(pf.file(QStringLiteral("Install"))).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      ASSERT_TRUE(QFile::copy(pf.file(QStringLiteral("Install/")) + name, storage::Folders().DBFPath + name));
      ASSERT_TRUE(QFile::copy(pf.file(QStringLiteral("Install/")) + name, storage::Folders().DBFEmptyPath + name));
    }
    WritePc(tableset::KEMLINK, MakeTable(QStringLiteral("KEMLINK"), {{{"LK_HOTSYNC", QStringLiteral(" sales 1")}}}));
    WritePc(tableset::KEMCUST, MakeTable(QStringLiteral("KEMCUST"), {{{"C_CODE", QStringLiteral("C100")}},
                                                                      {{"C_CODE", QStringLiteral("C200")}}}));
    basCommon::MakeHHStatusFile();
    basCommon::MakeHHStatus();  // the per-user store outlives a test
    basCommon::GetHHStatus();
    configurator::SetQualityGateChecks([this](configurator::GateCaller) {
      ++gateRuns;
      if (gateFatal) quality::State().QCFatalFound = true;
      return gateFatal;
    });
    RegisterUnattendedWindows();
    forms::Load(QStringLiteral("frmMainSync"));
    ASSERT_TRUE(forms::State().MainSyncLoaded);
  }
  void TearDown() override {
    delete pressTimer;  // it would outlive the test
    // A window's unload may load the HotSync engine window again.
    forms::UnloadAllExcept({});
    forms::UnloadAllExcept({});
    configurator::SetQualityGateChecks({});
    hotsync::State().HSQueueRunning = false;
  }

  void WritePc(const QString& table, const palmdb::Table& t) {
    ASSERT_TRUE(WriteAll(files::Find(storage::Folders().DBFPath + table), palmdb::DbfFromTable(t, QDate(2024, 1, 2))));
  }
  QString Pc(const QString& table) const { return files::Find(storage::Folders().DBFPath + table); }
  QString Handheld() const { return handheldsim::HandheldDir(palm, sales1); }

  // The user presses the HotSync button once a flush waits for it; pressed
  // tells whether that happened.
  void PressWhenWaiting(const QString& user, const handheldsim::SessionOptions& options = {}) {
    pressed = false;
    delete pressTimer;
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this, timer, user, options] {
      handheldsim::Manager& m = handheldsim::Manager::Instance();
      if (!m.FlushWaiting() || m.SessionRunning()) return;
      timer->stop();
      timer->deleteLater();
      pressed = true;
      QString error;
      EXPECT_TRUE(m.PressHotSync(user, options, &error)) << error.toStdString();
    });
    timer->start();
    pressTimer = timer;
  }
  // The users press their HotSync buttons in turn, each once its condition
  // holds and no HotSync runs or lingers.
  struct Press {
    std::function<bool()> when;
    QString user;
    handheldsim::SessionOptions options;
  };
  void PressInTurn(QList<Press> presses) {
    delete pressTimer;
    presses_ = presses;
    pressedCount = 0;
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this, timer] {
      handheldsim::Manager& m = handheldsim::Manager::Instance();
      if (presses_.isEmpty()) {
        timer->stop();
        timer->deleteLater();
        return;
      }
      if (m.SessionRunning() || handheldsim::ProgressWindow() || !presses_.first().when()) return;
      const Press p = presses_.takeFirst();
      ++pressedCount;
      QString error;
      EXPECT_TRUE(m.PressHotSync(p.user, p.options, &error)) << error.toStdString();
    });
    timer->start();
    pressTimer = timer;
  }
  QList<Press> presses_;
  int pressedCount = 0;
  // No flush waits: a pending press is withdrawn.
  void StopPressing() {
    delete pressTimer;
  }

  ProgramFolder pf;
  QTemporaryDir dir;
  QString palm;
  handheldsim::HotSyncUser sales1;
  int gateRuns = 0;
  bool gateFatal = false;
  bool pressed = false;
  QPointer<QTimer> pressTimer;
};
