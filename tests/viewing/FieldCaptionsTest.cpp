/*
 * Checks how a field name becomes a grid header or a record label. The table in the request
 * chooses a caption list, and a name that list does not hold comes back unchanged. The first test
 * sends single names through both lookups; the second fetches the lists themselves by table flag
 * and checks their length and both ends.
 */
#include <gtest/gtest.h>

#include "forms/TableRequest.h"
#include "viewing/FieldCaptions.h"

namespace {

using forms::TableRequest;

// What one name must give under one table. Where header and label both equal the name, the table's
// list has no such field, or the table has no captions for it.
struct Case {
  forms::Table table;
  const char* name;
  const char* header;
  const char* label;
};

// The same name can differ by table: A_DATE has one header in both audit tables but is labelled
// "Order Delete Date:" in one and "Item Delete Date:" in the other. Case does not matter for a
// match, as "linemax" and "h_ordcode" show, and an I_ prefix alone does not put I_STAXUSE in the
// item list.
TEST(FieldCaptions, TheTableChoosesTheListAndUnknownNamesStayAsTheyAre) {
  const Case cases[] = {
      {forms::Table::Cust, "C_NAME", "Name", "Company:"},
      {forms::Table::Cust, "C_CONTACT", "Contact Name", "Name:"},
      {forms::Table::Cust, "C_SEARCH", "Search Value", "Search Value:"},
      {forms::Table::OrLinAudt, "A_ITEMCODE", "Item COde", "Item COde:"},
      {forms::Table::OrHdrAudt, "A_DATE", "Delete Date", "Order Delete Date:"},
      {forms::Table::OrLinAudt, "A_DATE", "Delete Date", "Item Delete Date:"},
      {forms::Table::Printer, "linemax", "Max. Lines per Page", "Maximum # Lines per Page:"},
      {forms::Table::Company, "COMPANY", "Name", "Company Name:"},
      {forms::Table::OrHdr, "h_ordcode", "Order Code", "Order Code:"},
      {forms::Table::OrHdr, "H_CHG4CNAM", "Charge 4 Card holder's Name", "Additional Charge 4 Card holder's Name:"},
      // Whole names only: a trailing blank or a prefix matches nothing.
      {forms::Table::OrHdr, "H_ORDCODE ", "H_ORDCODE ", "H_ORDCODE "},
      {forms::Table::OrHdr, "H_ORD", "H_ORD", "H_ORD"},
      {forms::Table::Stax, "ST_TYPE", "ST_TYPE", "ST_TYPE"},
      {forms::Table::Item, "I_STAXUSE", "I_STAXUSE", "I_STAXUSE"},
      {forms::Table::Item, "C_CODE", "C_CODE", "C_CODE"},
      // The customers' list maps no item field.
      {forms::Table::Cust, "C_CODE", "Code", "Code:"},
      {forms::Table::Cust, "I_ITEMCODE", "I_ITEMCODE", "I_ITEMCODE"},
      {forms::Table::None, "C_NAME", "C_NAME", "C_NAME"},
      {forms::Table::PCTotals, "TP_EVENT", "TP_EVENT", "TP_EVENT"},
      {forms::Table::Restore, "C_NAME", "C_NAME", "C_NAME"},
      {forms::Table::Cust, "", "", ""},
  };
  for (const Case& c : cases) {
    // A fresh request for each case with nothing but the table set, so no other setting carries
    // over.
    TableRequest r;
    r.table = c.table;
    const QString name = QLatin1String(c.name);
    EXPECT_EQ(captions::GridHeader(r, name), QLatin1String(c.header)) << c.name;
    EXPECT_EQ(captions::RecordLabel(r, name), QLatin1String(c.label)) << c.name;
    // A label is never a field name, so mapping it again changes nothing.
    EXPECT_EQ(captions::RecordLabel(r, captions::RecordLabel(r, name)), QLatin1String(c.label)) << c.name;
  }
}

TEST(FieldCaptions, EveryListNamesItsTableFieldsInOrder) {
  const struct {
    forms::Table flag;
    int fields;
    const char* first;
    const char* last;
  } lists[] = {{forms::Table::OrHdr, 56, "H_ORDCODE", "H_TIME2"},     {forms::Table::OrLin, 17, "L_ORDCODE", "L_SOURCE"},
               {forms::Table::OrHdrAudt, 8, "A_ORDCODE", "A_MACH_ID"}, {forms::Table::OrLinAudt, 5, "A_KEY", "A_MACH_ID"},
               {forms::Table::HHTotals, 8, "TH_NUMHEAD", "TH_EVENT"},  {forms::Table::Cust, 14, "C_SEARCH", "C_ALTSRCH"},
               {forms::Table::Item, 6, "I_SEARCH", "I_PRICE"},         {forms::Table::BarIn, 2, "BARCODE", "ROWNUM"},
               {forms::Table::Stax, 3, "ST_CODE", "ST_RATE"},          {forms::Table::Setup, 4, "SU_HHBAKUP", "SU_RESYN3"},
               {forms::Table::PRN, 2, "PRN_ORDCOD", "PRN_LINE"},       {forms::Table::Printer, 10, "LINEMAX", "RESETCHR"},
               {forms::Table::Payments, 4, "PAY_CODE", "PAY_CDET"},    {forms::Table::Company, 9, "COMPANY", "FOOTNOTE3"},
               {forms::Table::Links, 7, "LK_HOTSYNC", "LK_CHKDIG"}};
  for (const auto& l : lists) {
    const captions::List* list = captions::ForFlags(forms::RequestFor(l.flag));
    // Fatal, because the lines below dereference the list.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, l.fields) << l.first;
    // Compares the characters, case included, so the lists must hold their names in capitals
    // although the lookups accept small letters.
    EXPECT_STREQ(list->entries[0].field, l.first);
    // count is the number of entries, which puts the last one at count - 1; for the bar-code list
    // of 2 that is ROWNUM at index 1.
    EXPECT_STREQ(list->entries[list->count - 1].field, l.last);
  }
}

}  // namespace
