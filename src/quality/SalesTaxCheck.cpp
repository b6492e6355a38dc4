// The sales tax check (cmdSTax2_Click, frmConfigSTax.cmdQC_Click).
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/TableChecks.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace quality {

// Sorts the table, loads it and tests the code in column 2 for blanks, duplicates and invalid
// characters. The tests are independent, so one record can appear in more than one row.
void SalesTaxCheck(CheckHost& host) {
  CheckRun run(host, CheckProcedure(host.Kind(), "cmdSTax2_Click"));
  if (!run.ok()) return;
  const QString group = Res(50021) + QLatin1Char(' ') + Res(50036);
  const QString path = storage::Folders().DBFPath + tableset::KEMSTAX;
  QString why;
  const tableprep::PrepResult prep = tableprep::SortSTaxFile(path, host.Preparation());
  // The grid is loaded only if the sort succeeded. After a failed sort the reason variable is
  // still empty, which is why the next line chooses between the two messages.
  if (!prep.ok || !LoadCheckGrid(host, host.FGIndex, path, &why)) {
    AddUnreadableRow(host, group, path, prep.ok ? why : prep.message);
    run.End();
    return;
  }
  // An empty table is no problem here: the run ends normally without a row.
  if (host.FGIndex.Rows() == 0) {
    run.End();
    return;
  }

  CheckGrid& g = host.FGIndex;
  const QString code = FieldTag("ST_CODE");
  const QString tail = Words({50076, 50037, 50077});
  const QString uniqueFix =
      Words({50078, 50036, 50072, 50075}) + code + Words({50079, 50037, 50080}) + QLatin1Char('.');
  // All three tests report through this helper, so any finding on a sales tax code is fatal,
  // including invalid characters, which for item codes only warn.
  auto row = [&](int problem, const QString& issue, const QString& correction, const QString& list) {
    AddResultRow(host, Fatal(), group, Res(problem), issue + RecordTail(list), correction, path, list,
                 QStringLiteral("ST_CODE"));
  };
  QString list = ListBlankRecords(g, 2);
  if (!list.isEmpty()) row(50050, Words({50060, 50037, 50073}) + code + tail + QLatin1Char('.'), uniqueFix, list);
  list = ListDuplicateRecords(g, 2);
  if (!list.isEmpty()) row(50051, Words({50061, 50037, 50073}) + code + tail + QLatin1Char('.'), uniqueFix, list);
  list = ListInvalidCharacterRecords(g, 2);
  if (!list.isEmpty())
    row(50052, Words({50036, 50072, 50075}) + code + tail + QLatin1Char(' ') + Words({50081, 50064}) + QLatin1Char('.'),
        Words({50082, 50083, 50084, 50085, 50086, 50036, 50072}) + code + Words({50079, 50037, 50080}) +
            QLatin1Char('.'),
        list);
  run.End();
}

}  // namespace quality
