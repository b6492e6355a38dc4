// The payment check (cmdPay2_Click): only reads KEMPAY.DBF.
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/TableChecks.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "tableprep/TextOrder.h"

namespace quality {

// Loads the table without a sorting step and accepts just three payment codes. The three outcomes,
// unreadable, empty and loaded, all lead to the single End() at the bottom.
void PaymentCheck(CheckHost& host) {
  CheckRun run(host, QStringLiteral("cmdPay2_Click"));
  if (!run.ok()) return;
  const QString group = Res(50021) + QLatin1Char(' ') + Res(50040);
  const QString path = storage::Folders().DBFPath + tableset::KEMPAY;
  CheckGrid& g = host.FGIndex;
  QString why;
  if (!LoadCheckGrid(host, g, path, &why)) {
    AddUnreadableRow(host, group, path, why);
  } else if (g.Rows() == 0) {
    // An empty payment table earns a warning of its own, whereas the item and sales tax checks add
    // no row for an empty table.
    AddResultRow(host, Warn(), group, Words({50066, 50077}), Words({50040, 50077, 50080, 50081, 50112}) + QLatin1Char('.'),
                 Words({50040, 50111}) + QLatin1Char('.'), path, QString(), QStringLiteral("PAY_CODE"));
  } else {
    QString list;
    for (int r = 1; r <= g.Rows(); ++r) {
      // Blanks around the code and its case do not matter: " cash " passes as CASH. A blank code
      // matches none of the three and is listed.
      const QString c = tableprep::UpperText(g.Cell(r, 2).trimmed());
      if (c != QLatin1String("CASH") && c != QLatin1String("CHECK") && c != QLatin1String("CARD"))
        list += g.Cell(r, 1) + QStringLiteral(", ");
    }
    // Every entry ends in the separator, so this also tests whether anything was listed at all.
    if (list.endsWith(QLatin1String(", "))) {
      list.chop(2);
      const QString tag = FieldTag("PAY_CODE");
      AddResultRow(host, Fatal(), group, Res(50052),
                   Words({50040, 50073, 50075}) + tag + Words({50076, 50041, 50077, 50081, 50065}) + QLatin1Char('.') +
                       RecordTail(list),
                   Words({50040, 50072, 50075}) + tag + Res(50110) + QLatin1Char('.'), path, list,
                   QStringLiteral("PAY_CODE"));
    }
  }
  run.End();
}

}  // namespace quality
