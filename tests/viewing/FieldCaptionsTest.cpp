#include <gtest/gtest.h>

#include "forms/TableRequest.h"
#include "viewing/FieldCaptions.h"

namespace {

using forms::TableRequest;

struct Case {
  std::initializer_list<forms::TableFlag> flags;
  const char* name;
  const char* header;
  const char* label;
};

TEST(FieldCaptions, TheFlagInForceChoosesTheListAndUnknownNamesStayAsTheyAre) {
  const Case cases[] = {
      {{&TableRequest::TblCust}, "C_NAME", "Name", "Company:"},
      {{&TableRequest::TblCust}, "C_CONTACT", "Contact Name", "Name:"},
      {{&TableRequest::TblCust}, "C_SEARCH", "Search Value", "Search Value:"},
      {{&TableRequest::TblOrLinAudt}, "A_ITEMCODE", "Item COde", "Item COde:"},
      {{&TableRequest::TblOrHdrAudt}, "A_DATE", "Delete Date", "Order Delete Date:"},
      {{&TableRequest::TblOrLinAudt}, "A_DATE", "Delete Date", "Item Delete Date:"},
      {{&TableRequest::TblPrinter}, "linemax", "Max. Lines per Page", "Maximum # Lines per Page:"},
      {{&TableRequest::TblCompany}, "COMPANY", "Name", "Company Name:"},
      {{&TableRequest::TblOrHdr}, "h_ordcode", "Order Code", "Order Code:"},
      {{&TableRequest::TblOrHdr}, "H_CHG4CNAM", "Charge 4 Card holder's Name", "Additional Charge 4 Card holder's Name:"},
      // Whole names only: a trailing blank or a prefix matches nothing.
      {{&TableRequest::TblOrHdr}, "H_ORDCODE ", "H_ORDCODE ", "H_ORDCODE "},
      {{&TableRequest::TblOrHdr}, "H_ORD", "H_ORD", "H_ORD"},
      {{&TableRequest::TblStax}, "ST_TYPE", "ST_TYPE", "ST_TYPE"},
      {{&TableRequest::TblItem}, "I_STAXUSE", "I_STAXUSE", "I_STAXUSE"},
      {{&TableRequest::TblItem}, "C_CODE", "C_CODE", "C_CODE"},
      // Customers come before items.
      {{&TableRequest::TblCust, &TableRequest::TblItem}, "C_CODE", "Code", "Code:"},
      {{&TableRequest::TblCust, &TableRequest::TblItem}, "I_ITEMCODE", "I_ITEMCODE", "I_ITEMCODE"},
      {{}, "C_NAME", "C_NAME", "C_NAME"},
      {{&TableRequest::TblPCTotals}, "TP_EVENT", "TP_EVENT", "TP_EVENT"},
      {{&TableRequest::TblRestore}, "C_NAME", "C_NAME", "C_NAME"},
      {{&TableRequest::TblCust}, "", "", ""},
  };
  for (const Case& c : cases) {
    TableRequest r;
    for (forms::TableFlag f : c.flags) r.*f = true;
    const QString name = QLatin1String(c.name);
    EXPECT_EQ(captions::GridHeader(r, name), QLatin1String(c.header)) << c.name;
    EXPECT_EQ(captions::RecordLabel(r, name), QLatin1String(c.label)) << c.name;
    // A label is never a field name, so mapping it again changes nothing.
    EXPECT_EQ(captions::RecordLabel(r, captions::RecordLabel(r, name)), QLatin1String(c.label)) << c.name;
  }
}

TEST(FieldCaptions, EveryListNamesItsTableFieldsInOrder) {
  const struct {
    forms::TableFlag flag;
    int fields;
    const char* first;
    const char* last;
  } lists[] = {{&TableRequest::TblOrHdr, 56, "H_ORDCODE", "H_TIME2"},     {&TableRequest::TblOrLin, 17, "L_ORDCODE", "L_SOURCE"},
               {&TableRequest::TblOrHdrAudt, 8, "A_ORDCODE", "A_MACH_ID"}, {&TableRequest::TblOrLinAudt, 5, "A_KEY", "A_MACH_ID"},
               {&TableRequest::TblHHTotals, 8, "TH_NUMHEAD", "TH_EVENT"},  {&TableRequest::TblCust, 14, "C_SEARCH", "C_ALTSRCH"},
               {&TableRequest::TblItem, 6, "I_SEARCH", "I_PRICE"},         {&TableRequest::TblBarIn, 2, "BARCODE", "ROWNUM"},
               {&TableRequest::TblStax, 3, "ST_CODE", "ST_RATE"},          {&TableRequest::TblSetup, 4, "SU_HHBAKUP", "SU_RESYN3"},
               {&TableRequest::TblPRN, 2, "PRN_ORDCOD", "PRN_LINE"},       {&TableRequest::TblPrinter, 10, "LINEMAX", "RESETCHR"},
               {&TableRequest::TblPayments, 4, "PAY_CODE", "PAY_CDET"},    {&TableRequest::TblCompany, 9, "COMPANY", "FOOTNOTE3"},
               {&TableRequest::TblLinks, 7, "LK_HOTSYNC", "LK_CHKDIG"}};
  for (const auto& l : lists) {
    const captions::List* list = captions::ForFlags(forms::RequestFor(l.flag));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, l.fields) << l.first;
    EXPECT_STREQ(list->entries[0].field, l.first);
    EXPECT_STREQ(list->entries[list->count - 1].field, l.last);
  }
}

}  // namespace
