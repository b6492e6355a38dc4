// The merge window's bar over many lines: it starts at 0, rises, moves on
// by no more than a pixel of its width at a time, and ends one short of
// the lines, as when it took every value.
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <algorithm>

#include "MergeFixture.h"
#include "ProgramFolder.h"
#include "hotsync/HotSyncState.h"
#include "hotsync/frmAppend.h"
#include "platform/MsgBox.h"
#include "storage/TableSet.h"

TEST(AppendBar, ShowsEveryStepItsWidthCanShowAndEndsOneShortOfTheLines) {
  ProgramFolder pf;
  const QString data = pf.file(QStringLiteral("DBFFiles/"));
  ASSERT_TRUE(QDir().mkpath(data));
  const QList<DbfFieldDef> fields = {{QStringLiteral("H_ORDCODE"), 'C', 8, 0}};
  QList<QList<QByteArray>> saved;
  for (int i = 0; i < 5000; ++i) saved.append({"OLD" + QByteArray::number(i)});
  ASSERT_TRUE(WriteAll(data + tableset::KEMORHDR_DAP, MakeTable(fields, saved)));
  ASSERT_TRUE(WriteAll(data + tableset::KEMORHDR, MakeTable(fields, {{"NEW1"}})));
  ASSERT_TRUE(WriteAll(data + tableset::KEMORLIN_DAP, MakeTable(fields, {})));
  ASSERT_TRUE(WriteAll(data + tableset::KEMORLIN, MakeTable(fields, {})));
  RegisterAppendWindows();
  QPointer<frmAppend> w = forms::Load<frmAppend>(AppendGroups{true, false, false});
  ASSERT_TRUE(w);
  QList<int> shown;
  int width = 0;
  QProgressBar* bar = w->pgbProgress;
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
    shown << v;
    width = bar->width();
  });
  vbmsg::ScopedResponder answers;
  w->Show(Form::Modal);
  EXPECT_TRUE(answers.prompts().isEmpty()) << answers.prompts().join('\n').toStdString();
  EXPECT_FALSE(hotsync::State().AppendMergeFailed);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.last(), 4999);
  const int pixel = std::max(1, 5000 / std::max(1, width));
  for (qsizetype i = 1; i < shown.size(); ++i) {
    EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_LE(shown[i] - shown[i - 1], pixel) << i;
  }
}
