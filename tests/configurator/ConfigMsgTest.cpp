// The results window as the operator uses it: rows written by the checks,
// View to the screens that mend them, OK and the close box ending a gate
// run.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ConfiguratorFixture.h"
#include "configurator/ConfiguratorState.h"
#include "configurator/TemplateChecks.h"
#include "platform/vbalGrid.h"
#include "quality/CheckTexts.h"
#include "quality/QualityState.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"

namespace {

// Smallest form that can be loaded under the name "frmConfig", the window name configHost carries.
// The gate-run test loads it to see through forms::IsLoaded whether ending the results window also
// unloads the Configurator.
class SomeConfigurator : public Form {
 public:
  static constexpr char kName[] = "frmConfig";
  SomeConfigurator() : Form(QString::fromLatin1(kName)) {}
};

// Fixes the group and the four texts so that a test varies only severity, source, targets and
// field. The issue text holds a line break on purpose: the first test needs a two-line cell to
// check the row height.
void AddRow(quality::CheckHost& host, const QString& severity, const QString& source, const QString& targets,
            const QString& field = QString()) {
  quality::AddResultRow(host, severity, "group", "problem", "issue\nline two", "correction", source, targets, field);
}

}  // namespace

TEST_F(ResultsWindowTest, ChecksWriteIntoTheWindowAndThePrintGridCopiesOnlyTheShownCells) {
  quality::ResultsWindow().Load();
  for (int i = 0; i < 3; ++i) AddRow(configHost, quality::Warn(), "Download", "A.dst");
  quality::FinishGrid(quality::ResultsWindow());
  configHost.UpdateFlexGrid();

  frmConfigMsg* w = Window();
  ASSERT_NE(w, nullptr);
  // AddResultRow takes eight values for a row. The grid keeps eight columns, but the last three
  // are hidden and the print grid gets none of them.
  ASSERT_EQ(w->FG1->Columns(), 8);
  QList<int> widths;
  QList<bool> shown;
  for (int c = 1; c <= 8; ++c) {
    // Widths are compared for the five shown columns only, while visibility is read for all eight.
    if (c <= 5) widths << w->FG1->ColumnWidth(c);
    shown << w->FG1->ColumnVisible(c);
  }
  EXPECT_EQ(widths, (QList<int>{80, 190, 95, 190, 192}));
  EXPECT_EQ(shown, (QList<bool>{true, true, true, true, true, false, false, false}));
  EXPECT_EQ(w->FG1->ColumnHeader(4), "Issue");

  const quality::PrintGrid& p = w->FGPrint;
  // Row 0 of the print grid holds the headers, so three results make four rows.
  ASSERT_EQ(p.rows, 4);
  // Print widths are the screen widths times 15: 80 gives 1200, 190 gives 2850, 95 gives 1425 and
  // 192 gives 2880. Changing a screen width means changing both lists.
  EXPECT_EQ(p.colWidth, (QList<int>{1200, 2850, 1425, 2850, 2880}));
  EXPECT_EQ(p.text[0], (QStringList{"Severity", "Configurator Group", "Problem", "Issue", "Correction"}));
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(p.text[r], (QStringList{"Warn", "group", "problem", "issue\nline two", "correction"}));
    // Two lines of text make the row higher than one.
    EXPECT_GT(w->FG1->RowHeight(r), QFontMetrics(w->FG1->font()).height() * 2 - 1);
    // Heights go through the same factor of 15 as the widths, so text that fits its row on screen
    // keeps its proportions on paper.
    EXPECT_EQ(p.rowHeight[r], w->FG1->RowHeight(r) * 15);
  }
}

TEST_F(ResultsWindowTest, ARunAloneShowsOnlyItsOwnRows) {
  quality::ResultsWindow().Load();
  // Five rows left over from earlier work. They must be gone after the run, or the count of 2
  // below would be 7.
  for (int i = 0; i < 5; ++i) AddRow(configHost, quality::Warn(), "Upload", "Old.ust");
  quality::ResultsWindow().Show();
  Put(storage::Folders().QuickButtonsPath, "Blank.ipm", QByteArray());
  // This one template earns both rows expected below: no action and no templates. The file put
  // into the QuickButtons folder belongs to another kind, and a row for it would break the count.
  Put(storage::Folders().UnattendedHotsyncPath, "Idle.uhs", Lines({"Download=False"}));
  configurator::RunTemplateCheck(configHost, configurator::TemplateCheck::Unattended);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  ASSERT_EQ(Window()->FG1->Rows(), 2);
  EXPECT_EQ(Window()->FG1->CellText(1, 3), "No action specified");
  EXPECT_EQ(Window()->FG1->CellText(2, 3), "No templates specified");
  // The print grid follows the cleared results as well: the header row plus two.
  EXPECT_EQ(Window()->FGPrint.rows, 3);
}

TEST_F(ResultsWindowTest, ViewOnADownloadRowOpensEachTemplatesScreenInTurn) {
  quality::ResultsWindow().Load();
  AddRow(configHost, quality::Warn(), "Download", "Route1.dct, Route2.dst, Odd.txt");
  AddRow(configHost, quality::Warn(), "Upload", "Night.ust");
  frmConfigMsg* w = Window();
  w->Show();
  w->FG1->clearSelection();
  // With the selection and the current cell both taken away, SelectedRow gives 0. View then has to
  // pick a row by itself, and the last check shows that it takes row 1, not the Upload row.
  w->FG1->setCurrentCell(-1, -1);
  ASSERT_EQ(w->FG1->SelectedRow(), 0);

  w->cmdView->click();

  // Three targets give two screens. For a Download row the extension picks the screen, .dct for
  // frmTableSelectCL and .dst for frmTableSelectDL, and Odd.txt fits neither and is passed over.
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0].name, "frmTableSelectCL");
  EXPECT_EQ(opened[0].target, "Route1.dct");
  EXPECT_EQ(opened[1].name, "frmTableSelectDL");
  EXPECT_EQ(opened[1].target, "Route2.dst");
  for (const OpenedScreen& s : opened) {
    EXPECT_EQ(s.mode, Form::Modal);
    // The fixture records a true FromQCResults as -1 and a false one as 0.
    EXPECT_EQ(s.fromResults, -1);
  }
  EXPECT_EQ(w->FG1->SelectedRow(), 1);
}

TEST_F(ResultsWindowTest, EveryTemplateKindOpensItsOwnScreen) {
  struct Case {
    const char* source;
    const char* screen;
  } cases[] = {{"Upload", "frmUploadSelect"}, {"import", "frmConvert"}, {"Export", "frmExport1"},
               {"QuickButtons", "frmOptions"}, {"Unattended", "frmOptions"}};
  quality::ResultsWindow().Load();
  // Rows are added in the order of the table and the grid counts from 1, so row r belongs to
  // cases[r - 1]. The extensions .x and .y mean nothing here: for these sources the source word
  // alone picks the screen.
  for (const Case& c : cases) AddRow(configHost, quality::Warn(), c.source, "A.x, B.y");
  frmConfigMsg* w = Window();
  w->Show();
  for (int r = 1; r <= 5; ++r) {
    // Emptied for each row, so that indexes 0 and 1 below are this row's two targets.
    opened.clear();
    w->FG1->SetSelectedRow(r);
    EXPECT_EQ(w->cmdView->text(), "View Template");
    w->cmdView_Click();
    ASSERT_EQ(opened.size(), 2) << cases[r - 1].source;
    EXPECT_EQ(opened[0].name, cases[r - 1].screen);
    EXPECT_EQ(opened[1].target, "B.y");
  }
}

TEST_F(ResultsWindowTest, ViewOnATableRowOpensTheGridViewerWithTheRecordsToMark) {
  // A table row carries the full path of the table as its source, where a template row carries a
  // word such as "Download". The button's caption and the screen opened both follow from that
  // difference.
  const QString customers = storage::Folders().DBFPath + tableset::KEMCUST;
  const QString links = storage::Folders().DBFPath + tableset::KEMLINK;
  quality::ResultsWindow().Load();
  AddRow(configHost, quality::Fatal(), customers, "3, 7", "C_CODE");
  AddRow(configHost, quality::Warn(), links, "", "LK_HOTSYNC");
  AddRow(configHost, quality::Warn(), "Download", "A.dst");
  frmConfigMsg* w = Window();
  w->Show();

  w->FG1->SetSelectedRow(3);
  EXPECT_EQ(w->cmdView->text(), "View Template");
  // Going from row 3 to row 1 shows that the caption changes with the selection, not just when the
  // window is loaded.
  w->FG1->SetSelectedRow(1);
  EXPECT_EQ(w->cmdView->text(), "View Records");
  w->cmdView->click();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].name, "frmViewGrid");
  // The viewer opens modeless, unlike the template screens, which open modally one after another.
  EXPECT_EQ(opened[0].mode, Form::Modeless);
  EXPECT_EQ(opened[0].fromResults, -1);
  EXPECT_TRUE(opened[0].request.Is(forms::Table::Cust));
  EXPECT_EQ(opened[0].request.QCViewTarget, "3, 7");
  EXPECT_EQ(opened[0].request.QCViewField, "C_CODE");
  EXPECT_EQ(opened[0].request.QCViewLevel, "Fatal");

  // A double click on the selected row does what View does; the links
  // check's empty-table row marks nothing.
  w->FG1->SetSelectedRow(2);
  // The signal is emitted directly, so no mouse position has to be worked out. The cell text is
  // compared afterwards to show that the double click did not change the cell.
  emit w->FG1->DblClick(2, 3);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_FALSE(opened[1].request.Is(forms::Table::Cust));
  EXPECT_TRUE(opened[1].request.Is(forms::Table::Links));
  EXPECT_EQ(opened[1].request.QCViewTarget, "");
  EXPECT_EQ(opened[1].request.QCViewLevel, "Warn");
  EXPECT_EQ(w->FG1->CellText(2, 3), "problem");

  // Enter on a cell is an edit request as well.
  QTest::keyClick(w->FG1, Qt::Key_Return);
  // The list is not cleared in this test, so the count runs on: View, double click and Enter make
  // three.
  EXPECT_EQ(opened.size(), 3);
}

TEST_F(ResultsWindowTest, OkAndTheCloseBoxEndAGateRunButUnloadingFromCodeDoesNot) {
  forms::Register<SomeConfigurator>();
  // Round 0 presses OK, round 1 closes the window as its close box does, and round 2 unloads it
  // from code.
  for (int how = 0; how < 3; ++how) {
    forms::Load(QStringLiteral("frmConfig"));
    // The flags and frmConfig are set up afresh in each round, because the first two rounds clear
    // the flags and unload the form.
    configurator::State().QCOnLoad = true;
    quality::State().QCWaiting = true;
    configurator::State().ReturnForm = "frmQuickStart4";
    quality::ResultsWindow().Show();
    frmConfigMsg* w = Window();
    ASSERT_NE(w, nullptr);
    if (how == 0) w->cmdOK->click();
    else if (how == 1) w->close();
    else quality::ResultsWindow().Unload();
    EXPECT_EQ(Window(), nullptr) << how;
    EXPECT_EQ(configurator::State().ReturnForm, "frmQuickStart4");
    if (how < 2) {
      EXPECT_FALSE(configurator::State().QCOnLoad) << how;
      EXPECT_FALSE(quality::State().QCWaiting) << how;
      EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmConfig"))) << how;
    } else {
      // Unloading from code leaves the gate run standing: the flag stays set and the Configurator
      // stays loaded.
      EXPECT_TRUE(configurator::State().QCOnLoad);
      EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmConfig")));
    }
  }
  // After a check of the Configurator's own buttons OK leaves it open.
  configurator::State().QCOnLoad = false;
  // The frmConfig used from here on is the one that round 2 left loaded. Only the flags differ
  // from a gate run now.
  quality::State().QCWaiting = false;
  quality::ResultsWindow().Show();
  Window()->cmdOK->click();
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmConfig")));
}

TEST_F(ResultsWindowTest, TheWindowKeepsItsControlsInsideAndItsHints) {
  quality::ResultsWindow().Show();
  frmConfigMsg* w = Window();
  EXPECT_EQ(w->windowTitle(), "Quality Check");
  EXPECT_EQ(w->cmdView->text(), "View Records");
  EXPECT_EQ(w->cmdPrint->text(), "Print");
  EXPECT_EQ(w->cmdOK->text(), "Ok");
  EXPECT_TRUE(w->cmdOK->isDefault());
  // Only direct children are taken, because a widget's geometry is given in its parent's
  // coordinates. Deeper ones could not be compared with the window's own rectangle.
  for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (c->isVisible()) {
      EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
    }
  }
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers at once, so the hint can be read on the next line without running the event
  // loop.
  QCoreApplication::sendEvent(w->cmdPrint, &move);
  EXPECT_EQ(w->lblHelp->text(), "Print a report of the problems found.");
  QCoreApplication::sendEvent(w->cmdOK, &move);
  EXPECT_EQ(w->lblHelp->text(), "Close this window.");
}
