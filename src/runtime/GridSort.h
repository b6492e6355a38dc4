#pragma once
// The sort rules of the grids, visible or hidden: rows ordered by a list of
// keys, each a column, an order and a sort type.
#include <QList>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace gridsort {

// Sort types.
constexpr int SortNumeric = 100;  // as numbers
constexpr int SortDate = 200;     // as dates
constexpr int SortString = 103;   // as text, case ignored
// Orders.
constexpr int OrderNone = 0;
constexpr int OrderAscending = 1;
constexpr int OrderDescending = 2;

struct SortKey {
  int column = 1;  // from 1
  int order = OrderAscending;
  int type = SortString;
};

// The order of rows 0 .. rowCount - 1 under the keys (a key with order
// none is passed over); rows equal under every key keep their order.
// Text compares character by character without regard to case (digits
// before letters, "10" before "9", an empty text first, a text before the
// longer texts it begins). Numbers and dates put empty cells first; a
// non-empty cell that does not read as a number (or a date) makes the sort
// fail: false, and *order is left alone, so the caller can sort again as
// text. Each cell is asked for once a key, the rows in readOrder when it is
// given (every row once, in the order the caller reads them fastest), else
// from row 0 down.
bool Order(int rowCount, const QList<SortKey>& keys, const std::function<QString(int row, int column)>& cell,
           QVector<int>* order, const std::vector<int>* readOrder = nullptr);

// Takes the cell texts of one key column, a row at a time in read order.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Add(QStringView text) = 0;
  // The same for a text of Latin-1 bytes, which needs no string made.
  virtual void AddLatin1(QLatin1StringView text) = 0;
};
// Hands every cell of the column to the sink: for each row of readOrder
// (or from row 0 down when there is none) one text, in that order.
using ColumnReader = std::function<void(int column, TextSink& sink)>;

// The memory of a sort's largest arrays, kept for the next sort by whoever
// sorts the same rows again: the sorts of a large grid then reuse it, where
// fresh memory costs a page fault and a cleared page every 4 KB.
class SortRoom {
 public:
  SortRoom();
  ~SortRoom();
  SortRoom(const SortRoom&) = delete;
  SortRoom& operator=(const SortRoom&) = delete;
  // Gives the memory back.
  void Release();

  struct Arrays;  // GridSort.cpp's own

 private:
  friend bool OrderByColumns(int, const QList<SortKey>&, const ColumnReader&, QVector<int>*, const std::vector<int>*,
                             SortRoom*);
  std::unique_ptr<Arrays> arrays_;
};

// Order for a caller that reads a column's cells faster together than one
// by one. Rows the reader leaves out read as empty cells. room, when given,
// lends the sort its memory and keeps it afterwards.
bool OrderByColumns(int rowCount, const QList<SortKey>& keys, const ColumnReader& read, QVector<int>* order,
                    const std::vector<int>* readOrder = nullptr, SortRoom* room = nullptr);

}  // namespace gridsort
