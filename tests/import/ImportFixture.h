/*
 * Sets up and takes down the state that import tests share: a folder tree filled from Install, and
 * a hook that collects message texts and icons in two lists of equal length. Tests write a data
 * file, run an import, then compare those lists and the table's records with what they expect.
 */
#pragma once
// A program folder with the supplied live tables, DataIn and the import
// template folder; message boxes are recorded, not shown.
#include <QDir>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "import/frmImport1.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "storage/DBFEdit.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyTree(pf.file(QStringLiteral("Install")), storage::Folders().DBFPath));
    QDir().mkpath(storage::Folders().DataInPath);
    QDir().mkpath(storage::Folders().ImportTemplatePath);
    // The hook captures this fixture, so TearDown must clear it before the lists it fills are
    // destroyed.
    basCommon::SetMessageHook([this](const QString& text, basCommon::MsgIcon icon, const QString&) {
      messages << text;
      icons << icon;
    });
  }
  void TearDown() override { basCommon::SetMessageHook({}); }

  void DataFile(const QString& name, const QByteArray& bytes) {
    ASSERT_TRUE(WriteAll(storage::Folders().DataInPath + name, bytes));
  }
  QString Table(const char* name) const { return storage::Folders().DBFPath + QLatin1String(name); }

  // Every record's chosen fields, trimmed and joined by "|".
  static QStringList Records(const QString& path, const QStringList& fields) {
    DBFEdit t;
    // A marker instead of an empty list, so a table that fails to open cannot pass for one without
    // records.
    if (!t.FileOpen(path)) return {QStringLiteral("unreadable")};
    QStringList out;
    for (qint32 r = 1; r <= t.NoRecords; ++r) {
      t.Go(r);
      QStringList v;
      for (const QString& f : fields) v << t.GetData(f).toString().trimmed();
      out << v.join(QLatin1Char('|'));
    }
    t.FileClose();
    return out;
  }

  ProgramFolder pf;
  QStringList messages;
  QList<basCommon::MsgIcon> icons;
  vbmsg::ScopedResponder answers;
};
