#pragma once
// The text rules of the master table preparation: trimming, the cleaning of
// customer and item search keys, and the one text order every sort of the
// preparation uses.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "runtime/Blanks.h"

namespace tableprep {

// Removes spaces (and only spaces) at both ends, as field values are trimmed.
using blanks::TrimBlanks;

// A customer or item search key: upper case, and only "0"-"9" and "A"-"Z"
// kept. Everything else goes wherever it stands, so a key of nothing but
// blanks and punctuation becomes empty.
QString NormaliseKey(const QString& text);

// The sort form of a text: every character case-folded, one for one, as
// the grids fold the texts they sort (ansi::FoldedRanks).
QString FoldText(const QString& text);
// Every character in upper case, one for one (a check's upper-casing, not
// an order).
QString UpperText(const QString& text);

// Text order without regard to case, the grids' text order, fixed whatever
// the user's locale: characters compare by their case-folded code ("A_"
// before "AB", since "_" comes before "b"), a text sorts before every
// longer text that begins with it, and digits compare as characters ("10"
// before "9"). Negative, 0 or positive.
int CompareText(const QString& a, const QString& b);

// The same rules for a table's bytes (Windows-1252, one character a byte):
// texts compared byte by byte through ansi::FoldedRanks (a text before
// every longer text it begins) are in CompareText's order, and equal
// exactly when CompareText finds them so. Per byte, the character a search
// key keeps of it (upper case, "0"-"9" and "A"-"Z" only) or 0.
struct ByteRules {
  std::array<char, 256> key{};
  // A copy of ansi::FoldedRanks beside key, so that the sorts reach both
  // at one address: held by reference the sorts run 1 % more instructions
  // (callgrind, bench/TablePrepBench.cpp).
  std::array<unsigned char, 256> rank;
  ByteRules();
  // The cleaned search key of n bytes at p, into out; its length.
  qsizetype Clean(const char* p, qsizetype n, char* out) const {
    qsizetype m = 0;
    for (qsizetype i = 0; i < n; ++i)
      if (const char c = key[static_cast<unsigned char>(p[i])]) out[m++] = c;
    return m;
  }
};
const ByteRules& ByteRulesOf();

// Sorts rows ascending on their first cell by CompareText. Stable: rows
// with equal keys keep their order, so sorting sorted rows changes nothing.
void SortRowsOnFirstCell(QList<QStringList>& rows);

// Rows of the bar-code index for items in table order: (bar code trimmed,
// position from 0), sorted on the bar code.
QList<QStringList> BarcodeIndexRows(const QStringList& barcodes);

}  // namespace tableprep
