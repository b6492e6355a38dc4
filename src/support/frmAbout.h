#pragma once
// "About KEM Plovix PC": what the installation consists of (program version,
// operating system, Palm Desktop and HotSync Manager versions, the four
// folders) and the maker's contact details. The operator prints it, mails
// it to the maker's support address, opens the event log (Program Log) and
// the maker's web page. Help, About shows it modally over the main window;
// the note editor loads it unseen to take the same nine values and unloads
// it again.
#include "forms/Forms.h"

class QLabel;
class QPushButton;

class frmAbout : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmAbout";
  frmAbout();

  QLabel *lblVersion = nullptr, *lblAddress = nullptr, *lblWeb = nullptr, *lblSysInfo = nullptr;
  QLabel* imgLogo = nullptr;
  // The nine rows: caption labels and their values, top to bottom.
  QLabel *lblKEMVer, *lblOSName, *lblOSVer, *lblPalmDTVer, *lblHotsyncVer, *lblAppPath, *lblDBFPath,
      *lblDataInPath, *lblDataOutPath;
  QLabel *lblKEMVer1, *lblOSName1, *lblOSVer1, *lblPalmDTVer1, *lblHotsyncVer1, *lblAppPath1, *lblDBFPath1,
      *lblDataInPath1, *lblDataOutPath1;
  QPushButton *cmdEventLog = nullptr, *cmdPrint = nullptr, *cmdEMail = nullptr, *cmdOK = nullptr;

  // The nine rows as system information lines (caption padded to 30).
  QStringList SystemInfoLines() const;

  void cmdOK_Click();
  void cmdPrint_Click();
  void cmdEMail_Click();
  void cmdEventLog_Click();
  void lblWeb_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QList<QPair<QLabel*, QLabel*>> Rows() const;
};

void RegisterSupportWindows();
