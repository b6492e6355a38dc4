/*
 * Runs the handheld command-line tool in the test's own process on a temporary Palm folder and
 * checks its exit codes, its printed text and the tables it leaves. The usual path is add-user,
 * add-orders, then a HotSync whose receiver queues uploads or downloads at status 1, then a read
 * of the resulting tables. The larger tests turn on order codes: a code is the machine id followed
 * by the order number, and a download must not set the numbering back. The last test starts the
 * built program as a process instead.
 */
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <memory>

#include "HotSyncFixture.h"
#include "FileBytes.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/HandheldTool.h"
#include "runtime/VB.h"

namespace {

struct ToolRun {
  int rc = 0;
  QString out, err;
};

// The streams write into r's strings. They are flushed before the return so that no text can still
// be held in a stream when the strings are handed back.
ToolRun Tool(const QStringList& args) {
  ToolRun r;
  QTextStream out(&r.out), err(&r.err);
  r.rc = handheldsim::RunHandheldTool(args, out, err);
  out.flush();
  err.flush();
  return r;
}

}  // namespace

// Follows three orders from the handheld to the PC. The totals are worked out again from the
// uploaded lines and compared with the headers and with the handheld's own totals record.
TEST_F(HotSyncTest, ToolOrdersReachThePcByUpload) {
  ToolRun a = Tool({"--palm", palm, "add-user", "Sales 9"});
  ASSERT_EQ(a.rc, 0) << a.err.toStdString();
  ToolRun b = Tool({"add-orders", "SALES 9", "3"});  // folder from the registry, name in any case
  ASSERT_EQ(b.rc, 0) << b.err.toStdString();
  EXPECT_TRUE(b.err.isEmpty());

  Receiver r;
  r.on = [&](int status) {
    if (status != 1) return;
    for (const char* t : {"KEMORHDR.DBF", "KEMORLIN.DBF", "KEMAUDHH.DBF", "KEMLINK.DBF"}) r.Up(pc + t);
  };
  QString error;
  ASSERT_TRUE(handheldsim::Manager::Instance().PressHotSync(QStringLiteral("Sales 9"), {}, &error)) << error.toStdString();
  EXPECT_EQ(r.seen, (std::vector<int>{1, 3, 3, 3, 3, 2}));

  palmdb::Table hdr, lin, tot, link;
  ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMORHDR.DBF"), &hdr, &error));
  ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMORLIN.DBF"), &lin, &error));
  ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMAUDHH.DBF"), &tot, &error));
  ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMLINK.DBF"), &link, &error));
  // Two lines for each order is what add-orders makes when no --lines is given.
  ASSERT_EQ(hdr.records.size(), 3);
  ASSERT_EQ(lin.records.size(), 6);
  // Machine id 900002 (the second user), order numbers 1 to 3.
  const QString machine = link.Value(0, link.FieldIndex("LK_MACH_ID")).trimmed();
  EXPECT_EQ(machine, QStringLiteral("900002"));
  EXPECT_EQ(link.Value(0, link.FieldIndex("LK_LSTONUM")).trimmed(), QStringLiteral("3"));
  double total = 0;
  // Headers are expected in the order they were made, so header h carries number h + 1: for h = 0
  // the code is 900002 followed by 1, which is 9000021.
  for (int h = 0; h < 3; ++h) {
    const QString code = hdr.Value(h, 0).trimmed();
    EXPECT_EQ(code, machine + QString::number(h + 1));
    int lines = 0;
    double orderTotal = 0;
    // A line belongs to the header whose order code it repeats in its first field. The header's
    // total must equal the sum over those lines.
    for (int l = 0; l < lin.records.size(); ++l)
      if (lin.Value(l, 0).trimmed() == code) {
        ++lines;
        orderTotal += vb::Val(lin.Value(l, lin.FieldIndex("L_TOTPRICE")));
      }
    EXPECT_EQ(lines, 2) << code.toStdString();
    EXPECT_DOUBLE_EQ(vb::Val(hdr.Value(h, hdr.FieldIndex("H_TOTTOTAL"))), orderTotal);
    total += orderTotal;
  }
  // The handheld totals, read by position as the PC reads them.
  ASSERT_EQ(tot.records.size(), 1);
  EXPECT_EQ(tot.Value(0, 0).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(tot.Value(0, 1).trimmed(), QStringLiteral("6"));
  EXPECT_DOUBLE_EQ(vb::Val(tot.Value(0, 2)), total);

  // dump takes the table name in lower case and with its extension. It prints a heading row and
  // then a row for each record, so three orders give four rows.
  ToolRun d = Tool({"dump", "Sales 9", "kemorhdr.dbf"});
  ASSERT_EQ(d.rc, 0) << d.err.toStdString();
  const QStringList rows = d.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("H_ORDCODE,H_CUSTCODE,H_BILLNAME,")));
  EXPECT_TRUE(rows[1].startsWith(machine + QStringLiteral("1,")));
}

// A download replaces the handheld's links table, and with it the machine id and last order number
// held there. The next add-orders must still go on after 3, so that no code is given out twice.
TEST_F(HotSyncTest, OrderCodesNeverComeAgainAfterADownloadOfTheSetupTables) {
  ASSERT_EQ(Tool({"add-user", "Sales 9"}).rc, 0);  // machine id 900002
  ToolRun first = Tool({"add-orders", "Sales 9", "3"});
  ASSERT_EQ(first.rc, 0) << first.err.toStdString();

  // The PC's setup tables: a links record that knows nothing of the
  // handheld's numbers yet, two customers and two items.
  auto dbf = [&](const char* table, const QList<QList<std::pair<const char*, QString>>>& rows) {
    // Writes one setup table into the PC folder. Fields that a row doesn't name stay blank, and
    // the second item relies on that: it has no unit.
    palmdb::Table t;
    t.fields = handheldsim::SuppliedFields(QLatin1String(table));
    for (const auto& row : rows) {
      const int r = t.AppendBlank();
      for (const auto& [field, value] : row) t.SetValue(r, t.FieldIndex(QLatin1String(field)), value);
    }
    ASSERT_TRUE(WriteAll(pc + table + ".DBF", palmdb::DbfFromTable(t, QDate(2024, 1, 2))));
  };
  dbf("KEMLINK", {{{"LK_HOTSYNC", "Sales 1"}}, {{"LK_HOTSYNC", "Sales 9"}}});
  dbf("KEMCUST", {{{"C_CODE", "ACME"}, {"C_NAME", "Acme Ltd"}}, {{"C_CODE", "BOLT"}, {"C_NAME", "Bolt & Co"}}});
  dbf("KEMITEM", {{{"I_ITEMCODE", "W1"}, {"I_DESC1", "Widget"}, {"I_UM", "BOX"}, {"I_PRICE", "2.50"}},
                  {{"I_ITEMCODE", "G7"}, {"I_DESC1", "Gadget"}, {"I_PRICE", "10.00"}}});
  Receiver r;
  r.on = [&](int status) {
    if (status != 1) return;
    for (const char* t : {"KEMLINK.DBF", "KEMCUST.DBF", "KEMITEM.DBF"}) r.Down(pc + t);
  };
  QString error;
  ASSERT_TRUE(handheldsim::Manager::Instance().PressHotSync(QStringLiteral("Sales 9"), {}, &error)) << error.toStdString();
  handheldsim::HotSyncUser nine;
  ASSERT_TRUE(handheldsim::FindUser(palm, "Sales 9", &nine, &error));
  const QString handheld = handheldsim::HandheldDir(palm, nine);
  palmdb::Table link;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(handheld, "KEMLINK", &link, &error));
  ASSERT_EQ(link.records.size(), 2);  // the PC's copy now
  // The blank machine id shows that the download really took the handheld's numbers out of this
  // table, which is the state the next orders must cope with.
  EXPECT_EQ(link.Value(1, link.FieldIndex("LK_MACH_ID")).trimmed(), QString());

  ToolRun second = Tool({"add-orders", "Sales 9", "2"});
  ASSERT_EQ(second.rc, 0) << second.err.toStdString();
  // The last number used was 3, so the two new orders get 4 and 5: 900002 followed by 4 is
  // 9000024.
  EXPECT_TRUE(second.out.contains("(9000024 to 9000025)")) << second.out.toStdString();
  palmdb::Table hdr, lin;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(handheld, "KEMORHDR", &hdr, &error));
  ASSERT_TRUE(handheldsim::ReadHandheldTable(handheld, "KEMORLIN", &lin, &error));
  QStringList codes;
  for (int h = 0; h < hdr.records.size(); ++h) codes << hdr.Value(h, 0).trimmed();
  EXPECT_EQ(codes, QStringList({"9000021", "9000022", "9000023", "9000024", "9000025"}));
  // The new orders are for what the handheld holds now.
  for (int h = 3; h < 5; ++h) {
    const QString cust = hdr.Value(h, hdr.FieldIndex("H_CUSTCODE")).trimmed();
    EXPECT_TRUE(cust == "ACME" || cust == "BOLT") << cust.toStdString();
    EXPECT_EQ(hdr.Value(h, hdr.FieldIndex("H_BILLNAME")).trimmed(), cust == "ACME" ? "Acme Ltd" : "Bolt & Co");
  }
  int newLines = 0;
  for (int l = 0; l < lin.records.size(); ++l) {
    if (lin.Value(l, 0).trimmed().toInt() < 9000024) continue;
    ++newLines;
    const QString item = lin.Value(l, lin.FieldIndex("L_ITEMCODE")).trimmed();
    const QString price = lin.Value(l, lin.FieldIndex("L_PRICE")).trimmed();
    const QString um = lin.Value(l, lin.FieldIndex("L_QTY_UM")).trimmed();
    // Price and unit must come from the same item record as the code. G7 was sent without a unit,
    // and its lines say EA.
    EXPECT_TRUE((item == "W1" && price == "2.50" && um == "BOX") || (item == "G7" && price == "10.00" && um == "EA"))
        << item.toStdString() << " " << price.toStdString() << " " << um.toStdString();
  }
  EXPECT_EQ(newLines, 4);
  // The links record carries the handheld's numbers to the PC again.
  ASSERT_TRUE(handheldsim::ReadHandheldTable(handheld, "KEMLINK", &link, &error));
  EXPECT_EQ(link.Value(1, link.FieldIndex("LK_MACH_ID")).trimmed(), QStringLiteral("900002"));
  EXPECT_EQ(link.Value(1, link.FieldIndex("LK_LSTONUM")).trimmed(), QStringLiteral("5"));
  EXPECT_FALSE(Tool({"installed", "Sales 9"}).out.contains("Simulator.ini"));
}

// At the start of a HotSync the handheld puts its own numbers back into its
// links record, whatever a download of the PC's left there: the record of
// an upload before its latest orders, or one that holds only its HotSync
// name. A handheld without a simulator file goes by its links record alone.
TEST_F(HotSyncTest, AHotSyncUploadsTheHandheldsOwnNumbersWhateverADownloadLeftInItsLinksRecord) {
  ASSERT_EQ(Tool({"add-orders", "Sales 1", "6"}).rc, 0);  // machine id 900001
  // machine and last are what the PC's links record holds before it is downloaded: a last number
  // of 4, older than the handheld's 6, or blanks in both fields.
  const struct {
    const char* what;
    QString machine, last;
  } cases[] = {{"the PC's record of the upload before", "900001", "4"}, {"the HotSync name only", "", ""}};
  QString error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    palmdb::Table pcLink;
    pcLink.fields = handheldsim::SuppliedFields(QStringLiteral("KEMLINK"));
    pcLink.AppendBlank();
    pcLink.SetValue(0, pcLink.FieldIndex("LK_HOTSYNC"), QStringLiteral("Sales 1"));
    pcLink.SetValue(0, pcLink.FieldIndex("LK_MACH_ID"), c.machine);
    pcLink.SetValue(0, pcLink.FieldIndex("LK_LSTONUM"), c.last);
    ASSERT_TRUE(WriteAll(pc + "KEMLINK.DBF", palmdb::DbfFromTable(pcLink, QDate(2024, 1, 2))));
    // Held by pointer so that this receiver can be destroyed before the second HotSync. Its
    // handler would otherwise still be there to queue the download once more.
    auto down = std::make_unique<Receiver>();
    down->on = [&](int status) {
      if (status == 1) down->Down(pc + "KEMLINK.DBF");
    };
    ASSERT_TRUE(Press());
    down.reset();
    palmdb::Table link;
    ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(), "KEMLINK", &link, &error)) << error.toStdString();
    // Confirms that the first HotSync left 4 or a blank on the handheld. A 6 in the upload below
    // then shows that the second HotSync put the number back before the table was sent.
    ASSERT_EQ(link.Value(0, link.FieldIndex("LK_LSTONUM")).trimmed(), c.last);  // the PC's, as sent

    Receiver up;
    up.on = [&](int status) {
      if (status == 1) up.Up(pc + "KEMLINK.DBF");
    };
    ASSERT_TRUE(Press());
    ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMLINK.DBF"), &link, &error)) << error.toStdString();
    EXPECT_EQ(link.Value(0, link.FieldIndex("LK_MACH_ID")).trimmed(), QStringLiteral("900001"));
    EXPECT_EQ(link.Value(0, link.FieldIndex("LK_LSTONUM")).trimmed(), QStringLiteral("6"));
  }

  // Made before the simulator kept its numbers: its links record is its own.
  ASSERT_TRUE(QFile::remove(Handheld() + "/Simulator.ini"));
  palmdb::Table own;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(), "KEMLINK", &own, &error));
  // A machine id of 7 differs from the 900001 this handheld has had, so putting the earlier id
  // back would change the bytes compared below.
  own.SetValue(0, own.FieldIndex("LK_MACH_ID"), QStringLiteral("7"));
  ASSERT_TRUE(handheldsim::WriteHandheldTable(Handheld(), "KEMLINK", own, &error));
  const QByteArray before = ReadAll(handheldsim::HandheldDbPath(Handheld(), "KEMLINK"));
  ASSERT_TRUE(Press());
  EXPECT_EQ(ReadAll(handheldsim::HandheldDbPath(Handheld(), "KEMLINK")), before);
}

// A hundred and twenty handhelds with 1 to 150 orders each, among them four
// made when a handheld's machine id was its bare user number and two made
// when it was the user's id with leading zeros, each with orders of that
// time on the PC already. The new handhelds' codes are all different as
// text and as numbers (a spreadsheet or an accounting import reads an
// all-digit column as numbers), none equals a code made before in either
// way, and the two with leading zeros keep their machine ids.
TEST_F(HotSyncTest, AHundredAndTwentyHandheldsGiveOrderCodesAllDifferentAsTextAndAsNumbers) {
  QString error;
  for (int id = 2; id <= 120; ++id) ASSERT_EQ(Tool({"add-user", QStringLiteral("Sales %1").arg(id)}).rc, 0);
  QList<handheldsim::HotSyncUser> users;
  ASSERT_TRUE(handheldsim::ReadUsers(palm, &users, &error)) << error.toStdString();
  ASSERT_EQ(users.size(), 120);
  // Handheld 2's order 31 and handheld 23's order 1 were both "231"; with
  // leading zeros, handheld 1's order 79 and handheld 17's order 9 are both
  // 179 as numbers.
  const QMap<int, int> bareBefore{{1, 23}, {2, 31}, {12, 5}, {23, 1}};
  const QMap<int, int> zerosBefore{{17, 9}, {100, 3}};
  QSet<QString> before;
  // Turns each handheld in the map into one of earlier times: writes its number file and collects
  // the codes it had given out. Width 0 leaves the id bare, so handheld 2 with 31 orders has 21 to
  // 231. Width 6 pads it, so handheld 17 has 0000171 to 0000179. The index id - 1 needs the users
  // listed by id from 1 without a gap.
  auto remember = [&](const QMap<int, int>& made, int width) {
    for (const auto& [id, last] : made.asKeyValueRange()) {
      const QString machine = QStringLiteral("%1").arg(id, width, 10, QLatin1Char('0'));
      ASSERT_TRUE(WriteAll(handheldsim::HandheldDir(palm, users[id - 1]) + "/Simulator.ini",
                           QStringLiteral("MachineId=%1\r\nLastOrderNumber=%2\r\n").arg(machine).arg(last).toLatin1()));
      for (int n = 1; n <= last; ++n) before.insert(machine + QString::number(n));
    }
  };
  remember(bareBefore, 0);
  remember(zerosBefore, 6);
  // As numbers the padded codes lose their zeros, so 0000179 becomes 179 and can fall together
  // with a bare code.
  QSet<qulonglong> numbersBefore;
  for (const QString& code : before) numbersBefore.insert(code.toULongLong());
  QSet<QString> codes, keys;
  QSet<qulonglong> numbers;
  int orders = 0, lines = 0, newOrders = 0;
  for (const handheldsim::HotSyncUser& u : users) {
    // The counts vary but are the same on each run, so a failure can be repeated: user 1 gets 38
    // orders, user 50 gets 51 and user 120 gets 91.
    const int count = 1 + (u.id * 37) % 150;  // 1 to 150
    ToolRun t = Tool({"add-orders", u.name, QString::number(count)});
    ASSERT_EQ(t.rc, 0) << t.err.toStdString();
    palmdb::Table hdr, lin, link;
    const QString handheld = handheldsim::HandheldDir(palm, u);
    ASSERT_TRUE(handheldsim::ReadHandheldTable(handheld, "KEMORHDR", &hdr, &error)) << error.toStdString();
    ASSERT_TRUE(handheldsim::ReadHandheldTable(handheld, "KEMORLIN", &lin, &error)) << error.toStdString();
    ASSERT_TRUE(handheldsim::ReadHandheldTable(handheld, "KEMLINK", &link, &error)) << error.toStdString();
    ASSERT_EQ(hdr.records.size(), count);
    // Handhelds 17 and 100 keep their padded ids, such as 000017. The others, the four with bare
    // ids included, get a 9 and the user id in five digits, so user 23 has 900023.
    const bool keeps = zerosBefore.contains(u.id);
    const QString machine = keeps ? QStringLiteral("%1").arg(u.id, 6, 10, QLatin1Char('0'))
                                  : QStringLiteral("9%1").arg(u.id, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(link.Value(0, link.FieldIndex("LK_MACH_ID")).trimmed(), machine);
    // Numbering goes on from the number in the old file. User 2 had 31 and makes 75 more, so its
    // last number is 106. value gives 0 for a user that a map lacks.
    EXPECT_EQ(link.Value(0, link.FieldIndex("LK_LSTONUM")).trimmed(),
              QString::number(bareBefore.value(u.id) + zerosBefore.value(u.id) + count));
    for (int h = 0; h < hdr.records.size(); ++h) {
      const QString code = hdr.Value(h, 0).trimmed();
      EXPECT_TRUE(code.startsWith(machine)) << code.toStdString();
      EXPECT_FALSE(before.contains(code)) << code.toStdString();
      EXPECT_FALSE(codes.contains(code)) << code.toStdString();
      codes.insert(code);
      ++orders;
      // The two padded handhelds are held to the text checks alone, since a code such as 00001710
      // would be read as 1710.
      if (keeps) continue;
      ++newOrders;
      EXPECT_FALSE(numbersBefore.contains(code.toULongLong())) << code.toStdString();
      EXPECT_FALSE(numbers.contains(code.toULongLong())) << code.toStdString();
      numbers.insert(code.toULongLong());
    }
    for (int l = 0; l < lin.records.size(); ++l) {
      const QString key = lin.Value(l, lin.FieldIndex("L_KEY")).trimmed();
      EXPECT_FALSE(keys.contains(key)) << key.toStdString();
      keys.insert(key);
      ++lines;
    }
  }
  // A floor on the number of orders, so that the checks above can't pass on a handful. The set
  // sizes then confirm the result in another way, since a set drops duplicates.
  EXPECT_GT(newOrders, 8000);
  EXPECT_EQ(codes.size(), orders);
  EXPECT_EQ(numbers.size(), newOrders);
  EXPECT_EQ(keys.size(), lines);
  EXPECT_EQ(lines, 2 * orders);
}

// The x is not a number. The tool must name the file and the line and stop, not start from a
// number of its own: the header table can still be read and holds no order.
TEST_F(HotSyncTest, AHandheldWhoseSimulatorFileIsDamagedAddsNoOrders) {
  ASSERT_TRUE(WriteAll(Handheld() + "/Simulator.ini", "MachineId=1\r\nLastOrderNumber=x\r\n"));
  ToolRun t = Tool({"add-orders", "Sales 1", "1"});
  EXPECT_EQ(t.rc, 1);
  EXPECT_TRUE(t.err.contains("Simulator.ini: line 2")) << t.err.toStdString();
  palmdb::Table hdr;
  QString error;
  ASSERT_TRUE(handheldsim::ReadHandheldTable(Handheld(), "KEMORHDR", &hdr, &error));
  EXPECT_TRUE(hdr.records.isEmpty());
}

// Exit code 2 stands for a command line that is wrong in itself, 1 for a well-formed command that
// can't be carried out. Standard output must stay empty in these cases, so a caller that reads it
// gets no half result.
TEST_F(HotSyncTest, ToolErrorsGoToStandardErrorWithAnExitCode) {
  struct Case {
    QStringList args;
    int rc;
    const char* says;
  };
  const Case cases[] = {
      {{}, 2, "usage:"},
      {{"frob"}, 2, "unknown command"},
      {{"add-user"}, 2, "usage:"},
      {{"--palm"}, 2, "needs a value"},
      {{"add-orders", "Sales 1", "0"}, 2, "COUNT"},
      {{"add-orders", "--lines", "1", "Sales 1", "2"}, 2, "--lines"},
      {{"add-orders", "Nobody", "3"}, 1, "no HotSync user"},
      {{"add-user", "sales 1"}, 1, "exists already"},
      {{"dump", "Sales 1", "../KEMLINK"}, 2, "not a table name"},
      {{"dump", "Sales 1", "KEMNONE"}, 1, "no database"},
  };
  for (const auto& c : cases) {
    ToolRun t = Tool(c.args);
    EXPECT_EQ(t.rc, c.rc) << c.args.join(' ').toStdString();
    EXPECT_TRUE(t.err.contains(QLatin1String(c.says))) << t.err.toStdString();
    EXPECT_TRUE(t.out.isEmpty()) << c.args.join(' ').toStdString();
  }
  // Has to come after the cases, which find their folder through this registry value. With it
  // blank and no --palm given, users has no folder to read.
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, QString()));
  ToolRun none = Tool({"users"});
  EXPECT_EQ(none.rc, 1);
  EXPECT_TRUE(none.err.contains(QStringLiteral("HotSyncPath")));
}

// The set-up step of a fresh machine, through the real program as the
// script runs it: the first run makes the folder, its users and the
// registry values; a second run changes nothing.
TEST(HandheldToolProgram, DesktopSetUpIsMadeOnceAndThenKept) {
  // home holds the Palm folder and store the settings. KEM_CONFIG_DIR points the child process at
  // store, where its Registry.ini is read back below.
  QTemporaryDir home, store;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KEM_CONFIG_DIR"), store.path());
  const QString palm = home.path() + QStringLiteral("/Palm Desktop");
  // Starts the program, waits up to 30 seconds and gives back exit code, output and error text.
  // The wait is checked with EXPECT because ASSERT can't be used in a function that returns a
  // value.
  auto run = [&](const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(BuildAppDir() + QStringLiteral("/kem-handheld"), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return std::tuple(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                      QString::fromUtf8(p.readAllStandardError()));
  };
  auto [rc1, out1, err1] = run({"desktop", palm, "Sales 1", "Sales 2"});
  ASSERT_EQ(rc1, 0) << err1.toStdString();
  const QByteArray users = ReadAll(palm + "/users.ini");
  const QByteArray registryFile = ReadAll(store.path() + "/Registry.ini");
  // Names another folder and another user on purpose: the set-up already there must win, with exit
  // code 0, the same bytes in both files and no new folder.
  auto [rc2, out2, err2] = run({"desktop", home.path() + "/Elsewhere", "Other"});
  EXPECT_EQ(rc2, 0);
  EXPECT_EQ(ReadAll(palm + "/users.ini"), users);
  EXPECT_EQ(ReadAll(store.path() + "/Registry.ini"), registryFile);
  EXPECT_FALSE(QFileInfo::exists(home.path() + "/Elsewhere"));
  auto [rc3, out3, err3] = run({"users"});
  EXPECT_EQ(rc3, 0);
  EXPECT_EQ(out3, QStringLiteral("1\tSales 1\tSales 1\n2\tSales 2\tSales 2\n"));
  auto [rc4, out4, err4] = run({"frob"});
  EXPECT_EQ(rc4, 2);
  EXPECT_TRUE(out4.isEmpty());
  EXPECT_TRUE(err4.startsWith(QStringLiteral("kem-handheld: unknown command")));
}
