// Reads any bytes as a table-selection template (upload, download, clear
// handheld, clear PC). No line may give a box a value it cannot hold, and a
// template written from the values read must read back to the same values.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "hotsync/TableSelectTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace TableSelectTemplate;
  // Captions as the windows have them, none the beginning of another.
  static const QStringList captions{QStringLiteral("Customers"), QStringLiteral("Items"),
                                    QStringLiteral("Sales Tax"), QStringLiteral("Orders"),
                                    QStringLiteral("Payments"), QStringLiteral("Links")};
  const QStringList lines = SplitLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  QList<int> values(captions.size(), 0);
  ApplyLines(lines, captions, &values);
  for (int v : values)
    if (v < 0 || v > 2) std::abort();
  QList<int> back(captions.size(), 0);
  if (ApplyLines(SplitLines(Format(captions, values)), captions, &back) != ApplyResult::Done || back != values)
    std::abort();
  return 0;
}
