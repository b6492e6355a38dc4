#pragma once
// A program folder whose data folder and DBFEmpty hold the installed
// tables, with orders, customers and signature images in the live tables,
// the windows of PC table maintenance and the viewers registered (the
// HotSync engine window as its stand-in, loaded), and every message box
// recorded and answered by the test.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "EngineStandIn.h"
#include "ProgramFolder.h"
#include "forms/Forms.h"
#include "hotsync/PendingMerge.h"
#include "maintenance/MaintenanceWindows.h"
#include "platform/MsgBox.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "viewing/ViewingWindows.h"

using Record = QMap<QString, QString>;

class MaintenanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<ProgramFolder>();
    for (const QString& f : {storage::Folders().DBFPath, storage::Folders().DBFEmptyPath, storage::Folders().ImagesPath,
                             storage::Folders().BackupPath, storage::Folders().ClearPCTemplatePath})
      QDir().mkpath(f);
    for (const QString& f : QDir(storage::Folders().InstallPath).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFPath + f);
      QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFEmptyPath + f);
    }
    Fill("KEMORHDR.DBF", {{{"H_ORDCODE", "1001"}}, {{"H_ORDCODE", "1002"}}});
    Fill("KEMORLIN.DBF", {{{"L_ITEMCODE", "A"}, {"L_TOTPRICE", "10.5"}},
                          {{"L_ITEMCODE", "B"}, {"L_TOTPRICE", "2"}},
                          {{"L_ITEMCODE", "C"}, {"L_TOTPRICE", "1.25"}}});
    Fill("KEMCUST.DBF", {{{"C_CODE", "C100"}}, {{"C_CODE", "C200"}}});
    Fill("KEMITEM.DBF", {{{"I_ITEMCODE", "I1"}}});
    for (const char* image : {"1001.bmp", "1002.bmp"}) WriteAll(storage::Folders().ImagesPath + image, "BM");
    RegisterViewingWindows();
    RegisterMaintenanceWindows();
    forms::Register<frmMainSyncStandIn>();
    forms::Load(QStringLiteral("frmMainSync"));
    answers_ = std::make_unique<vbmsg::ScopedResponder>([this](const vbmsg::Call& c) { return answer(c); });
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    forms::UnloadAllExcept({});
    answers_.reset();
    folder_.reset();
  }

  static QString Table(const QString& name) { return storage::Folders().DBFPath + name; }
  static QString Empty(const QString& name) { return storage::Folders().DBFEmptyPath + name; }

  // Appends records, each a map of field name to value.
  static void Fill(const QString& table, const QList<Record>& records) {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(Table(table))) << table.toStdString();
    for (const Record& r : records) {
      t.Go(-5);
      for (auto it = r.begin(); it != r.end(); ++it) t.WriteData(it.key(), it.value());
      t.UpDate();
    }
    t.FileClose();
  }
  // What a refused merge leaves: the order tables hold the upload's order
  // H1 with its line X, their saved copies the PC's earlier orders (those
  // the fixture wrote), and the pending merge names them.
  static void LeaveMergePending() {
    for (const char* t : {"KEMORHDR", "KEMORLIN"}) {
      ASSERT_TRUE(QFile::copy(Table(QString(t) + ".DBF"), Table(QString(t) + ".DAP")));
      ASSERT_TRUE(QFile::remove(Table(QString(t) + ".DBF")));
      ASSERT_TRUE(QFile::copy(Empty(QString(t) + ".DBF"), Table(QString(t) + ".DBF")));
    }
    Fill("KEMORHDR.DBF", {{{"H_ORDCODE", "H1"}}});
    Fill("KEMORLIN.DBF", {{{"L_ITEMCODE", "X"}, {"L_TOTPRICE", "1"}}});
    QString why;
    ASSERT_TRUE(pendingmerge::Begin(pendingmerge::ToMerge({true, false, false}), &why)) << why.toStdString();
  }
  static bool MergeWaits() { return pendingmerge::Pending(); }
  static QStringList SavedCopies() {
    return QDir(storage::Folders().DBFPath).entryList({QStringLiteral("*.DAP")}, QDir::Files, QDir::Name);
  }

  // One trimmed field of every record of a table file.
  static QStringList Column(const QString& path, const char* field) { return TableColumn(path, field); }
  static int Records(const QString& path) {
    DBFEdit t;
    if (!t.FileOpen(path)) return -1;
    const int n = t.NoRecords;
    t.FileClose();
    return n;
  }
  // The backup folders, oldest name first.
  static QStringList Backups() {
    return QDir(storage::Folders().BackupPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }
  static QStringList BackupText(const QString& stamp) {
    return QString::fromLatin1(ReadAll(storage::Folders().BackupPath + stamp + "/Backup.txt"))
        .split(QStringLiteral("\r\n"));
  }

  // Answers Yes to every question unless the test says otherwise.
  std::function<int(const vbmsg::Call&)> answer = [](const vbmsg::Call& c) {
    return (c.buttons & 7) == vbmsg::vbYesNo ? vbmsg::vbYes : vbmsg::vbOK;
  };
  QStringList prompts() const { return answers_->prompts(); }
  const QList<vbmsg::Call>& calls() const { return answers_->calls(); }

 private:
  std::unique_ptr<ProgramFolder> folder_;
  std::unique_ptr<vbmsg::ScopedResponder> answers_;
};
