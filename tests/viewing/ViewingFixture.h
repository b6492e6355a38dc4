#pragma once
// A fresh program folder with the supplied empty tables copied into the
// data folder, tables filled in code, the viewer windows and the HotSync
// engine window's stand-in registered, and messages recorded.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

#include "EngineStandIn.h"
#include "ProgramFolder.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "viewing/GridReports.h"
#include "viewing/ViewingWindows.h"
#include "viewing/frmViewGrid.h"

using Record = QMap<QString, QString>;
using forms::TableRequest;

// The editors live in another folder; a plain window under each name shows
// which one was opened and on what.
class EditorProbe : public Form {
 public:
  explicit EditorProbe(const QString& name) : Form(name) {}
  TableRequest request;

 protected:
  void Form_Load() override { request = forms::TakeRequest<TableRequest>(Name()); }
};
inline void RegisterEditorProbes() {
  for (const char* name : {"frmEditCust", "frmEditItem", "frmEditSTax", "frmCompany", "frmChgLink", "frmPay",
                           "frmPrinter", "frmChSetup"}) {
    const QString n = QLatin1String(name);
    forms::Register(n, [n] { return new EditorProbe(n); });
  }
}
inline EditorProbe* FindEditorProbe(const char* name) {
  return dynamic_cast<EditorProbe*>(forms::Find(QLatin1String(name)));
}

class ViewingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<ProgramFolder>();
    QDir().mkpath(storage::Folders().DBFPath);
    QDir().mkpath(storage::Folders().ImagesPath);
    for (const QString& f : QDir(storage::Folders().InstallPath).entryList({QStringLiteral("*.DBF")}, QDir::Files))
      QFile::copy(storage::Folders().InstallPath + f, storage::Folders().DBFPath + f);
    RegisterViewingWindows();
    forms::Register<frmMainSyncStandIn>();
    basCommon::SetMessageHook([this](const QString& text, basCommon::MsgIcon, const QString&) { messages << text; });
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    basCommon::SetMessageHook({});
    folder_.reset();
  }

  static QString Table(const char* name) { return storage::Folders().DBFPath + QLatin1String(name); }

  // Appends records, each a map of field name to value.
  static void Fill(const char* table, const QList<Record>& records) {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(Table(table)));
    for (const Record& r : records) {
      t.Go(-5);
      for (auto it = r.begin(); it != r.end(); ++it) t.WriteData(it.key(), it.value());
      t.UpDate();
    }
    t.FileClose();
  }
  // n records with field set to prefix + number.
  static void FillNumbered(const char* table, const char* field, int n, const char* prefix = "R") {
    QList<Record> records;
    for (int i = 1; i <= n; ++i)
      records << Record{{QLatin1String(field), QLatin1String(prefix) + QString::number(i)}};
    Fill(table, records);
  }

  QStringList messages;

 private:
  std::unique_ptr<ProgramFolder> folder_;
};

// The grid viewer opened as its openers open it.
class GridViewingTest : public ViewingTest {
 protected:
  frmViewGrid* Open(forms::Table flag, qint32 start = 0) {
    forms::Open<frmViewGrid>(forms::RequestFor(flag, start));
    return forms::Find<frmViewGrid>();
  }
  // The customer grid opened on a quality-check result row.
  frmViewGrid* OpenMarked(const QString& target, const QString& field, const QString& level) {
    forms::TableRequest r = forms::RequestFor(forms::Table::Cust);
    r.FromQCResults = true;
    r.QCViewTarget = target;
    r.QCViewField = field;
    r.QCViewLevel = level;
    forms::Open<frmViewGrid>(r);
    return forms::Find<frmViewGrid>();
  }
};

// Keeps the report as pages of lines, noting bold lines with a leading "*".
class RecordingPrinter : public lineprint::LinePrinter {
 public:
  bool Begin(QString*) override { return true; }
  void SetFont(const QString& name, int points, bool bold = false, bool = false) override {
    font = name + QLatin1Char(' ') + QString::number(points);
    bold_ = bold;
  }
  void FitWidth(int characters) override { fitWidth = characters; }
  bool PrintLine(const QString& text, QString* = nullptr) override {
    if (pages.isEmpty()) pages.append(QStringList());
    pages.last() << text;
    if (bold_) boldLines << text;
    return true;
  }
  bool NewPage(QString* = nullptr) override {
    pages.append(QStringList());
    return true;
  }
  bool End(QString* = nullptr) override {
    ended = true;
    return true;
  }
  void Abort() override {}

  QList<QStringList> pages;
  QStringList boldLines;
  QString font;
  int fitWidth = 0;  // the longest line the report said it would print
  bool ended = false;

 private:
  bool bold_ = false;
};

// Hands every call to a recorder that outlives the print click.
class Forwarder : public lineprint::LinePrinter {
 public:
  explicit Forwarder(RecordingPrinter* to) : to_(to) {}
  bool Begin(QString* e) override { return to_->Begin(e); }
  void SetFont(const QString& n, int p, bool b = false, bool u = false) override { to_->SetFont(n, p, b, u); }
  void FitWidth(int characters) override { to_->FitWidth(characters); }
  bool PrintLine(const QString& t, QString* e = nullptr) override { return to_->PrintLine(t, e); }
  bool NewPage(QString* e = nullptr) override { return to_->NewPage(e); }
  bool End(QString* e = nullptr) override { return to_->End(e); }
  void Abort() override { to_->Abort(); }

 private:
  RecordingPrinter* to_;
};
