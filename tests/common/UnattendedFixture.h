#pragma once
// A program folder with live and empty tables, a Palm Desktop folder with
// simulated handhelds, the HotSync engine window loaded and message boxes
// answered unseen; helpers to write templates, start the unattended mode,
// press a handheld's HotSync button and run an attended upload.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "OtherProgram.h"
#include "ProgramFolder.h"
#include "RawRecords.h"
#include "Waits.h"
#include "forms/TemplateRequest.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmRemoteSync.h"
#include "hotsync/frmUploadSelect.h"
#include "dbf/DbfStructure.h"
#include "platform/MsgBox.h"
#include "runtime/Registry.h"
#include "runtime/VB.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/HHStatusState.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

// One field of every record of a table, trimmed, in record order.
inline QStringList Column(const QString& path, const char* field) { return TableColumn(path, field); }

// Every file under a folder with its bytes.
inline QMap<QString, QByteArray> Snapshot(const QString& folder) {
  QMap<QString, QByteArray> out;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    out.insert(f, ReadAll(f));
  }
  return out;
}

// Upload templates of the orders alone and clear templates of the order
// tables alone.
inline const QByteArray kOrdersOnly =
    "Orders=1\r\nAudits=0\r\nHandheld Totals=0\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n";
inline const QByteArray kClearOrders = "Order Tables=1\r\nAudit Tables=0\r\nHandheld Totals=0\r\n";

// The order headers a handheld holds; -1 when they cannot be read.
inline int OrdersOnHandheld(const QString& handheld) {
  palmdb::Table t;
  return handheldsim::ReadHandheldTable(handheld, QStringLiteral("KEMORHDR"), &t, nullptr) ? int(t.records.size()) : -1;
}

class Unattended : public ::testing::Test {
 protected:
  void SetUp() override {
    basCommon::ResetModuleVariables();
    storage::SetFolders(pf.path());
    const QStringList noEmptyCopy{QString(tableset::KEMPRN), QString(tableset::KEMXPDAT)};
    for (const QString& dir :
         {storage::Folders().DBFPath, storage::Folders().DBFEmptyPath, storage::Folders().UploadTemplatePath,
          storage::Folders().DownloadTemplatePath, storage::Folders().UnattendedHotsyncPath,
          storage::Folders().BackupPath, storage::Folders().HHTotalsPath})
      ASSERT_TRUE(QDir().mkpath(dir));
    for (const QString& f : QDir(storage::Folders().InstallPath).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFPath + f));
      if (!noEmptyCopy.contains(f)) {
        ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFEmptyPath + f));
      }
    }
    palm = palmDir.path() + QStringLiteral("/Palm");
    ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    handheldsim::Manager::Instance().SetProgressLinger(0);
    responder = std::make_unique<vbmsg::ScopedResponder>();
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    responder.reset();
    basCommon::ResetModuleVariables();
  }

  // A HotSync user with a handheld, and its record in the PC's links table
  // (written as given, blanks and case included).
  handheldsim::HotSyncUser AddHandheld(const QString& name, const QByteArray& pcLink, int orders = 0) {
    handheldsim::HotSyncUser u;
    QString error;
    EXPECT_TRUE(handheldsim::AddUser(palm, name, &u, &error)) << error.toStdString();
    if (!pcLink.isEmpty()) AddRecords(Data(tableset::KEMLINK), {{{"LK_HOTSYNC", pcLink}}});
    if (orders > 0) {
      EXPECT_TRUE(handheldsim::AddSampleOrders(Handheld(u), u, orders, 2, nullptr, &error)) << error.toStdString();
    }
    return u;
  }
  QString Handheld(const handheldsim::HotSyncUser& u) const { return handheldsim::HandheldDir(palm, u); }

  // The PC's own earlier orders: codes, each with two lines of 1.00.
  void AddPCOrders(const QStringList& codes) {
    for (const QString& c : codes) {
      AddRecords(Data(tableset::KEMORHDR), {{{"H_ORDCODE", c.toLatin1()}}});
      AddRecords(Data(tableset::KEMORLIN), {{{"L_ORDCODE", c.toLatin1()}, {"L_TOTPRICE", "1.00"}},
                                             {{"L_ORDCODE", c.toLatin1()}, {"L_TOTPRICE", "1.00"}}});
    }
  }

  static QString Data(const QString& name) { return storage::Folders().DBFPath + name; }

  void Write(const QString& path, const QByteArray& text) { ASSERT_TRUE(WriteAll(path, text)); }
  // An unattended template "Daily" and the three templates it names.
  void Templates(const QByteArray& upload, const QByteArray& clear, const QByteArray& download) {
    Write(storage::Folders().UploadTemplatePath + "Up.ust", upload);
    Write(storage::Folders().DownloadTemplatePath + "Wipe.dct", clear);
    Write(storage::Folders().DownloadTemplatePath + "Send.dst", download);
    QByteArray uhs;
    uhs += QByteArray("Download=") + (download.isEmpty() ? "False" : "True") + "\r\nDownloadTemplate=Send\r\n";
    uhs += QByteArray("Upload=") + (upload.isEmpty() ? "False" : "True") + "\r\nUploadTemplate=Up\r\n";
    uhs += QByteArray("Clear=") + (clear.isEmpty() ? "False" : "True") + "\r\nClearTemplate=Wipe\r\n";
    Write(storage::Folders().UnattendedHotsyncPath + "Daily.uhs", uhs);
  }

  // Loads the engine, the handheld status and starts the mode.
  frmMainSync* Start(const QString& name = QStringLiteral("Daily")) {
    basCommon::GetHHStatus();
    frmMainSync* engine = forms::Load<frmMainSync>();
    EXPECT_TRUE(engine);
    UnattendedMode::StartUnattended(name);
    return engine;
  }

  bool Press(const QString& user, const handheldsim::SessionOptions& o = {}) {
    QString error;
    const bool ok = handheldsim::Manager::Instance().PressHotSync(user, o, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
  }

  // Runs work in a forked child, as a program that will be killed: the
  // windows draw nothing there, since the drawing's threads stayed in the
  // parent and a drawing that hands them work would wait for ever. A child
  // that still hangs ends after a while (SIGALRM), as a kill would end it.
  static void InAChild(const std::function<void()>& work) {
    ::alarm(60);
    struct NoDrawing : QObject {
      bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest || e->type() == QEvent::Expose;
      }
    } noDrawing;
    qApp->installEventFilter(&noDrawing);
    work();
  }

  // user's unattended HotSync killed (kill -9) once the engine has handled
  // its event at (1 its start, then one a transfer reported), in a child
  // process; the files are then as the killed program left them.
  void KillHotSyncAt(const QString& user, int at) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      InAChild([&] {
        frmMainSync* engine = Start();
        int events = 0;
        // After the engine has handled the event: it was connected first.
        QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, engine, [&](int, int) {
          if (++events == at) ::kill(::getpid(), SIGKILL);
        });
        Press(user);
      });
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the HotSync ended before its event " << at;
  }

  // user's HotSync on engine, with another program taking the order headers
  // (an exclusive flock) once they have arrived and before their merge,
  // which is left waiting (transfers: 1 links, 2 KEMORHDR, 3 KEMORLIN).
  // The holder, which keeps the table until it goes; none where the
  // HotSync did not come that far.
  std::unique_ptr<OtherProgram> PressWithTheHeadersTaken(frmMainSync* engine, const QString& user) {
    std::unique_ptr<OtherProgram> other;
    QObject scope;
    int reported = 0;
    QObject::connect(engine->SFMain, &SFrmAX40::HotSyncStatus, &scope, [&](int status, int) {
      if (status == 3 && ++reported == 3)
        other = std::make_unique<OtherProgram>(Data(tableset::KEMORHDR), false, true);
    });
    Press(user);
    return other;
  }

  // File > Upload with the groups' boxes, and user's HotSync button once
  // the flush waits; onWindow runs once a window of type W shows (the
  // merge windows). The windows it leaves are closed but the engine's.
  template <class W>
  void AttendedUploadOf(const QList<int>& boxes, const QString& user, const std::function<void()>& onWindow = {}) {
    QObject scope;
    frmUploadSelect* f = forms::Load<frmUploadSelect>(forms::TemplateRequest{});
    ASSERT_TRUE(f);
    f->SetBoxes(boxes);
    testwait::WhenTrue(
        &scope, [] { return handheldsim::Manager::Instance().FlushWaiting(); },
        [user] {
          QString error;
          EXPECT_TRUE(handheldsim::Manager::Instance().PressHotSync(user, {}, &error)) << error.toStdString();
        });
    if (onWindow)
      testwait::WhenTrue(
          &scope, [] { return forms::Find<W>() && forms::Find<W>()->isVisible(); }, onWindow);
    f->cmdOK->click();
    forms::UnloadAllExcept({QStringLiteral("frmMainSync")});
  }

  QStringList DapFiles() const {
    return QDir(storage::Folders().DBFPath).entryList({QStringLiteral("*.DAP")}, QDir::Files, QDir::Name);
  }
  QString Letter(const QString& user) const {
    const int i = basCommon::FindHHEntry(user);
    return i > 0 ? basCommon::HHEntry(hhstatus::State().HHUploadCheck, i) : QStringLiteral("?");
  }

  ProgramFolder pf;
  QTemporaryDir palmDir;
  QString palm;
  std::unique_ptr<vbmsg::ScopedResponder> responder;
};
