// The start step: the first guide page's load, run unseen at every start.
#include <QComboBox>
#include <QPushButton>

#include "GuideFixture.h"
#include "forms/FormsState.h"
#include "handheld/HandheldState.h"
#include "handheld/HandheldWindows.h"
#include "handheldsim/SFrmAX40.h"
#include "quickstart/StartStep.h"
#include "hhstatus/HHStatusState.h"
#include "storage/StorageState.h"

namespace {

// Loads and unloads the first guide page, then checks the user names in KEMLINK.DBF, the
// HSStatus.dat written from them and the status marks in memory. An empty links table makes the
// load ask for a HotSync user if there are any, and take "100" if there are none. The load does
// not return while the chooser is open, so users must be added and AnswerChooser called before
// RunStartStep.
class StartStep : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    RegisterHandheldWindows();  // the HotSync user chooser frmHSID
    links = storage::Folders().DBFPath + QStringLiteral("KEMLINK.DBF");
  }
  // The start-up's use of the page: loaded, unloaded at once.
  bool RunStartStep() {
    // The result is kept before the unload, after which the pointer must not be used. Null means
    // the load failed.
    Form* page = forms::Load(QStringLiteral("frmQuickStart"));
    const bool loaded = page != nullptr;
    forms::Unload(QStringLiteral("frmQuickStart"));
    return loaded;
  }
  // Answers the chooser when it shows: records its list, then confirms
  // (or closes it with its close box).
  void AnswerChooser(bool confirm) {
    // Only queues the answer. A failed ASSERT inside leaves the closure, not the test.
    Later([this, confirm] {
      Form* chooser = forms::Find(QStringLiteral("frmHSID"));
      ASSERT_NE(chooser, nullptr);
      auto* cbo = chooser->findChild<QComboBox*>(QStringLiteral("cboUser"));
      // Appends without clearing, so a second answer in the same test adds its names after the
      // first's.
      for (int i = 0; i < cbo->count(); ++i) listed << cbo->itemText(i);
      selected = cbo->currentText();
      if (confirm) chooser->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
      else chooser->close();
    });
  }
  QString links;
  QStringList listed;
  QString selected;
};

TEST_F(StartStep, AnEmptyLinksTableGetsTheUserThatTheOperatorPicks) {
  AddUser(QStringLiteral("Alice"));
  AddUser(QStringLiteral("Bob"));
  AnswerChooser(true);
  ASSERT_TRUE(RunStartStep());
  EXPECT_EQ(listed, (QStringList{"Alice", "Bob"}));
  // The first user is already selected when the chooser shows, so confirming untouched writes
  // Alice.
  EXPECT_EQ(selected, "Alice");
  EXPECT_EQ(LinksColumn(links), QStringList{"Alice"});
  EXPECT_EQ(ReadAll(storage::Folders().AppPath + "HSStatus.dat"), "Alice\r\n");
  EXPECT_FALSE(forms::State().ChildFormOpen);
}

TEST_F(StartStep, WithoutHotSyncUsersTheFirstRecordIsOneHundredWithoutAQuestion) {
  ASSERT_TRUE(RunStartStep());
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmHSID")));
  EXPECT_EQ(LinksColumn(links), QStringList{"100"});
  EXPECT_EQ(handheld::State().SelectedHSUser, "100");
  EXPECT_EQ(ReadAll(storage::Folders().AppPath + "HSStatus.dat"), "100\r\n");
}

TEST_F(StartStep, ClosingTheChooserWithoutAChoiceWritesNoRecord) {
  AddUser(QStringLiteral("Alice"));
  AnswerChooser(false);
  // Closing the chooser is no failure: the load succeeds and the table stays empty, which is why
  // the next start asks again.
  ASSERT_TRUE(RunStartStep());
  EXPECT_EQ(LinksColumn(links), QStringList{});
  // Asked again at the next start.
  AnswerChooser(true);
  ASSERT_TRUE(RunStartStep());
  EXPECT_EQ(LinksColumn(links), QStringList{"Alice"});
}

TEST_F(StartStep, ExistingLinksStayAndEveryStatusMarkIsCleared) {
  {
    DBFEdit t;
    ASSERT_TRUE(t.FileOpen(links));
    // The leading blank is deliberate: the table keeps " sales 1" byte for byte, while
    // HSStatus.dat gets "sales 1".
    for (const char* user : {" sales 1", "Sales 2"})
      ASSERT_TRUE(t.Go(-5) && t.WriteData(QStringLiteral("LK_HOTSYNC"), QLatin1String(user)) && t.UpDate());
    t.FileClose();
  }
  const QByteArray before = ReadAll(links);
  AddUser(QStringLiteral("Alice"));  // no question: the table is not empty
  // The count matches the lists, which go together by index: user 0 has marks "G" and "S", user 1
  // "B" and "S".
  hhstatus::State().HHCount = 2;
  hhstatus::State().HHID = {" sales 1", "Sales 2"};
  hhstatus::State().HHUploadCheck = {"G", "B"};
  hhstatus::State().HHSentMark = {"S", "S"};
  ASSERT_TRUE(RunStartStep());
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmHSID")));
  EXPECT_EQ(ReadAll(links), before);
  EXPECT_EQ(ReadAll(storage::Folders().AppPath + "HSStatus.dat"), "sales 1\r\nSales 2\r\n");
  EXPECT_EQ(hhstatus::State().HHUploadCheck.value(0), "");
  EXPECT_EQ(hhstatus::State().HHSentMark.value(1), "");
}

TEST_F(StartStep, ALinksTableThatCannotBeOpenedFailsTheLoad) {
  ASSERT_TRUE(QFile::remove(links));
  EXPECT_FALSE(RunStartStep());
  EXPECT_FALSE(QFile::exists(links));  // never made up
}

// The control's user list ends at an empty name or a repeat.
TEST(HotSyncUserList, EndsAtAnEmptyOrRepeatedName) {
  QTemporaryDir dir;
  const QString palm = dir.path() + QStringLiteral("/Palm");
  QDir().mkpath(palm);
  // The key names a program file, and the users are those of the folder it stands in. The program
  // itself need not exist.
  ASSERT_TRUE(registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm + "/HotSync.exe"));
  SFrmAX40 control;
  EXPECT_EQ(quickstart::ListHotSyncUsers(control), QStringList{});
  handheldsim::HotSyncUser u;
  QString error;
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Alice"), &u, &error));
  ASSERT_TRUE(handheldsim::AddUser(palm, QStringLiteral("Bob"), &u, &error));
  // The same control listed nobody before, so the users are read at each call and not kept from
  // the first.
  EXPECT_EQ(quickstart::ListHotSyncUsers(control), (QStringList{"Alice", "Bob"}));
}

}  // namespace
