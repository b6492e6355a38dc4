#include <gtest/gtest.h>

#include "forms/FormUtils.h"
#include "storage/ModuleVars.h"
#include "viewing/FieldCaptions.h"

namespace {

struct Case {
  std::initializer_list<qint16*> flags;
  const char* name;
  const char* header;
  const char* label;
};

TEST(FieldCaptions, TheFlagInForceChoosesTheListAndUnknownNamesStayAsTheyAre) {
  using namespace basCommon;
  const Case cases[] = {
      {{&TblCust}, "C_NAME", "Name", "Company:"},
      {{&TblCust}, "C_CONTACT", "Contact Name", "Name:"},
      {{&TblCust}, "C_SEARCH", "Search Value", "Search Value:"},
      {{&TblOrLinAudt}, "A_ITEMCODE", "Item COde", "Item COde:"},
      {{&TblOrHdrAudt}, "A_DATE", "Delete Date", "Order Delete Date:"},
      {{&TblOrLinAudt}, "A_DATE", "Delete Date", "Item Delete Date:"},
      {{&TblPrinter}, "linemax", "Max. Lines per Page", "Maximum # Lines per Page:"},
      {{&TblCompany}, "COMPANY", "Name", "Company Name:"},
      {{&TblOrHdr}, "h_ordcode", "Order Code", "Order Code:"},
      {{&TblOrHdr}, "H_CHG4CNAM", "Charge 4 Card holder's Name", "Additional Charge 4 Card holder's Name:"},
      // Whole names only: a trailing blank or a prefix matches nothing.
      {{&TblOrHdr}, "H_ORDCODE ", "H_ORDCODE ", "H_ORDCODE "},
      {{&TblOrHdr}, "H_ORD", "H_ORD", "H_ORD"},
      {{&TblStax}, "ST_TYPE", "ST_TYPE", "ST_TYPE"},
      {{&TblItem}, "I_STAXUSE", "I_STAXUSE", "I_STAXUSE"},
      {{&TblItem}, "C_CODE", "C_CODE", "C_CODE"},
      // Customers come before items.
      {{&TblCust, &TblItem}, "C_CODE", "Code", "Code:"},
      {{&TblCust, &TblItem}, "I_ITEMCODE", "I_ITEMCODE", "I_ITEMCODE"},
      {{}, "C_NAME", "C_NAME", "C_NAME"},
      {{&TblPCTotals}, "TP_EVENT", "TP_EVENT", "TP_EVENT"},
      {{&TblRestore}, "C_NAME", "C_NAME", "C_NAME"},
      {{&TblCust}, "", "", ""},
  };
  for (const Case& c : cases) {
    ClearTableFlags();
    TblPCTotals = TblRestore = 0;
    for (qint16* f : c.flags) *f = -1;
    const QString name = QLatin1String(c.name);
    EXPECT_EQ(captions::GridHeader(name), QLatin1String(c.header)) << c.name;
    EXPECT_EQ(captions::RecordLabel(name), QLatin1String(c.label)) << c.name;
    // A label is never a field name, so mapping it again changes nothing.
    EXPECT_EQ(captions::RecordLabel(captions::RecordLabel(name)), QLatin1String(c.label)) << c.name;
  }
  ResetModuleVariables();
}

TEST(FieldCaptions, EveryListNamesItsTableFieldsInOrder) {
  using namespace basCommon;
  const struct {
    qint16* flag;
    int fields;
    const char* first;
    const char* last;
  } lists[] = {{&TblOrHdr, 56, "H_ORDCODE", "H_TIME2"},     {&TblOrLin, 17, "L_ORDCODE", "L_SOURCE"},
               {&TblOrHdrAudt, 8, "A_ORDCODE", "A_MACH_ID"}, {&TblOrLinAudt, 5, "A_KEY", "A_MACH_ID"},
               {&TblHHTotals, 8, "TH_NUMHEAD", "TH_EVENT"},  {&TblCust, 14, "C_SEARCH", "C_ALTSRCH"},
               {&TblItem, 6, "I_SEARCH", "I_PRICE"},         {&TblBarIn, 2, "BARCODE", "ROWNUM"},
               {&TblStax, 3, "ST_CODE", "ST_RATE"},          {&TblSetup, 4, "SU_HHBAKUP", "SU_RESYN3"},
               {&TblPRN, 2, "PRN_ORDCOD", "PRN_LINE"},       {&TblPrinter, 10, "LINEMAX", "RESETCHR"},
               {&TblPayments, 4, "PAY_CODE", "PAY_CDET"},    {&TblCompany, 9, "COMPANY", "FOOTNOTE3"},
               {&TblLinks, 7, "LK_HOTSYNC", "LK_CHKDIG"}};
  for (const auto& l : lists) {
    ClearTableFlags();
    *l.flag = -1;
    const captions::List* list = captions::ForFlags();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, l.fields) << l.first;
    EXPECT_STREQ(list->entries[0].field, l.first);
    EXPECT_STREQ(list->entries[list->count - 1].field, l.last);
  }
  ResetModuleVariables();
}

}  // namespace
