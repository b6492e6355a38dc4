#pragma once
// Adding the records of the saved pre-upload copies back after the uploaded
// records: each copy goes through a text dump (fields separated by the
// character 165) and is appended to the live table by field name.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "storage/ReplaceSet.h"

class DBFEdit;

namespace AppendMerge {

// What one dump carries from DBFtoText to TextToDBF.
struct TextDump {
  QStringList fields;  // the saved copy's field names in field order (no filler)
  // Each field's type letter, width and decimals, in the same order: where
  // the live table's field of that name is the same, a value goes back as
  // it stood (a dump made without them takes every value the long way).
  struct Shape {
    char type = ' ';
    int width = 0, decimals = 0;
    bool operator==(const Shape&) const = default;
  };
  QList<Shape> shapes;
  qint64 lines = 0;    // records written to the dump file
  // Records holding a value that a dump line cannot carry (the character
  // 165, CR or LF): their values by line number (0-based), kept here whole.
  // Their dump lines hold the values with those characters as blanks.
  QHash<qint64, QStringList> carried;
};

// The appended work copy of one live table, waiting to replace it.
struct PendingAppend {
  QString liveTable;  // the real path of the live table
  QString workFile;   // "" when the dump held no line (nothing to replace)
  QString dumpFile;
  // The values that could not go back as they stood (the live field is
  // another than the saved copy's), each with its record and field: what
  // the table engine's fit rules made of it.
  QStringList changed;
};

// Called with (value, maximum) whenever the bar changes.
using Progress = std::function<void(int value, int maximum)>;

// The dump line of one record's values, without the line end.
QByteArray DumpLine(const QStringList& values);

// Writes every record of savedCopy (deleted ones too) to dumpFile, one line
// each, and fills dump. owner names the window for the trace. False with
// error set when the copy cannot be read or the file cannot be written;
// the saved copy is only read.
bool DBFtoText(const QString& owner, DBFEdit& table, const QString& savedCopy,
               const QString& dumpFile, TextDump* dump, QString* error);

// Appends the dump's records, in their order, to a work copy of liveTable
// in the same folder, matching fields by whole name with case ignored; the
// live table itself is not touched. Values lose their leading and trailing
// blanks; live fields the copy lacks stay blank. A value goes back as it
// stood where the live field has the copy's type, width and decimals, and
// otherwise as WriteData fits it, held to the field's form: a number to
// the field's decimals (rounded), a date text to a day there is (blank for
// none); one WriteData refuses leaves its field blank. Either way a value
// that changed is named in pending->changed, and never stops the merge. A dump without lines needs no work copy. False
// with error set (and no work copy left) on any other failure.
bool TextToDBF(const QString& owner, DBFEdit& table, const QString& liveTable,
               const QString& dumpFile, const TextDump& dump, const Progress& progress,
               PendingAppend* pending, QString* error);

// What a merge's set takes along besides its tables: further complete work
// files renamed over their targets, and files removed once all are in place
// (a pending merge's record and saved copies, PendingMerge.h).
struct Along {
  QList<replaceset::Step> steps;
  QStringList drops;
};

// Puts every work copy in place of its live table, each by one rename, and
// deletes the dump files of the tables that took records; along goes in
// the same set. False with error set when a rename fails; the tables not
// yet replaced stay as they were. A live table held by anyone
// (filelock::Test) refuses the whole set before anything is renamed: the
// work copies go and every table stays.
bool Commit(QList<PendingAppend>* pending, QString* error, const Along& along = {});

// Removes the work copies; the live tables stay as they were.
void Discard(QList<PendingAppend>* pending);

}  // namespace AppendMerge
