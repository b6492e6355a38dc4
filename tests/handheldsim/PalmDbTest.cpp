/*
 * Carries tables through the palmdb conversions and creates HotSync users in temporary folders,
 * checking both the round trips and the refusals. A table goes from DBF bytes to a Table, on to
 * PDB bytes and back, and is compared as DBF bytes again. The user tests go through AddUser and
 * ReadUsers, which share the users.ini file in the palm folder. Refusals are checked together with
 * the error text they leave or the file they must not change.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/PalmDb.h"

using palmdb::Table;

namespace {

// Three rows chosen for their edges: leading blanks, a negative number, an empty date and a record
// with nothing in it. The widths 6, 12, 8 and 8 make 34 bytes of field data per record.
Table SampleTable() {
  Table t;
  t.fields = {{QStringLiteral("C_CODE"), 'C', 6, 0}, {QStringLiteral("C_NAME"), 'C', 12, 0},
              {QStringLiteral("C_BAL"), 'N', 8, 2}, {QStringLiteral("C_DATE"), 'D', 8, 0}};
  const QList<QStringList> rows = {{"A1", "  lead blank", "12.50", "20240131"},
                                   {"B\xe9", "Caf\xe9 Ol\xe9", "-0.75", ""},
                                   {"", "", "", ""}};
  for (const auto& row : rows) {
    // AppendBlank returns the index of the new record, so SetValue fills the row just added.
    const int r = t.AppendBlank();
    for (int f = 0; f < row.size(); ++f) t.SetValue(r, f, QString::fromLatin1(row[f].toLatin1()));
  }
  return t;
}

}  // namespace

// Both DBF images carry the same fixed date, so the header date cannot make them differ when the
// bytes are compared at the end.
TEST(PalmDb, TableSurvivesTheHandheldFormatByteForByte) {
  QByteArray dbf = palmdb::DbfFromTable(SampleTable(), QDate(2024, 2, 1));
  // A record marked deleted in the file is not sent.
  Table withDeleted = SampleTable();
  // The extra record goes between the first and second rows. Its 34 X bytes occur nowhere else in
  // the table, so the record can be found again in the file image.
  withDeleted.records.insert(1, QByteArray(withDeleted.RecordLength(), 'X'));
  QByteArray dbf2 = palmdb::DbfFromTable(withDeleted, QDate(2024, 2, 1));
  // In a DBF file a flag byte stands before the field data of each record, and an asterisk there
  // means deleted. The byte just before the run of X is that flag.
  dbf2[dbf2.indexOf(QByteArray(withDeleted.RecordLength(), 'X')) - 1] = '*';

  Table read;
  QString error;
  ASSERT_TRUE(palmdb::TableFromDbf(dbf2, &read, &error)) << error.toStdString();
  QByteArray pdb;
  ASSERT_TRUE(palmdb::WritePdb(read, QStringLiteral("EKEM20000_KEMCUST"), "KEM2", QDateTime::currentDateTime(),
                               &pdb, &error));
  // A Palm database header holds the four-byte type at offset 60 and the four-byte creator at 64,
  // so the two read together as DATAKEM2.
  EXPECT_EQ(pdb.mid(60, 8), QByteArray("DATAKEM2"));
  Table back;
  QString name;
  ASSERT_TRUE(palmdb::ReadPdb(pdb, &back, &error, &name)) << error.toStdString();
  EXPECT_EQ(name, QStringLiteral("EKEM20000_KEMCUST"));
  // The expected bytes come from the table that never had the X record, so this also shows that
  // TableFromDbf left the deleted record out.
  EXPECT_EQ(palmdb::DbfFromTable(back, QDate(2024, 2, 1)), dbf);
}

// The refusal must hold both for a table built in memory and for one read from a DBF file.
// TableFromDbf accepts a file without fields, so WritePdb has to make the check itself.
TEST(PalmDb, ATableWithoutFieldsMakesNoDatabase) {
  // What the handheld would refuse is never written.
  Table none;
  none.records = {QByteArray(), QByteArray()};
  QByteArray pdb;
  QString error;
  EXPECT_FALSE(palmdb::WritePdb(none, QStringLiteral("X"), "KEM2", QDateTime::currentDateTime(), &pdb, &error));
  EXPECT_FALSE(error.isEmpty());
  Table read;
  ASSERT_TRUE(palmdb::TableFromDbf(palmdb::DbfFromTable(none, QDate(2024, 2, 1)), &read, &error));
  EXPECT_FALSE(palmdb::WritePdb(read, QStringLiteral("X"), "KEM2", QDateTime::currentDateTime(), &pdb, &error));
}

// Each case damages one spot of a database that WritePdb has just made, so a refusal can be traced
// to that spot.
TEST(PalmDb, MalformedDatabasesAreRefusedWithAReason) {
  QByteArray good;
  QString error;
  ASSERT_TRUE(palmdb::WritePdb(SampleTable(), QStringLiteral("X"), "KEM2", QDateTime::currentDateTime(), &good,
                               &error));
  const int records = 3;
  // The header takes 78 bytes, each record entry 8, and a 2-byte gap follows. With three records
  // the field list starts at 78 + 24 + 2 = 104. SampleTable must keep its three rows for these
  // offsets to hold.
  const int infoAt = 78 + 8 * records + 2;
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // Overwrites as many bytes as it is given, so the size and the positions of everything else stay
  // as they were.
  auto patched = [&](int at, QByteArray with) {
    QByteArray b = good;
    b.replace(at, with.size(), with);
    return b;
  };
  // Offset 76 holds the record count and 52 the position of the field list. Offset 86 is the
  // second record's entry, and setting it to 16 puts that record before the first. The last record
  // has four empty values, so 127 written four bytes from the end exceeds even the widest field,
  // which has 12 characters.
  const Case cases[] = {
      {"short header", good.left(40)},
      {"record list past the end", patched(76, QByteArray("\xff\xff", 2))},
      {"no field list", patched(52, QByteArray("\0\0\0\0", 4))},
      {"foreign layout", patched(infoAt, "ABCD")},
      {"truncated last record", good.left(good.size() - 3)},
      {"value longer than its field", patched(int(good.size()) - 4, QByteArray("\x7f", 1))},
      {"records out of order", patched(78 + 8, QByteArray("\0\0\0\x10", 4))},
      // A table written with such a name would end its field list there.
      {"field name beginning with a control byte", patched(infoAt + 8, QByteArray("\x01", 1))},
      {"field name holding a control byte", patched(infoAt + 8 + 1, QByteArray("\x1f", 1))},
  };
  for (const auto& c : cases) {
    Table t;
    // Cleared for each case, so a message left by the case before cannot satisfy the check of the
    // prefix.
    error.clear();
    EXPECT_FALSE(palmdb::ReadPdb(c.bytes, &t, &error)) << c.what;
    EXPECT_TRUE(error.startsWith(QStringLiteral("not a valid handheld database"))) << c.what;
  }
}

// A name may hold anything a path would react to, yet its folder must lie directly in the palm
// folder and the name must read back unchanged. One name already contains a percent sequence,
// which has to come back as typed and not as a slash.
TEST(HotSyncUsers, OutsideNamesNeverBecomePaths) {
  // The last ones begin or end with characters that count as blanks (no-break,
  // em and ideographic spaces): the folder must still read back.
  const char* names[] = {"../../etc", "a/b",     ".hidden",          "tab\there",        "back\\slash",
                         "..",        "x%2Fy",   "Sales 1",          "\xc2\xa0" "Bob", "Ann\xc2\xa0",
                         "\xe2\x80\x83" "Em\xe3\x80\x80"};
  QTemporaryDir palm;
  for (const char* n : names) {
    handheldsim::HotSyncUser u;
    QString error;
    ASSERT_TRUE(handheldsim::AddUser(palm.path(), QString::fromUtf8(n), &u, &error)) << n << error.toStdString();
    EXPECT_TRUE(handheldsim::IsSafeFolderName(u.folder)) << n;
    // The parent of the user's folder must be the palm folder itself. A name like ../../etc used
    // as it stands would give another parent.
    EXPECT_EQ(QFileInfo(handheldsim::UserDir(palm.path(), u)).absolutePath(), palm.path()) << n;
    EXPECT_TRUE(QFileInfo(handheldsim::HandheldDir(palm.path(), u) + "/EKEM20000_KEMLINK.pdb").isFile()) << n;
  }
  // An inner blank needs no encoding, so ordinary names stay readable as folder names.
  EXPECT_EQ(handheldsim::EncodeFolderName(QStringLiteral("Sales 1")), QStringLiteral("Sales 1"));
  QList<handheldsim::HotSyncUser> users;
  QString error;
  ASSERT_TRUE(handheldsim::ReadUsers(palm.path(), &users, &error));
  ASSERT_EQ(users.size(), int(std::size(names)));
  for (int i = 0; i < users.size(); ++i) {
    EXPECT_EQ(users[i].name, QString::fromUtf8(names[i]));
    // Ids count up from 1 in the order the users were added, which is also the order in which they
    // are read.
    EXPECT_EQ(users[i].id, i + 1);
  }
  // Only the palm folder's own entries were made.
  EXPECT_EQ(QDir(palm.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
            users.size() + 1);
  // Names are unique without regard to case; empty and overlong names are refused.
  for (const QString& bad : {QStringLiteral("sales 1"), QStringLiteral("  "), QString(41, QLatin1Char('x'))})
    EXPECT_FALSE(handheldsim::AddUser(palm.path(), bad, nullptr, &error)) << bad.toStdString();
}

// AddUser has to refuse as well when the existing file cannot be read, because writing a new list
// would lose the entries already there. The final comparison shows that the bytes stay as they
// were.
TEST(HotSyncUsers, MalformedUsersFileIsReportedAndKept) {
  const char* files[] = {
      "Id=1\n",                                              // value before a section
      "[User]\nId=1\nName=A\n",                              // no folder
      "[User]\nId=x\nName=A\nFolder=A\n",                    // bad id
      "[User]\nId=1\nName=A\nFolder=../A\n",                 // folder that is a path
      "[User]\nId=1\nName=A\nFolder=A\n[User]\nId=1\nName=B\nFolder=B\n",  // repeated id
      "[User]\nId=1\nName=A\\q\nFolder=A\n",                 // bad escape
      "[User]\ngarbage\n",
  };
  for (const char* text : files) {
    // A new folder for each text, so no case sees the file of another.
    QTemporaryDir palm;
    ASSERT_TRUE(WriteAll(palm.path() + "/users.ini", text));
    QList<handheldsim::HotSyncUser> users;
    QString error;
    EXPECT_FALSE(handheldsim::ReadUsers(palm.path(), &users, &error)) << text;
    EXPECT_TRUE(error.contains(QStringLiteral("users.ini"))) << text;
    EXPECT_FALSE(handheldsim::AddUser(palm.path(), QStringLiteral("New"), nullptr, &error)) << text;
    EXPECT_EQ(ReadAll(palm.path() + "/users.ini"), QByteArray(text));
  }
}
