#pragma once
// The editors of the customer, item and sales tax tables, each the record
// editor frame with its own boxes and rules:
//  - frmEditCust (KEMCUST.DBF): the sales tax code list from KEMSTAX.DBF,
//    and the Search box fed by Code, Company or Phone as CustSearchBy says;
//  - frmEditItem (KEMITEM.DBF): the Search box fed by Code or Description
//    as ItemSearchBy says, and a price box that drops a last typed
//    character other than a digit, comma or point;
//  - frmEditSTax (KEMSTAX.DBF): the same rule for its rate box.
// Opened modeless from the main window's Edit menu, the Configurator and
// the viewers' Edit buttons, with the table's flag set.
#include "editing/frmRecordEditor.h"

class frmEditCust : public frmRecordEditor {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmEditCust";
  frmEditCust();

 protected:
  void FillLists() override;
  void OnFieldChange(int index) override;
};

class frmEditItem : public frmRecordEditor {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmEditItem";
  frmEditItem();

 protected:
  void OnFieldChange(int index) override;
};

class frmEditSTax : public frmRecordEditor {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmEditSTax";
  frmEditSTax();

 protected:
  void OnFieldChange(int index) override;
};

namespace editing {
// The key rule of the price and rate boxes: a last character that is not
// a digit, "," or "." goes. True when it removed one.
bool DropBadLastKey(QString& text);
}  // namespace editing
