#pragma once
// The HotSync user "Sales 1": a handheld under a Palm folder of its own,
// registered where the program looks for HotSync, and its record in the
// PC's links table, with the Manager's progress window gone at once; what a
// download run as the operator runs it needs.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "runtime/Registry.h"
#include "storage/StorageState.h"

struct SalesUser {
  QTemporaryDir palmDir;
  handheldsim::HotSyncUser user;
  SalesUser() {
    const QString palm = palmDir.path() + QStringLiteral("/Palm");
    EXPECT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    QString error;
    EXPECT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Sales 1"), &user, &error)) << error.toStdString();
    AddRecords(storage::Folders().DBFPath + "KEMLINK.DBF", {{QStringLiteral("Sales 1")}});
    handheldsim::Manager::Instance().SetProgressLinger(0);
  }
};
