// The handheld print settings editor: defaults, enable rules, Datecs rules.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "EditingFixture.h"
#include "Pointer.h"
#include "TextFit.h"
#include "Typing.h"
#include "editing/frmPrinter.h"
#include "platform/MsgBox.h"
#include "storage/StorageState.h"

using namespace basCommon;

namespace {

class PrinterEditorTest : public EditingTest {
 protected:
  QString Stored(const char* f) { return Field("KEMPRINT.DBF", 1, f); }
};

// The lists show their first entries and store them; a blank lines per page
// shows 60 and is stored as 60 though nobody typed it.
TEST_F(PrinterEditorTest, AnEmptyTableStoresTheDefaults) {
  auto* w = forms::Load<frmPrinter>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->txtLineMax->text(), "60");
  EXPECT_EQ(w->cboBaudRate->currentIndex(), -1);
  EXPECT_EQ(w->cboStdStyle->currentIndex(), -1);
  w->cmdOK->click();
  EXPECT_FALSE(forms::IsLoaded("frmPrinter"));
  const QList<QPair<const char*, const char*>> want{{"LINEMAX", "60"}, {"PRINTER", "PalmSerial"}, {"CONTFORM", "NO"},
                                                    {"LINEFEED", "1"},  {"BAUDRATE", ""},          {"STDLINE2", "None"},
                                                    {"LOGO", "0"},      {"STDSTYLE", ""},          {"COMPRESCHR", "0"},
                                                    {"RESETCHR", "0"}};
  for (const auto& [f, v] : want) EXPECT_EQ(Stored(f), v) << f;
}

TEST_F(PrinterEditorTest, TheDriverAndPaperEnableTheirSettings) {
  Add("KEMPRINT.DBF", {{{"PRINTER", "datecs"}, {"CONTFORM", "YES"}, {"STDSTYLE", "Conti"}, {"BAUDRATE", "9600"}}});
  auto* w = forms::Load<frmPrinter>();
  EXPECT_EQ(w->cboPrinter->currentText(), "Datecs");
  EXPECT_TRUE(w->cboLogo->isEnabled());
  EXPECT_FALSE(w->cboBaudRate->isEnabled());
  EXPECT_FALSE(w->txtCompresChr->isEnabled());
  EXPECT_TRUE(w->cboLineFeed->isEnabled());
  EXPECT_FALSE(w->txtLineMax->isEnabled());
  w->cboPrinter->setCurrentIndex(2);  // BPM
  EXPECT_TRUE(w->txtCompresChr->isEnabled());
  EXPECT_FALSE(w->cboLogo->isEnabled());
  w->cboPrinter->setCurrentIndex(1);
  vbmsg::ScopedResponder none;
  w->cmdOK->click();  // Datecs already continuous: no message
  EXPECT_TRUE(none.calls().isEmpty());
  EXPECT_EQ(Stored("PRINTER"), "Datecs");
  EXPECT_EQ(Stored("BAUDRATE"), "9600");  // disabled, written as shown
}

TEST_F(PrinterEditorTest, DatecsOnSheetsIsSteeredToTheContinuousFormat) {
  for (int answer : {vbmsg::vbNo, vbmsg::vbYes}) {
    QFile::remove(Table("KEMPRINT.DBF"));
    ASSERT_TRUE(QFile::copy(storage::Folders().InstallPath + "KEMPRINT.DBF", Table("KEMPRINT.DBF")));
    Add("KEMPRINT.DBF", {{{"PRINTER", "Datecs"}, {"CONTFORM", "NO"}, {"STDSTYLE", "Fixed"}}});
    auto* w = forms::Load<frmPrinter>();
    vbmsg::ScopedResponder r([answer](const vbmsg::Call&) { return answer; });
    w->cmdOK->click();
    ASSERT_EQ(r.calls().size(), 2);
    EXPECT_TRUE(r.calls()[0].prompt.startsWith("In the 'Sales Order' section"));
    EXPECT_EQ(Stored("STDSTYLE"), "Conti");
    EXPECT_EQ(Stored("CONTFORM"), answer == vbmsg::vbYes ? "YES" : "NO");
  }
}

// The supplied LINEMAX holds three characters: a fourth digit would be
// shown and not stored.
TEST_F(PrinterEditorTest, TheBoxesTakeNoMoreThanTheirFieldsHold) {
  Add("KEMPRINT.DBF", {{{"LINEMAX", "60"}}});
  auto* w = forms::Load<frmPrinter>();
  EXPECT_EQ(w->txtLineMax->text(), "60");
  w->txtLineMax->end(false);
  Type(w->txtLineMax, "a");
  EXPECT_EQ(w->txtLineMax->text(), "60");
  Type(w->txtLineMax, "00");
  EXPECT_EQ(w->txtLineMax->text(), "600");
  w->txtLineMax->setText("1200");
  EXPECT_EQ(w->txtLineMax->text(), "120");
  EXPECT_EQ(w->txtCompresChr->maxLength(), 20);
  EXPECT_EQ(w->txtResetChr->maxLength(), 20);
  w->cmdOK->click();
  EXPECT_EQ(Stored("LINEMAX"), "120");
}

// The hints of the print driver and the print format are lines joined by
// carriage returns: with the pointer over each label the box shows each line
// on a line of its own, and the box, grown to them, shows them all. The test
// runs once more at twice the scale on a 1 920 x 1 080 screen
// (CMakeLists.txt).
TEST_F(PrinterEditorTest, AHintOfSeveralLinesShowsThemApartAndWhole) {
  auto* w = Open<frmPrinter>();
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QLabel* box = w->findChild<QLabel*>(QStringLiteral("lblHelp"));
  ASSERT_TRUE(box);
  const QString dot = QString(QChar(0xB7)) + QString(9, QLatin1Char(' '));
  const struct {
    QWidget* label;
    QStringList starts;
  } cases[] = {
      {w->lblPrinter,
       {QStringLiteral("One of three print drivers can be selected:"), dot + QStringLiteral("Palm Serial print driver"),
        dot + QStringLiteral("BPM (Bachmann Print Manager)"), dot + QStringLiteral("Datecs print driver")}},
      {w->lblStdStyle,
       {QStringLiteral("Two print formats are available") + QChar(0xB7), QStringLiteral("Fixed Length"),
        QStringLiteral("Continuous Form")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label->objectName().toStdString());
    ASSERT_TRUE(pointer::MoveOnto(w, c.label));
    const QStringList lines = box->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), c.starts.size()) << box->text().toStdString();
    for (int i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].startsWith(c.starts[i])) << lines[i].toStdString();
    EXPECT_LE(box->heightForWidth(box->width()), box->height());
    EXPECT_TRUE(w->rect().contains(QRect(box->mapTo(w, QPoint(0, 0)), box->size())));
  }
  EXPECT_EQ(CutTexts(w).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
