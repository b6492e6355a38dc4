#pragma once
// The split of one line of an import's data file into its values, under
// the three delimiters the import offers. The import splits the bytes a
// table stores for the line (SplitPieces: places in the line, nothing
// copied); SplitLine gives the same values as texts.
//
// Every value is trimmed of blanks. Under the comma delimiters a value that
// opens with a quote takes in the commas that follow until it ends
// (trimmed) in another quote, loses both quotes and is trimmed again; a
// line with such a value still open at its end does not split. Under CSV
// Quotes a doubled quote inside a quoted value stands for one quote.
#include <QString>
#include <QStringList>
#include <vector>

#include "storage/Delimiter.h"

namespace import {

using delimited::Delimiter;
using delimited::SeparatorOf;

// A value's place in its line.
struct Piece {
  qsizetype at;
  qsizetype size;
};

// The line's n bytes at d split into *values. False while a quoted value is
// still open at the end of the line. Under CSV Quotes the values holding a
// doubled quote are listed in *doubled: UndoubleAt makes their quotes single.
bool SplitPieces(const char* d, qsizetype n, Delimiter delimiter, std::vector<Piece>* values,
                 std::vector<qsizetype>* doubled);

// A value's doubled quotes made single where it stands, in text (bytes or
// UTF-16 units alike); its new length.
template <typename Char>
qsizetype UndoubleAt(Char* text, Piece p) {
  qsizetype to = p.at;
  for (qsizetype i = p.at; i < p.at + p.size; ++i) {
    text[to++] = text[i];
    if (text[i] == Char('"') && i + 1 < p.at + p.size && text[i + 1] == Char('"')) ++i;
  }
  return to - p.at;
}

// The values of a line as texts; false when a quoted value is still open at
// the end of the line.
bool SplitLine(const QString& line, Delimiter delimiter, QStringList* values);

}  // namespace import
