/*
 * Gives a test its own program folder: SetUp copies the Install tree into the table folder, then
 * makes the data and template folders so that Write can put files there. Records reads a table
 * back one field at a time, and Prompts returns the messages collected so far.
 */
#pragma once
// A program folder with the supplied live tables and every template folder;
// message boxes are recorded and answered (Yes unless told otherwise).
#include <QDir>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/StorageState.h"

class QBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyTree(pf.file(QStringLiteral("Install")), storage::Folders().DBFPath));
    for (const QString& f :
         {storage::Folders().DataInPath, storage::Folders().ImportTemplatePath, storage::Folders().ExportTemplatePath,
          storage::Folders().ClearPCTemplatePath, storage::Folders().QuickButtonsPath,
          storage::Folders().UnattendedHotsyncPath, storage::Folders().UploadTemplatePath,
          storage::Folders().DownloadTemplatePath, storage::Folders().BackupPath})
      QDir().mkpath(f);
  }

  static void Write(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(WriteAll(path, bytes)); }
  QStringList Prompts() const { return answers.prompts(); }

  // Every record's field, trimmed.
  static QStringList Records(const QString& path, const QString& field) {
    DBFEdit t;
    if (!t.FileOpen(path)) return {QStringLiteral("unreadable")};
    QStringList out;
    // Records count from 1, so the loop includes NoRecords. An empty table gives an empty list,
    // which stays distinct from "unreadable".
    for (qint32 r = 1; r <= t.NoRecords; ++r) {
      t.Go(r);
      out << t.GetData(field).toString().trimmed();
    }
    t.FileClose();
    return out;
  }

  ProgramFolder pf;
  int answer = vbmsg::vbYes;
  // Reads answer at each message, so a test can change it midway.
  vbmsg::ScopedResponder answers{[this](const vbmsg::Call&) { return answer; }};
};
