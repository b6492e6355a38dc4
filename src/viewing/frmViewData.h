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
#include "viewing/RecordViewFrame.h"

class QScrollBar;

class frmViewData : public RecordViewFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmViewData";
  frmViewData();

  QScrollBar* vsbVScroll = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdGridView = nullptr;

  DBFEdit& Table() { return table_; }

  bool DisplayFields(const QString& path);
  void DisplayFriendlyFieldNames();
  void DisplayData() override;

  void cmdEdit_Click();
  void cmdGridView_Click();
  void cmdHelp_Click();
  void vsbVScroll_Change(int value);

  static QString HelpTopic();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  int ShownFields() const;
  void SetUpScrollBar();
};

void RegisterViewDataWindow();
