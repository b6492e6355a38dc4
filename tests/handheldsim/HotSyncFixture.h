/*
 * Gives each HotSync test a fresh temporary folder, the registry value that leads to it and a
 * first user, and runs sessions through the one Manager instance. A test makes a Receiver, sets
 * its handler, then calls Press; the handler queues transfers, and the receiver keeps the status
 * and argument of each event for comparison.
 */
#pragma once
// A Palm Desktop folder with one HotSync user ("Sales 1") named by the
// registry, a PC folder, and a receiver that records what its sync
// control is told.
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "runtime/Registry.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/PalmDb.h"
#include "handheldsim/SFrmAX40.h"

// Set for the length of a transfer call. It is shared by all receivers, so an event that reaches
// another receiver during the call is caught too.
inline bool g_inTransferCall = false;

struct Receiver {
  SFrmAX40 sf;
  std::vector<int> seen, args;
  std::function<void(int)> on;
  bool inHandler = false;
  explicit Receiver(bool enabled = true) {
    sf.Enabled = enabled;
    QObject::connect(&sf, &SFrmAX40::HotSyncStatus, [this](int status, int arg) {
      // These two checks hold the control to queueing: a transfer call must return before its
      // event is sent, and no event may interrupt a handler.
      EXPECT_FALSE(inHandler) << "event inside a handler";
      EXPECT_FALSE(g_inTransferCall) << "event inside a transfer call";
      inHandler = true;
      seen.push_back(status);
      args.push_back(arg);
      if (on) on(status);
      inHandler = false;
    });
  }
  bool Up(const QString& path) { return Call(true, path); }
  bool Down(const QString& path) { return Call(false, path); }
  bool Call(bool up, const QString& path) {
    g_inTransferCall = true;
    const QString creator = QStringLiteral("KEM2");
    const bool ok = up ? sf.SFUploadTable(path, creator, QStringLiteral("SDDI_PalmDB.dll"), 0, 0, 0)
                       : sf.SFDownloadTable(path, creator, QStringLiteral("SDDI_PalmDB.dll"), 0, 0, 0);
    g_inTransferCall = false;
    return ok;
  }
};

class HotSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    palm = dir.path() + QStringLiteral("/Palm");
    // Ends in a slash, so tests append file names directly; palm does not.
    pc = dir.path() + QStringLiteral("/PC/");
    QDir().mkpath(pc);
    ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Sales 1"), &user, &error)) << error.toStdString();
    handheldsim::Manager::Instance().SetProgressLinger(0);
  }
  // Uses the name in lower case, so each call also relies on users being found whatever the case.
  bool Press(const handheldsim::SessionOptions& o = {}) {
    QString error;
    const bool ok = handheldsim::Manager::Instance().PressHotSync(QStringLiteral("sales 1"), o, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
  }
  QString Handheld() const { return handheldsim::HandheldDir(palm, user); }

  QTemporaryDir dir;
  QString palm, pc;
  handheldsim::HotSyncUser user;
};
