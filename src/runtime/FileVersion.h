#pragma once
// The fixed part of a file's version resource, found in the file's bytes:
// the block that follows the UTF-16 key "VS_VERSION_INFO" and starts with
// the signature 0xFEEF04BD.
#include <QString>
#include <array>

namespace fileversion {

// Thirteen 32-bit words: signature, structure version, file version (two
// words), product version (two words), flags mask, flags, operating system,
// type, subtype, date (two words).
using FixedInfo = std::array<quint32, 13>;

// False when the file cannot be read or holds no version resource.
bool ReadFixedInfo(const QString& path, FixedInfo* out);

}  // namespace fileversion
