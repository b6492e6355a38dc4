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

// vb::CStr(x) written at to (kCStrRoom bytes of room); returns its end, or
// nullptr for a value that is not finite, below the normal range, or lies
// exactly halfway at the 16th digit (CStr rounds those up, the standard
// library to even).
char* WriteCStr(double x, char* to);

}  // namespace numbertext
