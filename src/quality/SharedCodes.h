#pragma once
// Which records of a table share a code with another record: the
// duplicate test of the customer check, on the fields' bytes as the
// preparation leaves them. Codes compare as CompareText compares their
// texts (TextOrder.h). Records of one hash are told apart by their codes,
// so two codes that hash alike are never taken for one.
#include <QByteArrayView>
#include <vector>

#include "tableprep/TablePrep.h"

namespace quality {

// The 32-bit hash of a trimmed code: codes CompareText finds equal hash
// alike.
quint32 CodeHash(QByteArrayView code);

class SharedCodes {
 public:
  // False when the memory for n codes cannot be had.
  bool Reserve(qint64 n);
  // Record r's trimmed code, not blank; records are added in table order.
  void Add(quint32 r, QByteArrayView code) { items_.push_back({CodeHash(code), r}); }
  // Marks with mark, in flags (one a record), every record added whose
  // code another added record's code equals; codes are read from column
  // codes. False when the memory for it cannot be had.
  bool Mark(const tableprep::FieldColumn& codes, unsigned char mark, unsigned char* flags);

 private:
  struct Item {
    quint32 hash, record;
  };
  std::vector<Item> items_;
};

}  // namespace quality
