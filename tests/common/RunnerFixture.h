#pragma once
// The program folder of the unattended tests (live and empty tables, a
// simulated Palm Desktop, message boxes answered unseen) with the
// QuickButton runners registered, stand-in screens that record what they
// were handed, and the answers to the question boxes chosen per test.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <functional>

#include "UnattendedFixture.h"
#include "forms/Forms.h"
#include "forms/FormsState.h"
#include "forms/OptionsRequest.h"
#include "forms/TemplateRequest.h"
#include "hotsync/HotSyncState.h"
#include "quickbuttons/QuickButtonRunners.h"
#include "storage/StorageState.h"

// A screen that a runner hands a saved setting to: it records the
// hand-over its load finds (its open request, -1 for a set flag) and then
// does what the test says.
class ScreenDouble : public Form {
 public:
  struct Seen {
    QString runTemplate;
    qint16 selectClearMode = 0;
    qint16 selectPCMode = 0;
    qint16 editTemplateMode = 0;
    qint16 remoteSyncActive = 0;
  };
  ScreenDouble(const QString& name, QList<Seen>* seen, std::function<void(ScreenDouble*)> onLoad)
      : Form(name), seen_(seen), onLoad_(std::move(onLoad)) {}

 protected:
  void Form_Load() override {
    using namespace basCommon;
    auto flag = [](bool set) -> qint16 { return set ? -1 : 0; };
    const forms::ErasedRequest request = forms::TakeErasedRequest(Name());
    Seen s{QString(), 0, 0, 0, flag(hotsync::State().RemoteSyncActive)};
    if (const auto* r = request.As<forms::TemplateRequest>())
      s = {r->RunTemplate, flag(r->SelectClearMode), flag(r->SelectPCMode), flag(r->EditTemplateMode),
           flag(hotsync::State().RemoteSyncActive)};
    if (const auto* r = request.As<forms::OptionsRequest>())
      s = {QString(), flag(r->SelectClearMode), flag(r->SelectPCMode), flag(r->EditTemplateMode),
           flag(hotsync::State().RemoteSyncActive)};
    seen_->append(s);
    if (onLoad_) onLoad_(this);
  }
  void Form_Unload(int&) override { forms::EndChildWait(); }

 private:
  QList<Seen>* seen_;
  std::function<void(ScreenDouble*)> onLoad_;
};

class Runners : public Unattended {
 protected:
  void SetUp() override {
    Unattended::SetUp();
    for (const QString& dir : {storage::Folders().QuickButtonsPath, storage::Folders().ExportTemplatePath,
                               storage::Folders().ClearPCTemplatePath, storage::Folders().DataOutPath})
      ASSERT_TRUE(QDir().mkpath(dir));
    RegisterQuickButtonRunners();
    Answer([](const QString&) { return true; });
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Unattended::TearDown();
  }

  // Questions are answered Yes when yes(prompt) says so; every box is
  // recorded in prompts().
  void Answer(std::function<bool(const QString&)> yes) {
    responder.reset();
    responder = std::make_unique<vbmsg::ScopedResponder>([yes](const vbmsg::Call& c) {
      if ((c.buttons & 7) == vbmsg::vbYesNo) return yes(c.prompt) ? vbmsg::vbYes : vbmsg::vbNo;
      return vbmsg::vbOK;
    });
  }
  QStringList Prompts() const { return responder->prompts(); }

  // Registers a double under a screen's name; its loads land in seen.
  void Double(const QString& name, std::function<void(ScreenDouble*)> onLoad = {}) {
    forms::Register(name, [this, name, onLoad] { return new ScreenDouble(name, &seen, onLoad); });
  }

  template <class T>
  T* Open() {
    T* w = forms::Load<T>();
    EXPECT_TRUE(w);
    if (w) w->Show();
    return w;
  }

  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  QList<ScreenDouble::Seen> seen;
};
