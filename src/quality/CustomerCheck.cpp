// The customer check (cmdCust2_Click and its copies) and the sales tax
// check (cmdSTax2_Click and its copy).
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/DbfSort.h"
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/TableChecks.h"
#include "storage/ModuleVars.h"
#include "storage/TableSet.h"
#include "tableprep/TextOrder.h"

namespace quality {
namespace {

QString Procedure(const CheckHost& host) {
  if (host.Window() == QLatin1String("frmConfig")) return QStringLiteral("cmdCust2_Click");
  if (host.Window() == QLatin1String("frmQuickStart4")) return QStringLiteral("QCCust");
  return QStringLiteral("cmdQC_Click");
}

// The tests work on the fields' bytes with the preparation's byte rules,
// which order and compare them as CompareText does their texts. Their
// record lists are those of the work grid's tests (CheckFrame.h) on a grid
// of the same table: blank search keys in table order, then every list in
// the order a stable sort on the search keys and then on the codes leaves.

// Record numbers (from 1) joined by ", ".
class RecordList {
 public:
  void Add(qint64 r) {
    if (!text_.isEmpty()) text_ += ", ";
    text_ += QByteArray::number(r + 1);
  }
  QString Text() const { return QString::fromLatin1(text_); }

 private:
  QByteArray text_;
};

const tableprep::ByteRules& Rules() { return tableprep::ByteRulesOf(); }

// The ranks of a trimmed value, into key; their count.
qsizetype Ranks(QByteArrayView v, unsigned char* key) {
  const tableprep::ByteRules& rules = Rules();
  for (qsizetype i = 0; i < v.size(); ++i) key[i] = rules.rank[static_cast<unsigned char>(v[i])];
  return v.size();
}

// CompareText of two trimmed values: negative, 0 or positive.
int Compare(QByteArrayView a, QByteArrayView b) {
  const tableprep::ByteRules& rules = Rules();
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const int x = rules.rank[static_cast<unsigned char>(a[i])], y = rules.rank[static_cast<unsigned char>(b[i])];
    if (x != y) return x - y;
  }
  return int(a.size() - b.size());
}

// A column of a table without the field reads as blanks.
QByteArrayView Value(const tableprep::FieldColumn& c, qint64 r) {
  return c.width == 0 ? QByteArrayView() : c.Trimmed(r);
}

// order becomes the n records as a stable sort on the search keys and then
// on the codes leaves them. The preparation leaves the search keys sorted,
// so the first sort is mostly found done.
bool CodeOrder(const tableprep::FieldColumn& keys, const tableprep::FieldColumn& codes, qint64 n,
               std::vector<quint32>& order) {
  std::vector<quint32> first(static_cast<size_t>(n));
  for (qint64 r = 0; r < n; ++r) first[size_t(r)] = quint32(r);
  bool sorted = true;
  for (qint64 r = 0; r + 1 < n && sorted; ++r) sorted = Compare(Value(keys, r), Value(keys, r + 1)) <= 0;
  if (!sorted && !dbf::SortRecords(
                     n, keys.width, [&](qint64 r, unsigned char* key) { return Ranks(Value(keys, r), key); }, false,
                     first.data()))
    return false;
  order.resize(static_cast<size_t>(n));
  if (!dbf::SortRecords(
          n, codes.width, [&](qint64 i, unsigned char* key) { return Ranks(Value(codes, first[size_t(i)]), key); },
          false, order.data()))
    return false;
  if (!sorted)
    for (quint32& r : order) r = first[r];
  return true;
}

// In table order, or in the order given.
QString BlankRecords(const tableprep::FieldColumn& c, qint64 n) {
  RecordList list;
  for (qint64 r = 0; r < n; ++r)
    if (Value(c, r).isEmpty()) list.Add(r);
  return list.Text();
}

QString BlankRecords(const tableprep::FieldColumn& c, const std::vector<quint32>& order) {
  RecordList list;
  for (quint32 r : order)
    if (Value(c, r).isEmpty()) list.Add(r);
  return list.Text();
}

// Each two neighbours in order of one value, not blank.
QString DuplicateRecords(const tableprep::FieldColumn& c, const std::vector<quint32>& order) {
  RecordList list;
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    const QByteArrayView v = Value(c, order[i]);
    if (!v.isEmpty() && Compare(v, Value(c, order[i + 1])) == 0) {
      list.Add(order[i]);
      list.Add(order[i + 1]);
    }
  }
  return list.Text();
}

// Values holding a character that is, in upper case, no "0"-"9" or "A"-"Z".
QString InvalidCharacterRecords(const tableprep::FieldColumn& c, const std::vector<quint32>& order) {
  RecordList list;
  const tableprep::ByteRules& rules = Rules();
  for (quint32 r : order)
    for (char b : Value(c, r))
      if (!rules.key[static_cast<unsigned char>(b)]) {
        list.Add(r);
        break;
      }
  return list.Text();
}

// Values, not blank, that no value of the reference column equals.
QString MissingReferences(const tableprep::FieldColumn& c, const std::vector<quint32>& order,
                          const tableprep::FieldColumns& reference) {
  unsigned char key[256];
  const auto ranked = [&key](QByteArrayView v) {
    return std::string(reinterpret_cast<const char*>(key), size_t(Ranks(v, key)));
  };
  std::unordered_set<std::string> known;
  for (qint64 j = 0; j < reference.records; ++j) known.insert(ranked(Value(reference.columns[0], j)));
  RecordList list;
  for (quint32 r : order) {
    const QByteArrayView v = Value(c, r);
    if (!v.isEmpty() && !known.count(ranked(v))) list.Add(r);
  }
  return list.Text();
}

}  // namespace

void CustomerCheck(CheckHost& host) {
  CheckRun run(host, Procedure(host));
  if (!run.ok()) return;
  const QString group = Res(50020) + QLatin1Char(' ') + Res(50030);
  const QString staxPath = basCommon::DBFPath + tableset::KEMSTAX;
  const QString path = basCommon::DBFPath + tableset::KEMCUST;
  const tableprep::PrepHost prep = host.Preparation();

  // A sales tax table that cannot be read is reported; the customer tests
  // still run, all but the lookup. The tests read the fields as the
  // preparation leaves them: the sales tax code; the search key, the code
  // and the sales tax code of each customer.
  tableprep::FieldColumns staxFields, custFields;
  const tableprep::PrepResult stax = tableprep::SortSTaxFile(staxPath, prep, {1}, &staxFields);
  const bool staxRead = stax.ok;
  if (!staxRead) AddUnreadableRow(host, group, staxPath, stax.message);
  const tableprep::PrepResult cust = tableprep::SortCustFile(path, prep, {1, 2, 13}, &custFields);
  if (!cust.ok) {
    AddUnreadableRow(host, group, path, cust.message);
    run.End();
    return;
  }
  const qint64 n = custFields.records;
  if (n == 0) {
    run.End();
    return;
  }
  const tableprep::FieldColumn& searchKeys = custFields.columns[0];
  const tableprep::FieldColumn& codes = custFields.columns[1];
  const tableprep::FieldColumn& staxCodes = custFields.columns[2];
  std::vector<quint32> byCode;
  if (!CodeOrder(searchKeys, codes, n, byCode)) {
    AddUnreadableRow(host, group, path, QStringLiteral("there is not enough memory to check it"));
    run.End();
    return;
  }

  const QString inTable = Words({50076, 50032, 50077});
  const QString search = FieldTag("C_SEARCH"), code = FieldTag("C_CODE");
  const QString codeFix = Words({50078, 50031, 50072, 50075}) + code + Words({50079, 50032}) + QLatin1Char('.');
  const QString removeFix = Words({50082, 50083, 50084, 50085, 50086, 50031});
  auto row = [&](const QString& problem, const QString& issue, const QString& correction, const QString& list,
                 const char* field) {
    AddResultRow(host, Fatal(), group, problem, issue + RecordTail(list), correction, path, list,
                 QLatin1String(field));
  };

  QString list = BlankRecords(searchKeys, n);
  if (!list.isEmpty())
    row(Res(50050), Words({50060, 50032, 50071, 50075}) + search + inTable + QLatin1Char('.'),
        Words({50078, 50031, 50070, 50075}) + search + Words({50079, 50032}) + QLatin1Char('.'), list, "C_SEARCH");
  list = BlankRecords(codes, byCode);
  if (!list.isEmpty())
    row(Res(50050), Words({50060, 50032, 50073}) + code + inTable + QLatin1Char('.'), codeFix, list, "C_CODE");
  list = DuplicateRecords(codes, byCode);
  if (!list.isEmpty())
    row(Res(50051), Words({50061, 50032, 50073}) + code + inTable + QLatin1Char('.'), codeFix, list, "C_CODE");
  list = InvalidCharacterRecords(searchKeys, byCode);
  if (!list.isEmpty())
    row(Res(50052), Words({50031, 50071, 50075}) + search + inTable + QLatin1Char(' ') + Words({50081, 50064}) + QLatin1Char('.'),
        removeFix + QLatin1Char(' ') + Words({50070, 50075}) + search + Words({50079, 50032}) + QLatin1Char('.'), list,
        "C_SEARCH");
  list = InvalidCharacterRecords(codes, byCode);
  if (!list.isEmpty())
    row(Res(50052), Words({50031, 50072}) + code + inTable + QLatin1Char(' ') + Words({50081, 50064}) + QLatin1Char('.'),
        removeFix + QLatin1Char(' ') + Words({50072, 50075}) + code + Words({50079, 50032}) + QLatin1Char('.'), list,
        "C_CODE");
  if (staxRead) {
    list = MissingReferences(staxCodes, byCode, staxFields);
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
