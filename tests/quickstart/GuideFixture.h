#pragma once
// A program folder with the supplied tables live, a simulated Palm Desktop
// whose HotSync users a test adds, the guide's windows registered, a main
// window stand-in, and doubles for the windows the pages open: each
// records that it was shown and, on unload, does what its opener relies on
// (forms::EndChildWait, and the ReturnForm hand-back of the configurators).
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "ServiceHooks.h"
#include "ProgramFolder.h"
#include "RequestProbe.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"
#include "forms/ExportRequest.h"
#include "forms/OptionsRequest.h"
#include "forms/TemplateRequest.h"
#include "runtime/Registry.h"
#include "handheldsim/HotSyncUsers.h"
#include "quickstart/GuidePages.h"
#include "quickstart/frmQuickStart.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/HHStatus.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "configurator/ConfiguratorState.h"
#include "storage/Trace.h"

// The main window as the guide sees it: a window that Ok makes visible.
class TestMainWindow : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmMain1";
  TestMainWindow() : Form(QString::fromLatin1(kName)) {}
};

// A window a page opens. onUnload runs in its unload, after the child wait
// is ended.
class DoubleWindow : public AnyRequestProbe {
  Q_OBJECT
 public:
  DoubleWindow(const QString& name, std::function<void(DoubleWindow&)> onLoad,
               std::function<void()> onUnload)
      : AnyRequestProbe(name), onLoad_(std::move(onLoad)), onUnload_(std::move(onUnload)) {}
  int tab = -1;  // frmOptions: the tab it opened on

 protected:
  void Form_Load() override {
    AnyRequestProbe::Form_Load();
    if (onLoad_) onLoad_(*this);
  }
  void Form_Unload(int&) override {
    forms::EndChildWait();
    if (onUnload_) onUnload_();
  }

 private:
  std::function<void(DoubleWindow&)> onLoad_;
  std::function<void()> onUnload_;
};

// -1 when the window was opened from the Configurator or a guide page.
inline qint16 FromConfiguratorOf(const DoubleWindow& w) {
  if (const auto* r = w.Handed<forms::TemplateRequest>()) return r->FromConfigurator ? -1 : 0;
  if (const auto* r = w.Handed<forms::ExportRequest>()) return r->FromConfigurator ? -1 : 0;
  if (const auto* r = w.Handed<forms::OptionsRequest>()) return r->FromConfigurator ? -1 : 0;
  return w.request.FromConfigurator ? -1 : 0;
}

// takes: what the double takes (by default whatever it is handed); one
// that takes what its window takes refuses anything else.
inline void RegisterDouble(const QString& name, std::function<void(DoubleWindow&)> onLoad = {},
                           std::function<void()> onUnload = {}, forms::Takes takes = {}) {
  forms::Register(name, [=] { return new DoubleWindow(name, onLoad, onUnload); }, takes);
}

// The configurators' hand-back: the named page again, ReturnForm emptied.
inline std::function<void()> ReturnTo(const QString& page) {
  return [page] {
    if (configurator::State().ReturnForm.compare(page, Qt::CaseInsensitive) == 0) {
      configurator::State().ReturnForm.clear();
      forms::Show(page);
    }
  };
}

inline QStringList LinksColumn(const QString& path) {
  DBFEdit t;
  QStringList out;
  if (!t.FileOpen(path)) return {QStringLiteral("unreadable")};
  for (qint32 r = 1; r <= t.NoRecords; ++r) {
    t.Go(r);
    out << t.GetData(QStringLiteral("LK_HOTSYNC")).toString().trimmed();
  }
  t.FileClose();
  return out;
}

class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basCommon::ResetTrace();
    palm = palmDir.path() + QStringLiteral("/Palm");
    QDir().mkpath(palm);
    ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    QDir().mkpath(storage::Folders().DBFPath);
    QDir().mkpath(storage::Folders().DownloadTemplatePath);
    for (const QString& name : QDir(pf.file(QStringLiteral("Install"))).entryList({QStringLiteral("*.DBF")}, QDir::Files))
      ASSERT_TRUE(QFile::copy(pf.file(QStringLiteral("Install/")) + name, storage::Folders().DBFPath + name));
    RegisterQuickStartWindows();
    forms::Register<TestMainWindow>();
    main = forms::Load<TestMainWindow>();
  }
  void TearDown() override { forms::UnloadAllExcept({}); }

  void AddUser(const QString& name) {
    handheldsim::HotSyncUser u;
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm, name, &u, &error)) << error.toStdString();
  }
  // Runs fn once the event loop turns (inside a modal window or a wait).
  static void Later(std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }

  QStringList Trace(int n) const {
    QStringList out;
    for (int i = 0; i < n; ++i) out << basCommon::TraceRing[i];
    return out;
  }

  ProgramFolder pf;
  ServiceHooks hooks;
  QTemporaryDir palmDir;
  QString palm;
  Form* main = nullptr;
};
