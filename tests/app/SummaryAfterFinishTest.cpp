// The System Summary while a merge waits, and once a writer that shows no
// counts of its own has finished it: the main window's counts follow the
// finish at once, whoever ran it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "ProgramWindowsFixture.h"
#include "configurator/frmConfig.h"
#include "forms/Forms.h"
#include "forms/MainWidgets.h"
#include "hotsync/PendingMerge.h"
#include "mainwindow/frmMain1.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace {

namespace ts = tableset;

// The orders of an upload (one) in the tables, the PC's earlier ones (two)
// in the saved copies, to be added back after them.
void MergeWaits() {
  auto put = [](const QString& name, const QString& table, const QStringList& codes) {
    QList<QStringList> records;
    for (const QString& c : codes) records.append({c});
    ASSERT_TRUE(WriteAll(storage::Folders().DBFPath + name,
                         TableWithRecords(ReadAll(storage::Folders().InstallPath + table), records)));
  };
  for (const QLatin1String& t : {ts::KEMORHDR, ts::KEMORLIN}) {
    put(t, t, {QStringLiteral("H1")});
    put(QString(t).replace(QStringLiteral(".DBF"), QStringLiteral(".DAP")), t, {QStringLiteral("P1"), QStringLiteral("P2")});
  }
  QString error;
  ASSERT_TRUE(pendingmerge::Begin({{pendingmerge::Action::Append, ts::KEMORHDR}, {pendingmerge::Action::Append, ts::KEMORLIN}},
                                  &error))
      << error.toStdString();
}

TEST_F(ProgramWindows, TheSystemSummaryFollowsAFinishByAWriterThatShowsNoCounts) {
  const struct {
    const char* name;
    std::function<void(frmMain1*)> write;
  } writers[] = {
      {"the Configurator's customer check, which sorts the customers",
       [](frmMain1* w) {
         w->MenuEntry(QStringLiteral("mnuConfig"))->trigger();
         frmConfig* c = forms::Find<frmConfig>();
         ASSERT_NE(c, nullptr);
         c->cmdCust2->click();
       }},
      {"the customer editor, which opens its table for writing",
       [](frmMain1* w) { w->MenuEntry(QStringLiteral("mnuChgCust"))->trigger(); }},
  };
  frmMain1* w = Start();
  ASSERT_NE(w, nullptr) << hooks.messages.join('\n').toStdString();
  w->show();
  w->lblNext_Click();
  w->lblNext_Click();
  ASSERT_EQ(w->ToolsPage, QStringLiteral("System Summary"));
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    MergeWaits();
    w->lblNext_Click();  // the counts are read anew when the page is entered again
    w->lblPrev_Click();
    ASSERT_EQ(w->lblSysOrders1->text().toStdString(), "1 Orders (a merge waits)");

    writer.write(w);
    EXPECT_FALSE(pendingmerge::Pending()) << hooks.messages.join('\n').toStdString();
    EXPECT_EQ(w->lblSysOrders1->text().toStdString(), "3 Orders");
    forms::UnloadAllExcept({QStringLiteral("frmMain1"), QStringLiteral("frmMainSync")});
  }
}

}  // namespace
