#pragma once
// An engine's output held by a digest (the golden tests of the bulk paths),
// and where it differs when it no longer matches. The digest alone decides;
// the output that last matched it is kept beside the test program
// (pinned/<name>), so that a mismatch names the first record and field that
// differ from what the engine gave before. A fresh build keeps nothing yet:
// the first run that passes keeps the output, and a later change that
// breaks the digest then says where.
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

// Whether digest is the pinned one. When it is, the output is kept under
// name (unique among the tests of the program) unless the output of this
// digest is kept already; when it is not, the failure says where the
// output differs from the one kept at the last match. output makes the
// output only when it is needed.
::testing::AssertionResult Matches(const QString& name, const std::string& digest, const std::string& pinnedDigest,
                                   const std::function<Output()>& output);

}  // namespace pinned
