// The company editor: cut names, trimmed storage, CompanyName.
#include <QLineEdit>
#include <QPushButton>

#include "EditingFixture.h"
#include "Typing.h"
#include "configurator/ConfiguratorState.h"
#include "editing/frmCompany.h"

using namespace basCommon;

namespace {

// Runs frmCompany over KEMCOMP.DBF: the tests put in one record or none, load the form, change its
// boxes or leave them, press OK or Cancel, then check the table and the CompanyName held in
// configurator::State().
class CompanyEditorTest : public EditingTest {};

TEST_F(CompanyEditorTest, ALongNameIsCutAndLeadingBlanksStayOnlyInTheVariable) {
  const QString forty = QString("N").repeated(40);
  Add("KEMCOMP.DBF", {{{"COMPANY", forty}, {"FOOTNOTE1", "Thanks"}}});
  auto* w = forms::Load<frmCompany>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->txtField[0]->text(), forty.left(30));
  EXPECT_EQ(configurator::State().CompanyName, forty.left(30));
  // The cursor goes to the end with nothing selected, so the X would become character 31 instead
  // of replacing text.
  w->txtField[0]->end(false);
  Type(w->txtField[0], "X");  // a 31st character goes at once
  EXPECT_EQ(w->txtField[0]->text().size(), 30);
  w->txtField[6]->clear();
  Type(w->txtField[6], QString("f").repeated(45));
  // The footnote field is 40 wide: the box takes no more than it keeps.
  EXPECT_EQ(w->txtField[6]->text().size(), 40);
  w->cmdOK->click();
  EXPECT_EQ(Field("KEMCOMP.DBF", 1, "COMPANY"), forty.left(30));

  w = forms::Load<frmCompany>();
  w->txtField[0]->setText("  Corner Store");
  w->cmdOK->click();
  EXPECT_EQ(Field("KEMCOMP.DBF", 1, "COMPANY"), "Corner Store");
  EXPECT_EQ(configurator::State().CompanyName, "  Corner Store");
  EXPECT_EQ(Field("KEMCOMP.DBF", 1, "FOOTNOTE1"), QString("f").repeated(40));
}

TEST_F(CompanyEditorTest, AnEmptyTableGainsOneBlankRecordAndAnEmptyName) {
  // A name left from before, so that the empty one checked below must come from loading the form.
  configurator::State().CompanyName = "Old";
  auto* w = forms::Load<frmCompany>();
  ASSERT_TRUE(w);
  EXPECT_EQ(Count("KEMCOMP.DBF"), 1);
  EXPECT_EQ(configurator::State().CompanyName, "");
  w->cmdCancel->click();
  EXPECT_FALSE(forms::IsLoaded("frmCompany"));
  // The blank record appended on loading outlasts Cancel.
  EXPECT_EQ(Count("KEMCOMP.DBF"), 1);
}

}  // namespace
