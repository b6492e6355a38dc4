/*
 * Keeps a fixed table of owned QFile objects indexed by file number, and hands out handles that
 * pair a number with a serial from a running counter. Opening finds a free slot, opens or adopts
 * the file, and only then fills the slot through Take. Access and closing by handle go through
 * Live, which compares serials; closing by number skips that comparison. A slot is free when it
 * holds no file.
 */
#include "FileNumbers.h"

#include <QFile>
#include <array>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace filenumbers {

namespace {

struct Slot {
  std::unique_ptr<QFile> file;
  quint64 opening = 0;
};

std::array<Slot, kMaxNumber + 1>& Slots() {
  static std::array<Slot, kMaxNumber + 1> pool;  // index 0 unused
  return pool;
}

// Counts from 1, so the 0 in a default handle or an emptied slot matches no opening.
quint64 NextOpening() {
  static quint64 counter = 0;
  return ++counter;
}

// The range test comes first because the number is used as an index. If {3, 7} is closed and
// number 3 is taken again as opening 8, the old handle fails on the serial.
bool Live(const Handle& h) {
  if (h.number < 1 || h.number > kMaxNumber) return false;
  const Slot& s = Slots()[h.number];
  return s.file && s.opening == h.opening;
}

std::unique_ptr<QFile> OpenFile(const QString& path, QIODevice::OpenMode mode, QString* error) {
  auto f = std::make_unique<QFile>(path);
  if (!f->open(mode)) {
    if (error) *error = QStringLiteral("cannot open %1: %2").arg(path, f->errorString());
    return nullptr;
  }
  return f;
}

std::unique_ptr<QFile> AdoptFile(int fd, const QString& path, QIODevice::OpenMode mode, QString* error) {
  auto f = std::make_unique<QFile>(path);
  if (fd < 0 || !f->open(fd, mode, QFileDevice::AutoCloseHandle)) {
    if (error) *error = QStringLiteral("cannot open %1: %2").arg(path, f->errorString());
    // A failed open has not taken the descriptor over, so it is closed here.
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  return f;
}

Handle Take(std::unique_ptr<QFile> f, int n) {
  Slot& s = Slots()[n];
  s.file = std::move(f);
  s.opening = NextOpening();
  return Handle{n, s.opening};
}

}  // namespace

int FreeFile() {
  auto& pool = Slots();
  for (int n = 1; n <= kMaxNumber; ++n)
    if (!pool[n].file) return n;
  return 0;
}

Handle Open(const QString& path, QIODevice::OpenMode mode, QString* error) {
  // The number is looked for before the file is touched, so a full pool cannot create or truncate
  // anything.
  const int n = FreeFile();
  if (n == 0) {
    if (error) *error = QStringLiteral("too many files open");
    return {};
  }
  auto f = OpenFile(path, mode, error);
  if (!f) return {};
  return Take(std::move(f), n);
}

Handle Adopt(int fd, const QString& path, QIODevice::OpenMode mode, QString* error) {
  const int n = FreeFile();
  if (n == 0) {
    if (error) *error = QStringLiteral("too many files open");
    if (fd >= 0) ::close(fd);
    return {};
  }
  auto f = AdoptFile(fd, path, mode, error);
  if (!f) return {};
  return Take(std::move(f), n);
}

QFile* File(const Handle& h) { return Live(h) ? Slots()[h.number].file.get() : nullptr; }

bool Close(const Handle& h) {
  if (!Live(h)) return false;
  CloseNumber(h.number);
  return true;
}

void CloseNumber(int number) {
  if (number < 1 || number > kMaxNumber) return;
  Slot& s = Slots()[number];
  s.file.reset();
  s.opening = 0;
}

bool IsOpen(int number) {
  return number >= 1 && number <= kMaxNumber && Slots()[number].file != nullptr;
}

bool OpenHere(const QString& path) {
  struct stat want {};
  if (::stat(QFile::encodeName(path).constData(), &want) != 0) return false;
  for (int n = 1; n <= kMaxNumber; ++n) {
    const Slot& s = Slots()[n];
    struct stat have {};
    // Device and inode are compared, not names, so a link or another spelling of the path matches
    // too.
    if (s.file && ::fstat(s.file->handle(), &have) == 0 && have.st_dev == want.st_dev && have.st_ino == want.st_ino)
      return true;
  }
  return false;
}

bool Reopen(Handle& h, int fd, const QString& path, QIODevice::OpenMode mode, QString* error) {
  if (!Live(h)) {
    if (error) *error = QStringLiteral("the file is not open");
    if (fd >= 0) ::close(fd);
    return false;
  }
  Slot& s = Slots()[h.number];
  // The slot's serial is left as it is, so h and its copies reach the new file. Only a failure
  // clears it, which makes them all stale.
  s.file.reset();
  auto f = AdoptFile(fd, path, mode, error);
  if (!f) {
    s.opening = 0;
    return false;
  }
  s.file = std::move(f);
  return true;
}

void CloseAll() {
  for (int n = 1; n <= kMaxNumber; ++n) CloseNumber(n);
}

}  // namespace filenumbers
