// The item, bar-code, payment and links checks, and the unseen series of
// the quality-check gate.
#include <algorithm>

#include "QualityFixture.h"
#include "forms/Forms.h"
#include "runtime/Registry.h"
#include "handheldsim/HotSyncUsers.h"
#include "quality/QualityState.h"
#include "quality/RunAllChecks.h"
#include "quality/TableChecks.h"

using namespace quality;

namespace {

// Items as (search, code, bar code, price).
QList<QStringList> ItemRecords(const QList<QStringList>& rows) {
  QList<QStringList> recs;
  // The price comes fourth in a test row but sixth in the record, because I_DESC1 and I_UM lie
  // between it and the bar code. This order must follow ItemFields. A row given short is filled up
  // with empty strings, as value() returns one for a missing cell.
  for (const QStringList& r : rows) recs.append({r.value(0), r.value(1), r.value(2), "", "", r.value(3)});
  return recs;
}

// The price column can be numeric with two decimals or plain characters without any. The character
// form lets a test store prices such as "$5" that are not numbers.
QList<DbfFieldDef> ItemFields(char priceType) {
  return {{"I_SEARCH", 'C', 20, 0}, {"I_ITEMCODE", 'C', 20, 0}, {"I_BARCODE", 'C', 20, 0},
          {"I_DESC1", 'C', 40, 0},  {"I_UM", 'C', 10, 0},       {"I_PRICE", priceType, 12, priceType == 'N' ? 2 : 0},
          {"I_STAXUSE", 'C', 1, 0}, {"I_BARCODE2", 'C', 20, 0}};
}

// The row whose problem and field are these, or an empty list.
QStringList Find(const ResultModel& m, const QString& problem, const QString& field) {
  // The model counts rows and cells from 1, but the list handed back counts from 0: cell 3, the
  // problem, is row[2] and cell 7, the record numbers, is row[6].
  for (int r = 1; r <= m.Rows(); ++r)
    if (m.Cell(r, 3) == problem && m.Cell(r, 8) == field) return m.Row(r);
  return {};
}

// Puts a record list into a fixed order for tests that care which records are named, not in what
// order. The sort is by text, so "10" would come before "2"; the callers here use single digits.
QStringList Sorted(const QString& list) {
  QStringList l = list.split(", ");
  l.sort();
  return l;
}

class Checks : public QualityTest {
 protected:
  // Replaces the whole item table, so a second call in one test leaves nothing of the first. A
  // failed ASSERT here ends this helper but not the test that called it.
  void Items(const QList<QStringList>& rows, char priceType = 'N') {
    ASSERT_TRUE(WriteAll(Path("KEMITEM.DBF"), Make(BuildEmptyTable(ItemFields(priceType)), ItemRecords(rows))));
  }
};

}  // namespace

TEST_F(Checks, ACharacterPriceIsJudgedCharacterByCharacter) {
  // Commas and repeated points pass, even "1.2.3", while a sign, a currency mark, an inner blank
  // or an exponent letter fails. The test is on the characters used, not on whether the whole text
  // forms a number.
  const QStringList pass = {"12.50", "1,250.00", "1.2.3"}, fail = {"-5", "+5", "$5", "5 00", "1E3"};
  QList<QStringList> rows;
  // Search values and codes are numbered from the row count, S0 and C0 upwards, so no duplicates
  // arise. The passing prices become records 1 to 3 and the failing ones records 4 to 8, which is
  // the list expected below.
  for (const QString& p : pass + fail) rows.append({QString("S%1").arg(rows.size()), QString("C%1").arg(rows.size()), "", p});
  Items(rows, 'C');
  ItemCheck(host);
  const QStringList row = Find(model, "Field contains invalid value", "I_PRICE");
  ASSERT_FALSE(row.isEmpty());
  EXPECT_EQ(row[0], "Fatal");
  EXPECT_EQ(row[1], "Handheld: Basic Setup: Items");
  EXPECT_EQ(row[4], "Place a numeric value in the Price Field (I_PRICE) for every item.");
  EXPECT_EQ(Sorted(row[6]), (QStringList{"4", "5", "6", "7", "8"}));
  EXPECT_TRUE(row[3].startsWith("Non-numeric price in item table.\nRecords: "));
}

TEST_F(Checks, EveryZeroPriceIsWarnedEvenAfterPricesThatSortBeforeZero) {
  for (char type : {'N', 'C'}) {
    model.Unload();
    // Record 5 holds the price that sorts before zero: -5 is less than 0 as a number, and ".5"
    // comes before "0" as text because the point precedes the digits. A search that took zeros to
    // be at the front of the price order would miss records 2 to 4. The empty price of record 4
    // counts as blank together with "0" and "0.00".
    Items({{"A", "A1", "", "12.50"}, {"B", "B1", "", "0"}, {"C", "C1", "", "0.00"}, {"D", "D1", "", ""},
           {"E", "E1", "", type == 'C' ? ".5" : "-5"}},
          type);
    ItemCheck(host);
    const QStringList row = Find(model, "Field contains blank value", "I_PRICE");
    ASSERT_FALSE(row.isEmpty()) << type;
    EXPECT_EQ(row[0], "Warn");
    EXPECT_EQ(Sorted(row[6]), (QStringList{"2", "3", "4"})) << type;
    // The description must carry the same list, in the same order, as the records cell, so it is
    // compared with the unsorted row[6].
    EXPECT_EQ(row[3], "Blank item price field (I_PRICE) in item table.\nRecords: " + row[6]);
    EXPECT_EQ(row[4], "Operator will have to enter price when selling this item.");
  }
}

TEST_F(Checks, DuplicateSearchValuesWarnAndDuplicateCodesAreFatal) {
  // The two search values differ in case and in "-" against a blank, yet they count as the same
  // value. The codes X1 and X2 differ, so this single row is all that is reported, and the empty
  // bar codes are no matter for the item check.
  Items({{"ab-1", "X1", "", "1"}, {"AB 1", "X2", "", "2"}});
  ItemCheck(host);
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(Row(1), (QStringList{"Warn", "Handheld: Basic Setup: Items", "Field contains duplicate value",
                                 "Duplicate item search field (I_SEARCH) in item table.\nRecords: 1, 2\n"
                                 "This may cause the incorrect item to be displayed at ENTER ITEM screen when a Search "
                                 "value is entered and the ORDER button pressed at the FIND ITEM screen.",
                                 "Place a unique value in the Item Search field (I_SEARCH) for every item.",
                                 Path("KEMITEM.DBF"), "1, 2", "I_SEARCH"}));
  EXPECT_FALSE(quality::State().QCFatalFound);

  // Records are numbered after the items have been put in search order: "---" counts as a blank
  // search value and becomes record 1, then A, B and C become 2, 3 and 4. The item given last is
  // therefore the one reported as blank, "ab1" and "AB1" are the duplicates 2 and 3, and "A.1" is
  // the invalid code at 4.
  Items({{"A", "ab1", "", "1"}, {"B", "AB1", "", "2"}, {"C", "A.1", "", "3"}, {"---", "", "", "4"}});
  ItemCheck(host);
  ASSERT_EQ(model.Rows(), 4);
  EXPECT_EQ(Row(1).mid(0, 4), (QStringList{"Fatal", "Handheld: Basic Setup: Items", "Field contains blank value",
                                           "Blank item search field (I_SEARCH) in item table.\nRecords: 1"}));
  EXPECT_EQ(Row(2)[3], "Blank item code (I_ITEMCODE) in item table.\nRecords: 1");
  EXPECT_EQ(Row(3).mid(0, 4), (QStringList{"Fatal", "Handheld: Basic Setup: Items", "Field contains duplicate value",
                                           "Duplicate item code (I_ITEMCODE) in item table.\nRecords: 2, 3"}));
  EXPECT_EQ(Row(4).mid(0, 5),
            (QStringList{"Warn", "Handheld: Basic Setup: Items", "Field contains invalid value",
                         "Item code field (I_ITEMCODE) in item table contains invalid characters.\nRecords: 4",
                         "Remove characters other than 0 through 9 and a through z (upper or lower case) from the Item "
                         "Code (I_ITEMCODE) for every item."}));
  // One Fatal row is enough to set the flag, although the last row of this run is a Warn. The run
  // above, with its lone Warn row, left it unset.
  EXPECT_TRUE(quality::State().QCFatalFound);
}

// The item check has two results here: the items are put in search order, and KEMBARIN.DBF gets
// one record per item, ordered by bar code. ROWNUM points back to the item's place after the sort,
// so an index built from the order before it would lead to the wrong items.
TEST_F(Checks, TheBarcodeIndexFollowsTheSortedItems) {
  Items({{"C", "C1", "b2", "1"}, {"A", "A1", "", "1"}, {"B", "B1", "a1", "1"}});
  ItemCheck(host);
  DBFEdit t;
  ASSERT_TRUE(t.FileOpen(Path("KEMBARIN.DBF")));
  ASSERT_EQ(t.NoRecords, 3);
  QStringList got;
  for (qint32 r = 1; r <= 3; ++r) {
    t.Go(r);
    // Fields come back padded to their width, so both are trimmed before they are joined as "bar
    // code:position".
    got << t.GetData("BARCODE").toString().trimmed() + ":" + t.GetData("ROWNUM").toString().trimmed();
  }
  t.FileClose();
  // Items now A (1), B (2), C (3): positions from 0, blank bar code first.
  EXPECT_EQ(got, (QStringList{":0", "a1:1", "b2:2"}));
}

TEST_F(Checks, BarcodeProblemsOnlyWarnAndAllBlankBarcodesAreNoProblem) {
  // When no item has a bar code, nothing is reported and the user is told so in a box. Blank bar
  // codes become a problem once some item has one, as the next table shows.
  Items({{"A", "A1", "", "1"}, {"B", "B1", "", "1"}});
  BarcodeCheck(host);
  EXPECT_EQ(model.Rows(), 0);
  ASSERT_EQ(boxes.prompts(), QStringList{"No problems found!"});

  // "x-1" and "X-1" are listed twice, once for the invalid "-" and once as duplicates, since case
  // is ignored. One problem does not take a record out of the test for the next.
  Items({{"A", "A1", "", "1"}, {"B", "B1", "x-1", "1"}, {"C", "C1", "X-1", "1"}, {"D", "D1", "abc", "1"}});
  BarcodeCheck(host);
  ASSERT_EQ(model.Rows(), 3);
  const QString group = "Handheld: Special Processes: Bar Codes";
  EXPECT_EQ(Row(1), (QStringList{"Warn", group, "Field contains blank value",
                                 "Item bar code field (I_BARCODE) is blank.\nRecords: 1",
                                 "Item cannot be located when bar code is scanned.", Path("KEMITEM.DBF"), "1",
                                 "I_BARCODE"}));
  EXPECT_EQ(Row(2).mid(0, 5),
            (QStringList{"Warn", group, "Field contains invalid value",
                         "Item bar code field (I_BARCODE) in item table contains invalid characters.\nRecords: 2, 3",
                         "Remove characters other than 0 through 9 and a through z (upper or lower case) from the Item "
                         "bar code field (I_BARCODE) for every item."}));
  EXPECT_EQ(Row(3).mid(2, 3), (QStringList{"Field contains duplicate value",
                                           "Duplicate item bar code (I_BARCODE) in item table.\nRecords: 2, 3",
                                           "Place a unique value in the Item bar code field (I_BARCODE) for every item."}));
  EXPECT_FALSE(quality::State().QCFatalFound);
}

TEST_F(Checks, AnUnreadableItemTableIsFatalForItemsAndToldForBarcodes) {
  ASSERT_TRUE(WriteAll(Path("KEMITEM.DBF"), "not a table"));
  ItemCheck(host);
  // The same unreadable file is met in two ways: the item check adds a Fatal row to the model,
  // while the bar code check below leaves the model unloaded and tells the user in a message box.
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(Row(1)[0], "Fatal");
  EXPECT_EQ(Row(1)[2], "Table cannot be read");
  BarcodeCheck(host);
  EXPECT_FALSE(model.IsLoaded());
  // The single box belongs to the bar code check, so the count also proves that the item check
  // raised none.
  ASSERT_EQ(boxes.calls().size(), 1);
  EXPECT_EQ(boxes.calls()[0].buttons, vbmsg::vbOKOnly + vbmsg::vbExclamation);
  // Neither check may overwrite a file that it could not read.
  EXPECT_EQ(ReadAll(Path("KEMITEM.DBF")), "not a table");
}

TEST_F(Checks, PaymentCodesAreCashCheckOrCardAndTheTableIsOnlyRead) {
  Put("KEMPAY.DBF", {});
  PaymentCheck(host);
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(Row(1), (QStringList{"Warn", "Handheld: Special Processes: Payments", "Empty table",
                                 "Payments table record contains no records.",
                                 "Payments cannot be used if table is empty.", Path("KEMPAY.DBF"), "", "PAY_CODE"}));
  EXPECT_FALSE(quality::State().QCFatalFound);

  // Case and surrounding blanks are ignored, so " check " and "Card" pass. The whole code must
  // match: "CASH1" fails although it begins with CASH, and the empty code fails too, giving
  // records 2 and 5.
  Put("KEMPAY.DBF", {{"CASH"}, {"CASH1"}, {" check "}, {"Card"}, {""}});
  // The bytes are taken after Put and before the check, so the comparison at the end would show
  // any sorting or rewriting of the table.
  const QByteArray before = ReadAll(Path("KEMPAY.DBF"));
  PaymentCheck(host);
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(Row(1).mid(0, 5),
            (QStringList{"Fatal", "Handheld: Special Processes: Payments", "Field contains invalid value",
                         "Payments code field (PAY_CODE) in payments table contains invalid data.\nRecords: 2, 5",
                         "Payments Code field (PAY_CODE) must contain a value of 'CASH', 'CHECK' or 'CARD'."}));
  EXPECT_EQ(Row(1)[6], "2, 5");
  EXPECT_EQ(ReadAll(Path("KEMPAY.DBF")), before);
}

namespace {

// HotSync Manager's users, names as given (blanks kept), in this order.
class LinksChecks : public Checks {
 protected:
  // Points the registry at a HotSync.exe in a Palm folder below the test's own and writes the user
  // list there. The program itself is not created; its path just tells where the folder is. A
  // later call replaces the list, which is how a test drops a user.
  void Users(const QStringList& names) {
    const QString palm = pf.path() + "Palm";
    ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
    QList<handheldsim::HotSyncUser> users;
    for (const QString& n : names) {
      handheldsim::HotSyncUser u;
      u.id = int(users.size()) + 1;
      u.name = n;
      u.folder = QString("user%1").arg(u.id);
      users.append(u);
    }
    QString error;
    ASSERT_TRUE(QDir().mkpath(palm));
    ASSERT_TRUE(handheldsim::WriteUsers(palm, users, &error)) << error.toStdString();
  }
};

}  // namespace

// Only no record, or one record with a blank id, is an empty table; the
// users are then not read. Two blank records are compared with the users.
TEST_F(LinksChecks, OnlyALoneBlankRecordIsAnEmptyTable) {
  Users({"Sales1"});
  for (const QList<QStringList>& empty : {QList<QStringList>{}, {{" "}}}) {
    // The first pass sets the flag, so without this reset the second pass would find it set
    // whatever its own check did.
    quality::State().QCFatalFound = false;
    Put("KEMLINK.DBF", empty);
    LinksCheck(host);
    ASSERT_EQ(model.Rows(), 1);
    EXPECT_EQ(Row(1), (QStringList{"Fatal", "Handheld: Basic Setup: Links", "Table Empty",
                                   "Links table contains no records.",
                                   "Create at least one record with a valid Hotsync ID.", Path("KEMLINK.DBF"), "",
                                   "LK_HOTSYNC"}));
    EXPECT_TRUE(quality::State().QCFatalFound);
    EXPECT_TRUE(model.IsShown());
  }
  // The list of known users is filled when the users are read, so its being empty proves that both
  // runs stopped before that step.
  EXPECT_TRUE(host.KnownUsers.isEmpty());

  // The control ends its list with an empty name, which is kept: blank ids
  // then count as known.
  Put("KEMLINK.DBF", {{" "}, {""}});
  LinksCheck(host);
  EXPECT_EQ(host.KnownUsers, (QStringList{"Sales1", ""}));
  EXPECT_EQ(boxes.prompts(), QStringList{"No problems found!"});
}

// Ids are trimmed, users are not, case is ignored; every unknown record in
// one Warn row, records sharing an id included, and never a second row.
TEST_F(LinksChecks, RecordsNamingNoUserAreListedInOneRow) {
  Users({"Sales1", " Ann "});
  quality::State().QCFatalFound = false;
  // " sales1 " and "SALES1" match Sales1, and the empty id matches the empty name that ends the
  // list. "ann" stays unknown because the user's name keeps its blanks as " Ann ". With both
  // records of Bob that gives 2, 3 and 6.
  Put("KEMLINK.DBF", {{" sales1 "}, {"Bob"}, {"ann"}, {"SALES1"}, {""}, {"Bob"}});
  LinksCheck(host);
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(Row(1), (QStringList{"Warn", "Handheld: Basic Setup: Links", "Invalid Hotsync ID",
                                 "Hotsync ID in links table does not match any Hotsync Manager Users.\nRecords:2, 3, 6",
                                 "Change Hotsync Id in links table to an existing Hotsync Manager User, or delete the "
                                 "Links record.",
                                 Path("KEMLINK.DBF"), "2, 3, 6", "LK_HOTSYNC"}));
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_TRUE(boxes.calls().isEmpty());
}

// Without users the empty first name is the only entry: every non-blank id
// is unknown, a blank one known.
TEST_F(LinksChecks, WithoutUsersOnlyBlankIdsAreKnown) {
  Put("KEMLINK.DBF", {{"Sales1"}, {""}, {"Ann"}});
  LinksCheck(host);
  EXPECT_EQ(host.KnownUsers, QStringList{""});
  ASSERT_EQ(model.Rows(), 1);
  EXPECT_EQ(Row(1)[6], "1, 3");
}

// A name once listed stays known while the host lives, though HotSync
// Manager has dropped it; a new host knows only the users of now.
TEST_F(LinksChecks, AUserOnceListedStaysKnownWhileTheHostLives) {
  Users({"Sales1", "Sales2"});
  Put("KEMLINK.DBF", {{" sales1 "}, {"Sales2"}});
  LinksCheck(host);
  EXPECT_EQ(boxes.prompts(), QStringList{"No problems found!"});

  // Sales2 is dropped from HotSync Manager while record 2 still names it. The same host finds no
  // problem, because its list from the first run is kept.
  Users({"Sales1"});
  LinksCheck(host);
  EXPECT_EQ(boxes.prompts(), (QStringList{"No problems found!", "No problems found!"}));
  // Each run appends its users and the closing empty name without removing repeats: three entries
  // from the first run, two from the second.
  EXPECT_EQ(host.KnownUsers, (QStringList{"Sales1", "Sales2", "", "Sales1", ""}));

  ResultModel fresh;
  // The new host writes into a model of its own, so the row found there cannot come from the
  // earlier runs. Its list starts empty, and Sales2 in record 2 is now unknown.
  QuietHost reopened(quality::HostKind::Configurator, "frmConfig", &fresh);
  LinksCheck(reopened);
  ASSERT_EQ(fresh.Rows(), 1);
  EXPECT_EQ(fresh.Cell(1, 7), "2");
}

TEST_F(Checks, TheUnseenSeriesGivesTheGateItsVerdictAndUnloadsNothing) {
  forms::Register("frmTableSelectDL", [] { return new Form("frmTableSelectDL"); });
  // The form is loaded just so that the end of the test can see that it is still there after both
  // series.
  forms::Load("frmTableSelectDL");
  Customers({{"A", "A1", ""}});
  SalesTax({"TX"});
  Items({{"A", "A1", "", "0"}});  // a Warn row only
  Put("KEMPAY.DBF", {{"CASH"}});
  // The flag and the error text both start with stale values. The series must clear them itself,
  // or a fatal result from before would turn the gate's answer.
  quality::State().QCFatalFound = true;  // left over from an earlier series
  ResultModel rows;
  QString error = "x";
  tableprep::QuietProgress quiet;
  // The return value is true when something fatal was found, so false lets the caller go on. The
  // Warn row is still collected in rows but does not stop it.
  EXPECT_FALSE(RunAllChecksUnseen(&error, &rows, &quiet));
  EXPECT_FALSE(quality::State().QCFatalFound);
  EXPECT_EQ(error, "");
  EXPECT_EQ(rows.Rows(), 1);
  EXPECT_FALSE(rows.IsShown());

  // A missing table is fatal, and the error text must name it, since the unseen series shows
  // neither boxes nor rows.
  ASSERT_TRUE(QFile::remove(Path("KEMPAY.DBF")));
  EXPECT_TRUE(RunAllChecksUnseen(&error, &rows, &quiet));
  EXPECT_TRUE(quality::State().QCFatalFound);
  EXPECT_TRUE(error.contains("KEMPAY.DBF")) << error.toStdString();
  EXPECT_EQ(rows.Rows(), 2);
  EXPECT_FALSE(quality::State().QCCheckAll);
  EXPECT_TRUE(boxes.calls().isEmpty());
  EXPECT_TRUE(forms::IsLoaded("frmTableSelectDL"));
  // Loaded forms outlive the test body, so the form is unloaded here to keep it from later tests.
  forms::UnloadAllExcept({});
}
