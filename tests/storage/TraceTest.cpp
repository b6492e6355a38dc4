/*
 * Drives the trace ring and its log file, which holds 301 lines with the newest first. LoadTrace
 * fills the ring from the log of an earlier run, and TraceProc puts an entry in front and rewrites
 * the log, so the tests load first, trace next and then read the file back. Other cases cover a
 * log that cannot be written, line breaks inside an entry, and a process killed in the middle of
 * its traces. The kill test compares the bytes left on disk with the log that each possible number
 * of finished traces would give.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "KillRun.h"
#include "ProgramFolder.h"
#include "runtime/Ansi.h"
#include "runtime/SafeRewrite.h"
#include "storage/Trace.h"

namespace {
QStringList LogLines(const ProgramFolder& pf) {
  QByteArray all = ReadAll(pf.file(QStringLiteral("Events.log")));
  EXPECT_TRUE(all.endsWith("\r\n"));
  QStringList lines = QString::fromLatin1(all).split(QStringLiteral("\r\n"));
  // The text ends with a line break, so the split leaves one empty piece after the last line;
  // without dropping it the counts would be 302.
  lines.removeLast();
  return lines;
}
}  // namespace

TEST(Trace, FirstStartWritesThreeHundredOneLines) {
  ProgramFolder pf(false);
  basCommon::LoadTrace();
  basCommon::TraceProc(QStringLiteral("frmMain1:Form_Load"));
  QStringList lines = LogLines(pf);
  ASSERT_EQ(lines.size(), 301);
  EXPECT_EQ(lines[0], "frmMain1:Form_Load");
  // Joining the other 300 lines to an empty string shows that they are all blank.
  EXPECT_EQ(lines.mid(1).join(QString()), QString());
}

TEST(Trace, OldestEntriesLeaveTheRing) {
  ProgramFolder pf(false);
  basCommon::LoadTrace();
  for (int i = 1; i <= 302; ++i) basCommon::TraceProc(QStringLiteral("t:%1").arg(i));
  QStringList lines = LogLines(pf);
  ASSERT_EQ(lines.size(), 301);
  EXPECT_EQ(lines.first(), "t:302");
  // 302 entries into 301 places push out only t:1.
  EXPECT_EQ(lines.last(), "t:2");
  basCommon::TraceProc(QStringLiteral("t:same"));
  basCommon::TraceProc(QStringLiteral("t:same"));
  // Equal entries in a row are kept apart, not merged into one.
  EXPECT_EQ(LogLines(pf).mid(0, 2), QStringList({"t:same", "t:same"}));
}

TEST(Trace, LoadCarriesAnEarlierRunOn) {
  struct Case {
    int lines;
    bool lfOnly;
  } cases[] = {{10, false}, {400, false}, {10, true}};
  for (const auto& c : cases) {
    ProgramFolder pf(false);
    QByteArray log;
    for (int i = 1; i <= c.lines; ++i) log += (i == 3 ? QByteArray() : "old" + QByteArray::number(i)) + (c.lfOnly ? "\n" : "\r\n");
    ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("Events.log")), log));
    basCommon::LoadTrace();
    basCommon::TraceProc(QStringLiteral("frmMain1:Form_Load"));
    QStringList lines = LogLines(pf);
    ASSERT_EQ(lines.size(), 301);
    EXPECT_EQ(lines[0], "frmMain1:Form_Load");
    EXPECT_EQ(lines[1], "old1");
    EXPECT_EQ(lines[3], "") << "an empty line stays in its place";
    if (c.lines == 10) {
      EXPECT_EQ(lines[10], "old10");
      EXPECT_EQ(lines[11], "");
    } else {
      // Loading puts old1 to old301 in the ring; the new trace moves each down one place, so
      // old300 ends at index 300.
      EXPECT_EQ(lines[300], "old300") << "the 301st old line is dropped by the next trace";
    }
  }
}

TEST(Trace, UnwritableLogDoesNotStopTheWork) {
  ProgramFolder pf(false);
  basCommon::LoadTrace();
  // The file has to go first, since a folder cannot be made under a name that a file holds.
  QFile::remove(pf.file(QStringLiteral("Events.log")));
  // A folder where the file should be makes every write fail.
  ASSERT_TRUE(QDir().mkpath(pf.file(QStringLiteral("Events.log"))));
  basCommon::TraceProc(QStringLiteral("x:y"));
  // The entry reaches the ring in memory even though its write fails.
  EXPECT_EQ(basCommon::TraceRing[0], "x:y");
}

TEST(Trace, KeepsItsLinesWhateverTheEntryAndTheNameOnDisk) {
  ProgramFolder pf(false);
  // A log copied in under another case is the same file.
  ASSERT_TRUE(WriteAll(pf.file(QStringLiteral("events.LOG")), "old1\r\n"));
  basCommon::LoadTrace();
  EXPECT_EQ(basCommon::TraceRing[0], "old1");
  basCommon::TraceProc(QStringLiteral("DBFEdit:FileOpen /a\nb\r.DBF"));
  const QByteArray all = ReadAll(pf.file(QStringLiteral("events.LOG")));
  EXPECT_EQ(all.count("\r\n"), 301);
  EXPECT_EQ(all.count('\n'), 301) << "a line break inside an entry does not shift the file";
  EXPECT_TRUE(all.startsWith("DBFEdit:FileOpen /a b .DBF\r\nold1\r\n"));
  // A second file named Events.log would show that the rewrite had missed the existing name.
  EXPECT_EQ(QDir(pf.path()).entryList(QDir::Files), QStringList({"events.LOG"}));
}

// A kill test's moments can be replayed: each KillRun prints its seed, and
// KEM_KILL_SEED chooses it; the same seed draws the same moments.
TEST(KillRunSeed, TheSeedIsPrintedAndTheEnvironmentChoosesIt) {
  // Kept so that the variable can be put back at the end; had tells an unset variable from one set
  // to nothing.
  const QByteArray was = qgetenv("KEM_KILL_SEED");
  const bool had = qEnvironmentVariableIsSet("KEM_KILL_SEED");
  qputenv("KEM_KILL_SEED", "4242");
  testing::internal::CaptureStderr();
  KillRun chosen;
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(chosen.Seed(), 4242u);
  EXPECT_NE(printed.find("4242"), std::string::npos) << printed;
  EXPECT_NE(printed.find("KEM_KILL_SEED"), std::string::npos) << printed;
  qunsetenv("KEM_KILL_SEED");
  testing::internal::CaptureStderr();
  KillRun fresh;
  const std::string drawn = testing::internal::GetCapturedStderr();
  EXPECT_NE(drawn.find(std::to_string(fresh.Seed())), std::string::npos) << drawn;
  if (had) qputenv("KEM_KILL_SEED", was);
}

// Killed anywhere in a run of traces, the log is the ring after some whole
// number of them: 301 lines, newest first, nothing torn, and only work
// files of the rewrite beside it.
TEST(Trace, AKillLeavesTheLogOfSomeWholeNumberOfTraces) {
  ProgramFolder pf(false);
  const QString log = pf.file(QStringLiteral("Events.log"));
  basCommon::LoadTrace();
  // 400 entries fill every place of the ring, so no blank line hides a lost one, and the two
  // accented characters make the encoding of the log matter.
  for (int i = 0; i < 400; ++i) basCommon::TraceProc(QStringLiteral("frmOld:Step%1 \u00e9\u20ac").arg(i));
  constexpr int kBurst = 60;
  const auto burst = [] {
    for (int i = 0; i < kBurst; ++i) basCommon::TraceProc(QStringLiteral("frmKilled:Step_%1").arg(i));
  };
  KillRun kill;
  {
    // Measuring may change the log, so its bytes are saved here and put back before the first run.
    const QByteArray before = ReadAll(log);
    kill.Measure(burst);
    ASSERT_TRUE(WriteAll(log, before));
  }
  for (int run = 0; run < 20; ++run) {
    // Each run starts from what the last kill left on disk; the ring must be read again, or was
    // would not describe the log.
    basCommon::LoadTrace();
    const QStringList was(basCommon::TraceRing.begin(), basCommon::TraceRing.end());
    kill.Run(burst);
    const QByteArray got = ReadAll(log);
    int done = -1;
    // Tries each count j of finished traces. For j = 2 the log must be Step_1, Step_0 and then the
    // first 299 lines of the old ring.
    for (int j = 0; j <= kBurst && done < 0; ++j) {
      QByteArray want;
      for (int i = j - 1; i >= 0 && want.count("\r\n") < 301; --i) want += "frmKilled:Step_" + QByteArray::number(i) + "\r\n";
      // The old entries are encoded as the log stores them, because the comparison is of bytes,
      // not of text.
      for (int i = 0; want.count("\r\n") < 301; ++i) want += ansi::Encode(was[i]) + "\r\n";
      if (got == want) done = j;
    }
    EXPECT_GE(done, 0) << "run " << run << ": " << got.left(120).toStdString();
    // Leftover work files are removed after the check, so each run is judged only by what it left
    // itself.
    for (const QString& name : QDir(pf.path()).entryList(QDir::Files)) {
      if (name == QLatin1String("Events.log")) continue;
      EXPECT_TRUE(saferewrite::IsWorkFileName(name)) << name.toStdString();
      QFile::remove(pf.file(name));
    }
  }
}
