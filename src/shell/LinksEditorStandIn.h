#pragma once
// Stands in for the links editor frmChgLink until the editors are built: it
// opens KEMLINK.DBF at StartRecord (the first record when 0, one blank
// record added to an empty table) and shows that record's fields. Only
// registered under the editor's name when nothing else is.
#include "forms/Forms.h"

class QLabel;

class LinksEditorStandIn : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmChgLink";
  LinksEditorStandIn();

  QLabel* lblRecord = nullptr;  // "record n: field=value ..."
  int ShownRecord() const { return shown_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  int shown_ = 0;
};

// Registers the stand-in as "frmChgLink"; a real window of that name wins.
void RegisterLinksEditorStandIn();
