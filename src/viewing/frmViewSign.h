#pragma once
// "View Signatures": the orders whose customer signature has arrived from
// the handhelds, one at a time, with order code, customer code, bill-to
// name, phone and order date beside the signature picture. It browses a
// copy of the order headers (SIGN.DBF) reduced to the orders with a
// picture, made when it opens and deleted when it closes.
//
// Opened modally by the main window's View, Orders, Signatures.
#include <QList>

#include "forms/Forms.h"
#include "storage/DBFEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class frmViewSign : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmViewSign";
  frmViewSign();

  QWidget* picFields = nullptr;
  QList<QLabel*> lblOrHdr;
  QList<QLineEdit*> txtOrHdr;
  QLabel* imgSign = nullptr;
  QWidget* picDummy = nullptr;
  QPushButton* cmdFirst = nullptr;
  QPushButton* cmdPrevious = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdLast = nullptr;
  QLabel* lblCount = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdOK = nullptr;
  QLabel* imgForm = nullptr;

  void DisplayFields(const QString& path);
  void DisplayData();

  void cmdFirst_Click() { Move("cmdFirst_Click", -1); }
  void cmdPrevious_Click() { Move("cmdPrevious_Click", -3); }
  void cmdNext_Click() { Move("cmdNext_Click", -4); }
  void cmdLast_Click() { Move("cmdLast_Click", -2); }
  void cmdOK_Click();
  void cmdHelp_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void Move(const char* handler, qint32 code);
  qint32 Records() const;
  DBFEdit table_;
};

void RegisterViewSignWindow();
