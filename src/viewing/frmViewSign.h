#pragma once
// "View Signatures": the orders whose customer signature has arrived from
// the handhelds, one at a time, with order code, customer code, bill-to
// name, phone and order date beside the signature picture. It browses a
// copy of the order headers (SIGN.DBF) reduced to the orders with a
// picture, made when it opens and deleted when it closes.
//
// Opened modally by the main window's View, Orders, Signatures.
#include "viewing/RecordViewFrame.h"

class frmViewSign : public RecordViewFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmViewSign";
  frmViewSign();

  QLabel* imgSign = nullptr;

  void DisplayFields(const QString& path);
  void DisplayData() override;

  void cmdHelp_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  qint32 Records() const;
};

void RegisterViewSignWindow();
