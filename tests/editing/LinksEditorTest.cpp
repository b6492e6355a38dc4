// The links editor: the sort on OK, statuses that follow their ids, the
// blank HotSync id, the box limits and the masked softkey.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "storage/StorageState.h"
#include "forms/TableRequest.h"
#include "EditingFixture.h"
#include "Typing.h"
#include "editing/frmChgLink.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "hhstatus/HHStatus.h"

using namespace basCommon;

namespace {

// Drives the links editor against a KEMLINK.DBF, clicking its buttons and then reading the table
// back from disk. Links derives every field of a row from its id, so a test can tell a row that
// moved whole from one whose id alone moved. The status file lies apart from the table and is tied
// to it by id, which is why Statuses and StatusLines handle it as plain lines. Rows and statuses
// are put in place before the form is loaded, and edits reach the table on a move or OK.
class LinksEditorTest : public EditingTest {
 protected:
  void Links(const QStringList& ids) {
    QList<QList<QPair<QString, QVariant>>> rows;
    for (const QString& id : ids)
      rows.append({{"LK_HOTSYNC", id}, {"LK_SERIAL", "S" + id}, {"LK_MACH_ID", "M" + id}, {"LK_SFUSER", "K" + id}});
    Add("KEMLINK.DBF", rows);
  }
  // The lists run in parallel: letters needs at least as many entries as ids. Each letter comes
  // back as uploadCheck when its line is parsed.
  void Statuses(const QStringList& ids, const QStringList& letters) {
    QByteArray bytes;
    for (int i = 0; i < ids.size(); ++i) bytes += (FormatHHStatusLine(ids[i], letters[i], "") + "\r\n").toLatin1();
    // StatusLines reads the AppPath file whatever HHStatusFilePath gives, so a test that uses both
    // relies on the two naming the same file. A failed ASSERT leaves this helper alone; the test
    // itself runs on.
    ASSERT_TRUE(WriteAll(
        HHStatusFilePath().isEmpty() ? storage::Folders().AppPath + "HSStatus.dat" : HHStatusFilePath(), bytes));
  }
  // Skipping empty parts drops the piece after the last line end, so the size of the list is the
  // number of handhelds.
  QStringList StatusLines() {
    return QString::fromLatin1(ReadAll(storage::Folders().AppPath + "HSStatus.dat")).split("\r\n", Qt::SkipEmptyParts);
  }
};

TEST_F(LinksEditorTest, OkSortsTheTableWholeAndRewritesTheStatusFile) {
  Links({"ZED", "ALPHA", "MIKE"});
  Statuses({"ZED", "ALPHA", "MIKE"}, {"G", "B", "G"});
  auto* w = forms::Load<frmChgLink>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->txtSFUser->echoMode(), QLineEdit::Password);
  w->chkShowSFUser->setChecked(true);
  EXPECT_EQ(w->txtSFUser->echoMode(), QLineEdit::Normal);
  w->cmdOK->click();
  EXPECT_FALSE(forms::IsLoaded("frmChgLink"));
  const char* order[] = {"ALPHA", "MIKE", "ZED"};
  // Records count from 1 and the array from 0, hence r - 1.
  for (int r = 1; r <= 3; ++r) {
    const QString id = order[r - 1];
    EXPECT_EQ(Field("KEMLINK.DBF", r, "LK_HOTSYNC"), id);
    // A sort that moved the id alone would leave MZED beside ALPHA in record 1.
    EXPECT_EQ(Field("KEMLINK.DBF", r, "LK_MACH_ID"), "M" + id);
    EXPECT_EQ(Field("KEMLINK.DBF", r, "LK_SFUSER"), "K" + id);
  }
  EXPECT_FALSE(QFile::exists(Table("KEMLINK.idx")));
  EXPECT_EQ(StatusLines(), QStringList({"ALPHA", "MIKE", "ZED"}));  // every status blank
}

TEST_F(LinksEditorTest, DeletingAHandheldKeepsTheOthersStatuses) {
  Links({"H1", "H2", "H3"});
  Statuses({"H1", "H2", "H3"}, {"G", "B", "G"});
  auto* w = forms::Load<frmChgLink>(forms::RequestFor(forms::Table::Links, 2));
  EXPECT_EQ(w->txtHotSync->text(), "H2");
  vbmsg::ScopedResponder yes([](const vbmsg::Call&) { return vbmsg::vbYes; });
  w->cmdDelete_Click();
  EXPECT_EQ(w->lblCount->text(), "1 of 2");
  // H2 alone had the letter B. If statuses were matched by position after the delete, H3 would now
  // stand second and take it.
  const QStringList lines = StatusLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(ParseHHStatusLine(lines[0]).id, "H1");
  EXPECT_EQ(ParseHHStatusLine(lines[0]).uploadCheck, "G");
  EXPECT_EQ(ParseHHStatusLine(lines[1]).id, "H3");
  EXPECT_EQ(ParseHHStatusLine(lines[1]).uploadCheck, "G");
}

TEST_F(LinksEditorTest, ABlankIdHoldsTheMove) {
  Links({"H1", "H2"});
  auto* w = forms::Load<frmChgLink>();
  // Spaces, not an empty text: an id of blanks must count as no id.
  w->txtHotSync->setText("   ");
  {
    vbmsg::ScopedResponder ok;
    w->cmdNext->click();
    EXPECT_EQ(ok.prompts(), QStringList{LoadResString(40082)});
  }
  EXPECT_EQ(w->CurrentRecord(), 1);
  // The hold must not outlast the refusal.
  EXPECT_FALSE(w->HoldFlag);
}

// A handheld's HotSync user name may have 40 characters; the links record
// holds 30. An ID of 30 is taken whole. Typing a 31st is refused, with a
// word why the first time (further keys only beep); a paste that would not
// fit is not taken at all, so no ID is ever stored cut. The Flash ID box
// keeps to its 15 the same way.
TEST_F(LinksEditorTest, EachBoxTakesWhatItsFieldHoldsAndSaysWhyItRefusedMore) {
  const QString id30 = QStringLiteral("Northern Regional Sales Team 1");
  const QString id40 = id30 + QStringLiteral(" East 0017");
  ASSERT_EQ(id30.size(), 30);
  ASSERT_EQ(id40.size(), 40);
  // Builds the expected message from the caption, the width and the length the text would have
  // reached. The HotSync box adds a second sentence that the Flash ID box does not have.
  const auto refusal = [](const char* caption, int width, int wouldBe, bool hotSyncId) {
    QString text = LoadResString(40098).arg(QLatin1String(caption)).arg(width).arg(wouldBe);
    if (hotSyncId) text += QLatin1Char(' ') + LoadResString(40099).arg(width);
    return text;
  };
  Links({"H1"});
  auto* w = forms::Load<frmChgLink>();
  w->show();
  // Empties the box first, so the count of characters starts from zero and not from the text left
  // by the step before.
  const auto typeAfresh = [&](QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    Type(box, text);
  };
  {
    vbmsg::ScopedResponder ok;
    typeAfresh(w->txtHotSync, id30);
    EXPECT_EQ(w->txtHotSync->text(), id30);
    EXPECT_EQ(ok.prompts(), QStringList());
  }
  {
    vbmsg::ScopedResponder ok;
    typeAfresh(w->txtHotSync, id40);
    EXPECT_EQ(w->txtHotSync->text(), id30);
    // Ten keys are refused, the 31st to the 40th, yet there is one prompt, and it names 31.
    EXPECT_EQ(ok.prompts(), QStringList{refusal("HotSync ID (User ID)", 30, 31, true)});
  }
  {
    vbmsg::ScopedResponder ok;
    QGuiApplication::clipboard()->setText(id40);
    w->txtHotSync->setFocus();
    w->txtHotSync->selectAll();
    QTest::keyClick(w->txtHotSync, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->txtHotSync->text(), id30);  // nothing of the paste taken
    // The paste replaces the selected text, so the length reported is 40 and not 30 + 40.
    EXPECT_EQ(ok.prompts(), QStringList{refusal("HotSync ID (User ID)", 30, 40, true)});
  }
  {
    vbmsg::ScopedResponder ok;
    // The odd last digit shows which character was refused: fifteen ones stay and the 2 is gone.
    typeAfresh(w->txtSerial, QString("1").repeated(15) + "2");
    EXPECT_EQ(w->txtSerial->text(), QString("1").repeated(15));
    EXPECT_EQ(ok.prompts(), QStringList{refusal("Palm Flash ID", 15, 16, false)});
  }
  w->cmdOK->click();
  EXPECT_EQ(Field("KEMLINK.DBF", 1, "LK_HOTSYNC"), id30);
}

TEST_F(LinksEditorTest, AnIdThatAnotherRecordHoldsIsRefusedNamingThatRecord) {
  Links({"Sales 1", "Sales 2"});
  auto* w = forms::Load<frmChgLink>(forms::RequestFor(forms::Table::Links, 2));
  const QString refused = LoadResString(40097).arg(1).arg("Sales 1");
  EXPECT_TRUE(refused.startsWith("Record 1 already has the Hotsync ID \"Sales 1\"."));
  // OK, Add and First each leave the record by a different way, and each must run the same id
  // check.
  for (QPushButton* b : {w->cmdOK, w->cmdAdd, w->cmdFirst}) {
    // Blanks around the id and the case of its letters do not make it a different id: this still
    // matches "Sales 1".
    w->txtHotSync->setText("  sALES 1 ");
    vbmsg::ScopedResponder ok;
    b->click();
    EXPECT_EQ(ok.prompts(), QStringList{refused}) << b->objectName().toStdString();
    EXPECT_TRUE(forms::IsLoaded("frmChgLink"));
    EXPECT_EQ(w->CurrentRecord(), 2);
    EXPECT_FALSE(w->HoldFlag);
  }
  // The refused Add left no third record behind.
  EXPECT_EQ(Count("KEMLINK.DBF"), 2);
  EXPECT_EQ(Field("KEMLINK.DBF", 2, "LK_HOTSYNC"), "Sales 2");
  // An id the record already holds, or a new one, goes through.
  w->txtHotSync->setText("Sales 2");
  w->cmdFirst->click();
  EXPECT_EQ(w->CurrentRecord(), 1);
  // This is record 1's own id with a blank after it. The check must not count the record being
  // edited as its own duplicate.
  w->txtHotSync->setText("Sales 1 ");
  vbmsg::ScopedResponder none;
  w->cmdOK->click();
  EXPECT_TRUE(none.calls().isEmpty());
  EXPECT_FALSE(forms::IsLoaded("frmChgLink"));
  EXPECT_EQ(Field("KEMLINK.DBF", 1, "LK_HOTSYNC"), "Sales 1");
}

// The label reads 1 of 1 whether or not a record is stored, so only the count from the file tells
// the two apart.
TEST_F(LinksEditorTest, AnUntouchedAddedRecordGoesOnCancel) {
  auto* w = forms::Load<frmChgLink>();  // an empty table shows one blank record
  EXPECT_EQ(w->lblCount->text(), "1 of 1");
  EXPECT_EQ(Count("KEMLINK.DBF"), 0);  // shown, not yet in the file
  w->cmdCancel->click();
  EXPECT_EQ(Count("KEMLINK.DBF"), 0);
}

TEST_F(LinksEditorTest, AnAddedRecordIsWrittenAfterTheOthersWhichStayAsTheyWere) {
  Links({"Sales 1", "Sales 2"});
  auto* w = forms::Load<frmChgLink>();
  w->cmdAdd->click();
  EXPECT_EQ(w->lblCount->text(), "3 of 3");
  EXPECT_EQ(w->txtHotSync->text(), "");
  EXPECT_EQ(Count("KEMLINK.DBF"), 2);
  w->txtHotSync->setText("Sales 3");
  w->cmdFirst->click();  // the id check reads every record on the way
  EXPECT_EQ(w->CurrentRecord(), 1);
  EXPECT_EQ(Count("KEMLINK.DBF"), 3);
  // The ids in order show that the new record went to the end, and that the reading done by the id
  // check did not turn the write onto another record.
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(Field("KEMLINK.DBF", r, "LK_HOTSYNC"), QString("Sales %1").arg(r)) << r;
  EXPECT_EQ(Field("KEMLINK.DBF", 2, "LK_MACH_ID"), "MSales 2");
}

}  // namespace
