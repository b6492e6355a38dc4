// The customer check (cmdCust2_Click and its copies) and the sales tax
// check (cmdSTax2_Click and its copy).
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "dbf/DbfSort.h"
#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/SharedCodes.h"
#include "quality/TableChecks.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "tableprep/TextOrder.h"

namespace quality {
namespace {

// The tests work on the fields' bytes with the preparation's byte rules,
// which order and compare them as CompareText does their texts. Their
// record lists are those of the work grid's tests (CheckFrame.h) on a grid
// of the same table: blank search keys in table order, then every list in
// the order a stable sort on the search keys and then on the codes leaves.

// Record numbers (from 1) joined by ", ".
class RecordList {
 public:
  void Add(qint64 r) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, r + 1).ptr;
    if (!text_.isEmpty()) text_.append(", ", 2);
    text_.append(digits, end - digits);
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

// Trimmed values, each equal to those CompareText finds equal to it, to
// be asked for once a record: their ranks in a table open at the ranks'
// hash, looked up without copying the value asked for.
class KnownValues {
 public:
  void Add(QByteArrayView v) {
    std::string ranks(size_t(v.size()), '\0');
    Ranks(v, reinterpret_cast<unsigned char*>(ranks.data()));
    values_.push_back(std::move(ranks));
  }
  // Call after the last Add.
  void Seal() {
    size_t size = 16;
    while (size < 2 * values_.size()) size *= 2;
    mask_ = size - 1;
    table_.assign(size, -1);
    for (size_t i = 0; i < values_.size(); ++i) {
      size_t at = Hash(values_[i]) & mask_;
      while (table_[at] >= 0) at = (at + 1) & mask_;
      table_[at] = qint32(i);
    }
  }
  bool Has(QByteArrayView v) const {
    const tableprep::ByteRules& rules = Rules();
    quint64 h = kSeed;
    for (char b : v) h = (h ^ rules.rank[static_cast<unsigned char>(b)]) * kPrime;
    for (size_t at = h & mask_; table_[at] >= 0; at = (at + 1) & mask_) {
      const std::string& known = values_[size_t(table_[at])];
      if (qsizetype(known.size()) != v.size()) continue;
      qsizetype i = 0;
      while (i < v.size() && static_cast<unsigned char>(known[size_t(i)]) == rules.rank[static_cast<unsigned char>(v[i])])
        ++i;
      if (i == v.size()) return true;
    }
    return false;
  }

 private:
  static constexpr quint64 kSeed = 14695981039346656037ull, kPrime = 1099511628211ull;
  static quint64 Hash(const std::string& ranks) {
    quint64 h = kSeed;
    for (char r : ranks) h = (h ^ static_cast<unsigned char>(r)) * kPrime;
    return h;
  }
  std::vector<std::string> values_;
  std::vector<qint32> table_;
  size_t mask_ = 0;
};

// The record lists of the six tests.
struct Lists {
  QString blankKeys, blankCodes, duplicates, invalidKeys, invalidCodes, missing;
};

// Blank search keys in table order; the rest in code order: blank codes
// (which come first there), each two neighbours of one code not blank,
// values holding a character that is, in upper case, no "0"-"9" or "A"-"Z",
// and sales tax codes, not blank, that no code of the sales tax table
// equals (only with reference). Code order is that of a stable sort on the
// search keys and then on the codes; the preparation leaves the records in
// search key order (it sorts on field 1, the search key, whose bytes the
// keys column holds as it compares them), so that is a stable sort of
// table order on the codes.
// What each record is found to be is worked out first in table order,
// which reads the fields one after the other; only the records some list
// holds are then put in code order, since the lists are the same in the
// order of those alone: every neighbour of one code is among them. False
// when the memory for the work cannot be had.
bool TestLists(const tableprep::FieldColumn& keys, const tableprep::FieldColumn& codes,
               const tableprep::FieldColumn& staxCodes, qint64 n, const tableprep::FieldColumns* reference,
               Lists& out) {
  enum : unsigned char {
    kBlankKey = 1, kBlankCode = 2, kInvalidKey = 4, kInvalidCode = 8, kMissing = 16, kShared = 32
  };
  const tableprep::ByteRules& rules = Rules();
  const auto invalid = [&rules](QByteArrayView v) {
    for (char b : v)
      if (!rules.key[static_cast<unsigned char>(b)]) return true;
    return false;
  };
  KnownValues known;
  if (reference)
    for (qint64 j = 0; j < reference->records; ++j) known.Add(Value(reference->columns[0], j));
  known.Seal();

  std::vector<unsigned char> flags;
  SharedCodes shared;
  try {
    flags.assign(size_t(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!shared.Reserve(n)) return false;
  // Each field is trimmed once a record; a code not blank goes to the
  // duplicate test as it is met.
  RecordList blankKeys;
  for (qint64 r = 0; r < n; ++r) {
    const QByteArrayView k = Value(keys, r), c = Value(codes, r), t = Value(staxCodes, r);
    unsigned char f = 0;
    if (k.isEmpty()) f |= kBlankKey;
    if (c.isEmpty()) f |= kBlankCode;
    else shared.Add(quint32(r), c);
    if (invalid(k)) f |= kInvalidKey;
    if (invalid(c)) f |= kInvalidCode;
    if (reference && !t.isEmpty() && !known.Has(t)) f |= kMissing;
    flags[size_t(r)] = f;
    if (f & kBlankKey) blankKeys.Add(r);
  }
  if (!shared.Mark(codes, kShared, flags.data())) return false;

  // The records some list in code order holds, in key order.
  constexpr unsigned char kListed = kBlankCode | kInvalidKey | kInvalidCode | kMissing | kShared;
  std::vector<quint32> picked;
  for (qint64 r = 0; r < n; ++r)
    if (flags[size_t(r)] & kListed) picked.push_back(quint32(r));
  const qint64 m = qint64(picked.size());
  std::vector<quint32> order(picked.size());
  if (!dbf::SortRecords(
          m, codes.width, [&](qint64 i, unsigned char* key) { return Ranks(Value(codes, picked[size_t(i)]), key); },
          false, order.data()))
    return false;
  for (quint32& i : order) i = picked[i];

  RecordList blankCodes, duplicates, invalidKeys, invalidCodes, missing;
  for (qint64 i = 0; i < m; ++i) {
    const quint32 r = order[size_t(i)];
    const unsigned char f = flags[r];
    if (f & kBlankCode) {
      blankCodes.Add(r);
    } else if ((f & kShared) && i + 1 < m && Compare(Value(codes, r), Value(codes, order[size_t(i + 1)])) == 0) {
      duplicates.Add(r);
      duplicates.Add(order[size_t(i + 1)]);
    }
    if (f & kInvalidKey) invalidKeys.Add(r);
    if (f & kInvalidCode) invalidCodes.Add(r);
    if (f & kMissing) missing.Add(r);
  }
  out = {blankKeys.Text(), blankCodes.Text(), duplicates.Text(), invalidKeys.Text(), invalidCodes.Text(),
         missing.Text()};
  return true;
}

}  // namespace

void CustomerCheck(CheckHost& host) {
  CheckRun run(host, CheckProcedure(host.Kind(), "cmdCust2_Click", "QCCust"));
  if (!run.ok()) return;
  const QString group = Res(50020) + QLatin1Char(' ') + Res(50030);
  const QString staxPath = storage::Folders().DBFPath + tableset::KEMSTAX;
  const QString path = storage::Folders().DBFPath + tableset::KEMCUST;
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
  Lists lists;
  if (!TestLists(searchKeys, codes, staxCodes, n, staxRead ? &staxFields : nullptr, lists)) {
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

  QString list = lists.blankKeys;
  if (!list.isEmpty())
    row(Res(50050), Words({50060, 50032, 50071, 50075}) + search + inTable + QLatin1Char('.'),
        Words({50078, 50031, 50070, 50075}) + search + Words({50079, 50032}) + QLatin1Char('.'), list, "C_SEARCH");
  list = lists.blankCodes;
  if (!list.isEmpty())
    row(Res(50050), Words({50060, 50032, 50073}) + code + inTable + QLatin1Char('.'), codeFix, list, "C_CODE");
  list = lists.duplicates;
  if (!list.isEmpty())
    row(Res(50051), Words({50061, 50032, 50073}) + code + inTable + QLatin1Char('.'), codeFix, list, "C_CODE");
  list = lists.invalidKeys;
  if (!list.isEmpty())
    row(Res(50052), Words({50031, 50071, 50075}) + search + inTable + QLatin1Char(' ') + Words({50081, 50064}) + QLatin1Char('.'),
        removeFix + QLatin1Char(' ') + Words({50070, 50075}) + search + Words({50079, 50032}) + QLatin1Char('.'), list,
        "C_SEARCH");
  list = lists.invalidCodes;
  if (!list.isEmpty())
    row(Res(50052), Words({50031, 50072}) + code + inTable + QLatin1Char(' ') + Words({50081, 50064}) + QLatin1Char('.'),
        removeFix + QLatin1Char(' ') + Words({50072, 50075}) + code + Words({50079, 50032}) + QLatin1Char('.'), list,
        "C_CODE");
  if (staxRead) {
    list = lists.missing;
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
