/*
 * Checks how GetHHStatusInst, UpdateHHStatusInst and MarkInstalled keep the INI install store in
 * step with the links table. A test fills the links table with AddLinks and, where it needs
 * earlier statuses, the store with Store. It then calls the functions and compares the file, read
 * back through Stored, with the HHInst lists in hhstatus::State(). GetHHStatusInst is called
 * before either of the other two, because it loads those lists from the store.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "HHStatusFixture.h"
#include "runtime/VB.h"
#include "hhstatus/InstallStatus.h"
#include "hhstatus/HHStatusState.h"
#include "storage/StorageState.h"

using namespace basCommon;

namespace {

class InstallStatusTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A leftover store would be carried over into the first load, and its statuses would turn up
    // in the test.
    QFile::remove(InstallStoreFile());
  }
  void TearDown() override { QFile::remove(InstallStoreFile()); }

  // "id|status|date|kind" per stored section, HH1 up to the first without an id.
  QStringList Stored() {
    QList<InstallEntry> entries;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a list does not allow.
    EXPECT_TRUE(ReadInstallStore(&entries));
    QStringList out;
    for (const InstallEntry& e : entries) out << QStringList{e.syncId, e.status, e.date, e.kind}.join('|');
    return out;
  }
  void Store(const QStringList& sections) {
    // The values are in the file at the latest when s is destroyed at the end of Store, before the
    // caller goes on to load them.
    QSettings s(InstallStoreFile(), QSettings::IniFormat);
    for (int i = 0; i < sections.size(); ++i) {
      const QStringList v = sections[i].split('|');
      const QString sec = QStringLiteral("HH%1/").arg(i + 1);
      // value() gives an empty string past the end, so a section text with fewer than four parts
      // still writes all four keys.
      s.setValue(sec + "HHSyncID", v.value(0));
      s.setValue(sec + "HHStatusInst", v.value(1));
      s.setValue(sec + "HHStatusDT", v.value(2));
      s.setValue(sec + "HHStatusType", v.value(3));
    }
  }
};

TEST_F(InstallStatusTest, AFirstLoadWritesOneSectionPerLinksRecord) {
  // The blanks around HH02 must be gone both in the file and in HHInstID.
  AddLinks({"HH01", " HH02 ", "HH03"});
  ASSERT_TRUE(GetHHStatusInst());
  EXPECT_EQ(Stored(), QStringList({"HH01|||", "HH02|||", "HH03|||"}));
  QSettings s(InstallStoreFile(), QSettings::IniFormat);
  EXPECT_EQ(s.childGroups(), QStringList({"HH1", "HH2", "HH3"}));
  // The key has to be there although its value is empty.
  EXPECT_TRUE(s.contains("HH2/HHStatusType"));
  EXPECT_EQ(hhstatus::State().HHInstCount, 3);
  EXPECT_EQ(hhstatus::State().HHInstID, QStringList({"HH01", "HH02", "HH03"}));
}

TEST_F(InstallStatusTest, TheStoreFollowsTheLinksTableByHotSyncId) {
  const QString d = "8/5/2003 2:07:09 PM";
  struct Case {
    const char* name;
    QStringList stored;
    QStringList links;
    QStringList expected;
  };
  // Sections are matched by id and not by position. In the sorted case BETA moves from section 1
  // to 2, keeps its status and takes the spelling "beta" of its links record. With two TWIN
  // records the first takes the stored S section and the second the empty one, so a stored section
  // is used up once matched.
  const Case cases[] = {
      {"a handheld added later gets a section",
       {"HH01|S|" + d + "|Live Data"},
       {"HH01", "HH02"},
       {"HH01|S|" + d + "|Live Data", "HH02|||"}},
      {"sections behind the last record are dropped",
       {"HH01|||", "HH02|S|" + d + "|Demo Company", "HH03|||"},
       {"HH01"},
       {"HH01|||"}},
      {"a sorted links table keeps each handheld's status",
       {"BETA|S|" + d + "|Program Only", "GAMMA|||"},
       {"ALPHA", "beta", "GAMMA"},
       {"ALPHA|||", "beta|S|" + d + "|Program Only", "GAMMA|||"}},
      {"a record without a HotSync id ends the list",
       {"HH01|||", "HH02|||", "HH03|||"},
       {"HH01", "", "HH03"},
       {"HH01|||"}},
      {"two records of one id take one section each",
       {"TWIN|S|" + d + "|Live Data", "TWIN|||"},
       {"TWIN", "TWIN"},
       {"TWIN|S|" + d + "|Live Data", "TWIN|||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(InstallStoreFile());
    // QFile::copy does not overwrite, so the old table has to go first; the fresh copy drops the
    // links of the previous case.
    ASSERT_TRUE(QFile::remove(Table("KEMLINK.DBF")));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + "KEMLINK.DBF", Table("KEMLINK.DBF")));
    AddLinks(c.links);
    Store(c.stored);
    ASSERT_TRUE(GetHHStatusInst());
    EXPECT_EQ(Stored(), c.expected);
    EXPECT_EQ(hhstatus::State().HHInstCount, c.expected.size());
    QSettings s(InstallStoreFile(), QSettings::IniFormat);
    // Counts the groups in the file itself, since Stored stops at the first section without an id
    // and would miss one left behind it.
    EXPECT_EQ(s.childGroups().size(), c.expected.size());
  }
}

TEST_F(InstallStatusTest, AnInstallMarksEveryEntryOfItsUserAndLeavesTheHandheldStatusAlone) {
  AddLinks({"HH01", "hh02", "HH02"});
  // An entry in the other list, there to show that marking an install does not touch it.
  hhstatus::State().HHID = {"OTHER"};
  hhstatus::State().HHCount = 1;
  ASSERT_TRUE(GetHHStatusInst());
  // Ids match without regard to case: hh02 and HH02 are both marked, hence 2, and each keeps its
  // own spelling.
  EXPECT_EQ(MarkInstalled("HH02", "Live Data"), 2);
  const QString now = vb::GeneralDate(hooks.now);
  EXPECT_EQ(Stored(), QStringList({"HH01|||", "hh02|S|" + now + "|Live Data", "HH02|S|" + now + "|Live Data"}));
  // Loads again, so the lists compared below come from the store as written.
  ASSERT_TRUE(GetHHStatusInst());
  EXPECT_EQ(hhstatus::State().HHInstStatus, QStringList({"", "S", "S"}));
  EXPECT_EQ(hhstatus::State().HHInstKind, QStringList({"", "Live Data", "Live Data"}));
  // HSStatus.dat is written from its own list, whatever the install store held.
  EXPECT_EQ(hhstatus::State().HHCount, 1);
  EXPECT_EQ(hhstatus::State().HHID, QStringList({"OTHER"}));
}

TEST_F(InstallStatusTest, ResettingKeepsEveryIdAndEmptiesTheRest) {
  AddLinks({"HH01", "HH02"});
  Store({"HH01|S|x|Live Data", "HH02|S|y|Demo Company"});
  ASSERT_TRUE(GetHHStatusInst());
  // Entries count from 1 to HHInstCount while the lists start at 0, hence i - 1.
  for (int i = 1; i <= hhstatus::State().HHInstCount; ++i) {
    hhstatus::State().HHInstStatus[i - 1].clear();
    hhstatus::State().HHInstDate[i - 1].clear();
    hhstatus::State().HHInstKind[i - 1].clear();
  }
  ASSERT_TRUE(UpdateHHStatusInst());
  EXPECT_EQ(Stored(), QStringList({"HH01|||", "HH02|||"}));
}

TEST_F(InstallStatusTest, ADamagedStoreIsReportedAndLeftAsItIs) {
  AddLinks({"HH01", "HH02"});
  // The section header lacks its closing bracket.
  const QByteArray damaged = "[HH1\nHHSyncID=HH01\n";
  ASSERT_TRUE(WriteAll(InstallStoreFile(), damaged));
  QString error;
  EXPECT_FALSE(GetHHStatusInst(&error));
  EXPECT_TRUE(error.contains("cannot be read")) << error.toStdString();
  // Gives the update an entry to write, so its refusal cannot be put down to empty lists.
  hhstatus::State().HHInstID = {"HH01"};
  hhstatus::State().HHInstCount = 1;
  EXPECT_FALSE(UpdateHHStatusInst(&error));
  EXPECT_EQ(ReadAll(InstallStoreFile()), damaged);
}

TEST_F(InstallStatusTest, AnUnreadableLinksTableLeavesTheStoreAsItIs) {
  Store({"HH01|S|x|Live Data"});
  ASSERT_TRUE(WriteAll(Table("KEMLINK.DBF"), "not a table"));
  QString error;
  EXPECT_FALSE(GetHHStatusInst(&error));
  EXPECT_TRUE(error.contains("links table")) << error.toStdString();
  EXPECT_EQ(Stored(), QStringList({"HH01|S|x|Live Data"}));
  // The stored entry is still loaded although the call returns false.
  EXPECT_EQ(hhstatus::State().HHInstCount, 1);
}

}  // namespace
