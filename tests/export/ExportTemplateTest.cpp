/*
 * Pins the text form of a saved export template and the rules for writing and reading it. A layout
 * goes through Save into a .xor file of CRLF lines in the template folder, where List names it and
 * Remove deletes it. Two readers take such a file back: ReadItems returns typed items in file
 * order, while ReadForQuickButton fills a settings struct that ToRunSettings turns into the
 * settings of a run. The reader tests write their files by hand, so they do not depend on Save.
 */
#include <QDir>

#include "ExportFixture.h"
#include "export/ExportTemplate.h"
#include "storage/StorageState.h"

using namespace exporttemplate;

namespace {
class ExportTemplateTest : public ExportTest {
 protected:
  static QString Folder() { return storage::Folders().ExportTemplatePath; }
};
}  // namespace

TEST_F(ExportTemplateTest, SavingWritesTheSixOptionLinesThenTheEntriesAndACaseVariantRewritesTheOneFile) {
  // The blank-line and heading switches are left unset here and come out as 0 in the file.
  Layout l;
  l.fileName = QStringLiteral("ORDERS.CSV");
  l.delimiter = exportrun::Delimiter::CsvQuotes;
  l.sort = 1;
  l.qualityCheck = 1;
  l.entries = QStringList{"H_ORDCODE", "H_ORDDATE Format: mmddyyyy", "Literal = 4000", "L_ITEMCODE",
                          "L_QTY * L_PRICE", "H_TOTTOTAL - [5]"};
  ASSERT_EQ(Save(Folder(), "NIGHTLY", l), SaveResult::Saved);
  EXPECT_EQ(ReadAll(Folder() + "NIGHTLY.xor"),
            QByteArray("Filename=ORDERS.CSV\r\nCSV Quotes\r\nSort Orders1\r\nAdd Blank Line between Orders0\r\n"
                       "Quality Check1\r\nHDR=0\r\nH_ORDCODE\r\nH_ORDDATE Format: mmddyyyy\r\nLiteral = 4000\r\n"
                       "L_ITEMCODE\r\nL_QTY * L_PRICE\r\nH_TOTTOTAL - [5]\r\n"));
  l.delimiter = exportrun::Delimiter::Tab;
  // A save under another case finds the existing file and keeps its spelling. On a case-sensitive
  // file system a plain write would leave two files, which List would show.
  ASSERT_EQ(Save(Folder(), "nightly", l), SaveResult::Saved);
  EXPECT_EQ(List(Folder()), QStringList({"NIGHTLY"}));
  EXPECT_TRUE(ReadAll(Folder() + "NIGHTLY.xor").contains("\r\nTAB\r\n"));

  // The entries are still filled for these two calls, so the name alone causes each refusal.
  EXPECT_EQ(Save(Folder(), "", l), SaveResult::NoName);
  EXPECT_EQ(Save(Folder(), "../x", l), SaveResult::InvalidName);
  l.entries.clear();
  EXPECT_EQ(Save(Folder(), "EMPTY", l), SaveResult::NoEntries);
  // None of the three refused saves may leave a file behind.
  EXPECT_EQ(List(Folder()), QStringList({"NIGHTLY"}));
  EXPECT_TRUE(Remove(Folder(), "Nightly"));
  // The second removal has nothing left to delete and says so.
  EXPECT_FALSE(Remove(Folder(), "Nightly"));
  EXPECT_TRUE(List(Folder()).isEmpty());
}

TEST_F(ExportTemplateTest, TheWindowsReaderTakesLinesInOrderAndStopsAtABadSwitch) {
  ASSERT_TRUE(WriteAll(Folder() + "T.xor",
                       "Filename=C:\\OUT\\ORDERS.CSV\r\ncsv quotes\r\nHDR=2\r\nFilter:Payments\r\n\r\nH_ORDCODE\r\n"
                       "Sort Ordersx\r\nL_QTY\r\n"));
  QList<Item> items;
  bool opened = false;
  // False with opened true means the file was read but holds a bad line; a missing file gives
  // false for both. The six lines before "Sort Ordersx" are kept, and L_QTY after it is not
  // reached.
  EXPECT_FALSE(ReadItems(PathOf(Folder(), "t"), &items, &opened));
  EXPECT_TRUE(opened);
  ASSERT_EQ(items.size(), 6);
  EXPECT_EQ(items[0].kind, Item::FileName);
  EXPECT_EQ(items[0].text, QStringLiteral("ORDERS.CSV"));
  EXPECT_EQ(items[1].kind, Item::Delimiter);
  EXPECT_EQ(items[1].delimiter, exportrun::Delimiter::CsvQuotes);
  EXPECT_EQ(items[2].kind, Item::Heading);
  EXPECT_EQ(items[2].value, 2);
  EXPECT_EQ(items[3].text, QStringLiteral("Filter:Payments"));  // an entry here
  // An empty line is likewise an item with empty text and is not skipped.
  EXPECT_EQ(items[4].text, QString());
  EXPECT_EQ(items[5].text, QStringLiteral("H_ORDCODE"));
  // Nothing follows the last separator, so the whole text comes back instead of an empty name.
  EXPECT_EQ(FileNamePart("C:\\OUT\\"), QStringLiteral("C:\\OUT\\"));
  EXPECT_EQ(FileNamePart("out/x.csv"), QStringLiteral("x.csv"));
  // opened is still true from the first call, so this also shows that the reader resets it.
  EXPECT_FALSE(ReadItems(PathOf(Folder(), "none"), &items, &opened));
  EXPECT_FALSE(opened);
}

TEST_F(ExportTemplateTest, TheQuickButtonReaderKnowsTheFilterAndRefusesAnOldTemplate) {
  ASSERT_TRUE(WriteAll(Folder() + "Q.xor",
                       "Filename=ORDERS\r\nTAB\r\nSort Orders2\r\nHDR=1\r\nFilter: payments \r\nL_QTY\r\n"));
  QuickButtonSettings q;
  q.delimiter = exportrun::Delimiter::CsvQuotes;  // the TAB line's to change
  q.qualityCheck = true;  // no line: kept
  bool first = false;
  ASSERT_TRUE(ReadForQuickButton(PathOf(Folder(), "Q"), &q, &first));
  EXPECT_EQ(q.delimiter, exportrun::Delimiter::Tab);
  // Sort Orders2 switches sorting on: a value other than 1 counts as on too.
  EXPECT_TRUE(q.sortOrders && q.addHeadings && q.qualityCheck && !q.addBlankLine);
  // The blanks around the name are dropped, as "Filter: payments " shows.
  EXPECT_EQ(q.filterName, QStringLiteral("payments"));
  EXPECT_EQ(q.entries, QStringList({"L_QTY"}));
  exportrun::Settings s;
  ASSERT_TRUE(ToRunSettings(q, storage::Folders().DataOutPath, &s));
  // ORDERS has no extension, so the tab delimiter supplies .txt.
  EXPECT_EQ(s.filePath, storage::Folders().DataOutPath + "ORDERS.txt");

  // The delimiter stands before the Filename line here; the reader refuses the template and leaves
  // first false.
  ASSERT_TRUE(WriteAll(Folder() + "Old.xor", "CSV\r\nFilename=X\r\n"));
  EXPECT_FALSE(ReadForQuickButton(PathOf(Folder(), "Old"), &q, &first));
  EXPECT_FALSE(first);
}
