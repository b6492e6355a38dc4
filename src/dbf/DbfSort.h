#pragma once
// The order of a table's records by one key, the sorter every sort of a
// table's bytes goes through. The caller's hook ranks each record's key
// once: one byte a character, ranks comparing as the characters are to
// sort. Keys then compare rank by rank, a key before every longer key it
// begins. The sort is stable: records of equal keys keep their order, so
// sorting sorted records changes nothing; descending reverses the order
// of unequal keys only.
#include <QtGlobal>
#include <functional>

namespace dbf {

// Puts record r's key ranks into key (room for the width given to
// SortRecords, zero bytes) and returns how many it put.
using KeyRanks = std::function<qsizetype(qint64 r, unsigned char* key)>;

// order[0..n) becomes the records 0..n-1 in key order. False when the
// memory for the keys cannot be had.
bool SortRecords(qint64 n, qsizetype width, const KeyRanks& rank, bool descending, quint32* order);

}  // namespace dbf
