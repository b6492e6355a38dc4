#pragma once
// An engine's output held by a digest (the golden tests of the bulk paths),
// and where it differs when it no longer matches. The digest alone decides.
// Two things say where:
// - The repository keeps, beside each test, short digests of its pinned
//   outputs by blocks of records and by fields (tests/<folder>/<Word>.digests,
//   <Word> the first word of the pin's name, <folder> that of the test
//   program), about a kilobyte an output: a mismatch on a fresh clone names
//   the first records that differ (the record itself in an output of up
//   to 128 records, else a block of at most a 128th of them) and the fields
//   that differ. A pin must have its entry: a passing run with
//   KEM_WRITE_DIGESTS=1 in the environment writes it, to be committed
//   with the digest.
// - The output that last matched is kept beside the test program
//   (pinned/<name>); where it is kept, a mismatch names the first record
//   and field that differ with both values. The first run that passes
//   keeps it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace pinned {

// An output as records of fields, with what each record is for the
// message ("line 20", "KEMCUST.DBF record 17") and, where they have them,
// its fields' names.
struct Output {
  QList<QList<QByteArray>> records;
  QStringList labels;
  QList<QStringList> names;
  void Add(const QString& label, const QList<QByteArray>& fields, const QStringList& fieldNames = {});
  void Append(const Output& more);
};

// The lines of a text file (CR LF, LF) as records, their values at
// separator as fields; a value that opens with a double quote runs to its
// closing quote (a doubled one inside it stays), separators and all.
Output Lines(const QByteArray& text, char separator, const QString& what = QStringLiteral("line"));
// A dBase table: its header (the first 32 bytes and each field descriptor)
// and then each record, the deletion flag and each field by name; bytes
// after the last record are one more record. what names the table.
Output Table(const QByteArray& dbf, const QString& what = QStringLiteral("table"));

// Where got first differs from want: the record and the field with both
// values, or the counts of records; empty when they are the same.
std::string FirstDifference(const Output& got, const Output& want);

// An output's digests by blocks of records (perBlock records each, the last
// one the rest) and by fields (the values at one place of every record),
// 16 bits each: enough to tell where two outputs part, small enough to keep.
struct Digests {
  qsizetype records = 0;
  qsizetype perBlock = 1;
  QList<quint16> blocks;
  QList<quint16> fields;
};
inline constexpr qsizetype kBlocks = 128;
// out by blocks of perBlock records; 0 chooses the size that makes at most
// kBlocks blocks.
Digests Summarise(const Output& out, qsizetype perBlock = 0);
// Where got first differs from the output want summarises: the first block
// of records whose digests differ (its one record, or its first and last)
// and the fields that differ anywhere, or the counts of records; empty when
// the digests agree.
std::string Locate(const Output& got, const Digests& want);

// Where the pin's output is kept after a match, and the file of its
// digests beside its test.
QString KeptPath(const QString& name);
QString DigestsPath(const QString& name);

// Whether digest is the pinned one. When it is, the output is kept under
// name (unique among the tests of the program) unless the output of this
// digest is kept already, and the pin must have its digests beside the test
// at this digest (written there when KEM_WRITE_DIGESTS is set); when it is
// not, the failure says where the output differs from the one kept at the
// last match, or else from the digests beside the test. output makes the
// output only when it is needed.
::testing::AssertionResult Matches(const QString& name, const std::string& digest, const std::string& pinnedDigest,
                                   const std::function<Output()>& output);

}  // namespace pinned
