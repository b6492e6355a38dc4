#pragma once
// The frame of the editors of many-record tables (customers, items, sales
// tax): one record at a time in boxes bound by their Tag to the table's
// fields, a lookup list of every record, four navigation buttons, Add,
// Delete, OK, Cancel and View. The table stays open from load to close.
//
// A move, a lookup pick, Add and OK first write the shown record back, but
// only when the operator changed something; a blank key refuses (the
// editor's message) and the window stays on the record. A record added by
// Add reaches the table only when it is written with its values; closing
// the window without writing it leaves the table as it was. While the table is empty the boxes are disabled until Add.
// A table failure is reported with the table's name; the window stays
// usable. Opened modeless on a table request with its flag set and StartRecord at the
// record to open at (0: the first).
#include <QList>
#include <QString>

#include "editing/RecordTable.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class HoverHint;
}

class frmRecordEditor : public Form {
  Q_OBJECT
 public:
  using Request = forms::TableRequest;  // the windows built on this frame take it
  static constexpr int kBoundList = -1;  // the row of the bound drop-down list
  struct Row {
    int labelTag;
    const char* labelName;
    int box;  // txtField index, or kBoundList
    const char* field;
    const char* hint;  // nullptr: none
  };
  struct Params {
    const char* name;
    const char* traceName;
    int captionTag;
    const char* table;
    int keyBox;
    int blankKeyMessage;
    const char* lookupKey;
    const char* lookupDesc;
    int findTag, lookupTag;
    const char* picture;  // nullptr: none
    int pictureTop, pictureSize;
    const char* helpTopic;
    bool cancelRefreshesSummary;
    const char* findHint;
    const char* helpHint;
    QList<Row> rows;          // top to bottom
    QList<int> controlOrder;  // boxes in the order they are visited
  };
  explicit frmRecordEditor(const Params& params);

  QGroupBox* frFind = nullptr;
  QLabel* lblLookup = nullptr;
  QComboBox* cboLookup = nullptr;
  QLabel* lblHelp = nullptr;
  QList<QLineEdit*> txtField;
  QComboBox* cboBound = nullptr;  // the bound list, when the editor has one
  QList<QLabel*> labels;          // by row
  QLabel* lblCount = nullptr;
  QPushButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr;
  QPushButton *cmdAdd = nullptr, *cmdDelete = nullptr;
  QPushButton *cmdView = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
  QLabel* imgForm = nullptr;

  void UpdateLookup();
  void DisplayData();
  // -1 written (or nothing to write), 0 refused.
  qint16 UpdateData();
  void cboLookup_Click(int index);
  void cmdFirst_Click() { Move(-1, "cmdFirst_Click"); }
  void cmdPrevious_Click() { Move(-3, "cmdPrevious_Click"); }
  void cmdNext_Click() { Move(-4, "cmdNext_Click"); }
  void cmdLast_Click() { Move(-2, "cmdLast_Click"); }
  void cmdAdd_Click();
  void cmdDelete_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdView_Click();
  // The window itself took the focus (no control of it holds it).
  void Form_GotFocus();

  qint32 RecordCount() const { return table_.Count(); }
  qint32 CurrentRecord() const { return table_.Current(); }

 protected:
  void focusInEvent(QFocusEvent* e) override {
    Form::focusInEvent(e);
    Form_GotFocus();
  }
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  // The editor's lists, before its table opens (the frame's object is free).
  virtual void FillLists() {}
  // Between the typing limit and the OK rule of a box's change.
  virtual void OnFieldChange(int index) { Q_UNUSED(index); }
  void Trace(const char* procedure) const;
  void ReportTableError();

  editing::RecordTable table_;
  forms::TableRequest request_;  // what the editor was opened on
  const Params params_;

 private:
  void txtField_Change(int index);
  void Move(qint32 to, const char* procedure);
  void SetBoxesEnabled(bool on);
  void SizeBoxes();
  QList<QWidget*> Bound() const;
  bool FillingLookup = false;
  bool changed_ = false;  // the operator changed the shown record
  forms::HoverHint* hints_ = nullptr;
};
