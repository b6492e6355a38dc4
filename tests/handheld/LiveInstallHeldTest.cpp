// Install Live Data onto a handheld that may hold what the PC lacks. The
// install's own HotSync first takes the handheld's order and audit tables
// into the run's work folder and sends nothing where they hold an order
// the PC has not taken or an audit record, or where one of them did not
// arrive. Orders the PC took at an upload whose clear did not run count as
// taken where it still holds them or has sent them in an export: they go,
// and the PC's list of what it took of the handheld with them. One the list
// names that a restore took out of the PC is the handheld's alone again.
#include <QDir>
#include <QFile>
#include <memory>
#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "HandheldFixture.h"
#include "Waits.h"
#include "handheld/HandheldWindows.h"
#include "handheld/InstallFiles.h"
#include "handheld/frmHHInstall.h"
#include "hotsync/TakenOrders.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"

namespace {

bool Waiting() { return hotsync::State().InstallWaiting; }
bool FlushWaits() { return handheldsim::Manager::Instance().FlushWaiting(); }

class LiveInstallHeld : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    handheldsim::Manager::Instance().SetProgressLinger(30);
    RegisterHandheldWindows();
  }
  void TearDown() override {
    handheldsim::Manager::Instance().SetProgressLinger(0);
    HandheldTest::TearDown();
  }

  // Install Live Data to Sales 1, its second HotSync run with second; the
  // downloads queued.
  QStringList InstallLive(const handheldsim::SessionOptions& second = {}) {
    frmHHInstall* f = forms::Load<frmHHInstall>();
    PressInTurn({{Waiting, sales1.name, {}}, {FlushWaits, sales1.name, second}});
    f->cmdLive->click();
    EXPECT_EQ(pressedCount, 2);
    const QStringList queued = f->LiveQueued();
    f->Unload();
    return queued;
  }
  QStringList OnHandheld(const QString& table, const char* field) const {
    palmdb::Table t;
    if (!handheldsim::ReadHandheldTable(Handheld(), table, &t, nullptr)) return {QStringLiteral("unreadable")};
    QStringList out;
    for (int r = 0; r < t.records.size(); ++r) out << t.Value(r, t.FieldIndex(QLatin1String(field))).trimmed();
    return out;
  }
  void PutOnHandheld(const QString& table, const QList<QList<std::pair<const char*, QString>>>& rows) {
    QString error;
    ASSERT_TRUE(handheldsim::WriteHandheldTable(Handheld(), table, MakeTable(table, rows), &error))
        << error.toStdString();
  }
  static QStringList WorkFolders() {
    return QDir(storage::Folders().AppPath).entryList({QStringLiteral("*.kemwork")}, QDir::Dirs | QDir::Hidden);
  }
};

TEST_F(LiveInstallHeld, WhatTheHandheldHoldsThatThePCHasNotTakenStopsTheInstallBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    int orders;   // sample orders on the handheld
    int taken;    // of them, named by the PC's list of what it took
    bool sent;    // and sent by an export since (else the PC holds none)
    bool audit;   // an audit record on the handheld
    int failing;  // transfer of the install's HotSync made to fail (0: none)
    QString said; // the install's last message; empty: it went through
  };
  const QString user = sales1.name;
  const QList<Case> cases{
      {"one order not taken", 3, 2, true, false, 0,
       LoadResString(26093).arg(user, QStringLiteral("1"), QStringLiteral("0"))},
      {"no order taken", 2, 0, true, false, 0, LoadResString(26093).arg(user, QStringLiteral("2"), QStringLiteral("0"))},
      {"an audit record", 0, 0, true, true, 0, LoadResString(26093).arg(user, QStringLiteral("0"), QStringLiteral("1"))},
      {"the handheld's headers did not arrive", 0, 0, true, false, 1,
       LoadResString(26094).arg(user, QString(tableset::KEMORHDR))},
      {"listed, but a restore took them out of the PC", 3, 3, false, false, 0,
       LoadResString(26093).arg(user, QStringLiteral("3"), QStringLiteral("0"))},
      {"every order taken at an upload whose clear did not run and exported since", 3, 3, true, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"KEMORHDR", "KEMORLIN", "KEMAUDTH", "KEMAUDTL"}) PutOnHandheld(QLatin1String(t), {});
    if (c.audit) PutOnHandheld(QStringLiteral("KEMAUDTH"), {{{"A_ORDCODE", QStringLiteral("X1")}}});
    QString error;
    if (c.orders > 0) {
      ASSERT_TRUE(handheldsim::AddSampleOrders(Handheld(), sales1, c.orders, 2, nullptr, &error)) << error.toStdString();
    }
    const QStringList codes = OnHandheld(QStringLiteral("KEMORHDR"), "H_ORDCODE");
    ASSERT_TRUE(takenorders::Write(user, codes.mid(0, c.taken), &error)) << error.toStdString();
    if (c.sent) {
      ASSERT_TRUE(takenorders::MarkSent(codes.mid(0, c.taken), &error)) << error.toStdString();
    }
    const QByteArray pcHeaders = ReadAll(Pc(tableset::KEMORHDR)), pcLines = ReadAll(Pc(tableset::KEMORLIN));
    const QStringList customers = OnHandheld(QStringLiteral("KEMCUST"), "C_CODE");
    vbmsg::ScopedResponder answers;
    handheldsim::SessionOptions second;
    if (c.failing > 0) second.failures[c.failing] = handheldsim::Failure::Reported;

    const QStringList sent = InstallLive(second);
    ASSERT_FALSE(answers.prompts().isEmpty());
    if (c.said.isEmpty()) {
      EXPECT_EQ(sent.size(), InstallFiles::LiveTables().size()) << answers.prompts().join('|').toStdString();
      EXPECT_EQ(answers.prompts().last().toStdString(), LoadResString(26025).toStdString());
      EXPECT_EQ(OnHandheld(QStringLiteral("KEMORHDR"), "H_ORDCODE"), QStringList());
      EXPECT_EQ(takenorders::Read(user), QStringList());
    } else {
      EXPECT_EQ(sent, QStringList());
      EXPECT_EQ(answers.prompts().last().toStdString(), c.said.toStdString());
      EXPECT_EQ(OnHandheld(QStringLiteral("KEMORHDR"), "H_ORDCODE"), codes);
      EXPECT_EQ(OnHandheld(QStringLiteral("KEMAUDTH"), "A_ORDCODE").size(), c.audit ? 1 : 0);
      EXPECT_EQ(takenorders::Read(user), codes.mid(0, c.taken));
      EXPECT_EQ(OnHandheld(QStringLiteral("KEMCUST"), "C_CODE"), customers);  // no master table went either
    }
    EXPECT_EQ(ReadAll(Pc(tableset::KEMORHDR)), pcHeaders);
    EXPECT_EQ(ReadAll(Pc(tableset::KEMORLIN)), pcLines);
    EXPECT_EQ(WorkFolders(), QStringList());
    EXPECT_TRUE(forms::State().MainSyncLoaded);
  }
}

// The empty tables cannot be written (the disk takes no more): the message
// names the folder and what to do there, nothing is sent and nothing of
// the work folder is left.
TEST_F(LiveInstallHeld, EmptyTablesThatCannotBeMadeNameTheFolderAndTheWayOut) {
  vbmsg::ScopedResponder answers;
  frmHHInstall* f = forms::Load<frmHHInstall>();
  std::unique_ptr<FileSizeLimit> full;
  QObject scope;
  // The first HotSync installs the program files; then the disk is full.
  testwait::WhenTrue(
      &scope, [] { return Waiting() && !handheldsim::Manager::Instance().SessionRunning(); },
      [&] {
        QString error;
        EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(sales1.name, {}, &error)) << error.toStdString();
        full = std::make_unique<FileSizeLimit>(64);
      });
  f->cmdLive->click();
  full.reset();
  ASSERT_FALSE(answers.prompts().isEmpty());
  const QString said = answers.prompts().last();
  const QString folder = QDir::toNativeSeparators(files::Find(storage::Folders().AppPath));
  const QStringList parts = LoadResString(26083).split(QStringLiteral("%2"));
  ASSERT_EQ(parts.size(), 2);
  EXPECT_TRUE(said.startsWith(parts[0].arg(folder))) << said.toStdString();
  EXPECT_TRUE(said.endsWith(parts[1].arg(folder))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("KEMORHDR.DBF"))) << said.toStdString();
  EXPECT_TRUE(f->LiveQueued().isEmpty());
  EXPECT_FALSE(FlushWaits());
  EXPECT_EQ(WorkFolders(), QStringList());
  EXPECT_TRUE(forms::State().MainSyncLoaded);
}

}  // namespace
