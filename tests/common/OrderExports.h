#pragma once
// The office's exports of the order codes, driven as the operator runs
// them, for the stories that count every order once over the exports: the
// Export QuickButton's "Day" activity (day.xor: DAY.txt, TAB, H_ORDCODE;
// the emptying of the order tables answered Yes) and File > Export of
// H_ORDCODE to ORDERS.txt. The export windows must be registered, the
// QuickButtons' too for the QuickButton.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "export/frmExport1.h"
#include "forms/ExportRequest.h"
#include "forms/Forms.h"
#include "quickbuttons/ActivityTemplate.h"
#include "quickbuttons/frmQBExport.h"
#include "storage/StorageState.h"

namespace orderexports {

// The order codes of an export file, a line each (none where there is no
// file).
inline QStringList CodesIn(const QString& file) {
  QStringList codes;
  for (const QString& line : QString::fromLatin1(ReadAll(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    codes << line.trimmed();
  return codes;
}

// The QuickButton's "Day" activity and its template, in the folders of
// the program folder.
inline void WriteDayActivity() {
  for (const QString& dir : {storage::Folders().DataOutPath, storage::Folders().ExportTemplatePath,
                             storage::Folders().QuickButtonsPath})
    ASSERT_TRUE(QDir().mkpath(dir));
  ASSERT_TRUE(WriteAll(storage::Folders().ExportTemplatePath + "day.xor", "Filename=DAY\r\nTAB\r\nH_ORDCODE\r\n"));
  ASSERT_TRUE(ActivityTemplate::Write(ActivityTemplate::Kind::Export, QStringLiteral("Day"),
                                      QStringLiteral("day.xor"), QString()));
}

// The day's export by its QuickButton, the order tables emptied after it:
// the order codes it wrote (none when it wrote no file).
inline QStringList ByQuickButton() {
  const QString file = storage::Folders().DataOutPath + "DAY.txt";
  QFile::remove(file);
  frmQBExport* f = forms::Load<frmQBExport>();
  EXPECT_TRUE(f);
  if (!f) return {};
  f->Show();
  f->cboMaster->setCurrentIndex(f->cboMaster->findText(QStringLiteral("Day")));
  f->cboMaster_Click();
  f->cmdOK->click();  // the emptying answered Yes
  forms::Unload(QStringLiteral("frmQBExport"));
  return CodesIn(file);
}

// File > Export of the order codes, the window left as the export leaves
// it: OK clicked on ORDERS, TAB, H_ORDCODE.
inline void FromTheMenu() {
  ASSERT_TRUE(QDir().mkpath(storage::Folders().DataOutPath));
  frmExport1* f = forms::Load<frmExport1>(forms::ExportRequest{});
  ASSERT_TRUE(f);
  f->txtExpFile->setText(QStringLiteral("ORDERS"));
  f->optTAB->click();
  for (QListWidgetItem* i : f->lstAvailable->findItems(QStringLiteral("H_ORDCODE"), Qt::MatchExactly))
    i->setSelected(true);
  f->cmdAdd1->click();
  f->cmdOK->click();
}

// The same, the window closed after it: the codes it wrote (none when it
// wrote no file).
inline QStringList CodesFromTheMenu() {
  const QString file = storage::Folders().DataOutPath + "ORDERS.txt";
  QFile::remove(file);
  FromTheMenu();
  forms::Unload(QStringLiteral("frmExport1"));
  return CodesIn(file);
}

}  // namespace orderexports
