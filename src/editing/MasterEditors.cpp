/*
 * Sets up three table editors on one shared record editor frame and adds the rules in which they
 * differ. Each constructor passes a fixed description of its table, labels, boxes and fields to
 * the frame, and the overrides then act when lists are filled or a box changes. The box numbers in
 * the field rows are the ones the change handlers test, so rows and handlers must be changed
 * together. Box 0 holds the search or key field in all three.
 */
#include "editing/MasterEditors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "configurator/ConfiguratorState.h"
#include "storage/StorageState.h"

using namespace basCommon;

namespace editing {
bool DropBadLastKey(QString& text) {
  // An empty text has no last character to look at, and back() may not be called on it.
  if (text.isEmpty()) return false;
  const QChar c = text.back();
  // Only the end of the text is judged: "12a" becomes "12", while "1a2" stays as it is.
  if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.')) return false;
  text.chop(1);
  return true;
}
}  // namespace editing

namespace {

using Row = frmRecordEditor::Row;
// Takes the place of a box number in a row whose field is edited in the drop-down list; C_STCODE
// alone uses it.
constexpr int kList = frmRecordEditor::kBoundList;

// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid for the frame.
const frmRecordEditor::Params& CustParams() {
  static const frmRecordEditor::Params p{
      frmEditCust::kName, "frmEditCust", 8201, "KEMCUST.DBF", 1, 8218, "C_SEARCH", "C_NAME", 8217, 8216,
      "Customers32x32-16M.ico", 7500, 495, "Master_Tables.htm", true,
      "To directly move to a specific record, select the Search value from the droplist.",
      "Display Help documentation about the Customer table.",
      {{8203, "lblC_Code", 1, "C_CODE", "Unique code for each customer. This field is often called the ‘Customer Number’"},
       {8211, "lblC_Contact", 9, "C_CONTACT", "Customer contact person"},
       {8205, "lblC_Name", 3, "C_NAME", "Customer Name"},
       {8204, "lblC_Phone", 2, "C_PHONE", "Customer telephone number"},
       {8207, "lblC_Address1", 5, "C_ADDRESS1", "Customer address line 1"},
       {8208, "lblC_Address2", 6, "C_ADDRESS2", "Customer address line 2"},
       {8209, "lblC_City", 7, "C_CITY", "Customer city"},
       {8210, "lblC_State", 8, "C_STATE", "Customer State"},
       {8206, "lblC_Zip", 4, "C_ZIP", "Customer postal zip code"},
       {8212, "lblC_PayTerms", 10, "C_PAYTERMS", "Customer payment terms"},
       {8213, "lblC_ShipVia", 11, "C_SHIPVIA", "Customer’s preferred method of shipping"},
       {8214, "lblC_STCode", kList, "C_STCODE", nullptr},
       {8202, "lblC_Search", 0, "C_SEARCH",
        "The default search field for the customer. This will usually be a field, such as Customer Code, Name, or "
        "Phone Number, that is also in another field on this table."}},
      {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, kList, 0}};
  return p;
}

const frmRecordEditor::Params& ItemParams() {
  static const frmRecordEditor::Params p{
      frmEditItem::kName, "frmEditItem", 8401, "KEMITEM.DBF", 1, 8414, "I_SEARCH", "I_DESC1", 8413, 8410,
      "Items48x48-16M.ico", 7380, 735, "Master_Tables.htm", true,
      "To directly move to a specific record, select the Search value from the droplist.",
      "Display Help documentation about the Item table.",
      {{8403, "lblI_ItemCode", 1, "I_ITEMCODE",
        "Unique code for each item. This is often called the ‘Item Number’, or ‘Stock Number’, or ‘SKU’."},
       {8404, "lblI_Barcode", 2, "I_BARCODE",
        "Unique code for each item that will be scanned from a bar code. This field will most often be the UPC code "
        "or Item Code. This field can be blank if barcodes are not used."},
       {8406, "lblI_Desc1", 3, "I_DESC1", "Item Description"},
       {8408, "lblI_Price", 4, "I_PRICE", "Item price per Unit of Measure"},
       {8407, "lblI_UM", 5, "I_UM", "Unit of measure, such as ‘EACH’ or ‘CASE’"},
       {8402, "lblI_Search", 0, "I_SEARCH",
        "The default search field for the item. This will usually be a value, such as Item Code or Item "
        "Description, that is in another field in this table."}},
      {4, 5, 3, 2, 1, 0}};
  return p;
}

const frmRecordEditor::Params& STaxParams() {
  static const frmRecordEditor::Params p{
      frmEditSTax::kName, "frmEditStax", 8601, "KEMSTAX.DBF", 0, 8610, "ST_CODE", "ST_DESC", 8609, 8606,
      nullptr, 7500, 495, "Sales_Tax.htm", false,
      "To directly move to a specific record, select the Sales Tax Code from the droplist.",
      "Display Help documentation about Sales Tax.",
      {{8602, "lblST_Code", 0, "ST_CODE", "Unique code for each Sales Tax record."},
       {8604, "lblST_Desc", 1, "ST_DESC", "Description of the Sales Tax record"},
       {8605, "lblST_Rate", 2, "ST_RATE", "The Sales Tax rate can contain up to five decimals."}},
      {2, 1, 0}};
  return p;
}

// Writes back only when a character was dropped, since setText moves the caret to the end and
// clears the undo history; a valid edit in the middle is left undisturbed.
void DropBadKey(QLineEdit* e) {
  QString t = e->text();
  if (editing::DropBadLastKey(t)) {
    e->setText(t);
    e->setCursorPosition(int(t.size()));
  }
}

}  // namespace

frmEditCust::frmEditCust() : frmRecordEditor(CustParams()) {}

void frmEditCust::FillLists() {
  Trace("FillLists");
  cboBound->clear();
  // The blank entry does not count towards any, so a tax table without records still ends with the
  // list disabled.
  cboBound->addItem(QString());
  bool any = false;
  if (table_.Open(storage::Folders().DBFPath + QStringLiteral("KEMSTAX.DBF"))) {
    for (qint32 r = 1; r <= table_.Count(); ++r) {
      // A record that cannot be reached ends the reading; the codes added before it stay in the
      // list.
      if (!table_.Go(r)) break;
      cboBound->addItem(table_.Text(QStringLiteral("ST_CODE")));
      any = true;
    }
  } else {
    ReportTableError();
  }
  table_.Close();
  if (!any) {
    cboBound->setProperty("kem_list_on", false);
    cboBound->setEnabled(false);
    // 11 is the place of the C_STCODE row in CustParams counted from 0, not a box number: box 11
    // belongs to C_SHIPVIA.
    labels[11]->setEnabled(false);
  }
}

void frmEditCust::OnFieldChange(int index) {
  const struct {
    int box;
    const char* by;
  } feeds[] = {{1, "Code"}, {3, "Company"}, {2, "Phone"}};
  // With CustSearchBy "company", a change in box 3 copies the name to Search, and one in box 1 or
  // 2 copies nothing. Box 0 is in no feed, so a Search text typed by hand stays until the feeding
  // box changes again.
  for (const auto& f : feeds)
    if (index == f.box && configurator::State().CustSearchBy.compare(QLatin1String(f.by), Qt::CaseInsensitive) == 0)
      txtField[0]->setText(txtField[f.box]->text());
}

frmEditItem::frmEditItem() : frmRecordEditor(ItemParams()) {}

void frmEditItem::OnFieldChange(int index) {
  // ItemSearchBy can equal only one of the two words, so at most one box feeds Search.
  if (index == 1 && configurator::State().ItemSearchBy.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0)
    txtField[0]->setText(txtField[1]->text());
  if (index == 3 && configurator::State().ItemSearchBy.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0)
    txtField[0]->setText(txtField[3]->text());
  if (index == 4) DropBadKey(txtField[4]);
}

frmEditSTax::frmEditSTax() : frmRecordEditor(STaxParams()) {}

void frmEditSTax::OnFieldChange(int index) {
  // A rate typed as "7.5%" goes back to "7.5"; the code and description boxes take any character.
  if (index == 2) DropBadKey(txtField[2]);
}
