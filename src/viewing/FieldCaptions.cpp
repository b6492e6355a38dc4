/*
 * Turns raw table field names into the words shown to the user, from constant tables held in this
 * file. A request's flags select one table, a linear search finds the field in it, and the two
 * public functions take either the grid header or the record label from the entry found. Nothing
 * is allocated or changed for the tables, so the entry pointers passed between the functions stay
 * valid for the whole run. A new table needs its entries, and a place in both parallel arrays of
 * ForFlags.
 */
#include "FieldCaptions.h"


namespace captions {
namespace {

// clang-format off
const Entry kOrHdr[] = {
    {"H_ORDCODE", "Order Code", nullptr},
    {"H_CUSTCODE", "Customer Code", nullptr},
    {"H_BILLNAME", "BillTo Name", nullptr},
    {"H_CUSTFONE", "Customer Phone", nullptr},
    {"H_CUST_PO", "Customer PO#", nullptr},
    {"H_ORDDATE", "Date Created", nullptr},
    {"H_ORDTIME", "Time Created", nullptr},
    {"H_SHIPVIA", "Ship Via", nullptr},
    {"H_PAYTERMS", "Payment Terms", nullptr},
    {"H_BILLADD1", "BillTo Address 1", nullptr},
    {"H_BILLADD2", "BillTo Address 2", nullptr},
    {"H_BILLCITY", "BillTo City", nullptr},
    {"H_BILLST", "BillTo State", nullptr},
    {"H_BILLZIP", "BillTo Zip", nullptr},
    {"H_SHIPNAME", "ShipTo Name", nullptr},
    {"H_SHIPADD1", "ShipTo Address 1", nullptr},
    {"H_SHIPADD2", "ShipTo Address 2", nullptr},
    {"H_SHIPCITY", "ShipTo City", nullptr},
    {"H_SHIPST", "ShipTo State", nullptr},
    {"H_SHIPZIP", "ShipTo Zip", nullptr},
    {"H_SHIPDATE", "Shipping Date", nullptr},
    {"H_LASTLINE", "Last Item Line #", nullptr},
    {"H_DISCOUNT", "Customer Discount", nullptr},
    {"H_DISCTYPE", "Discount Type", nullptr},
    {"H_NUMLINES", "Number of Order Lines", nullptr},
    {"H_TOTITEMS", "Total $ of Items", nullptr},
    {"H_TOTTOTAL", "Total $ of Order", nullptr},
    {"H_CHG1DESC", "Charge 1 Description", "Additional Charge 1 Description:"},
    {"H_CHG1AMT", "Charge 1 $ Amount", "Additional Charge 1 $ Amount:"},
    {"H_CHG1TYP", "Charge 1 Type", "Additional Charge 1 Type:"},
    {"H_CHG2DESC", "Charge 2 Description", "Additional Charge 2 Description:"},
    {"H_CHG2AMT", "Charge 2 $ Amount", "Additional Charge 2 $ Amount:"},
    {"H_CHG2TYP", "Charge 2 Type", "Additional Charge 2 Type:"},
    {"H_CHG3DESC", "Charge 3 Description", "Additional Charge 3 Description:"},
    {"H_CHG3AMT", "Charge 3 $ Amount", "Additional Charge 3 $ Amount:"},
    {"H_CHG3TYP", "Charge 3 Type", "Additional Charge 3 Type:"},
    {"H_CHG4DESC", "Charge 4 Description", "Additional Charge 4 Description:"},
    {"H_CHG4AMT", "Charge 4 $ Amount", "Additional Charge 4 $ Amount:"},
    {"H_CHG4TYP", "Charge 4 Type", "Additional Charge 4 Type:"},
    {"H_CHG4CODE", "Charge 4 Code", "Additional Charge 4 Code:"},
    {"H_CHG4REF", "Charge 4 Reference", "Additional Charge 4 Reference:"},
    {"H_CHG4CDES", "Charge 4 Card Description", "Additional Charge 4 Card Description:"},
    {"H_CHG4CDAT", "Charge 4 Expiration Date", "Additional Charge 4 Expiration Date:"},
    {"H_CHG4CNAM", "Charge 4 Card holder's Name", "Additional Charge 4 Card holder's Name:"},
    {"H_TOTCHARG", "Total $ of Additional Charges", nullptr},
    {"H_PRT_STAT", "Print Status", nullptr},
    {"H_STCODE", "Sales Tax Code", nullptr},
    {"H_STTYPE", "Sales Tax Type", nullptr},
    {"H_STDESC", "Sales Tax Description", nullptr},
    {"H_STRATE", "Sales Tax Rate", nullptr},
    {"H_STAXNUM", "# Uncalculated Sales Tax Items", nullptr},
    {"H_TOTTAX", "Total $ of Taxable Items", nullptr},
    {"H_DATE", "Date Changed", nullptr},
    {"H_TIME", "Time Changed", nullptr},
    {"H_DATE2", "Date Printed", nullptr},
    {"H_TIME2", "Time Printed", nullptr},
};
// A label of its own is given where the header alone would be too short beside a single record:
// L_QTY is "Quantity" over a column and "Order Quantity:" in a record. With nullptr, as for
// L_ITEMCODE, the label becomes "Item Code:".
const Entry kOrLin[] = {
    {"L_ORDCODE", "Order Code", nullptr},
    {"L_BARCODE", "Barcode", "Item Barcode:"},
    {"L_CUSTCODE", "Customer Code", nullptr},
    {"L_ITEMCODE", "Item Code", nullptr},
    {"L_NUMBER", "Line Number", "Item Line Number:"},
    {"L_KEY", "Unique Key", nullptr},
    {"L_ITEMDES1", "Item Description", nullptr},
    {"L_QTY", "Quantity", "Order Quantity:"},
    {"L_QTY_UM", "Unit of Measure", "Order Unit of Measure:"},
    {"L_PRICE", "Price", "Line Item Price:"},
    {"L_TOTPRICE", "Extended Price", nullptr},
    {"L_PRIC_SRC", "Price Source", nullptr},
    {"L_PRICEREF", "Reference Price", nullptr},
    {"L_STRATE", "Sales Tax Rate", nullptr},
    {"L_DATE", "Date Ordered", "Date Item Ordered:"},
    {"L_TIME", "Time Ordered", "Time Item Ordered:"},
    {"L_SOURCE", "Source Code", nullptr},
};
// Shares A_DATE, A_TIME and A_MACH_ID with the line audit below. The labels differ ("Order Delete
// Date:" here, "Item Delete Date:" there), so a field name alone does not settle its caption; the
// table flag must be known too.
const Entry kOrHdrAudt[] = {
    {"A_ORDCODE", "Order Code", nullptr},
    {"A_CUSTCODE", "Customer Code", nullptr},
    {"A_TOTTOTAL", "Total $ of Order", nullptr},
    {"A_PRT_STAT", "Print Status", nullptr},
    {"A_DELTYPE", "Delete Type", nullptr},
    {"A_DATE", "Delete Date", "Order Delete Date:"},
    {"A_TIME", "Delete Time", "Order Delete Time:"},
    {"A_MACH_ID", "Machine ID", nullptr},
};
const Entry kOrLinAudt[] = {
    {"A_KEY", "Line Item Key", nullptr},
    {"A_ITEMCODE", "Item COde", nullptr},
    {"A_DATE", "Delete Date", "Item Delete Date:"},
    {"A_TIME", "Delete Time", "Item Delete Time:"},
    {"A_MACH_ID", "Machine ID", nullptr},
};
const Entry kHHTotals[] = {
    {"TH_NUMHEAD", "# Headers", "# Order Headers:"},
    {"TH_NUMLINE", "# Lines", "# Order Lines:"},
    {"TH_DOL_LIN", "Total $ of Order Lines", nullptr},
    {"TH_MACHINE", "Machine ID", nullptr},
    {"TH_LASTONU", "Last Order Number", nullptr},
    {"TH_DATE", "Date", nullptr},
    {"TH_TIME", "Time", nullptr},
    {"TH_EVENT", "Event", nullptr},
};
// The record labels shift the word "Name": C_NAME is labelled "Company:" and C_CONTACT "Name:",
// while the grid headers are "Name" and "Contact Name". Keep header and label of both entries in
// step when editing one.
const Entry kCust[] = {
    {"C_SEARCH", "Search Value", nullptr},
    {"C_CODE", "Code", nullptr},
    {"C_PHONE", "Phone", nullptr},
    {"C_NAME", "Name", "Company:"},
    {"C_ZIP", "Zip", nullptr},
    {"C_ADDRESS1", "Address 1", "Address Line 1:"},
    {"C_ADDRESS2", "Address 2", "Address Line 2:"},
    {"C_CITY", "City", nullptr},
    {"C_STATE", "State", nullptr},
    {"C_CONTACT", "Contact Name", "Name:"},
    {"C_PAYTERMS", "Payment Terms", nullptr},
    {"C_SHIPVIA", "Ship Via", nullptr},
    {"C_STCODE", "Sales Tax Code", nullptr},
    {"C_ALTSRCH", "System Field", nullptr},
};
const Entry kItem[] = {
    {"I_SEARCH", "Search Value", nullptr},
    {"I_ITEMCODE", "Item Code", "Code:"},
    {"I_BARCODE", "Barcode", nullptr},
    {"I_DESC1", "Description", nullptr},
    {"I_UM", "Unit of Measure", nullptr},
    {"I_PRICE", "Price per UM", nullptr},
};
// These field names carry no table prefix, so they must match the bare names BARCODE and ROWNUM;
// L_BARCODE and I_BARCODE belong to other lists.
const Entry kBarIn[] = {
    {"BARCODE", "Barcode", nullptr},
    {"ROWNUM", "Row #", "Item Table Row #:"},
};
const Entry kStax[] = {
    {"ST_CODE", "Code", nullptr},
    {"ST_DESC", "Description", nullptr},
    {"ST_RATE", "Rate", "Tax Rate:"},
};
const Entry kSetup[] = {
    {"SU_HHBAKUP", "Sales Orders Backup Method", nullptr},
    {"SU_RESYN1", "Reserved Field 1", nullptr},
    {"SU_RESYN2", "Reserved Field 2", nullptr},
    {"SU_RESYN3", "Reserved Field 3", nullptr},
};
const Entry kPRN[] = {
    {"PRN_ORDCOD", "Order Code", nullptr},
    {"PRN_LINE", "Printed Line", nullptr},
};
// A label written out must bring its own colon, as "Maximum # Lines per Page:" does, since only a
// label derived from the header gets one added.
const Entry kPrinter[] = {
    {"LINEMAX", "Max. Lines per Page", "Maximum # Lines per Page:"},
    {"PRINTER", "Print Driver", nullptr},
    {"CONTFORM", "Continuous Form Printing", "Use Continuous Form Printing:"},
    {"LINEFEED", "End of Form Linefeeds", nullptr},
    {"BAUDRATE", "Baud Rate", nullptr},
    {"STDLINE2", "Second Item Line", nullptr},
    {"LOGO", "Print Logo", nullptr},
    {"STDSTYLE", "Print Format", nullptr},
    {"COMPRESCHR", "Compressed Print Format Code", nullptr},
    {"RESETCHR", "Reset Print Format Code", nullptr},
};
const Entry kPayments[] = {
    {"PAY_CODE", "Code", "Payment Code:"},
    {"PAY_REF", "Reference", "Payment Reference:"},
    {"PAY_CDESC", "Card Description", nullptr},
    {"PAY_CDET", "Card Details Required", nullptr},
};
const Entry kCompany[] = {
    {"COMPANY", "Name", "Company Name:"},
    {"LINE2", "Header Line 2", nullptr},
    {"LINE3", "Header Line 3", nullptr},
    {"LINE4", "Header Line 4", nullptr},
    {"LINE5", "Header Line 5", nullptr},
    {"LINE6", "Header Line 6", nullptr},
    {"FOOTNOTE1", "Footnote Line 1", nullptr},
    {"FOOTNOTE2", "Footnote Line 2", nullptr},
    {"FOOTNOTE3", "Footnote Line 3", nullptr},
};
const Entry kLinks[] = {
    {"LK_HOTSYNC", "Handheld Hotsync ID", nullptr},
    {"LK_SERIAL", "Handheld Serial Number", nullptr},
    {"LK_MACH_ID", "Machine ID", nullptr},
    {"LK_LSTONUM", "Last Order Number", nullptr},
    {"LK_LINK1", "Link Field", nullptr},
    {"LK_BARSCAN", "Use Barcode Scanner", "Scan Barcodes:"},
    {"LK_CHKDIG", "Scan Last Digit", nullptr},
};
// clang-format on

template <int N>
constexpr List Of(const Entry (&e)[N]) {
  // N is deduced from the array's bound, so the count follows the entries by itself: kBarIn gives
  // 2. The list only points at the array, which must therefore outlive it; the tables above are
  // constants of the whole program.
  return {e, N};
}

// Gives the entry for a field, or nullptr both when no table flag matches and when the chosen list
// lacks the name. The callers treat the two cases alike and show the raw name.
const Entry* Find(const forms::TableRequest& request, const QString& name) {
  const List* list = ForFlags(request);
  if (!list) return nullptr;
  // The first match wins, so a field entered twice in a list would never show its second caption.
  // The comparison covers the whole name: "h_date" finds H_DATE but not H_DATE2.
  for (int i = 0; i < list->count; ++i)
    if (name.compare(QLatin1String(list->entries[i].field), Qt::CaseInsensitive) == 0) return &list->entries[i];
  return nullptr;
}

}  // namespace

// Walks the flags in array order and returns the list at the same position. With the flags for
// order headers and customers both set, index 0 is met before index 5 and the order header list is
// returned.
const List* ForFlags(const forms::TableRequest& request) {
  using forms::TableRequest;
  // Static, because the caller receives a pointer into this array after the function has returned.
  static const List lists[] = {Of(kOrHdr),  Of(kOrLin), Of(kOrHdrAudt), Of(kOrLinAudt), Of(kHHTotals),
                               Of(kCust),   Of(kItem),  Of(kBarIn),     Of(kStax),      Of(kSetup),
                               Of(kPRN),    Of(kPrinter), Of(kPayments), Of(kCompany),  Of(kLinks)};
  // Must keep the order of lists above, entry for entry: Cust is index 5 in both. Swapping two
  // flags alone would give each of those tables the other's captions.
  const forms::Table flags[] = {
      forms::Table::OrHdr, forms::Table::OrLin,   forms::Table::OrHdrAudt, forms::Table::OrLinAudt,
      forms::Table::HHTotals, forms::Table::Cust, forms::Table::Item,      forms::Table::BarIn,
      forms::Table::Stax,  forms::Table::Setup,   forms::Table::PRN,       forms::Table::Printer,
      forms::Table::Payments, forms::Table::Company, forms::Table::Links};
  // The bound is the length of both arrays. A new table means adding to each of them and raising
  // it; a bound left at 15 would never reach the new pair, and a larger one without new entries
  // would read past the end.
  for (int i = 0; i < 15; ++i)
    if (request.Is(flags[i])) return &lists[i];
  return nullptr;
}

// One lookup is enough: no caption of a list equals a later field name of
// the same list, so a walk through the list would change a name at most once.
QString GridHeader(const forms::TableRequest& request, const QString& name) {
  // An unknown name is passed through, so a column without an entry still has a heading.
  const Entry* e = Find(request, name);
  return e ? QString::fromLatin1(e->header) : name;
}

// Three outcomes: a written label as it stands (C_CITY has none, L_PRICE gives "Line Item
// Price:"), the header with a colon ("City:"), or, without an entry, the name itself with no colon
// added.
QString RecordLabel(const forms::TableRequest& request, const QString& name) {
  const Entry* e = Find(request, name);
  if (!e) return name;
  // Only nullptr asks for the derived label; an empty string would count as a label and show
  // nothing.
  return e->label ? QString::fromLatin1(e->label) : QString::fromLatin1(e->header) + QLatin1Char(':');
}

}  // namespace captions
