#pragma once
// The frame of the editors of one-record tables (setup, handheld print
// settings, company): the window keeps its table open from its load until
// OK, Cancel or View, shows and writes record 1 (appending one blank record
// to an empty table), and closes its table on any unload. Cancel and View
// write nothing; View hands over to the grid viewer, which shows the table
// the opener's table flag names. A table that cannot be opened is reported
// with its name; the window then only closes.
#include <QString>

#include "editing/RecordTable.h"
#include "forms/Forms.h"
#include "forms/TableRequest.h"

class QLabel;
class QPushButton;

namespace forms {
class HoverHint;
}

class frmOneRecord : public Form {
  Q_OBJECT
 public:
  using Request = forms::TableRequest;  // the windows built on this frame take it
  struct Frame {
    const char* name;
    int captionTag;
    const char* table;     // file name in DBFPath
    int width, height;     // twips
    int lowTop;            // the top when too low on the screen; -1: 240 twips above the bottom
    bool emptyPicture;
    bool hintBox;
    const char* helpTopic;
  };
  explicit frmOneRecord(const Frame& frame);

  QPushButton* cmdView = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  QLabel* imgForm = nullptr;
  QLabel* lblHelp = nullptr;  // none in every window

  void cmdCancel_Click();
  void cmdView_Click();
  virtual void cmdOK_Click() = 0;

  // The path of the record's table, and whether it is open.
  QString TablePath() const;
  bool TableOpen() const { return table_.IsOpen(); }

 protected:
  // The frame's load: place, captions, lists (FillLists), help button,
  // the record opened and shown (ShowRecord), raised.
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  virtual void FillLists() {}
  virtual void ShowRecord() = 0;
  // A failure for the operator (or only the trace, while silent).
  virtual bool Silent() const { return false; }
  void ReportTableError();
  void Trace(const char* procedure) const;
  // Places the four buttons along the bottom at top.
  void PlaceButtons(int top, int firstLeft);

  editing::RecordTable table_;
  forms::TableRequest request_;  // what the editor was opened on
  forms::HoverHint* hints_ = nullptr;
  const Frame frame_;
};
