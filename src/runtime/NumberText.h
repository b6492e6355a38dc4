#pragma once
// Numbers read from and written to their text as bytes, for the loops that
// would otherwise make a QString and a QVariant per value. The export's
// L_QTY * L_PRICE on 100 000 varied lines (bench/ExportBench, callgrind):
// 1.5 G instructions through QString::toDouble and vb::CStr, 0.05 G here.
//
// Each is the fast twin of a plain one and gives exactly what it gives, or
// declines (false, nullptr) where it cannot be sure; the caller then asks
// the plain one. The test compares them over a wide table and at random.
//   ReadDecimal  twin of QString::toDouble on the same text
//   ReadPlain    its quick case alone, for a price or a quantity
//   ReadVal      twin of vb::Val on the same text, for a field's value
//   WriteCStr    twin of vb::CStr(double)
#include <QByteArrayView>

namespace numbertext {

// The room WriteCStr may fill: a sign, 15 digits, a point, "E-308".
constexpr int kCStrRoom = 32;

// The number a decimal text reads as (blanks around, a sign, digits with
// one ".", an exponent): false for any other text, for a value out of the
// normal range of a double, and for a final line feed.
bool ReadDecimal(QByteArrayView text, double* x);

// ReadDecimal's quick case alone: an optional sign and up to 15 digits with
// at most one point among them, nothing else (no blank), as prices and
// quantities stand. Such a text is a number to the export's numeric test,
// and reads as ReadDecimal reads it; false for any other text.
bool ReadPlain(QByteArrayView text, double* x);

// The number vb::Val reads in a field's bytes (their Windows-1252 text):
// blanks (space, tab, CR, LF) around it, a sign, digits with one point, then
// anything that cannot go on with the number; no digit reads as 0. False
// where Val may read otherwise or further: a blank inside the number, an
// exponent, a "&H" or "&O" number, more than 15 digits. The 67 500 order
// lines' totals of the HotSync benchmark's office are summed in 15 M
// instructions with it against 345 M through vb::Val on each value's text
// (bench/DayHotSyncBench BM_OrderLineTotals, callgrind).
bool ReadVal(QByteArrayView field, double* x);

// vb::CStr(x) written at to (kCStrRoom bytes of room); returns its end, or
// nullptr for a value that is not finite, below the normal range, or lies
// exactly halfway at the 16th digit (CStr rounds those up, the standard
// library to even).
char* WriteCStr(double x, char* to);

}  // namespace numbertext
