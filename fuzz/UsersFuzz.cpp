// Reads any bytes as the HotSync users file. Users the reader accepts have
// harmless folder names, and writing them gives a file that reads back to
// the same users.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "handheldsim/HotSyncUsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace handheldsim;
  QList<HotSyncUser> users;
  QString error;
  if (!ParseUsers(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("users.ini"),
                  &users, &error))
    return 0;
  for (const HotSyncUser& u : users)
    if (!IsSafeFolderName(u.folder) || u.id <= 0) std::abort();
  QList<HotSyncUser> back;
  if (!ParseUsers(FormatUsers(users), QStringLiteral("users.ini"), &back, &error)) std::abort();
  if (back.size() != users.size()) std::abort();
  for (qsizetype i = 0; i < users.size(); ++i)
    if (back[i].id != users[i].id || back[i].name != users[i].name || back[i].folder != users[i].folder) std::abort();
  return 0;
}
