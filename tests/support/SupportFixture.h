/*
 * Gives a test of the support windows its own data folder and puts recorders where the printer and
 * the desktop's mail program would be. SetUp sets the folder paths before it installs the hooks,
 * whose lambdas reach back into the fixture. TearDown unloads the windows while hooks and folder
 * still stand, then clears the hooks and lets the folder go last.
 */
#pragma once
// A program folder with its data folder, the messages recorded instead of
// shown, a printer that records its lines and fonts, and a mail opener that
// keeps the link it was given.
#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "ServiceHooks.h"
#include "ProgramFolder.h"
#include "forms/Forms.h"
#include "platform/MsgBox.h"
#include "storage/StorageState.h"
#include "forms/LinePrinter.h"
#include "support/Mail.h"
#include "support/frmAbout.h"

struct PrintedLine {
  QString text, family;
  int points = 0;
  bool bold = false, underline = false;
};

class RecordingPrinter : public lineprint::LinePrinter {
 public:
  // The list belongs to the caller and must outlive the printer, which adds to it in End.
  explicit RecordingPrinter(QList<PrintedLine>* out, bool present) : out_(out), present_(present) {}
  bool Begin(QString* error) override {
    if (!present_ && error) *error = QStringLiteral("no printer");
    return present_;
  }
  void SetFont(const QString& family, int points, bool bold, bool underline) override {
    // The font is kept as a line without text; PrintLine copies it and fills in the text.
    font_ = {QString(), family, points, bold, underline};
  }
  bool PrintLine(const QString& text, QString*) override {
    PrintedLine l = font_;
    l.text = text;
    pending_ << l;
    return true;
  }
  bool NewPage(QString*) override { return true; }
  bool End(QString*) override {
    *out_ += pending_;
    return true;
  }
  // Lines wait in pending_ until End, so an aborted job leaves nothing in the caller's list.
  void Abort() override { pending_.clear(); }

 private:
  QList<PrintedLine>* out_;
  bool present_;
  PrintedLine font_;
  QList<PrintedLine> pending_;
};

class SupportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSupportWindows();
    pf = std::make_unique<ProgramFolder>();
    // Starting from the current folders keeps the paths not set here, such as AppPath.
    storage::FolderPaths folders = storage::Folders();
    folders.DBFPath = pf->path() + "DBFFiles/";
    folders.DataInPath = pf->path() + "DataIn/";
    folders.DataOutPath = pf->path() + "DataOut/";
    storage::ReplaceFolders(folders);
    QDir().mkpath(storage::Folders().DBFPath);
    // The flag is read when a printer is made, so a test can change it between two printouts.
    lineprint::SetPrinterFactory([this] { return std::make_unique<RecordingPrinter>(&printed, printerPresent); });
    support::SetMailOpener([this](const QUrl& url) {
      links << url;
      return mailAccepts;
    });
  }
  void TearDown() override {
    forms::UnloadAllExcept({});
    lineprint::SetPrinterFactory({});
    lineprint::SetPrintDialog({});
    support::SetMailOpener({});
    pf.reset();
  }
  QString NotesPath() const { return storage::Folders().DBFPath + "Notes.dat"; }

  std::unique_ptr<ProgramFolder> pf;
  ServiceHooks hooks;
  QList<PrintedLine> printed;
  bool printerPresent = true;
  QList<QUrl> links;
  bool mailAccepts = true;
};
