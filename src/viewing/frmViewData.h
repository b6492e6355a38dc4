#pragma once
// "View <table>": one record of one PC table at a time, a caption and a
// read-only box per field, a counter, first / previous / next / last, View
// Table (the grid viewer at this record) and, for the eight master and
// setup tables, Edit (the table's editor at this record). It never writes
// to the table. Its open request (forms/TableRequest.h) chooses the table
// by its flag and the record by StartRecord.
//
// Opened without blocking by the table chooser, the main window's table
// menu entries and the grid viewer's View Records.
#include "forms/TableRequest.h"
#include "viewing/RecordViewFrame.h"

class QScrollBar;

class frmViewData : public RecordViewFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmViewData";
  using Request = forms::TableRequest;
  frmViewData();

  QScrollBar* vsbVScroll = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdGridView = nullptr;

  DBFEdit& Table() { return table_; }
  const forms::TableRequest& OpenedOn() const { return request_; }

  bool DisplayFields(const QString& path);
  void DisplayFriendlyFieldNames();
  void DisplayData() override;

  void cmdEdit_Click();
  void cmdGridView_Click();
  void cmdHelp_Click();
  void vsbVScroll_Change(int value);

  QString HelpTopic() const;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  int ShownFields() const;
  void SetUpScrollBar();

  forms::TableRequest request_;
};

void RegisterViewDataWindow();
