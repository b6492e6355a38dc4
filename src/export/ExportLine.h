#pragma once
// The export's data lines built from the records' own bytes. A table's
// field is Windows-1252 text, one byte a character, and every character
// comes back to the byte it was read from, so trimming, case folding, the
// numeric test, quoting and the row rule work on the bytes and write them
// as they are: the same bytes as the field's text encoded again. Entries
// that compute (dates, calculations, literals) take their text from the
// entry itself (ExportEntry.h) and keep the last texts they gave; a
// calculation on two numbers reads and writes them as bytes, by the
// entry's own rule, and keeps none.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

#include "ExportEntry.h"
#include "ExportRun.h"
#include "runtime/ByteKernels.h"
#include "dbf/DbfRecordView.h"

namespace exportrun {

// The bytes a field's text keeps when trimmed (blanks, tabs, line breaks
// and no-break spaces at either end go).
QByteArrayView TrimmedBytes(QByteArrayView field);
// A byte's case-folded form (ansi::FoldedRanks): two bytes fold alike
// exactly when their characters are equal with case ignored.
unsigned char FoldedByte(unsigned char b);
// The trimmed bytes of field, folded, into *out: two fields give equal
// bytes exactly when their trimmed texts are equal with case ignored.
void FoldTrimmed(QByteArrayView field, QByteArray* out);

// The short keys and codes of the line loop compare inline.
using bytekernels::SameBytes;

// Bytes gathered in place: a writer asks for room before a piece and
// writes it without a check per byte.
class ByteRun {
 public:
  // At least n bytes of room at the end.
  char* Room(qsizetype n) {
    if (cap_ - used_ < n) Grow(n);
    return bytes_.get() + used_;
  }
  // The run now ends at end, a pointer into the room last asked for.
  void End(char* end) { used_ = end - bytes_.get(); }
  void Append(const char* p, qsizetype n);
  const char* data() const { return bytes_.get(); }
  qsizetype size() const { return used_; }
  void clear() { used_ = 0; }

 private:
  void Grow(qsizetype n);
  std::unique_ptr<char[]> bytes_;
  qsizetype used_ = 0, cap_ = 0;
};

class LineBuilder {
 public:
  LineBuilder(const QVector<exportentry::CompiledEntry>& entries, Delimiter delimiter);
  // The data line of a header record and, at line level, a line record
  // (nullptr at the header level), both as their records' data (the bytes
  // after the flag, as DBFEdit::RecordBytes holds them) laid out as their
  // tables' views hdr and lin say, appended to *out without its line end.
  void Build(const dbf::RecordView& hdr, const char* hdrRecord, const dbf::RecordView* lin, const char* linRecord,
             ByteRun* out);

 private:
  struct Read {
    bool line = false;
    int column = 0;
  };
  struct Memo {
    bool used = false;
    QByteArray key;
    QByteArray text;
  };
  struct Entry {
    const exportentry::CompiledEntry* entry = nullptr;
    int plain = 0;  // the column of a plain field entry
    bool line = false;
    QList<Read> reads;       // the fields a computing entry reads
    std::vector<Memo> memo;  // its last texts, by their fields' bytes
    unsigned victim = 0;
    unsigned last = 0;  // the slot that gave the last text
    bool calculation = false;  // its operands' sources below
    exportentry::CompiledEntry::Source a, b;
  };
  struct Row {
    const dbf::RecordView* hdr;
    const char* hdrRecord;
    const dbf::RecordView* lin;
    const char* linRecord;
    QByteArrayView Field(const Read& r) const {
      if (!r.line) return hdr->DataField(hdrRecord, r.column);
      return linRecord ? lin->DataField(linRecord, r.column) : QByteArrayView();
    }
  };
  char* Plain(QByteArrayView value, char* to) const;
  char* Calculated(const Entry& e, const Row& row, char* to) const;
  const QByteArray& Computed(Entry& e, const Row& row);

  Delimiter delimiter_;
  char separator_;
  QList<Entry> entries_;
  QStringList hdrCells_, linCells_;
  ByteRun key_;
  std::vector<QByteArrayView> views_;
};

}  // namespace exportrun
