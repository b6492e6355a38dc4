#include "dbf/DbfRecordView.h"

#include <utility>

#include "runtime/Blanks.h"

namespace dbf {

bool RecordView::Of(const Header& h, RecordView* out, QString* why) {
  // Only a header that describes its records keeps every field inside the
  // record, which the accessors take for granted.
  if (const QString wrong = Undescribed(h); !wrong.isEmpty()) {
    *why = wrong;
    return false;
  }
  RecordView v;
  v.fields_ = int(h.fields.size());
  v.recordLength_ = h.recordLength;
  v.places_.reserve(size_t(v.fields_) + 1);
  v.names_.reserve(size_t(v.fields_) + 1);
  for (const dbf::Field& f : h.fields) {
    const char type = f.type >= 'a' && f.type <= 'z' ? char(f.type - 'a' + 'A') : f.type;
    v.places_.push_back(Place{f.at, f.at - 1, f.length, qint16(f.decimals), type, f.type});
    v.names_.push_back(blanks::TrimBlankBytes(f.name));
  }
  *out = std::move(v);
  return true;
}

}  // namespace dbf
