/*
 * Runs the upload check of a handheld from its button to the closed dialog. The tests write totals
 * tables for the handheld and the PC, then cmdHHHSID_Click shows frmHHStatus, and its cells,
 * colours and layout are compared. The dialog has to be read while that call is still running, so
 * Click sets up a wait beforehand that copies the contents and presses OK. Further tests cover the
 * messages that take the dialog's place, the standard button that opens the links editor, and
 * UploadCheckLetter, which reduces the same comparison to one letter.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "storage/StorageState.h"
#include "hhstatus/HHStatusState.h"
#include "HHStatusFixture.h"
#include "Waits.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "LinksEditorProbe.h"
#include "hhstatus/StatusDetails.h"
#include "hhstatus/frmHHStatus.h"
#include "TextFit.h"

using namespace basCommon;

namespace {

// The amount may be a number or text, so a case can give 456.7 or "845.50" and must get the same
// two-decimal display. Kind and date are fixed, as these tests vary only the figures and the id.
QVariantList PCTotal(const QVariant& orders, const QVariant& lines, const QVariant& amount, const QString& id) {
  return {orders, lines, amount, 0, 0, 0, "", "UPLOAD-ADD", "8/5/2003 9:30:00 AM", id, ""};
}

class StatusDetailsTest : public ShellTest {
 protected:
  // A form left loaded by one test would be found by forms::Find in the next.
  void TearDown() override { forms::UnloadAllExcept({}); }

  // The handheld's own totals table, with the given records (orders, lines, amount).
  void HandheldTotals(const QString& id, const QList<QVariantList>& rows) {
    // The table must not exist yet, because QFile::copy does not overwrite; the tests that loop
    // over cases remove the folder first. A failed assertion here ends only this helper, not the
    // test that called it.
    const QString dir = storage::Folders().HHTotalsPath + id + "/";
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + "KEMAUDHH.DBF", dir + "KEMAUDHH.DBF"));
    AddRecords(dir + "KEMAUDHH.DBF", rows);
  }

  // A copy of what the dialog showed, since the form is unloaded by the time Click returns. If the
  // dialog never came up, shown stays false and the rows stay empty.
  struct Shown {
    bool shown = false;
    QStringList rows[6];  // each row's four cells
    QStringList colours;  // row 6, columns 2 to 4: "green" or "red"
    bool underlined = false;
    QString cut;  // texts that do not fit their cells
    bool okInside = false;
  };
  // Clicks the upload-check button of id and reads the dialog while it is up.
  Shown Click(const QString& id) {
    Shown s;
    // Declared after s and so destroyed before it: the callback below holds s by reference and
    // must not outlive it.
    QObject scope;  // the wait ends with the click
    testwait::WhenTrue(&scope, [] { return forms::Find<frmHHStatus>() && forms::Find<frmHHStatus>()->isVisible(); }, [&] {
      auto* w = forms::Find<frmHHStatus>();
      // Without a visible form nothing is read and shown stays false, which the test then reports.
      if (!w || !w->isVisible()) return;
      s.shown = true;
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) s.rows[r] << w->FG1->item(r, c)->text();
      // Anything but pure green counts as "red", so a cell left in its default colour does not
      // pass for a match.
      for (int c = 1; c < 4; ++c)
        s.colours << (w->FG1->item(5, c)->foreground().color() == QColor(0, 255, 0) ? "green" : "red");
      // The PC row (index 4) is underlined, as the line above a subtraction's result, and the
      // handheld row above it is not.
      s.underlined = w->FG1->item(4, 1)->font().underline() && !w->FG1->item(3, 1)->font().underline();
      s.cut = CutTexts(w).join("; ");
      s.okInside = w->rect().contains(w->cmdOK->geometry()) && w->rect().contains(w->FG1->geometry());
      // Closes the dialog, which lets cmdHHHSID_Click return.
      w->cmdOK->click();
    });
    cmdHHHSID_Click(1, id, false, nullptr);
    return s;
  }
};

TEST_F(StatusDetailsTest, HandheldAndPCTotalsSideBySide) {
  struct Case {
    const char* name;
    QList<QVariantList> handheld;
    QList<QVariantList> pc;
    QStringList hhRow, pcRow, diff, colours;
  };
  // The difference has no sign: 10 orders against 12 give 2, and 5 against no PC record give 5. A
  // missing record leaves its cells blank but counts as zero in the difference. A cell is green
  // only at a difference of zero, so one cent turns the amount red. In "amounts to the cent" the
  // PC has two records of the id: the first, spelled hh01, is compared and the second, with
  // 845.49, is passed over.
  const Case cases[] = {
      {"equal totals",
       {{12, 30, 456.7}},
       {PCTotal(12, 30, 456.7, "HH01")},
       {"Handheld", "12", "30", "456.70"},
       {"PC", "12", "30", "456.70"},
       {"Difference", "0", "0", "0.00"},
       {"green", "green", "green"}},
      {"fewer orders on the handheld",
       {{10, 30, 456.7}},
       {PCTotal(12, 30, 456.7, "HH01")},
       {"Handheld", "10", "30", "456.70"},
       {"PC", "12", "30", "456.70"},
       {"Difference", "2", "0", "0.00"},
       {"red", "green", "green"}},
      {"amounts to the cent",
       {{1, 2, "845.5"}},
       {PCTotal(1, 2, "845.50", "hh01"), PCTotal(1, 3, "845.49", "HH01")},
       {"Handheld", "1", "2", "845.50"},
       {"PC", "1", "2", "845.50"},
       {"Difference", "0", "0", "0.00"},
       {"green", "green", "green"}},
      {"a cent apart",
       {{1, 2, "845.49"}},
       {PCTotal(1, 2, "845.50", "HH01")},
       {"Handheld", "1", "2", "845.49"},
       {"PC", "1", "2", "845.50"},
       {"Difference", "0", "0", "0.01"},
       {"green", "green", "red"}},
      {"no PC record of the id",
       {{5, 9, 12.25}},
       {PCTotal(1, 1, 1, "OTHER")},
       {"Handheld", "5", "9", "12.25"},
       {"PC", "", "", ""},
       {"Difference", "5", "9", "12.25"},
       {"red", "red", "red"}},
      {"the largest figures, whole in their cells",
       {{99999999, 99999999, "9999999999.99"}},
       {PCTotal(12345, 12345678, "41881208.06", "HH01")},
       {"Handheld", "99999999", "99999999", "9999999999.99"},
       {"PC", "12345", "12345678", "41881208.06"},
       {"Difference", "99987654", "87654321", "9958118791.93"},
       {"red", "red", "red"}},
      {"a handheld totals table without a record",
       {},
       {PCTotal(3, 4, 5, "HH01")},
       {"Handheld", "", "", ""},
       {"PC", "3", "4", "5.00"},
       {"Difference", "3", "4", "5.00"},
       {"red", "red", "red"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are rebuilt for each case, so no record of the previous one can be picked up.
    QDir(storage::Folders().HHTotalsPath + "HH01").removeRecursively();
    ASSERT_TRUE(QFile::remove(Table("KEMTOTALPC.DBF")));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + "KEMTOTALPC.DBF", Table("KEMTOTALPC.DBF")));
    HandheldTotals("HH01", c.handheld);
    AddRecords(Table("KEMTOTALPC.DBF"), c.pc);
    const Shown s = Click("HH01");
    // Has to stop the test here: the rows of a dialog that was not shown are empty, and rows[0][2]
    // below would reach past the end.
    ASSERT_TRUE(s.shown);
    EXPECT_EQ(s.rows[0][2], "Hotsync ID: HH01");
    EXPECT_EQ(s.rows[1], QStringList({"", "# Orders", "# Lines", "Total $$"}));
    EXPECT_EQ(s.rows[3], c.hhRow);
    EXPECT_EQ(s.rows[4], c.pcRow);
    EXPECT_EQ(s.rows[5], c.diff);
    EXPECT_EQ(s.colours, c.colours);
    EXPECT_TRUE(s.underlined);
    EXPECT_EQ(s.cut.toStdString(), "");
    EXPECT_TRUE(s.okInside);
    EXPECT_FALSE(forms::IsLoaded(frmHHStatus::kName));
  }
}

TEST_F(StatusDetailsTest, NoDetailsWithoutTheHandheldsTotals) {
  QDir().mkpath(storage::Folders().HHTotalsPath + "HH01");  // the folder alone
  struct Case {
    const char* name;
    QString id;
    bool hotSyncShown;
    QStringList prompts;
  };
  // An id that would lead out of the totals folder gets the same message as a missing file. While
  // a HotSync is shown the click does nothing, not even show a message.
  const Case cases[] = {
      {"no totals file", "HH01", false, {"Status Details not available for this ID."}},
      {"an id that is no folder name", "../HH01", false, {"Status Details not available for this ID."}},
      {"a HotSync is shown", "HH01", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new responder for each case, so its prompts start empty.
    vbmsg::ScopedResponder answers;
    cmdHHHSID_Click(1, c.id, c.hotSyncShown, nullptr);
    EXPECT_EQ(answers.prompts(), c.prompts);
    if (!c.prompts.isEmpty()) {
      EXPECT_EQ(answers.calls()[0].title, "KEM Plovix PC");
    }
    auto* w = forms::Find<frmHHStatus>();
    // Either state will do: the form was never loaded, or it is loaded but hidden.
    EXPECT_TRUE(!w || !w->isVisible());
  }
}

TEST_F(StatusDetailsTest, ADamagedTotalsTableIsReportedWithoutTheDialog) {
  // The handheld's table is good, so the failure can only come from the PC's.
  HandheldTotals("HH01", {{1, 1, 1}});
  ASSERT_TRUE(WriteAll(Table("KEMTOTALPC.DBF"), "damaged"));
  vbmsg::ScopedResponder answers;
  cmdHHHSID_Click(1, "HH01", false, nullptr);
  ASSERT_EQ(answers.calls().size(), 1);
  EXPECT_TRUE(answers.calls()[0].prompt.startsWith("Status Details cannot be shown:"));
  EXPECT_TRUE(answers.calls()[0].prompt.contains("KEMTOTALPC.DBF"));
  auto* w = forms::Find<frmHHStatus>();
  EXPECT_TRUE(!w || !w->isVisible());
}

TEST_F(StatusDetailsTest, TheStandardButtonOpensTheLinksRecordByPosition) {
  RegisterLinksEditorProbe();
  // Record 2 holds OTHER while the second handheld is HH02. The editor must still open at record
  // 2, because the button goes by position and does not look up the id.
  AddLinks({"HH01", "OTHER", "HH03"});
  hhstatus::State().HHID = {"HH01", "HH02", "HH03"};
  // Only the third handheld carries a mark, so its button neither calls the unload callback nor
  // opens the editor.
  hhstatus::State().HHSentMark = {"", "", "s"};
  hhstatus::State().HHCount = 3;
  int unloads = 0;
  cmdHHHSIDStd_Click(3, [&] { ++unloads; });  // sent: nothing
  EXPECT_EQ(unloads, 0);
  EXPECT_FALSE(forms::IsLoaded("frmChgLink"));
  cmdHHHSIDStd_Click(2, [&] { ++unloads; });
  EXPECT_EQ(unloads, 1);
  auto* editor = dynamic_cast<LinksEditorProbe*>(forms::Find("frmChgLink"));
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->request.Is(forms::Table::Links));
  EXPECT_FALSE(editor->request.Is(forms::Table::Cust));
  EXPECT_EQ(editor->request.StartRecord, 2);
  EXPECT_EQ(editor->ShownRecord(), 2);
  EXPECT_TRUE(editor->tablesFlagged);
}

TEST_F(StatusDetailsTest, TheUploadCheckComparesWithTheNewestUpload) {
  struct Case {
    QVariantList handheld;  // empty: no record
    QStringList gridRow;    // empty: no row
    const char* letter;
  };
  // "G" needs orders, lines and amount all equal, with 845.5 and "845.50" the same amount. One
  // cent or one line apart gives "B". So does a handheld without a record, even against a row of
  // zeros, and a grid without rows.
  const Case cases[] = {
      {{3, 7, "845.5"}, {"HH01", "d", "3", "7", "845.50"}, "G"},
      {{3, 7, "845.49"}, {"HH01", "d", "3", "7", "845.50"}, "B"},
      {{3, 8, "845.5"}, {"HH01", "d", "3", "7", "845.50"}, "B"},
      {{}, {"HH01", "d", "0", "0", "0.00"}, "B"},
      {{3, 7, "845.5"}, {}, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    QDir(storage::Folders().HHTotalsPath + "HH01").removeRecursively();
    HandheldTotals("HH01", c.handheld.isEmpty() ? QList<QVariantList>{} : QList<QVariantList>{c.handheld});
    // Row 0 stands for the newest upload, with id, date, orders, lines and amount in columns 0 to
    // 4.
    QTableWidget grid(c.gridRow.isEmpty() ? 0 : 1, 5);
    for (int k = 0; k < c.gridRow.size(); ++k) grid.setItem(0, k, new QTableWidgetItem(c.gridRow[k]));
    EXPECT_EQ(UploadCheckLetter(storage::Folders().HHTotalsPath + "HH01/KEMAUDHH.DBF", &grid), c.letter);
  }
}

}  // namespace
