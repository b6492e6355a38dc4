// The viewers of the order and audit tables while a merge waits: an upload
// has replaced the tables and the PC's earlier records are only in their
// saved copies (.DAP). A viewer finishes the merge first and shows the
// table whole; where another program keeps the merge from being finished,
// the viewer shows the table as it stands and says that a merge waits and
// which records it does not show yet: in a box, in its caption and in its
// printed report.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "OtherProgram.h"
#include "TotalsWatcher.h"
#include "ViewingFixture.h"
#include "hotsync/PendingMerge.h"
#include "platform/vbalGrid.h"
#include "runtime/ResStrings.h"
#include "storage/TableSet.h"
#include "viewing/frmViewData.h"

namespace {

namespace ts = tableset;
using pendingmerge::Action;

struct Case {
  const char* name;
  Action step;       // what waits for the order headers and the audit headers
  bool held;         // another program holds both, so that the merge cannot be finished
  bool damaged;      // the record of the merge cannot be read, so its steps are not known
  int shown;         // the records each viewer shows
  const char* codes; // theirs, in the grid's order
  int notShownText;  // the clause that says which records are not shown; 0 for none
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WaitingMerge : public ViewingTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ViewingTest::SetUp();
    const Action step = GetParam().step;
    // Three records arrived in each table of the upload; the PC held two.
    auto put = [](const QString& name, const QString& table, const QString& prefix, int n) {
      QList<QStringList> records;
      for (int i = 1; i <= n; ++i) records.append({prefix + QString::number(i)});
      ASSERT_TRUE(WriteAll(storage::Folders().DBFPath + name,
                           TableWithRecords(ReadAll(storage::Folders().InstallPath + table), records)));
    };
    QList<pendingmerge::Entry> entries;
    const QList<QLatin1String> tables = step == Action::Append
                                            ? QList<QLatin1String>{ts::KEMORHDR, ts::KEMORLIN, ts::KEMAUDTH, ts::KEMAUDTL}
                                            : QList<QLatin1String>{ts::KEMORHDR, ts::KEMAUDTH};  // the lines never came
    for (const QLatin1String& t : tables) {
      put(t, t, QStringLiteral("H"), 3);
      put(QString(t).replace(QStringLiteral(".DBF"), QStringLiteral(".DAP")), t, QStringLiteral("P"), 2);
      entries.append({step, t});
    }
    QString error;
    ASSERT_TRUE(pendingmerge::Begin(entries, &error)) << error.toStdString();
    if (GetParam().damaged) {
      ASSERT_TRUE(WriteAll(Table("KEMMERGE.PND"), "KEM pending merge 1\nappend\n"));
    }
    if (GetParam().held) {
      for (const QLatin1String& t : {ts::KEMORHDR, ts::KEMAUDTH}) {
        others.push_back(std::make_unique<OtherProgram>(Table(t.data()), OtherProgram::Hold::SharedFlock));
        ASSERT_TRUE(others.back()->locked());
      }
    }
  }
  void TearDown() override {
    // The last first: each holder started later keeps the earlier ones' ends
    // of their pipes open.
    while (!others.empty()) others.pop_back();
    ViewingTest::TearDown();
  }
  // How the box a viewer of table shows begins, when the case keeps records
  // from it; the reason the merge could not be finished follows.
  QString Box(const char* table, const char* copy) const {
    if (!GetParam().notShownText) return QString();
    return LoadResString(2155).arg(QLatin1String(table), NotShown(copy));
  }
  QString NotShown(const char* copy) const {
    const QString text = LoadResString(GetParam().notShownText);
    if (GetParam().damaged) return text.arg(QLatin1String(copy));
    return text.arg(QStringLiteral("2"), QLatin1String(copy), QStringLiteral("3"));
  }

  std::vector<std::unique_ptr<OtherProgram>> others;
};

TEST_P(WaitingMerge, TheViewerShowsTheTableWholeOrSaysWhichRecordsItDoesNotShowYet) {
  const Case& c = GetParam();
  const QString mark = c.notShownText ? QLatin1Char(' ') + LoadResString(2124) : QString();

  // View > Orders > Headers, as the main window's menu opens it.
  forms::TableRequest orders = forms::RequestFor(forms::Table::OrHdr);
  orders.FromMainMenu = true;
  forms::Open<frmViewData>(orders);
  frmViewData* v = forms::Find<frmViewData>();
  ASSERT_NE(v, nullptr) << messages.join('\n').toStdString();
  EXPECT_EQ(v->lblCount->text(), QStringLiteral("1 %1 %2").arg(LoadResString(33002)).arg(c.shown));
  EXPECT_EQ(v->windowTitle(), LoadResString(33004) + mark);
  if (c.notShownText) {
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(Box("KEMORHDR.DBF", "KEMORHDR.DAP") + "\r\n\r\n")) << messages[0].toStdString();
    // The reason the merge could not be finished, and what to do, follow.
    EXPECT_GT(messages[0].size(), Box("KEMORHDR.DBF", "KEMORHDR.DAP").size() + 20);
  } else {
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  }
  EXPECT_EQ(pendingmerge::Pending(), c.held || c.damaged);
  v->Unload();
  messages.clear();

  // The order header audit in the grid, and its printed report.
  Fill("KEMPRINT.DBF", {{{"LINEMAX", "60"}}});
  RecordingPrinter printed;
  frmViewGrid::SetPrinterChooser([&](QWidget*) { return std::make_unique<Forwarder>(&printed); });
  forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::OrHdrAudt));
  frmViewGrid* g = forms::Find<frmViewGrid>();
  ASSERT_NE(g, nullptr) << messages.join('\n').toStdString();
  QStringList codes;
  for (int r = 1; r <= g->FG1->Rows(); ++r) codes << g->FG1->CellText(r, 2);
  EXPECT_EQ(codes.join(' ').toStdString(), c.codes);
  EXPECT_EQ(g->windowTitle(), LoadResString(34009) + mark);
  EXPECT_EQ(messages.size(), c.notShownText ? 1 : 0) << messages.join('\n').toStdString();
  if (c.notShownText && !messages.isEmpty()) {
    EXPECT_TRUE(messages[0].startsWith(Box("KEMAUDTH.DBF", "KEMAUDTH.DAP"))) << messages[0].toStdString();
  }
  g->cmdPrint->click();
  frmViewGrid::SetPrinterChooser({});
  ASSERT_EQ(printed.pages.size(), 1);
  const QStringList& page = printed.pages[0];
  // Under the page header (its ten lines): the note in lines as wide as the
  // rule at most and a blank line, then the rows.
  QStringList note;
  int k = 10;
  for (; k < page.size() && !page[k].isEmpty(); ++k) {
    note << page[k];
    EXPECT_LE(page[k].size(), 112) << page[k].toStdString();
  }
  if (c.notShownText) {
    EXPECT_EQ(note.join(' '), LoadResString(2159).arg(QStringLiteral("KEMAUDTH.DBF"), NotShown("KEMAUDTH.DAP")));
    ++k;
  } else {
    k = 10;
  }
  ASSERT_LE(k + c.shown, page.size());
  for (int r = 0; r < c.shown; ++r)
    EXPECT_TRUE(page[k + r].startsWith(QLatin1Char(' ') + codes.value(r) + QLatin1Char(' '))) << page[k + r].toStdString();
  EXPECT_TRUE(page[k + c.shown].contains(QStringLiteral("*** End of Report ***"))) << page[k + c.shown].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Merges, WaitingMerge,
                         ::testing::Values(Case{"AddedBack", Action::Append, false, false, 5, "H1 H2 H3 P1 P2", 0},
                                           Case{"PutBack", Action::PutBack, false, false, 2, "P1 P2", 0},
                                           Case{"AddedBackHeld", Action::Append, true, false, 3, "H1 H2 H3", 2156},
                                           Case{"PutBackHeld", Action::PutBack, true, false, 3, "H1 H2 H3", 2157},
                                           Case{"DamagedRecord", Action::Append, false, true, 3, "H1 H2 H3", 2158}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// An attended upload of Bob's 3 orders while another program held the PC
// totals: his orders are in the order tables, and his count waits in the
// record of the merge with the totals his orders left (2135 said so).
class WaitingCount : public ViewingTest {
 protected:
  void SetUp() override {
    ViewingTest::SetUp();
    Fill("KEMPRINT.DBF", {{{"LINEMAX", "60"}}});
    Fill("KEMLINK.DBF", {{{"LK_HOTSYNC", "Bob"}, {"LK_MACH_ID", "7"}}});
    FillNumbered("KEMORHDR.DBF", "H_ORDCODE", 5, "H");
    mergejournal::Count count;
    count.headers = 2;
    count.lines = 3;
    count.total = 10.25;
    count.user = QStringLiteral("Bob");
    count.lastOrder = QStringLiteral("70012");
    count.attended = true;
    count.after = mergejournal::OrderTotals{5, 7, 22.75};
    QString why;
    ASSERT_TRUE(pendingmerge::Begin({}, &why, count)) << why.toStdString();
  }
  static QString Uncounted() {
    return LoadResString(2165).arg(LoadResString(2166).arg("Bob", "3", "4", "12.50"), "KEMMERGE.PND");
  }
  // View > PC Totals and its printed report.
  frmViewGrid* Open() {
    forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::PCTotals));
    return forms::Find<frmViewGrid>();
  }
  QStringList Printed(frmViewGrid* f) {
    RecordingPrinter printed;
    frmViewGrid::SetPrinterChooser([&](QWidget*) { return std::make_unique<Forwarder>(&printed); });
    f->cmdPrint->click();
    frmViewGrid::SetPrinterChooser({});
    return printed.pages.value(0);
  }
};

// While the PC totals are held still, the viewer shows the table as it
// stands and says which upload it has no row for yet, why and what to do;
// its caption and its printed report say it too. Once the table is free,
// the viewer records the count first and shows the upload's row, without
// waiting for another writer or the next start.
TEST_F(WaitingCount, ThePCTotalsShowAnUploadWhoseCountWaitedOrSayThatItsCountWaits) {
  {
    OtherProgram other(Table("KEMTOTALPC.DBF"), false);
    ASSERT_TRUE(other.locked());
    frmViewGrid* f = Open();
    ASSERT_NE(f, nullptr) << messages.join('\n').toStdString();
    EXPECT_EQ(f->windowTitle(), LoadResString(34026) + QLatin1Char(' ') + LoadResString(2124));
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith(LoadResString(2155).arg("KEMTOTALPC.DBF", Uncounted()) + "\r\n\r\n"))
        << messages[0].toStdString();
    // The reason, naming the holder, and the way out follow.
    EXPECT_TRUE(messages[0].contains(LoadResString(2135).section('%', 0, 0))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("KEMTOTALPC.DBF is locked or opened by another application"))
        << messages[0].toStdString();
    EXPECT_LE(f->FG1->Rows(), 2);
    const QStringList page = Printed(f);
    QStringList note;
    for (int k = 11; k < page.size() && !page[k].isEmpty(); ++k) note << page[k];
    EXPECT_EQ(note.join(' '), LoadResString(2159).arg("KEMTOTALPC.DBF", Uncounted()));
    f->Unload();
    EXPECT_TRUE(pendingmerge::Pending());
  }
  messages.clear();

  // The count goes in as the viewer opens, and the upload's own Summary of
  // Totals is shown as at the end of its upload.
  TotalsWatcher totals;
  frmViewGrid* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_EQ(totals.shown.join('\n').toStdString(), "3/4/12.50 | 5/7/22.75 | Bob");
  EXPECT_FALSE(pendingmerge::Pending());
  EXPECT_EQ(f->windowTitle(), LoadResString(34026));
  ASSERT_EQ(f->FG1->Rows(), 3);
  QStringList row;
  for (int c = 2; c <= 12; ++c) row << f->FG1->CellText(3, c);
  row.removeAt(1);  // the time of the backup before the upload
  EXPECT_EQ(row.join(' ').toStdString(), "UPLOAD-ADD 3 4 12.50 5 7 22.75 Bob 7 70012");
  const QStringList page = Printed(f);
  ASSERT_GT(page.size(), 11);
  EXPECT_TRUE(page[11].startsWith("UPLOAD-ADD ")) << page[11].toStdString();
  f->Unload();
}

}  // namespace
