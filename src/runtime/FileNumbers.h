#pragma once
// The process-wide pool of file numbers 1..255. Every file the program opens,
// tables and text files alike, is opened under the lowest free number, and a
// file may be closed by its number by whoever holds that number (the Cancel
// buttons abandon every open file that way).
//
// A handle remembers which opening it belongs to: once its file is closed,
// by its owner or by number, the handle is stale and never reaches a file
// opened later under the same number.
#include <QIODevice>
#include <QString>

class QFile;

namespace filenumbers {

constexpr int kMaxNumber = 255;

struct Handle {
  int number = 0;         // 0: none
  quint64 opening = 0;    // which opening of that number
};

// The lowest number not in use, or 0 when all 255 are taken.
int FreeFile();

// Opens path under the lowest free number. On failure the handle has number
// 0 and *error (when given) says why.
Handle Open(const QString& path, QIODevice::OpenMode mode, QString* error = nullptr);

// Open for a file the caller opened itself (a table opened as a writer
// must be, runtime/FileLock.h): the number takes the descriptor over, mode
// saying how it was opened, and closes it with itself. On failure the
// descriptor is closed too.
Handle Adopt(int fd, const QString& path, QIODevice::OpenMode mode, QString* error = nullptr);

// The file of a live handle; nullptr when the handle is stale or empty.
QFile* File(const Handle& h);

// Closes the handle's file if it is still that opening. False when stale.
bool Close(const Handle& h);

// Closes whatever is open under number (nothing when it is free).
void CloseNumber(int number);

bool IsOpen(int number);

// Whether this process has the file at path (the same file, by device and
// inode) open under any number.
bool OpenHere(const QString& path);

// Replaces the file of a live handle by a new opening of path under the same
// number (a table rewritten by rename is opened again), one the caller
// opened itself as for Adopt. On failure the number is free afterwards and
// the handle stale.
bool Reopen(Handle& h, int fd, const QString& path, QIODevice::OpenMode mode, QString* error = nullptr);

// Closes every number (tests).
void CloseAll();

}  // namespace filenumbers
