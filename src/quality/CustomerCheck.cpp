// The customer check (cmdCust2_Click and its copies) and the sales tax
// check (cmdSTax2_Click and its copy).
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/TableChecks.h"
#include "storage/ModuleVars.h"
#include "storage/TableSet.h"

namespace quality {
namespace {

QString Procedure(const CheckHost& host) {
  if (host.Window() == QLatin1String("frmConfig")) return QStringLiteral("cmdCust2_Click");
  if (host.Window() == QLatin1String("frmQuickStart4")) return QStringLiteral("QCCust");
  return QStringLiteral("cmdQC_Click");
}

}  // namespace

void CustomerCheck(CheckHost& host) {
  CheckRun run(host, Procedure(host));
  if (!run.ok()) return;
  const QString group = Res(50020) + QLatin1Char(' ') + Res(50030);
  const QString staxPath = basCommon::DBFPath + tableset::KEMSTAX;
  const QString path = basCommon::DBFPath + tableset::KEMCUST;
  const tableprep::PrepHost prep = host.Preparation();
  QString why;

  // A sales tax table that cannot be read is reported; the customer tests
  // still run, all but the lookup.
  bool staxRead = true;
  const tableprep::PrepResult stax = tableprep::SortSTaxFile(staxPath, prep);
  if (!stax.ok || !LoadCheckGrid(host, host.FGIndex2, staxPath, &why, {1})) {
    AddUnreadableRow(host, group, staxPath, stax.ok ? why : stax.message);
    staxRead = false;
  }
  const tableprep::PrepResult cust = tableprep::SortCustFile(path, prep);
  // The tests read the search key, the code and the sales tax code.
  if (!cust.ok || !LoadCheckGrid(host, host.FGIndex, path, &why, {1, 2, 13})) {
    AddUnreadableRow(host, group, path, cust.ok ? why : cust.message);
    run.End();
    return;
  }
  if (host.FGIndex.Rows() == 0) {
    run.End();
    return;
  }

  CheckGrid& g = host.FGIndex;
  const QString inTable = Words({50076, 50032, 50077});
  const QString search = FieldTag("C_SEARCH"), code = FieldTag("C_CODE");
  const QString codeFix = Words({50078, 50031, 50072, 50075}) + code + Words({50079, 50032}) + QLatin1Char('.');
  const QString removeFix = Words({50082, 50083, 50084, 50085, 50086, 50031});
  auto row = [&](const QString& problem, const QString& issue, const QString& correction, const QString& list,
                 const char* field) {
    AddResultRow(host, Fatal(), group, problem, issue + RecordTail(list), correction, path, list,
                 QLatin1String(field));
  };

  QString list = ListBlankRecords(g, 2);
  if (!list.isEmpty())
    row(Res(50050), Words({50060, 50032, 50071, 50075}) + search + inTable + QLatin1Char('.'),
        Words({50078, 50031, 50070, 50075}) + search + Words({50079, 50032}) + QLatin1Char('.'), list, "C_SEARCH");
  list = ListBlankRecords(g, 3);
  if (!list.isEmpty())
    row(Res(50050), Words({50060, 50032, 50073}) + code + inTable + QLatin1Char('.'), codeFix, list, "C_CODE");
  list = ListDuplicateRecords(g, 3);
  if (!list.isEmpty())
    row(Res(50051), Words({50061, 50032, 50073}) + code + inTable + QLatin1Char('.'), codeFix, list, "C_CODE");
  list = ListInvalidCharacterRecords(g, 2);
  if (!list.isEmpty())
    row(Res(50052), Words({50031, 50071, 50075}) + search + inTable + QLatin1Char(' ') + Words({50081, 50064}) + QLatin1Char('.'),
        removeFix + QLatin1Char(' ') + Words({50070, 50075}) + search + Words({50079, 50032}) + QLatin1Char('.'), list,
        "C_SEARCH");
  list = ListInvalidCharacterRecords(g, 3);
  if (!list.isEmpty())
    row(Res(50052), Words({50031, 50072}) + code + inTable + QLatin1Char(' ') + Words({50081, 50064}) + QLatin1Char('.'),
        removeFix + QLatin1Char(' ') + Words({50072, 50075}) + code + Words({50079, 50032}) + QLatin1Char('.'), list,
        "C_CODE");
  if (staxRead) {
    list = ListMissingReferences(g, 14, host.FGIndex2, 2);
    if (!list.isEmpty())
      row(Res(50053),
          Words({50031, 50037, 50073}) + FieldTag("C_STCODE") + Words({50090, 50076, 50037, 50077}) + QLatin1Char('.'),
          Res(50100) + QStringLiteral("\n1. ") + Words({50101, 50032, 50037, 50073}) + FieldTag("C_STCODE") + Res(50102) +
              QStringLiteral("\n2. ") + Words({50103, 50037, 50073}) + FieldTag("ST_CODE") + Words({50104, 50037, 50077}) +
              QLatin1Char('.'),
          list, "C_STCODE");
  }
  run.End();
}

}  // namespace quality
