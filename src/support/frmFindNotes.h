#pragma once
// "Find Notes": every note of Notes.dat in a grid, one row a note; a header
// click sorts by that column (numbers, dates or text, each column keeping
// its own direction), a double click opens the note in the note editor, New
// starts a new one. The Notes menu entry and hotspot open it; the editor
// opens it again after a save. Finder and editor are never open together.
#include "forms/Forms.h"

class QLabel;
class QPushButton;
class vbalGrid;

class frmFindNotes : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmFindNotes";
  frmFindNotes();

  vbalGrid* FG1 = nullptr;
  QLabel *lblHelp = nullptr, *imgForm = nullptr;
  QPushButton *cmdNew = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

  void FG1_ColumnClick(int column);
  void FG1_DblClick(int row, int column);
  void cmdNew_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  qint32 lastNote_ = 0;  // the last record listed
};
