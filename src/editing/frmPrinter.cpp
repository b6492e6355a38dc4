/*
 * Carries a printer record from the table into list boxes and text boxes and back again. The
 * constructor lays out the controls and connects them before FillLists adds the entries;
 * ShowRecord then turns stored text into list positions, so the lists must be filled first.
 * Setting those positions fires the same change handlers as a user's choice, which is how the
 * enabled state follows the loaded record. On OK, the Datecs rules may first change the style and
 * paper boxes, then UpdateData turns positions back into stored text, and cmdCancel_Click ends the
 * window.
 */
#include "editing/frmPrinter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editing/EditorCommon.h"
#include "forms/Controls.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "runtime/VB.h"
#include "storage/Messages.h"

using namespace basCommon;

namespace {
const frmOneRecord::Frame kFrame{frmPrinter::kName, 23010, "KEMPRINT.DBF", 10200, 5040, -1, true, true,
                                 "Printers.htm"};
// Positions in cboPrinter, so they must follow the order in which FillLists adds the three driver
// names. Moving an entry there without changing these would enable the wrong settings and show the
// wrong driver.
enum { kPalmSerial = 0, kDatecs = 1, kBPM = 2 };

QString S(int id) { return LoadResString(id); }
}  // namespace

frmPrinter::frmPrinter() : frmOneRecord(kFrame) {
  frGeneral = new QGroupBox(this);
  frGeneral->setObjectName(QStringLiteral("frGeneral"));
  forms::SetTag(frGeneral, QStringLiteral("23066"));
  frOrders = new QGroupBox(this);
  frOrders->setObjectName(QStringLiteral("frOrders"));
  forms::SetTag(frOrders, QStringLiteral("23067"));
  screen::Place(frGeneral, 120, 60, 5880, 4140);
  screen::Place(frOrders, 6120, 60, 3960, 1260);

  lblPrinter = forms::NewLabel(frGeneral, "lblPrinter", 23022);
  cboPrinter = forms::NewControl<QComboBox>(frGeneral, "cboPrinter");
  lblBaudRate = forms::NewLabel(frGeneral, "lblBaudRate", 23030);
  cboBaudRate = forms::NewControl<QComboBox>(frGeneral, "cboBaudRate");
  lblLogo = forms::NewLabel(frGeneral, "lblLogo", 23046);
  cboLogo = forms::NewControl<QComboBox>(frGeneral, "cboLogo");
  lblCompresChr = forms::NewLabel(frGeneral, "lblCompresChr", 23057);
  txtCompresChr = forms::NewControl<QLineEdit>(frGeneral, "txtCompresChr");
  lblResetChr = forms::NewLabel(frGeneral, "lblResetChr", 23058);
  txtResetChr = forms::NewControl<QLineEdit>(frGeneral, "txtResetChr");
  lblContForm = forms::NewLabel(frGeneral, "lblContForm", 23012);
  cboContForm = forms::NewControl<QComboBox>(frGeneral, "cboContForm");
  lblLineMax = forms::NewLabel(frGeneral, "lblLineMax", 23013);
  txtLineMax = forms::NewControl<QLineEdit>(frGeneral, "txtLineMax");
  lblLineFeed = forms::NewLabel(frGeneral, "lblLineFeed", 23014);
  cboLineFeed = forms::NewControl<QComboBox>(frGeneral, "cboLineFeed");
  // Row i sits at 300 + 465 * i: the eighth pair starts at 3555 and its box ends at 3870, inside
  // the group's height of 4140. A ninth row would start at 4020, end at 4335 and need a taller
  // group. The label is set 45 lower than its box so that the two texts line up.
  const QList<QPair<QLabel*, QWidget*>> general{{lblPrinter, cboPrinter},       {lblBaudRate, cboBaudRate},
                                                {lblLogo, cboLogo},             {lblCompresChr, txtCompresChr},
                                                {lblResetChr, txtResetChr},     {lblContForm, cboContForm},
                                                {lblLineMax, txtLineMax},       {lblLineFeed, cboLineFeed}};
  int top = 300;
  for (const auto& [l, c] : general) {
    screen::Place(l, 120, top + 45, 3840, 255);
    screen::Place(c, 3960, top, 1800, 315);
    top += 465;
  }
  lblStdStyle = forms::NewLabel(frOrders, "lblStdStyle", 23051);
  cboStdStyle = forms::NewControl<QComboBox>(frOrders, "cboStdStyle");
  lblStdLine2 = forms::NewLabel(frOrders, "lblStdLine2", 23043);
  cboStdLine2 = forms::NewControl<QComboBox>(frOrders, "cboStdLine2");
  screen::Place(lblStdStyle, 120, 345, 1860, 255);
  screen::Place(cboStdStyle, 2040, 300, 1800, 315);
  screen::Place(lblStdLine2, 120, 810, 1860, 255);
  screen::Place(cboStdLine2, 2040, 765, 1800, 315);
  screen::Place(lblHelp, 6120, 1440, 3960, 2760);
  forms::SetTag(cmdOK, QStringLiteral("23025"));
  forms::SetTag(cmdCancel, QStringLiteral("23026"));
  PlaceButtons(4440, 5760);

  // currentIndexChanged also fires for changes made by code, and ShowRecord depends on that to set
  // the enabled state. Adding the first entry to an empty list fires it too, so the controls the
  // handlers touch must exist before FillLists runs.
  connect(cboPrinter, qOverload<int>(&QComboBox::currentIndexChanged), this, &frmPrinter::cboPrinter_Click);
  connect(cboContForm, qOverload<int>(&QComboBox::currentIndexChanged), this, &frmPrinter::cboContForm_Click);
  // textChanged also fires for setText, so a value loaded from the table passes the same digit and
  // length rules as typing.
  connect(txtLineMax, &QLineEdit::textChanged, this, &frmPrinter::txtLineMax_Change);

  const QString dot = QString(QChar(0xB7)) + QString(9, QLatin1Char(' '));
  hints_->Add(lblPrinter,
              QStringList{QStringLiteral("One of three print drivers can be selected:"),
                          dot + QStringLiteral("Palm Serial print driver uses the handheld serial port, with epson printer emulation.  This option prints very quickly, and is the ‘default’."),
                          dot + QStringLiteral("BPM (Bachmann Print Manager) uses a third party print driver (from Bachmann Software – www.bachmannsoftware.com) that can be setup and tested independently on the handheld."),
                          dot + QStringLiteral("Datecs print driver is used with the Datecs PP50 Printer, an inexpensive, small receipt printer.")}
                  .join(QLatin1Char('\r')));
  hints_->Add(lblBaudRate, QStringLiteral("The baud rate on the handheld can be changed to match the baud rate of the printer.  The most common ‘default’ baud rate for printers is 9600 baud."));
  hints_->Add(lblLogo, QStringLiteral("If a Logo needs to be printed, set this field to the required format (Normal= 203 x 203 dpi, Double Wide = 101 x 203dpi, Double High = 203 x 101dpi, DW / DH = 101 x 101dpi), otherwise leave this option on ‘None’. Note: The Logo image must be downloaded using the Datecs Font Manager before it can be printed.  See the documentation provided with the Datecs printer on how to do this."));
  hints_->Add(lblCompresChr, QStringLiteral("Set the printer code for compressed print format. Refer to your printer documentation for more information. The default value is 15."));
  hints_->Add(lblResetChr, QStringLiteral("Set the printer code to reset to standard print format(after compressed print format was used). Refer to your printer documentation for more information. The default value is 15."));
  hints_->Add(lblContForm, QStringLiteral("If your printer is using a roll of paper, set ‘Continuous Form Printing:’ to ‘YES’."));
  hints_->Add(lblLineMax, QStringLiteral("Maximum number of lines that can be printed on one page."));
  hints_->Add(lblLineFeed, QStringLiteral("Set the number of linefeeds to ensure that the paper is not torn off with printed text below the tearing line."));
  hints_->Add(lblStdStyle, QStringList{QStringLiteral("Two print formats are available") + QChar(0xB7),
                                       QStringLiteral("Fixed Length – the printed order consists of individual pages "),
                                       QStringLiteral("Continuous Form  - the order is printed on a continuous roll of paper, with no ‘page breaks’")}
                               .join(QLatin1Char('\r')));
  hints_->Add(cmdOK, QStringLiteral("Update changes and close this window."));
  hints_->Add(cmdCancel, QStringLiteral("Ignore changes and close this window."));
  hints_->Add(cmdHelp, QStringLiteral("Display Help documentation about Printing."));
}

// The order of the entries is part of the storage rules, because other methods work with
// positions: 1 means YES in cboContForm, Barcode in cboStdLine2 and the continuous format in
// cboStdStyle. A new entry belongs at the end unless ShowRecord, UpdateData and cmdOK_Click change
// with it.
void frmPrinter::FillLists() {
  cboPrinter->addItems({S(23007), S(23008), S(23055)});
  cboContForm->addItems({S(23002), S(23001)});
  cboStdLine2->addItems({S(23040), S(23063)});
  cboStdStyle->addItems({S(23052), S(23062)});
  // The line feed list holds its number one position later: "7" is at index 6, hence the + 1 and -
  // 1 when it is written and read. The baud rates use the nine string numbers 23031 to 23039.
  for (int i = 1; i <= 9; ++i) {
    cboLineFeed->addItem(QString::number(i));
    cboBaudRate->addItem(S(23030 + i));
  }
  // The position itself is the number stored in LOGO, 0 to 4. A further entry also needs the upper
  // bound in ShowRecord raised.
  cboLogo->addItems({S(23040), S(23047), S(23048), S(23049), S(23050)});
}

void frmPrinter::ShowRecord() {
  auto text = [this](const char* f) { return table_.Text(QLatin1String(f)); };
  auto is = [](const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
  // No box holds more than its field: a digit beyond it would be shown and
  // cut on the way into the table.
  lineMaxWidth_ = table_.Width(QStringLiteral("LINEMAX"));
  // Must be set before the text below is loaded, since setting the text runs txtLineMax_Change,
  // which cuts to this width. Four digits serve when the table gives no usable width.
  if (lineMaxWidth_ <= 0) lineMaxWidth_ = 4;
  for (const auto& [box, field] : {std::pair{txtCompresChr, "COMPRESCHR"}, std::pair{txtResetChr, "RESETCHR"}})
    if (const int w = table_.Width(QLatin1String(field)); w > 0) box->setMaxLength(w);
  txtLineMax->setText(text("LINEMAX"));
  // Also catches a stored value without digits: "AB" is cut to "A" and then to nothing by
  // txtLineMax_Change during the setText above, so the box is empty here and gets 60. OK then
  // stores that 60.
  if (txtLineMax->text().isEmpty()) txtLineMax->setText(QStringLiteral("60"));
  const QString printer = text("PRINTER");
  cboPrinter->setCurrentIndex(-1);  // the enable rule runs for every record
  // A stored driver other than these two words, a blank one included, shows as Palm Serial, and OK
  // then writes the Palm Serial entry's text to the table.
  cboPrinter->setCurrentIndex(is(printer, "BPM") ? kBPM : is(printer, "Datecs") ? kDatecs : kPalmSerial);
  cboContForm->setCurrentIndex(-1);
  cboContForm->setCurrentIndex(is(text("CONTFORM"), "YES") ? 1 : 0);
  const QString feed = text("LINEFEED");
  // "3" selects index 2. The range is tested before the conversion to int, so a huge number never
  // reaches the cast.
  const double n = vb::Val(feed);
  // Values this window never writes (above 9, fractions) show as "1".
  cboLineFeed->setCurrentIndex(n >= 1 && n <= 9 && n == int(n) ? int(n) - 1 : 0);
  // A rate that is not in the list gives -1 and leaves nothing selected; UpdateData then writes
  // the field as an empty string.
  cboBaudRate->setCurrentIndex(cboBaudRate->findText(text("BAUDRATE"), Qt::MatchFixedString | Qt::MatchCaseSensitive));
  cboStdLine2->setCurrentIndex(is(text("STDLINE2"), "Barcode") ? 1 : 0);
  const QString logo = text("LOGO");
  // A stored 3 selects index 3; blank, 5 or 2.5 falls back to the first entry, which is written as
  // 0.
  const double k = vb::Val(logo);
  cboLogo->setCurrentIndex(!logo.isEmpty() && k >= 0 && k <= 4 && k == int(k) ? int(k) : 0);
  const QString style = text("STDSTYLE");
  // The table holds only the first five letters of the style, so the comparison uses the same
  // short forms that UpdateData cuts. Unlike the other fields, an unknown style stays unselected
  // rather than taking a default.
  cboStdStyle->setCurrentIndex(is(style, "Fixed") ? 0 : is(style, "Conti") ? 1 : -1);
  txtCompresChr->setText(text("COMPRESCHR"));
  txtResetChr->setText(text("RESETCHR"));
}

// Baud rate applies to Palm Serial only, the logo to Datecs only and the control codes to BPM
// only. Disabling a box keeps its content, and UpdateData still writes it, so switching drivers
// does not lose the settings of the other one.
void frmPrinter::cboPrinter_Click() {
  // ShowRecord passes through -1 to force a change signal even when the new record has the same
  // driver; that step in between is no choice and is ignored.
  if (cboPrinter->currentIndex() < 0) return;
  Trace("cboPrinter_Click");
  const int p = cboPrinter->currentIndex();
  for (QWidget* w : {static_cast<QWidget*>(lblBaudRate), static_cast<QWidget*>(cboBaudRate)}) w->setEnabled(p == kPalmSerial);
  for (QWidget* w : {static_cast<QWidget*>(lblLogo), static_cast<QWidget*>(cboLogo)}) w->setEnabled(p == kDatecs);
  for (QWidget* w : {static_cast<QWidget*>(lblCompresChr), static_cast<QWidget*>(txtCompresChr),
                     static_cast<QWidget*>(lblResetChr), static_cast<QWidget*>(txtResetChr)})
    w->setEnabled(p == kBPM);
}

// Line feeds matter only on a roll and lines per page only on sheets, so exactly one of the two
// pairs is enabled once a paper choice is made.
void frmPrinter::cboContForm_Click() {
  if (cboContForm->currentIndex() < 0) return;
  Trace("cboContForm_Click");
  const bool roll = cboContForm->currentIndex() == 1;
  lblLineFeed->setEnabled(roll);
  cboLineFeed->setEnabled(roll);
  lblLineMax->setEnabled(!roll);
  txtLineMax->setEnabled(!roll);
}

void frmPrinter::txtLineMax_Change() {
  QString t = txtLineMax->text();
  if (!t.isEmpty() && !t.back().isDigit()) {
    t.chop(1);
    // setText calls this method again before it returns, so the nested call does the next check
    // and the length cut. "60ab" becomes "60a", then "60"; the calls end at a digit or at an empty
    // box.
    txtLineMax->setText(t);
    txtLineMax->setCursorPosition(int(t.size()));
    return;  // the change just made runs this rule again
  }
  editing::CutToLimit(txtLineMax, lineMaxWidth_);
}

// Collects the boxes into field and text pairs and hands them over in a single write, without
// checking whether anything changed.
void frmPrinter::UpdateData() {
  Trace("UpdateData");
  if (!table_.IsOpen()) return;
  // Stores the code in plain number form: "015" goes into the table as "15".
  auto code = [](const QLineEdit* e) { return QString::number(vb::Val(e->text())); };
  // YES, NO, Barcode and None are written as fixed words because ShowRecord compares with them,
  // whatever the lists display. The driver is different: its displayed text is stored, so the
  // Datecs and BPM entries must read exactly as ShowRecord expects, apart from case.
  QList<QPair<QVariant, QString>> values{
      {QStringLiteral("LINEMAX"), txtLineMax->text().trimmed()},
      {QStringLiteral("PRINTER"), cboPrinter->currentText()},
      {QStringLiteral("CONTFORM"), cboContForm->currentIndex() == 1 ? QStringLiteral("YES") : QStringLiteral("NO")},
      {QStringLiteral("LINEFEED"), QString::number(cboLineFeed->currentIndex() + 1)},
      {QStringLiteral("BAUDRATE"), cboBaudRate->currentIndex() >= 0 ? cboBaudRate->currentText().trimmed() : QString()},
      {QStringLiteral("STDLINE2"), cboStdLine2->currentIndex() == 1 ? QStringLiteral("Barcode") : QStringLiteral("None")},
      {QStringLiteral("LOGO"), QString::number(std::max(0, cboLogo->currentIndex()))}};
  // With no style selected the field is left out of the write, so an unknown stored style is not
  // replaced by a guess.
  if (cboStdStyle->currentIndex() >= 0) values.append({QStringLiteral("STDSTYLE"), cboStdStyle->currentText().left(5)});
  values.append({QStringLiteral("COMPRESCHR"), code(txtCompresChr)});
  values.append({QStringLiteral("RESETCHR"), code(txtResetChr)});
  if (!table_.Write(values)) ReportTableError();
}

void frmPrinter::cmdOK_Click() {
  Trace("cmdOK_Click");
  if (cboPrinter->currentIndex() == kDatecs) {
    // Also true for -1, when the stored style was not recognised. The style is changed without
    // asking and then announced, while the paper choice below is changed only after a Yes.
    if (cboStdStyle->currentIndex() != 1) {
      cboStdStyle->setCurrentIndex(1);
      MsgBox(S(23068), vbmsg::vbOKOnly + vbmsg::vbInformation);
    }
    if (cboContForm->currentIndex() != 1 && MsgBox(S(23069), vbmsg::vbYesNo + vbmsg::vbQuestion) == vbmsg::vbYes)
      cboContForm->setCurrentIndex(1);
  }
  // The write must come before cmdCancel_Click, which takes no values from the boxes shown here.
  // It also has to follow the Datecs changes above, or they would not be stored.
  UpdateData();
  cmdCancel_Click();
}
