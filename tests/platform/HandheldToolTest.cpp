/*
 * Drives the handheld tool in two ways and checks its exit codes, its two output texts and the
 * files it leaves. The first two tests call the tool inside the test process through Tool, on the
 * folders and registry the fixture set up. The last one starts the built kem-handheld program with
 * a settings folder of its own. Runs within a test build on each other: a user added by one call
 * is named by the next, and the orders it gets are then uploaded and dumped, so the calls cannot
 * be reordered.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include "HotSyncFixture.h"
#include "ProgramFolder.h"
#include "platform/hotsync/HandheldTool.h"
#include "platform/VB.h"

namespace {

// What one call of the tool gave: its exit code and the texts it wrote to standard output and
// standard error.
struct ToolRun {
  int rc = 0;
  QString out, err;
};

// Both streams write straight into the strings of r, and they are flushed before the return so
// that the caller gets the whole text.
ToolRun Tool(const QStringList& args) {
  ToolRun r;
  QTextStream out(&r.out), err(&r.err);
  r.rc = hotsync::RunHandheldTool(args, out, err);
  out.flush();
  err.flush();
  return r;
}

}  // namespace

// Follows orders from the tool to the PC's tables: a user and three orders are made, a sync
// uploads four tables, and their numbers must agree with each other.
TEST_F(HotSyncTest, ToolOrdersReachThePcByUpload) {
  ToolRun a = Tool({"--palm", palm, "add-user", "Sales 9"});
  ASSERT_EQ(a.rc, 0) << a.err.toStdString();
  ToolRun b = Tool({"add-orders", "SALES 9", "3"});  // folder from the registry, name in any case
  ASSERT_EQ(b.rc, 0) << b.err.toStdString();
  EXPECT_TRUE(b.err.isEmpty());

  Receiver r;
  // The tables are uploaded only at status 1; the later statuses reach this handler too and must
  // not start the uploads again.
  r.on = [&](int status) {
    if (status != 1) return;
    for (const char* t : {"KEMORHDR.DBF", "KEMORLIN.DBF", "KEMAUDHH.DBF", "KEMLINK.DBF"}) r.Up(pc + t);
  };
  QString error;
  ASSERT_TRUE(hotsync::Manager::Instance().PressHotSync(QStringLiteral("Sales 9"), {}, &error)) << error.toStdString();
  // One 3 comes for each of the four uploads, between the opening 1 and the closing 2.
  EXPECT_EQ(r.seen, (std::vector<int>{1, 3, 3, 3, 3, 2}));

  palmdb::Table hdr, lin, tot, link;
  ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMORHDR.DBF"), &hdr, &error));
  ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMORLIN.DBF"), &lin, &error));
  ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMAUDHH.DBF"), &tot, &error));
  ASSERT_TRUE(palmdb::TableFromDbf(ReadAll(pc + "KEMLINK.DBF"), &link, &error));
  ASSERT_EQ(hdr.records.size(), 3);
  // The tool was given no --lines here, so each of the three orders has two lines, 3 x 2 = 6.
  ASSERT_EQ(lin.records.size(), 6);
  // Machine id 2 (the second user), order numbers 1 to 3.
  const QString machine = link.Value(0, link.FieldIndex("LK_MACH_ID")).trimmed();
  EXPECT_EQ(machine, QStringLiteral("2"));
  EXPECT_EQ(link.Value(0, link.FieldIndex("LK_LSTONUM")).trimmed(), QStringLiteral("3"));
  double total = 0;
  for (int h = 0; h < 3; ++h) {
    const QString code = hdr.Value(h, 0).trimmed();
    // An order code is the machine id followed by the order number, so machine 2 gives 21, 22 and
    // 23.
    EXPECT_EQ(code, machine + QString::number(h + 1));
    int lines = 0;
    double orderTotal = 0;
    // Lines are matched to their header by the code in the first column, so a line with a wrong
    // code shows up as a wrong count as well as a wrong sum.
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
  // The one totals record holds the number of orders, the number of lines and the sum of the order
  // totals, in that order.
  EXPECT_EQ(tot.Value(0, 0).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(tot.Value(0, 1).trimmed(), QStringLiteral("6"));
  EXPECT_DOUBLE_EQ(vb::Val(tot.Value(0, 2)), total);

  // The table is named in lower case and with its extension, and the tool must still find it.
  ToolRun d = Tool({"dump", "Sales 9", "kemorhdr.dbf"});
  ASSERT_EQ(d.rc, 0) << d.err.toStdString();
  const QStringList rows = d.out.split('\n', Qt::SkipEmptyParts);
  // One row of field names and three records; the empty piece after the last line break is skipped
  // by the split.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("H_ORDCODE,H_CUSTCODE,H_BILLNAME,")));
  EXPECT_TRUE(rows[1].startsWith(machine + QStringLiteral("1,")));
}

// Exit code 2 stands for a command line the tool cannot accept, 1 for a proper command that could
// not be carried out. Either way the message goes to standard error and standard output stays
// empty.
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
  // With an empty HotSyncPath the tool has no folder to work on, so even a plain listing fails,
  // and the message names the missing value.
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, QString()));
  ToolRun none = Tool({"users"});
  EXPECT_EQ(none.rc, 1);
  EXPECT_TRUE(none.err.contains(QStringLiteral("HotSyncPath")));
}

// The set-up step of a fresh machine, through the real program as the
// script runs it: the first run makes the folder, its users and the
// registry values; a second run changes nothing.
TEST(HandheldToolProgram, DesktopSetUpIsMadeOnceAndThenKept) {
  QTemporaryDir home, store;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Sends the program's registry file to the temporary folder, so a run neither reads nor changes
  // the settings of the user running the tests.
  env.insert(QStringLiteral("KEM_CONFIG_DIR"), store.path());
  const QString palm = home.path() + QStringLiteral("/Palm Desktop");
  auto run = [&](const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(BuildAppDir() + QStringLiteral("/kem-handheld"), args);
    // A program that hangs fails the test after 30 seconds instead of blocking it.
    EXPECT_TRUE(p.waitForFinished(30000));
    return std::tuple(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                      QString::fromUtf8(p.readAllStandardError()));
  };
  auto [rc1, out1, err1] = run({"desktop", palm, "Sales 1", "Sales 2"});
  ASSERT_EQ(rc1, 0) << err1.toStdString();
  const QByteArray users = ReadAll(palm + "/users.ini");
  const QByteArray registryFile = ReadAll(store.path() + "/Registry.ini");
  // The second run asks for another folder and another user on purpose: it must succeed, yet leave
  // both files the same byte for byte and not create the new folder.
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
