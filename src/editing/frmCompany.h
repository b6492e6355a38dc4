#pragma once
// "Edit Company Details": the one record of KEMCOMP.DBF, the company's name,
// five further lines and three footnotes, box i showing field i + 1. The
// load sets CompanyName to the shown name trimmed; OK stores every box
// trimmed and sets CompanyName to the name box as typed. Opened modeless
// from the main window's Edit menu, the viewers, the Configurator and the
// Quick Start guide, on the company table.
#include <QList>

#include "editing/frmOneRecord.h"

class QLineEdit;

class frmCompany : public frmOneRecord {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmCompany";
  frmCompany();

  QList<QLabel*> labels;
  QList<QLineEdit*> txtField;  // 0 to 8

  void cmdOK_Click() override;

 protected:
  void Form_Load() override;
  void ShowRecord() override;

 private:
  void UpdateData();
  void txtField_Change(int index);
  int Limit(int index);
};
