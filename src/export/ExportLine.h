#pragma once
// The export's data lines built from the records' own bytes. A table's
// field is Windows-1252 text, one byte a character, and every character
// comes back to the byte it was read from, so trimming, case folding, the
// numeric test, quoting and the row rule work on the bytes and write them
// as they are: the same bytes as the field's text encoded again. Entries
// that compute (dates, calculations, literals) take their text from the
// entry itself (ExportEntry.h) and keep the last texts they gave.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVector>
#include <vector>

#include "ExportEntry.h"
#include "ExportRun.h"

class DBFEdit;

namespace exportrun {

// The bytes a field's text keeps when trimmed (blanks, tabs, line breaks
// and no-break spaces at either end go).
QByteArrayView TrimmedBytes(QByteArrayView field);
// A byte's case-folded form: two bytes fold alike exactly when their
// characters are equal with case ignored.
unsigned char FoldedByte(unsigned char b);
// The trimmed bytes of field, folded, into *out: two fields give equal
// bytes exactly when their trimmed texts are equal with case ignored.
void FoldTrimmed(QByteArrayView field, QByteArray* out);

class LineBuilder {
 public:
  LineBuilder(const QVector<exportentry::CompiledEntry>& entries, Delimiter delimiter);
  // The data line of the current records of hdr and lin (nullptr at the
  // header level) into *line, without its line end.
  void Build(const DBFEdit& hdr, const DBFEdit* lin, QByteArray* line);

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
  };
  void Plain(QByteArrayView value, QByteArray* line) const;
  void Computed(Entry& e, const DBFEdit& hdr, const DBFEdit* lin, QByteArray* line);

  Delimiter delimiter_;
  char separator_;
  QList<Entry> entries_;
  QStringList hdrCells_, linCells_;
  QByteArray key_;
};

}  // namespace exportrun
