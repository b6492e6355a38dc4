/*
 * Works the export window through its own buttons and checks entries, saved templates, the
 * exported file and what happens to the order tables afterwards. A test writes orders into the
 * live tables, lays out the window and clicks OK, and that one click carries the run through to
 * the message boxes, the offer to delete, the backup and the totals. The dialogs are replaced: a
 * scoped responder answers message boxes, and the fixture's queue answers the input box. After a
 * run or a save from the configurator the window is unloaded, so a pointer to it must be fetched
 * again by opening it anew.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "ExportFixture.h"
#include "export/frmExport1.h"
#include "platform/MsgBox.h"
#include "storage/StorageState.h"
#include "storage/TextFile.h"

namespace {

// First part of the deletion question; the test that checks the full wording adds the note about
// the backup folder.
const char kDelete[] = "Delete Exported Tables on PC?";

class ExportWindow : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    RegisterExportWindows();
    // Each question is recorded and takes the next queued answer; with the queue empty it gets no
    // value at all, which differs from an empty answer. The function holds this fixture's address,
    // so TearDown has to replace it.
    frmExport1::SetInputBox([this](const QString& prompt, const QString&) {
      asked << prompt;
      return inputs.isEmpty() ? std::optional<QString>() : std::optional<QString>(inputs.takeFirst());
    });
  }
  void TearDown() override {
    // Windows close first, while the input box they might call still exists.
    forms::UnloadAllExcept({});
    frmExport1::SetInputBox({});
  }
  frmExport1* Open(const forms::ExportRequest& request = {}) { return forms::Load<frmExport1>(request); }
  static void Pick(frmExport1* f, const QString& field) {
    // ASSERT leaves only this helper, not the test that called it, so after a failure here Add
    // still clicks the button.
    const auto found = f->lstAvailable->findItems(field, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << field.toStdString();
    found[0]->setSelected(true);
  }
  static void Add(frmExport1* f, const QString& field) {
    Pick(f, field);
    f->cmdAdd1->click();
  }
  // A window laid out for a header-level export to ORDERS.
  frmExport1* Ready() {
    frmExport1* f = Open();
    // OK stays disabled until there is both a file name and an entry, so both are supplied here.
    f->txtExpFile->setText(QStringLiteral("ORDERS"));
    Add(f, QStringLiteral("H_ORDCODE"));
    return f;
  }
  // Answers for the input box, used from the front.
  QList<QString> inputs;
  // Prompts of the input box in the order they came up.
  QStringList asked;
};

}  // namespace

// Follows one window through adding, calculating, inserting and clearing, so each step starts from
// the entries the one before it left.
TEST_F(ExportWindow, EntriesAreBuiltAsTheButtonsSay) {
  frmExport1* f = Open();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->lstAvailable->item(0)->text(), QStringLiteral("H_ORDCODE"));
  // One item for each of the 56 header fields, then one for each of the 17 line fields.
  EXPECT_EQ(f->lstAvailable->count(), 56 + 17);
  EXPECT_FALSE(f->chkBlankLine->isEnabled());

  f->cmdMultiply->click();  // nothing to append to
  EXPECT_FALSE(f->CalcPending);
  Add(f, QStringLiteral("L_QTY"));
  f->cmdCalc->click();
  // The operator is written onto the last entry with a blank on each side, and the calculation
  // stays pending until an operand is added.
  f->cmdMultiply->click();
  EXPECT_EQ(f->Entries(), QStringList({"L_QTY * "}));
  f->cmdPlus->click();  // pending: nothing
  // An answer is queued so that a question, if one came up, would be answered and recorded. It is
  // cleared afterwards, or the next question would take it.
  inputs << QString();
  f->cmdLiteral->click();  // pending: nothing, not even the question
  EXPECT_TRUE(asked.isEmpty());
  inputs.clear();
  // The field completes the open entry instead of starting a new one.
  Add(f, QStringLiteral("L_PRICE"));
  EXPECT_EQ(f->Entries(), QStringList({"L_QTY * L_PRICE"}));
  EXPECT_FALSE(f->cmdCalc->isHidden());

  f->cmdCalc->click();
  f->txtVal->setText(QStringLiteral("abc"));
  f->cmdVal->click();  // not a number: nothing, box emptied
  EXPECT_EQ(f->txtVal->text(), QString());
  f->txtVal->setText(QStringLiteral("5"));
  f->cmdVal->click();  // no operator pending: an entry of its own
  // The number alone became [5]; after an operator the same button appends it to the open entry,
  // giving "H_TOTTOTAL - [2.5]".
  Add(f, QStringLiteral("H_TOTTOTAL"));
  f->cmdMinus->click();
  f->txtVal->setText(QStringLiteral("2.5"));
  f->cmdVal->click();
  EXPECT_EQ(f->Entries(), QStringList({"L_QTY * L_PRICE", "[5]", "H_TOTTOTAL - [2.5]"}));

  // A date asks for its pattern; an empty answer is the default.
  inputs << QString();
  Add(f, QStringLiteral("H_SHIPDATE"));
  EXPECT_EQ(f->Entries().last(), QStringLiteral("H_SHIPDATE Format: mmddyyyy"));
  // Only the first 30 characters are compared, up to where the wording starts to depend on the
  // field.
  EXPECT_EQ(asked.value(0).left(30), QStringLiteral("The selected field contains a "));

  // Highlighting an entry above the last one inserts before it.
  f->lstSelected->setCurrentRow(1);
  EXPECT_EQ(f->cmdAdd1->text(), QStringLiteral("Insert >"));
  Add(f, QStringLiteral("H_CUSTCODE"));
  EXPECT_EQ(f->Entries().value(1), QStringLiteral("H_CUSTCODE"));
  // The highlight is on the row just filled.
  EXPECT_EQ(f->lstSelected->currentRow(), 1);
  inputs << QStringLiteral("4000");
  // A literal goes to the end even while a row higher up is highlighted, unlike a field.
  f->cmdLiteral->click();
  EXPECT_EQ(f->Entries().last(), QStringLiteral("Literal = 4000"));

  // With a calculation pending a date field completes it without a format
  // and the field below it is added as a plain entry.
  f->lstSelected->clearSelection();
  f->cmdCalc->click();
  f->cmdRemoveAll->click();
  Add(f, QStringLiteral("H_DISCOUNT"));
  f->cmdPlus->click();
  // This answer must stay unused: if the date were asked for its format, "yyyy" would show up in
  // the entry.
  inputs << QStringLiteral("yyyy");
  Pick(f, QStringLiteral("H_ORDDATE"));
  Pick(f, QStringLiteral("H_SHIPVIA"));
  // Both highlighted fields go over in one click, in list order: H_ORDDATE closes the calculation,
  // H_SHIPVIA stands alone.
  f->cmdAdd1->click();
  EXPECT_EQ(f->Entries(), QStringList({"H_DISCOUNT + H_ORDDATE", "H_SHIPVIA"}));

  EXPECT_FALSE(f->cmdOK->isEnabled());  // no file name yet
  f->txtExpFile->setText(QStringLiteral("X"));
  EXPECT_TRUE(f->cmdOK->isEnabled());
  // Highlighting a row above the last puts the button into insert mode, so clearing the list has
  // to reset its caption as well as disable OK.
  f->lstSelected->setCurrentRow(0);
  f->cmdRemoveAll->click();
  EXPECT_EQ(f->cmdAdd1->text(), QStringLiteral("Add >"));
  EXPECT_FALSE(f->cmdOK->isEnabled());

  f->chkSort->setCheckState(Qt::Checked);
  EXPECT_TRUE(f->chkBlankLine->isEnabled());
  EXPECT_EQ(f->chkBlankLine->checkState(), Qt::Unchecked);
  f->chkBlankLine->setCheckState(Qt::Checked);
  // Blank lines separate sorted orders, so switching off the sort clears and disables that box
  // too; otherwise a hidden tick would be saved into the template.
  f->chkSort->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(f->chkBlankLine->isEnabled());
  EXPECT_EQ(f->chkBlankLine->checkState(), Qt::Unchecked);
}

TEST_F(ExportWindow, FromTheConfiguratorOkSavesAsksAndNoExportsNothing) {
  forms::ExportRequest configurator;
  configurator.FromConfigurator = true;
  WriteOrders(Codes({"A1"}), {});
  frmExport1* f = Open(configurator);
  f->txtExpFile->setText(QStringLiteral("ORDERS.CSV"));
  f->chkSort->setCheckState(Qt::Checked);
  f->chkQC->setCheckState(Qt::Checked);
  for (const char* e : {"H_ORDCODE", "H_CUSTCODE", "H_BILLNAME", "L_ITEMCODE", "L_QTY", "H_TOTTOTAL"})
    Add(f, QLatin1String(e));
  // The typed text is the name the template is saved under.
  f->cboSettings->setEditText(QStringLiteral("NIGHTLY"));
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbNo; });
  f->cmdOK->click();
  // One prompt in all: saving asks nothing itself, and No ends the matter before any export
  // message.
  EXPECT_EQ(answers.prompts(), QStringList({"Would you like to perform the Export operation now?"}));
  EXPECT_EQ(ReadAll(storage::Folders().ExportTemplatePath + "NIGHTLY.xor"),
            QByteArray("Filename=ORDERS.CSV\r\nCSV Quotes\r\nSort Orders1\r\nAdd Blank Line between Orders0\r\n"
                       "Quality Check1\r\nHDR=0\r\nH_ORDCODE\r\nH_CUSTCODE\r\nH_BILLNAME\r\nL_ITEMCODE\r\nL_QTY\r\n"
                       "H_TOTTOTAL\r\n"));
  EXPECT_TRUE(QDir(storage::Folders().DataOutPath).entryList(QDir::Files).isEmpty());
  // The window is gone and f no longer points to a usable one until it is opened again below.
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmExport1")));

  // Opened from a quality-check row the template is shown and fixed; a
  // name differing in case rewrites the one file.
  forms::ExportRequest repair;
  repair.FromQCResults = true;
  // Given with the extension and in another case, yet the window finds the file and shows the name
  // as the file spells it.
  repair.QCViewTarget = QStringLiteral("nightly.XOR");
  f = Open(repair);
  EXPECT_EQ(f->cboSettings->currentText(), QStringLiteral("NIGHTLY"));
  EXPECT_FALSE(f->cboSettings->isEnabled());
  EXPECT_EQ(f->Entries().size(), 6);
  EXPECT_EQ(f->txtExpFile->text(), QStringLiteral("ORDERS.CSV"));
  EXPECT_EQ(f->chkQC->checkState(), Qt::Checked);
  f->optTAB->setChecked(true);
  // A disabled box can still be changed in code, which lets this save use another case of the
  // name. The No of the responder above still answers the export question.
  f->cboSettings->setEditText(QStringLiteral("nightly"));
  f->cmdOK->click();
  EXPECT_EQ(QDir(storage::Folders().ExportTemplatePath).entryList(QDir::Files), QStringList({"NIGHTLY.xor"}));
  EXPECT_TRUE(
      ReadAll(storage::Folders().ExportTemplatePath + "NIGHTLY.xor").startsWith("Filename=ORDERS.CSV\r\nTAB\r\n"));
}

TEST_F(ExportWindow, AClickTicksOrClearsASwitchAndOnlyATemplateGreysOne) {
  frmExport1* f = Ready();
  // The order matters: chkBlankLine is disabled until chkSort is ticked, and a click on a disabled
  // box does nothing.
  for (QCheckBox* c : {f->chkHeader, f->chkSort, f->chkBlankLine, f->chkQC}) {
    c->click();
    EXPECT_EQ(c->checkState(), Qt::Checked) << c->objectName().toStdString();
  }
  f->cboSettings->setEditText(QStringLiteral("CLICKED"));
  // Saves without OK, so the window stays open for the clicks that follow.
  ASSERT_TRUE(f->cmdSaveSettings_Click());
  EXPECT_EQ(ReadAll(storage::Folders().ExportTemplatePath + "CLICKED.xor"),
            QByteArray("Filename=ORDERS\r\nCSV Quotes\r\nSort Orders1\r\nAdd Blank Line between Orders1\r\n"
                       "Quality Check1\r\nHDR=1\r\nH_ORDCODE\r\n"));
  f->chkHeader->click();
  EXPECT_EQ(f->chkHeader->checkState(), Qt::Unchecked);

  // A grey value read from a template stays until a click ticks the box.
  ASSERT_TRUE(
      WriteAll(storage::Folders().ExportTemplatePath + "GREY.xor", "Filename=ORDERS\r\nCSV\r\nHDR=2\r\nH_ORDCODE\r\n"));
  f->cboSettings->setEditText(QStringLiteral("GREY"));
  f->cboSettings_Click();
  // HDR=2 is the grey value.
  EXPECT_EQ(f->chkHeader->checkState(), Qt::PartiallyChecked);
  f->chkHeader->click();
  EXPECT_EQ(f->chkHeader->checkState(), Qt::Checked);
  // Two more clicks clear the box and tick it again; a box still cycling through three states
  // would show grey on the way.
  f->chkHeader->click();
  f->chkHeader->click();
  EXPECT_EQ(f->chkHeader->checkState(), Qt::Checked);
}

TEST_F(ExportWindow, TheFileNameGetsTheExtensionOfItsDelimiter) {
  const struct {
    const char* typed;
    exportrun::Delimiter delimiter;
    const char* file;
  } cases[] = {{"ORDERS", exportrun::Delimiter::CsvQuotes, "ORDERS.csv"},
               {"ORDERS", exportrun::Delimiter::Tab, "ORDERS.txt"},
               {"ORDERS.DAT", exportrun::Delimiter::Csv, "ORDERS.DAT"},
               {"ORDERS.", exportrun::Delimiter::Csv, "ORDERS..csv"}};
  // An extension is added only where none is given. ORDERS.DAT keeps its own even with commas as
  // delimiter, while the bare dot of "ORDERS." counts as no extension and yields "ORDERS..csv".
  for (const auto& c : cases) {
    QString path;
    ASSERT_TRUE(exportrun::ExportFileFor(storage::Folders().DataOutPath, QLatin1String(c.typed), c.delimiter, &path));
    EXPECT_EQ(path, storage::Folders().DataOutPath + QLatin1String(c.file));
  }
  QString path;
  // A name may not lead out of the export folder or into one below it, nor be empty, since the
  // path is built by joining the two.
  for (const char* bad : {"../ORDERS", "sub/ORDERS", "..", ""})
    EXPECT_FALSE(
        exportrun::ExportFileFor(storage::Folders().DataOutPath, QLatin1String(bad), exportrun::Delimiter::Csv, &path))
        << bad;

  frmExport1* f = Ready();
  f->txtExpFile->setText(QStringLiteral("../ORDERS"));
  vbmsg::ScopedResponder answers;
  f->cmdOK->click();
  ASSERT_EQ(answers.calls().size(), 1);
  EXPECT_TRUE(answers.prompts()[0].startsWith("This export file name cannot be used."));
  // The refusal leaves the window open so that the name can be corrected.
  EXPECT_TRUE(forms::IsLoaded(QStringLiteral("frmExport1")));
  EXPECT_FALSE(QFile::exists(storage::Folders().AppPath + "ORDERS.csv"));
}

TEST_F(ExportWindow, YesToTheDeletionBacksUpAndEmptiesTheOrderTables) {
  // The same run is made with each answer, so the differences below come from the answer alone.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    WriteOrders(Codes({"A1", "B2"}), LineKeys({"A1:1", "B2:2", "B2:3"}));
    // Clears the backups of the pass before, so the count below belongs to this pass.
    QDir(storage::Folders().BackupPath).removeRecursively();
    QDir().mkpath(storage::Folders().BackupPath);
    frmExport1* f = Ready();
    vbmsg::ScopedResponder answers([yes](const vbmsg::Call&) { return yes ? vbmsg::vbYes : vbmsg::vbNo; });
    f->cmdOK->click();
    EXPECT_EQ(ReadAll(storage::Folders().DataOutPath + "ORDERS.csv"), QByteArray("\"A1\"\r\n\"B2\"\r\n"));
    ASSERT_EQ(answers.calls().size(), 2);  // the end message, then the offer
    EXPECT_EQ(answers.prompts()[0], QStringLiteral("2 of 2 records successfully exported!"));
    EXPECT_EQ(answers.prompts()[1], QStringLiteral("%1\n\rNote: If 'Yes' is selected, a backup copy of the existing "
                                                   "tables will be saved in the folder %2.")
                                        .arg(kDelete, QDir::cleanPath(storage::Folders().BackupPath)));
    const QStringList rec = PcTotalsRecord1();
    ASSERT_EQ(rec.size(), 11);
    EXPECT_EQ(rec[7], QStringLiteral("EXPORT"));
    // The first two fields count the orders and lines left on the PC: 2 and 3 after No, 0 and 0
    // after Yes. The totals are therefore taken after the deletion, not before it.
    EXPECT_EQ(rec.mid(0, 2), yes ? QStringList({"0", "0"}) : QStringList({"2", "3"}));
    EXPECT_EQ(Column(tableset::KEMORHDR, "H_ORDCODE").size(), yes ? 0 : 2);
    EXPECT_EQ(Column(tableset::KEMORLIN, "L_KEY").size(), yes ? 0 : 3);
    EXPECT_EQ(Backups().size(), yes ? 1 : 0);
    if (yes) {
      const QString folder = storage::Folders().BackupPath + Backups()[0] + "/";
      // The audit tables are saved with the two order tables, and Backup.txt describes the set.
      EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
                QStringList({"Backup.txt", "KEMAUDHH.DBF", "KEMAUDTH.DBF", "KEMAUDTL.DBF", "KEMORHDR.DBF",
                             "KEMORLIN.DBF"}));
      QStringList summary;
      ASSERT_TRUE(textfile::ReadLines(folder + "Backup.txt", &summary));
      EXPECT_EQ(summary.value(0), QStringLiteral("EXPORT"));
      // The third line holds the number of orders, 2, and not the 3 lines.
      EXPECT_EQ(summary.value(2).trimmed(), QStringLiteral("2"));
    }
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmExport1")));
    // The loaded header count is reset whichever answer was given.
    EXPECT_EQ(storage::State().CurHdrCount, 0);
  }
}

TEST_F(ExportWindow, AFailedExportOffersNothingAndLosesNoRecord) {
  for (bool sort : {false, true}) {
    SCOPED_TRACE(sort ? "sorted" : "unsorted");
    // Stored in reverse order, so the sorted pass can be told from the unsorted one.
    WriteOrders(Codes({"B2", "A1"}), LineKeys({"B2:2", "A1:1"}));
    const QByteArray hdr = ReadAll(Live(tableset::KEMORHDR)), lin = ReadAll(Live(tableset::KEMORLIN));
    const int totals = PcTotalsCount();
    // On the second pass the folder already exists; mkpath returns true for that as well.
    ASSERT_TRUE(QDir().mkpath(storage::Folders().DataOutPath + "ORDERS.csv"));  // a folder in the file's place
    frmExport1* f = Ready();
    if (sort) {
      f->chkSort->setCheckState(Qt::Checked);
      f->chkQC->setCheckState(Qt::Checked);
    }
    // Yes would empty the tables if the deletion were offered, so a wrong offer would show in the
    // data as well as in the message count.
    vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbYes; });
    f->cmdOK->click();
    ASSERT_EQ(answers.calls().size(), 1);
    EXPECT_TRUE(answers.prompts()[0].startsWith("The defined Export File cannot be opened!"));
    EXPECT_TRUE(answers.prompts()[0].endsWith("The orders are still on the PC."));
    EXPECT_EQ(PcTotalsCount(), totals);
    EXPECT_TRUE(Backups().isEmpty());
    if (sort) {
      // Sorting rewrites the tables before the file is opened, so the failed run leaves them in
      // order but complete. Without the sort they must be unchanged byte for byte, as checked
      // below.
      EXPECT_EQ(Column(tableset::KEMORHDR, "H_ORDCODE"), QStringList({"A1", "B2"}));
      EXPECT_EQ(Column(tableset::KEMORLIN, "L_KEY"), QStringList({"1", "2"}));
    } else {
      EXPECT_EQ(ReadAll(Live(tableset::KEMORHDR)), hdr);
      EXPECT_EQ(ReadAll(Live(tableset::KEMORLIN)), lin);
    }
    EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmExport1")));
  }
}

TEST_F(ExportWindow, AHeldOrderTableIsNeitherBackedUpNorEmptied) {
  WriteOrders(Codes({"A1"}), LineKeys({"A1:1"}));
  const QByteArray hdr = ReadAll(Live(tableset::KEMORHDR));
  frmExport1* f = Ready();
  const int fd = ::open(QFile::encodeName(Live(tableset::KEMORHDR)).constData(), O_RDONLY);
  // flock locks belong to the open file, not the process, so this shared lock blocks an exclusive
  // one taken through another descriptor even within this test. The close after the click releases
  // it.
  ASSERT_EQ(::flock(fd, LOCK_SH), 0);
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbYes; });
  f->cmdOK->click();
  ::close(fd);
  // The end message, the offer answered with Yes, and then the error.
  ASSERT_EQ(answers.calls().size(), 3);
  EXPECT_EQ(answers.prompts()[2], QStringLiteral("File Error!\r\nTables are locked or opened by another application "
                                                 "and can not be backed up."));
  EXPECT_EQ(answers.calls()[2].buttons, vbmsg::vbCritical);
  EXPECT_EQ(ReadAll(Live(tableset::KEMORHDR)), hdr);
  // The line table is not held, but it is left alone too: emptying just one of the pair would part
  // lines from their orders.
  EXPECT_EQ(Column(tableset::KEMORLIN, "L_KEY").size(), 1);
  EXPECT_TRUE(Backups().isEmpty());
  EXPECT_EQ(PcTotalsRecord1().value(7), QStringLiteral("EXPORT"));  // the totals still run
  EXPECT_FALSE(forms::IsLoaded(QStringLiteral("frmExport1")));
}

TEST_F(ExportWindow, AMissingDataOutIsMadeAgainAndSaidSo) {
  WriteOrders(Codes({"A1"}), {});
  ASSERT_TRUE(QDir(storage::Folders().DataOutPath).removeRecursively());
  frmExport1* f = Ready();
  vbmsg::ScopedResponder answers([](const vbmsg::Call&) { return vbmsg::vbNo; });
  f->cmdOK->click();
  // At least one, because the messages of the export itself follow this notice.
  ASSERT_GE(answers.calls().size(), 1);
  // The same folder appears twice because the configured path is already the default one.
  EXPECT_EQ(answers.prompts()[0], "The path for the data files to be exported - (" + storage::Folders().DataOutPath +
                                      ") is not available. This path will be changed to the defaults - (" +
                                      storage::Folders().DataOutPath + ")");
  // The run goes on after the notice and writes into the folder it has made again.
  EXPECT_EQ(ReadAll(storage::Folders().DataOutPath + "ORDERS.csv"), QByteArray("\"A1\"\r\n"));
}
