// The setup editor: the silent pass at the start, and the window as the
// operator uses it (the whole start with it: tests/mainwindow/StartUpTest.cpp).
#include <QComboBox>
#include <QPushButton>

#include "storage/StorageState.h"
#include "configurator/ConfiguratorState.h"
#include "editing/EditingState.h"
#include "EditingFixture.h"
#include "editing/frmChSetup.h"
#include "platform/MsgBox.h"

using namespace basCommon;

namespace {

// Runs the setup editor both ways: silently, as at a start, and as a window left by OK, Cancel or
// View. The choices live in two places, the first record of KEMSETUP.DBF and
// configurator::State(), and the tests check that the silent pass and OK bring both up to date.
// SilentPass must call Begin before the form is loaded, since the load itself does the work, and
// it ends the silent state before it unloads the form.
class SetupEditorTest : public EditingTest {
 protected:
  void SilentPass() {
    editing::BeginSilentSetupLoad();
    forms::Load("frmChSetup");
    editing::EndSilentSetupLoad();
    forms::Unload("frmChSetup");
  }
  QString Stored(const char* field) { return Field("KEMSETUP.DBF", 1, field); }
};

TEST_F(SetupEditorTest, TheSilentPassOnAnEmptyTableWritesTheFirstEntries) {
  SilentPass();
  EXPECT_TRUE(hooks.messages.isEmpty());
  ASSERT_EQ(Count("KEMSETUP.DBF"), 1);
  EXPECT_EQ(Stored("SU_HHBAKUP"), "REPLACE");
  EXPECT_EQ(Stored("SU_SRCHCUS"), "Code");
  EXPECT_EQ(Stored("SU_SRCHITM"), "Code");
  EXPECT_EQ(configurator::State().CustSearchBy, "Code");
  EXPECT_EQ(configurator::State().ItemSearchBy, "Code");
  EXPECT_FALSE(forms::IsLoaded("frmChSetup"));
}

TEST_F(SetupEditorTest, StoredChoicesSurviveEveryStartInTheListsForm) {
  // The first three are the stored texts, the last three what the pass must leave. " phone " is
  // matched without its blanks and its case and comes back as Phone; an empty or unknown text
  // falls back to the list's first entry.
  struct Case {
    const char *backup, *cust, *item;
    const char *wantBackup, *wantCust, *wantItem;
  } cases[] = {
      {"APPEND", " phone ", "Descriptio", "APPEND", "Phone", "Descriptio"},  // cut to the width: still chosen
      {"", "COMPANY", "nonsense", "REPLACE", "Company", "Code"},
  };
  for (const Case& c : cases) {
    // A fresh copy of the supplied table for each case, so that the row added becomes record 1,
    // the one Stored reads.
    QFile::remove(Table("KEMSETUP.DBF"));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + "KEMSETUP.DBF", Table("KEMSETUP.DBF")));
    Add("KEMSETUP.DBF", {{{"SU_HHBAKUP", c.backup}, {"SU_SRCHCUS", c.cust}, {"SU_SRCHITM", c.item}, {"SU_RESYN1", "x1"}}});
    SilentPass();
    SilentPass();  // a second start changes nothing more
    EXPECT_EQ(Stored("SU_HHBAKUP"), c.wantBackup) << c.cust;
    EXPECT_EQ(Stored("SU_SRCHCUS"), c.wantCust) << c.cust;
    EXPECT_EQ(Stored("SU_SRCHITM"), c.wantItem) << c.cust;
    // A field outside the three choices must come through both passes unchanged.
    EXPECT_EQ(Stored("SU_RESYN1"), "x1");
    EXPECT_EQ(configurator::State().CustSearchBy, c.wantCust);
  }
  EXPECT_EQ(configurator::State().ItemSearchBy, "Code");
}

TEST_F(SetupEditorTest, OkWritesAndPublishesCancelAndViewWriteNothing) {
  // " phone " is not in the list's form, so a write would turn it into Phone and change the bytes.
  // That is what makes the comparison below show that nothing was written.
  Add("KEMSETUP.DBF", {{{"SU_HHBAKUP", "R"}, {"SU_SRCHCUS", " phone "}, {"SU_SRCHITM", "Code"}}});
  const QByteArray before = ReadAll(Table("KEMSETUP.DBF"));
  for (const char* leave : {"cmdCancel", "cmdView"}) {
    auto* w = forms::Load<frmChSetup>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboSrchCus->currentText(), "Phone");
    // Picks Description, a real change that Cancel and View must drop.
    w->cboSrchItm->setCurrentIndex(1);
    w->findChild<QPushButton*>(leave)->click();
    EXPECT_FALSE(forms::IsLoaded("frmChSetup"));
    EXPECT_EQ(ReadAll(Table("KEMSETUP.DBF")), before) << leave;
    forms::UnloadAllExcept({});
  }
  auto* w = forms::Load<frmChSetup>();
  w->Show();
  w->cboSrchItm->setCurrentIndex(1);
  w->cmdOK->click();
  EXPECT_FALSE(forms::IsLoaded("frmChSetup"));
  EXPECT_EQ(Stored("SU_SRCHCUS"), "Phone");
  EXPECT_EQ(configurator::State().CustSearchBy, "Phone");
  // The published choice is the list's full text, not the ten characters that the field can hold.
  EXPECT_EQ(configurator::State().ItemSearchBy, "Description");
}

TEST_F(SetupEditorTest, AMissingTableIsReportedByNameAndTheWindowStillCloses) {
  QFile::remove(Table("KEMSETUP.DBF"));
  auto* w = forms::Load<frmChSetup>();
  ASSERT_TRUE(w);
  ASSERT_EQ(hooks.messages.size(), 1);
  EXPECT_TRUE(hooks.messages[0].contains("KEMSETUP.DBF"));
  w->cmdOK->click();
  EXPECT_FALSE(forms::IsLoaded("frmChSetup"));
  EXPECT_EQ(configurator::State().CustSearchBy, "Code");
}

}  // namespace
