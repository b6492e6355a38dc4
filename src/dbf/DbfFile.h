#pragma once
// Table files opened for their bytes by the callers that work on a table in
// memory (an empty copy of its header, its structure, an installed table
// compared with a live one). Beside the table engine's own files
// (DbfTableIo.h, DbfRecordFile.h) this is the one place a table file is
// read or written; the bytes are then read through DbfHeader.h and
// DbfStructure.h. Errors are the system's words, for the caller's sentence.
#include <QByteArray>
#include <QString>

#include "dbf/DbfHeader.h"

namespace dbf {

// The first max bytes of the file at path (all of a shorter one) and the
// file's size. False, *why set, when path is no file or cannot be read.
bool ReadStart(const QString& path, qint64 max, QByteArray* out, qint64* size, QString* why);

// The whole file at path. False, *why set, when path is no file or cannot
// be read.
bool ReadFile(const QString& path, QByteArray* out, QString* why);

// The table at path as every reader takes it (ReadTable): its header into
// *h, the file's bytes before record 1 into *head (the count as stored)
// and its size. False, *why the sentence to show naming path, when it
// cannot be read or ReadTable refuses it.
bool ReadTableStart(const QString& path, QByteArray* head, Header* h, qint64* size, QString* why);

// bytes as the whole of the file at path, created or emptied first, and
// flushed. False, *why set, when they cannot all be written; the file is
// then removed, so that no part-written table stays.
bool WriteFile(const QString& path, const QByteArray& bytes, QString* why);

}  // namespace dbf
