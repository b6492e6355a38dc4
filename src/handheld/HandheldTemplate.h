#pragma once
// Download templates (".dst") and clear-handheld templates (".dct") in the
// download template folder: one "<caption>=<box value>" line per group, in
// the order of the kind's captions, CR LF each (TableSelectTemplate).
#include <QList>
#include <QString>
#include <QStringList>

#include "hotsync/TableSelectTemplate.h"

namespace HandheldTemplate {

enum class Kind { Download, Clear };

// The group captions in writing order: Customers, Items, Setup Tables; or
// Order Tables, Audit Tables, Handheld Totals.
QStringList Captions(Kind kind);
// ".dst" or ".dct": the listing pattern of the string table without "*".
QString Extension(Kind kind);

// The template names of folder (file names less the extension), sorted as
// a folder listing sorts them (case ignored).
QStringList List(Kind kind, const QString& folder);
// The first entry equal to name, case ignored; -1 for none.
int FindEntry(const QStringList& entries, const QString& name);

using Result = TableSelectTemplate::Result;

// Reads the template into values (one per caption). Groups without a line
// keep their values; a value a box cannot hold (3 to 9) ends the reading at
// that line, earlier lines staying applied.
Result Read(Kind kind, const QString& folder, const QString& name, QList<int>* values);

// Writes the template through a temporary file. A name that differs only in
// case from an existing template rewrites that file. An invalid name writes
// nothing; a failed write leaves the old file (error says why).
Result Save(Kind kind, const QString& folder, const QString& name, const QList<int>& values, QString* error);

// Deletes the template's file. Missing when there is none.
Result Remove(Kind kind, const QString& folder, const QString& name);

// What the operator is told of a failed save; empty for the other results.
QString SaveMessage(Result result, const QString& name, const QString& error);

}  // namespace HandheldTemplate
