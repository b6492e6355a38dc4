#pragma once
// The delimiters of the delimited text files the import reads and the
// export writes, as their templates name them: "CSV Quotes" (commas, and a
// value that is no number between quotes), "CSV" (commas) and "TAB" (tabs).
// A template's word is read into this type where the template is read, and
// the file's lines take it from there.
namespace delimited {

enum class Delimiter { CsvQuotes, Csv, Tab };

// The byte between two values of a line.
constexpr char SeparatorOf(Delimiter d) { return d == Delimiter::Tab ? '\t' : ','; }

}  // namespace delimited
