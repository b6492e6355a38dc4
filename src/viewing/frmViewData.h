#pragma once
// "View <table>": one record of one PC table at a time, a caption and a
// read-only box per field, a counter, first / previous / next / last, View
// Table (the grid viewer at this record) and, for the eight master and
// setup tables, Edit (the table's editor at this record). It never writes
// to the table. The table flag in force when it loads chooses the table;
// StartRecord the record it opens at.
//
// Opened without blocking by the table chooser, the main window's table
// menu entries and the grid viewer's View Records.
#include <QList>

#include "forms/Forms.h"
#include "storage/DBFEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

class frmViewData : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmViewData";
  frmViewData();

  QWidget* picFields = nullptr;
  QList<QLabel*> lblOrHdr;
  QList<QLineEdit*> txtOrHdr;
  QScrollBar* vsbVScroll = nullptr;
  QWidget* picDummy = nullptr;
  QPushButton* cmdFirst = nullptr;
  QPushButton* cmdPrevious = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdLast = nullptr;
  QLabel* lblCount = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdGridView = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdHelp = nullptr;
  QLabel* imgForm = nullptr;

  DBFEdit& Table() { return table_; }

  bool DisplayFields(const QString& path);
  void DisplayFriendlyFieldNames();
  void DisplayData();

  void cmdFirst_Click() { Move("cmdFirst_Click", -1); }
  void cmdPrevious_Click() { Move("cmdPrevious_Click", -3); }
  void cmdNext_Click() { Move("cmdNext_Click", -4); }
  void cmdLast_Click() { Move("cmdLast_Click", -2); }
  void cmdEdit_Click();
  void cmdGridView_Click();
  void cmdOK_Click();
  void cmdHelp_Click();
  void vsbVScroll_Change(int value);

  static QString HelpTopic();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void Move(const char* handler, qint32 code);
  int ShownFields() const;
  void SetUpScrollBar();
  DBFEdit table_;
};

void RegisterViewDataWindow();
