#pragma once
// A table's record as its header lays it out, for the work that makes or
// reads records in blocks of its own (the upload merge, the import, the
// export, the master sorts, the pack): each field's name, type letter,
// place, width and decimals, the record length, and the deletion flag
// every record begins with. It is made once from a header the module has
// read, and only from one that describes its records (dbf::Undescribed):
// the fields then follow one another from byte 1 and the record is the
// flag and the fields, so every field lies inside the record.
//
// Fields count from 1, as the table engine counts them. A record is its
// bytes as the file holds them, the flag first; its data are the bytes
// after the flag (DataOf), as DBFEdit::RecordBytes holds them. The
// accessors are plain reads of one small array, inline, for the loops over
// records. Where each record of a block of them lies is DbfRecordBlock.h's.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "dbf/DbfHeader.h"

namespace dbf {

class RecordView {
 public:
  // The flag byte of a record every writer gives it, and the one that marks
  // it deleted; any other byte reads as not deleted.
  static constexpr char kLiveFlag = ' ';
  static constexpr char kDeletedFlag = '*';

  // Where a field lies and what it holds, in 16 bytes.
  struct Place {
    int at = 0;      // in the record: field 1 at 1
    int dataAt = 0;  // in the record's data: field 1 at 0
    int width = 0;
    qint16 decimals = 0;
    char type = ' ';  // the type letter in upper case: C, N, D, L, M or F
    char stored = ' ';  // the type letter as the header holds it, in either case
  };
  static_assert(sizeof(Place) == 16);

  // No fields and a record of no bytes: the view of no table.
  RecordView() = default;
  // The view of the records h describes; false, *why in the words every
  // reader shows (dbf::Undescribed), for a header that does not describe
  // them. *out is then left as it was.
  static bool Of(const Header& h, RecordView* out, QString* why);

  int Fields() const { return fields_; }
  int RecordLength() const { return recordLength_; }  // the flag and the fields
  int DataLength() const { return recordLength_ > 0 ? recordLength_ - 1 : 0; }

  // Field k, from 1 to Fields(); a caller that takes k from outside the
  // field list checks it first (or asks DataField, which does).
  const Place& PlaceOf(int k) const { return places_[size_t(k)]; }
  int At(int k) const { return PlaceOf(k).at; }
  int DataAt(int k) const { return PlaceOf(k).dataAt; }
  int Width(int k) const { return PlaceOf(k).width; }
  int Decimals(int k) const { return PlaceOf(k).decimals; }
  char Type(int k) const { return PlaceOf(k).type; }
  char StoredType(int k) const { return PlaceOf(k).stored; }
  // Every field's place as a plain array, Places()[k] field k's (k from 1
  // to Fields()): for a loop over records that writes bytes between its
  // reads of the places, which the compiler must otherwise fetch afresh
  // through the view after every byte written.
  const Place* Places() const { return places_.data(); }
  // The name's bytes as stored, blanks at either end trimmed (zero bytes
  // and what follows them stay): the table engine's field name, encoded.
  const QByteArray& Name(int k) const { return names_[size_t(k)]; }

  // Field k's bytes in a record's data (data points past the flag); empty
  // for a k that names no field.
  QByteArrayView DataField(const char* data, int k) const {
    if (k < 1 || k > fields_) return {};
    const Place& f = PlaceOf(k);
    return QByteArrayView(data + f.dataAt, f.width);
  }

  // The data of the record that begins at record: the bytes after its flag.
  static char* DataOf(char* record) { return record + 1; }
  static const char* DataOf(const char* record) { return record + 1; }
  // The flag of the record that begins at record.
  static bool Deleted(const char* record) { return record[0] == kDeletedFlag; }
  // Whether it holds the flag a writer gives a live record.
  static bool MarkedLive(const char* record) { return record[0] == kLiveFlag; }
  static void MarkLive(char* record) { record[0] = kLiveFlag; }

 private:
  // Entry 0 stands before field 1, so that field k is entry k.
  std::vector<Place> places_ = std::vector<Place>(1);
  std::vector<QByteArray> names_ = std::vector<QByteArray>(1);
  int fields_ = 0;
  int recordLength_ = 0;
};

}  // namespace dbf
