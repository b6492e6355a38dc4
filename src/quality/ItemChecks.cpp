// The item check (cmdItems2_Click, frmConfigItem.cmdQC_Click,
// frmQuickStart4.QCItems) and the bar-code check (cmdBarcode2_Click).
#include "runtime/VB.h"
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/QualityState.h"
#include "quality/ResultSink.h"
#include "quality/TableChecks.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace quality {
namespace {

// Grid columns, counted from 1 as they are passed to Cell(). Column 1 has no name here; its text
// is what the lists quote for each row.
constexpr int kSearch = 2, kCode = 3, kBarcode = 4, kPrice = 7;

// Sorts the item table, rebuilds the bar-code index and loads the items;
// false with the reason when any of it fails.
bool PrepareItems(CheckHost& host, const QString& path, QString* why) {
  const tableprep::PrepHost prep = host.Preparation();
  tableprep::PrepResult r = tableprep::SortItemFile(path, prep);
  // The index is rebuilt only after the sort has succeeded. r holds the result of the last step
  // that ran, so the message handed to the caller belongs to the step that failed.
  if (r.ok) r = tableprep::RebuildItemIndex(prep);
  if (!r.ok) {
    *why = r.message;
    return false;
  }
  return LoadCheckGrid(host, host.FGIndex, path, why);
}

// Drops the separator left after the last entry: "3, 7, " becomes "3, 7". An empty list stays
// empty, which the callers rely on when they test isEmpty() before writing a row.
QString Cut(QString list) {
  if (list.endsWith(QLatin1String(", "))) list.chop(2);
  return list;
}

// Prices holding anything but digits, "," and ".", in the grid's order.
QString ListNonNumericPrices(CheckGrid& g) {
  QString list;
  for (int r = 1; r <= g.Rows(); ++r) {
    const QString v = g.Cell(r, kPrice).toUpper();
    // The upper-cased text goes back into the grid, so later tests of this column read the changed
    // cell.
    g.SetCell(r, kPrice, v);
    // An empty price has no characters to reject and is not listed here; ListZeroPrices picks it
    // up. "12.50" and "1,5" pass, while "-5" is listed for its minus sign.
    for (QChar c : v) {
      const char16_t u = c.unicode();
      if ((u < u'0' || u > u'9') && u != u',' && u != u'.') {
        list += g.Cell(r, 1) + QStringLiteral(", ");
        // One bad character is enough. Without the break, "1A2B" would put its record into the
        // list twice.
        break;
      }
    }
  }
  return Cut(list);
}

// Every price that reads as zero (an empty one too), in price order. All
// rows are looked at: prices that sort before "0" ("-5", ".5") must not
// hide the zero prices after them.
QString ListZeroPrices(CheckGrid& g) {
  // This reorders the grid that all the tests share, so anything run afterwards meets the rows in
  // price order.
  g.SortOn(kPrice);
  QString list;
  for (int r = 1; r <= g.Rows(); ++r)
    if (vb::Val(g.Cell(r, kPrice)) == 0) list += g.Cell(r, 1) + QStringLiteral(", ");
  return Cut(list);
}

}  // namespace

// Prepares the item table and then runs seven tests over one loaded grid. Each test returns a list
// of records, and only a list that is not empty becomes a result row, so a clean table adds none.
// A table that cannot be prepared or loaded gives one row with the reason and ends the run.
void ItemCheck(CheckHost& host) {
  CheckRun run(host, CheckProcedure(host.Kind(), "cmdItems2_Click", "QCItems"));
  if (!run.ok()) return;
  const QString group = Res(50020) + QLatin1Char(' ') + Res(50033);
  const QString path = storage::Folders().DBFPath + tableset::KEMITEM;
  QString why;
  if (!PrepareItems(host, path, &why)) {
    AddUnreadableRow(host, group, path, why);
    run.End();
    return;
  }
  // No item, nothing to say: not even "No problems found!" when run alone.
  CheckGrid& g = host.FGIndex;
  if (g.Rows() == 0) return;

  const QString inTable = Words({50076, 50035, 50077});
  const QString search = FieldTag("I_SEARCH"), code = FieldTag("I_ITEMCODE"), price = FieldTag("I_PRICE");
  // The two correction texts are built once because the blank test and the duplicate test of a
  // field give the same advice.
  const QString searchFix = Words({50078, 50034, 50070, 50075}) + search + Words({50079, 50035}) + QLatin1Char('.');
  const QString codeFix = Words({50078, 50034, 50072, 50075}) + code + Words({50079, 50035}) + QLatin1Char('.');
  // Fills in what the rows of this check have in common. The record list is used twice: as
  // readable text at the end of the issue, and unchanged as an argument of its own. The optional
  // last argument adds text behind the record list.
  auto row = [&](const QString& severity, int problem, const QString& issue, const QString& list,
                 const QString& correction, const char* field, const QString& after = QString()) {
    AddResultRow(host, severity, group, Res(problem), issue + RecordTail(list) + after, correction, path, list,
                 QLatin1String(field));
  };

  QString list = ListBlankRecords(g, kSearch);
  if (!list.isEmpty())
    row(Fatal(), 50050, Words({50060, 50035, 50071, 50075}) + search + inTable + QLatin1Char('.'), list, searchFix,
        "I_SEARCH");
  list = ListBlankRecords(g, kCode);
  if (!list.isEmpty())
    row(Fatal(), 50050, Words({50060, 50035, 50073}) + code + inTable + QLatin1Char('.'), list, codeFix, "I_ITEMCODE");
  // A repeated search text is only a warning and carries an extra line of explanation, whereas a
  // repeated item code below is fatal.
  list = ListDuplicateRecords(g, kSearch);
  if (!list.isEmpty())
    row(Warn(), 50051, Words({50061, 50035, 50071, 50075}) + search + inTable + QLatin1Char('.'), list, searchFix,
        "I_SEARCH", QLatin1Char('\n') + Res(50118));
  list = ListDuplicateRecords(g, kCode);
  if (!list.isEmpty())
    row(Fatal(), 50051, Words({50061, 50035, 50073}) + code + inTable + QLatin1Char('.'), list, codeFix, "I_ITEMCODE");
  list = ListInvalidCharacterRecords(g, kCode);
  if (!list.isEmpty())
    row(Warn(), 50052,
        Words({50034, 50073, 50075}) + code + inTable + QLatin1Char(' ') + Words({50081, 50064}) + QLatin1Char('.'), list,
        Words({50082, 50083, 50084, 50085, 50086, 50034, 50072}) + code + Words({50079, 50035}) + QLatin1Char('.'),
        "I_ITEMCODE");
  // Runs before ListZeroPrices, whose sort would otherwise put this list into price order too.
  list = ListNonNumericPrices(g);
  if (!list.isEmpty())
    row(Fatal(), 50052, Words({50062, 50088}) + QLatin1Char(' ') + inTable + QLatin1Char('.'), list,
        Words({50089, 50087, 50074}) + price + Words({50079, 50035}) + QLatin1Char('.'), "I_PRICE");
  list = ListZeroPrices(g);
  if (!list.isEmpty())
    row(Warn(), 50050, Words({50060, 50035, 50088, 50075}) + price + inTable + QLatin1Char('.'), list,
        Words({50105, 50088, 50106}) + QLatin1Char('.'), "I_PRICE");
  run.End();
}

// Uses the same preparation as the item check, then tests only the bar-code column. Every row it
// writes is a warning.
void BarcodeCheck(CheckHost& host) {
  CheckRun run(host, QStringLiteral("cmdBarcode2_Click"));
  if (!run.ok()) return;
  const QString path = storage::Folders().DBFPath + tableset::KEMITEM;
  QString why;
  if (!PrepareItems(host, path, &why)) {
    // Only warnings are this check's to give: run alone it tells the
    // operator; in a series the item check has reported the table.
    if (!quality::State().QCCheckAll) {
      // Unloading discards the rows of the results window, so it happens only when this check runs
      // alone; in a series it would wipe out what the earlier checks had written.
      host.Results().Unload();
      run.Tell(why);
    }
    return;
  }
  CheckGrid& g = host.FGIndex;
  if (g.Rows() == 0) {
    run.End();
    return;
  }
  g.SortOn(kBarcode);
  // Empty bar codes sort to the top, so an empty last row means that no item has one, and then
  // nothing is reported. With the rows "", "", "123" the last one is filled and the tests go on.
  if (!g.Cell(g.Rows(), kBarcode).isEmpty()) {
    const QString group = Res(50021) + QLatin1Char(' ') + Res(50038);
    const QString tag = FieldTag("I_BARCODE");
    const QString itemBarcode = Words({50034, 50039});
    auto row = [&](int problem, const QString& issue, const QString& correction, const QString& list) {
      AddResultRow(host, Warn(), group, Res(problem), issue + RecordTail(list), correction, path, list,
                   QStringLiteral("I_BARCODE"));
    };
    // The grid keeps the order of the sort above for the first two tests.
    QString list;
    // Counting on the sort, the loop stops at the first filled bar code: for "", "", "123" it
    // lists the first two rows. The row limit is tested before the cell is read.
    for (int r = 1; r <= g.Rows() && g.Cell(r, kBarcode).isEmpty(); ++r) list += g.Cell(r, 1) + QStringLiteral(", ");
    list = Cut(list);
    if (!list.isEmpty())
      row(50050, itemBarcode + QLatin1Char(' ') + Res(50075) + tag + Res(50107) + QLatin1Char('.'),
          Words({50034, 50108, 50039, 50109}) + QLatin1Char('.'), list);
    list = ListInvalidCharacterRecords(g, kBarcode);
    if (!list.isEmpty())
      row(50052,
          itemBarcode + QLatin1Char(' ') + Res(50075) + tag + Words({50076, 50035, 50077, 50081, 50064}) + QLatin1Char('.'),
          Words({50082, 50083, 50084, 50085, 50086, 50034, 50039, 50075}) + tag + Words({50079, 50035}) + QLatin1Char('.'),
          list);
    list = ListDuplicateRecords(g, kBarcode);
    if (!list.isEmpty())
      row(50051, Words({50061, 50035, 50039}) + tag + Words({50076, 50035, 50077}) + QLatin1Char('.'),
          Words({50078, 50034, 50039, 50075}) + tag + Words({50079, 50035}) + QLatin1Char('.'), list);
  }
  run.End();
}

}  // namespace quality
