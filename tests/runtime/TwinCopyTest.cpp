// A copy with twins gives what the plain copy gives, byte for byte, and is
// a second name of a twin only where that twin holds exactly those bytes;
// the source written in place afterwards reaches neither.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "FileBytes.h"
#include "runtime/SafeRewrite.h"
#include "runtime/TwinCopy.h"

namespace {

}  // namespace

TEST(TwinCopy, LinksOnlyToATwinThatHoldsTheSameBytesAndElseCopiesAsCopyOverDoes) {
  const QByteArray table = QByteArray("\x03header").append(QByteArray((1 << 20) + 100, 'r')).append("last");
  QByteArray oneByteOff = table;
  oneByteOff[oneByteOff.size() - 2] = 'X';
  const struct {
    const char* name;
    QByteArray twin;      // what the twin holds; "" none
    bool twinIsTarget;    // the twin is the target's own older copy
    twincopy::Made made;
  } cases[] = {
      {"no twin", "", false, twincopy::Made::Copied},
      {"a twin with the same bytes", table, false, twincopy::Made::Linked},
      {"a twin one byte off at the end", oneByteOff, false, twincopy::Made::Copied},
      {"a twin one byte shorter", table.chopped(1), false, twincopy::Made::Copied},
      {"the target holds the bytes already", table, true, twincopy::Made::Kept},
      {"the target holds others", oneByteOff, true, twincopy::Made::Copied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString live = dir.filePath("KEMORLIN.DBF"), target = dir.filePath("KEMORLIN.DAP"),
                  plain = dir.filePath("PLAIN.DAP"), other = dir.filePath("Backup/KEMORLIN.DBF");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Backup")));
    ASSERT_TRUE(WriteAll(live, table));
    ASSERT_TRUE(WriteAll(target, "an older copy"));
    const QString twin = c.twinIsTarget ? target : other;
    if (!c.twin.isEmpty()) {
      ASSERT_TRUE(WriteAll(twin, c.twin));
    }
    const ino_t twinBefore = FileAt(twin);

    twincopy::Made made = twincopy::Made::Kept;
    QString error;
    ASSERT_TRUE(twincopy::CopyOver(live, target, {QString(), dir.filePath("MISSING.DBF"), twin}, &error, &made))
        << error.toStdString();
    ASSERT_TRUE(saferewrite::CopyOver(live, plain, &error)) << error.toStdString();
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(ReadAll(target), ReadAll(plain));
    EXPECT_EQ(FileAt(target) == twinBefore, c.made != twincopy::Made::Copied);
    EXPECT_NE(FileAt(target), FileAt(live));
    if (!c.twin.isEmpty() && !c.twinIsTarget) {
      EXPECT_EQ(ReadAll(twin), c.twin) << "the twin is as it was";
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"KEMORLIN.DAP", "KEMORLIN.DBF", "PLAIN.DAP"}))
        << "no work file is left";

    // The live table written in place reaches no copy.
    QFile f(live);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(1) && f.write("HEADER") == 6);
    f.close();
    EXPECT_EQ(ReadAll(target), table);
  }
}
