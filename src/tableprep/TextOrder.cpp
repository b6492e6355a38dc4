/*
 * Cleans search keys, folds texts for comparison and sorts rows by the folded form.
 * BarcodeIndexRows hands its rows to SortRowsOnFirstCell, which orders them through FoldText just
 * as CompareText does, so a change to the folding moves both. ByteRules tabulates the filter of
 * NormaliseKey per byte, and the two must keep the same characters.
 */
#include "tableprep/TextOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "runtime/Ansi.h"

namespace tableprep {

QString NormaliseKey(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const QChar u = c.toUpper();
    const char16_t v = u.unicode();
    // The test is on the upper-cased character, so "ab-1 2" gives "AB12".
    if ((v >= u'0' && v <= u'9') || (v >= u'A' && v <= u'Z')) out.append(u);
  }
  return out;
}

namespace {

// Plain ASCII without a letter of the other case is its own form.
template <char16_t From, char16_t To, typename Map>
QString OneForOne(const QString& text, Map map) {
  bool same = true;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // Any character from 0x80 up goes to map, even if it turns out unchanged.
    if (u >= 0x80 || (u >= From && u <= To)) {
      same = false;
      break;
    }
  }
  if (same) return text;
  QString out = text;
  for (QChar& c : out) c = map(c);
  return out;
}

}  // namespace

QString FoldText(const QString& text) {
  return OneForOne<u'A', u'Z'>(text, [](QChar c) { return c.toCaseFolded(); });
}

QString UpperText(const QString& text) {
  return OneForOne<u'a', u'z'>(text, [](QChar c) { return c.toUpper(); });
}

int CompareText(const QString& a, const QString& b) {
  return QString::compare(FoldText(a), FoldText(b), Qt::CaseSensitive);
}

ByteRules::ByteRules() : rank(ansi::FoldedRanks()) {
  for (int b = 0; b < 256; ++b) {
    const char16_t u = ansi::DecodeChar(static_cast<unsigned char>(b)).toUpper().unicode();
    // Bytes that fail the test keep the 0 that makes Clean drop them.
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')) key[size_t(b)] = char(u);
  }
}

const ByteRules& ByteRulesOf() {
  static const ByteRules rules;
  return rules;
}

void SortRowsOnFirstCell(QList<QStringList>& rows) {
  const qsizetype n = rows.size();
  std::vector<QString> keys;
  keys.reserve(size_t(n));
  // Folding once per row spares the sort a fold at each comparison; a row without cells gets an
  // empty key and sorts first.
  for (const QStringList& r : rows) keys.push_back(r.isEmpty() ? QString() : FoldText(r.first()));
  std::vector<qsizetype> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), qsizetype(0));
  std::stable_sort(order.begin(), order.end(),
                   [&keys](qsizetype x, qsizetype y) { return keys[size_t(x)] < keys[size_t(y)]; });
  QList<QStringList> sorted;
  sorted.reserve(n);
  // Each index occurs once in order, so no row is moved from twice.
  for (qsizetype i : order) sorted.append(std::move(rows[i]));
  rows = std::move(sorted);
}

QList<QStringList> BarcodeIndexRows(const QStringList& barcodes) {
  QList<QStringList> rows;
  rows.reserve(barcodes.size());
  for (qsizetype i = 0; i < barcodes.size(); ++i)
    rows.append(QStringList{TrimBlanks(barcodes[i]), QString::number(i)});
  // Positions are set before sorting: "B", "a" becomes ("a", 1), ("B", 0).
  SortRowsOnFirstCell(rows);
  return rows;
}

}  // namespace tableprep
