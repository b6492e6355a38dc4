/*
 * Maps the columns of a data file to the fields of the customer or item table, keeps such mappings
 * as templates and runs the import. Form_Load works in one of two ways: on the kind and file
 * chosen in frmConvert, or in edit mode, where the chosen template supplies them. The lists
 * lstSelected and lstLiteral hold the mapping itself: loading a template fills them, saving and
 * importing read them back. DataFilePath, TablePath and TemplateKind have to be set before a
 * template is saved or an import starts. CheckSaveSettings and CheckOK bring the buttons into line
 * after the lists change.
 */
#include "import/frmImport1.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "forms/HoverHint.h"
#include "forms/ScreenFit.h"
#include "hotsync/MergeFirst.h"
#include "import/ImportEngine.h"
#include "import/ImportTemplate.h"
#include "import/frmConvert.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "platform/UpDown.h"
#include "hhstatus/HHButtons.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/TableSet.h"
#include "storage/TextFile.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace it = ImportTemplate;

namespace {

// The entry for a column that is not imported. It heads lstAvailable, may be added any number of
// times, since Used answers false for it, and takes no literal.
constexpr int kIgnore = 14019;

constexpr basCommon::FormTrace Trace{"frmImport1"};

// Goes from top to bottom, which matters for lstSelected: an entry's place in the list is the
// column it stands for.
QStringList Entries(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

// The highlighted row of a one-choice list, -1 when none.
int Highlighted(const QListWidget* l) {
  // The current row outlives clearSelection, so being current is not enough. Without the
  // isSelected test cmdRemove1_Click could delete a row that no longer shows as highlighted.
  const int r = l->currentRow();
  return r >= 0 && l->item(r)->isSelected() ? r : -1;
}

const char* const kHintAdd = "Adds highlighted field from \u2018Available Fields\u2019 to \u2018Selected Fields\u2019";
const char* const kHintInsert =
    "The \u2018Add\u2019 button changes to \u2018Insert\u2019 when a field other than the last field is selected in the "
    "\u2018Selected Fields\u2019 list.  The field selected in the \u2018Available Fields\u2019 list is then added before "
    "the highlighted \u2018Selected Field\u2019. This also works with other functions such as \u2018AND\u2019 and "
    "calculations.";
const char* const kHintAnd =
    "Allows one field in the import file to populate two or more fields in the output file. For example: the first "
    "field of the import file might be the Customer Number. This Customer Number field could be used as both the "
    "Customer Search field (C_SEARCH) and the Customer Code field (C_CODE) in the Customer file to be loaded to the "
    "Handheld Unit.  In this example, the user would first highlight C_SEARCH from the \u2018Available Fields\u2019 and "
    "press the ADD button to add it to \u2018Selected Fields\u2019.  Next the user would click the AND button, highlight "
    "C_CODE in the \u2018Available Fields\u2019, then press the ADD button.  This will identify the first field in the "
    "import file as the source for both C_SEARCH and C_CODE in the output file.";
const char* const kHintDel = "Deletes a previously saved setting";
const char* const kHintLiteral =
    "Allows a field not available in the import file to be added to the file being built.  For example: an import "
    "customer data file might not include a field identifying customer payment terms.  After highlighting "
    "\u2018C_PAYTERMS\u2019 and selecting \u2018Add Literal\u2019, \u2018COD\u2019 could be entered in the \u2018Add "
    "Literal\u2019 box.";
const char* const kHintRemove = "Removes the highlighted \u2018Selected Field\u2019";
const char* const kHintRemoveAll = "Removes all \u2018Selected Fields\u2019 and \u2018Defined Literals\u2019";
const char* const kHintType =
    "Indicates whether the fields in the file being imported are separated by a comma (CSV), comma with quotes (CSV "
    "Quotes), or tab (TAB).";
const char* const kHintSettings = "Gives the user the option of bringing up previously saved templates";
const char* const kHintAvailable =
    "IGNORE is used when there is a field in the import file that will not be imported The fields in the \u2018Selected "
    "Fields\u2019 window must match the sequential order of the fields in the import file.  If a field in the import "
    "file will not be imported, it must be \u2018ignored\u2019 by selecting \u2018Ignore\u2019 when that field needs to "
    "be defined in the \u2018Selected Fields\u2019 window.  In the sample screen print, for example, the second field "
    "of the import file \u2018Cust.csv\u2019 will be ignored.";
const char* const kHintStartLine =
    "Gives the user the option of importing files without starting from line 1 of the text.  For example: if the "
    "first line of the imported file is the column descriptions rather than actual customer information, this allows "
    "the user to start from line 2 and keep the column descriptions from being imported as a customer record.";

}  // namespace

// Returns a reference to one shared function, so an assignment to InputBox() replaces the prompt
// for later calls. The dialog gives an empty text when it is cancelled, which cmdLiteral_Click
// takes as the sign to stop.
std::function<QString(const QString&)>& frmImport1::InputBox() {
  static std::function<QString(const QString&)> box = [](const QString& prompt) {
    return QInputDialog::getText(nullptr, LoadResString(101), prompt);
  };
  return box;
}

frmImport1::frmImport1() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMouseTracking(true);
  lblSettings = forms::NewControl<QLabel>(this, "lblSettings", 14025);
  cboSettings = forms::NewSettingsList(this, "cboSettings");
  frType = forms::NewControl<QGroupBox>(this, "frType", 14026);
  optCSVQ = forms::NewControl<QRadioButton>(frType, "optCSVQ", 14042);
  optCSV = forms::NewControl<QRadioButton>(frType, "optCSV", 14014);
  optTAB = forms::NewControl<QRadioButton>(frType, "optTAB", 14015);
  lblStartLine = forms::NewControl<QLabel>(this, "lblStartLine", 14027);
  txtStartLine = forms::NewControl<QLineEdit>(this, "txtStartLine");
  txtStartLine->setAlignment(Qt::AlignCenter);
  UpDown1 = forms::NewControl<UpDown>(this, "UpDown1");
  UpDown1->SetBuddy(txtStartLine);
  UpDown1->SetRange(1, 32767);  // the start line is a 16-bit number
  cmdDelSettings = forms::NewControl<QPushButton>(this, "cmdDelSettings", 14029);
  cmdSaveSettings = forms::NewControl<QPushButton>(this, "cmdSaveSettings", 14028);
  // The button stays hidden and shares its place with cmdDelSettings. Saving is started from
  // cmdOK_Click, and from Form_Load when a template is repaired.
  cmdSaveSettings->hide();
  lblPreview = forms::NewControl<QLabel>(this, "lblPreview", 14031);
  rtbText = forms::NewControl<QTextEdit>(this, "rtbText");
  rtbText->setReadOnly(true);
  rtbText->setLineWrapMode(QTextEdit::NoWrap);
  lblAvailable = forms::NewControl<QLabel>(this, "lblAvailable", 14032);
  lstAvailable = forms::NewControl<QListWidget>(this, "lstAvailable");
  // Several fields can be highlighted at once, which is why cmdAdd1_Click and cmdLiteral_Click
  // walk through the whole list. The other two lists are read through Highlighted, which expects a
  // single choice.
  lstAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cmdAdd1 = forms::NewControl<QPushButton>(this, "cmdAdd1", 14034);
  cmdRemove1 = forms::NewControl<QPushButton>(this, "cmdRemove1", 14035);
  cmdRemoveAll = forms::NewControl<QPushButton>(this, "cmdRemoveAll", 14036);
  cmdAnd = forms::NewControl<QPushButton>(this, "cmdAnd", 14037);
  cmdLiteral = forms::NewControl<QPushButton>(this, "cmdLiteral", 14038);
  lblSelected = forms::NewControl<QLabel>(this, "lblSelected", 14033);
  lstSelected = forms::NewControl<QListWidget>(this, "lstSelected");
  lblLiteral = forms::NewControl<QLabel>(this, "lblLiteral", 14039);
  lstLiteral = forms::NewControl<QListWidget>(this, "lstLiteral");
  lblHelp = forms::NewHintLabel(this, "lblHelp");
  lblProgress = forms::NewControl<QLabel>(this, "lblProgress", 14030);
  pgbProgress = forms::NewControl<QProgressBar>(this, "pgbProgress");
  pgbProgress->setTextVisible(false);
  lblProgress->hide();
  pgbProgress->hide();
  cmdOK = forms::NewControl<QPushButton>(this, "cmdOK", 14040);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewControl<QPushButton>(this, "cmdCancel", 14041);
  cmdHelp = forms::NewControl<QPushButton>(this, "cmdHelp", 8041);
  // The order counts: WatchHints grows the hint box and the window from the places set here.
  PlaceControls();
  ConnectControls();
  WatchHints();
}

void frmImport1::PlaceControls() {
  // Places in twips: a narrow left column, the preview at the top right,
  // the lists and their buttons below, the hint, then the bottom row. The
  // window is wider than its first design (7665): at that width the AND
  // hint takes ten lines, and a box that holds them leaves the window too
  // high for a 1 920 x 1 080 screen at twice the scale; the preview and the
  // lists take the room.
  screen::Place(lblSettings, 120, 120, 1935, 255);
  screen::Place(cboSettings, 120, 390, 1935, 315);
  screen::Place(frType, 120, 840, 1935, 1215);
  screen::Place(optCSVQ, 120, 270, 1695, 285);
  screen::Place(optCSV, 120, 570, 1695, 285);
  screen::Place(optTAB, 120, 870, 1695, 285);
  screen::Place(lblStartLine, 120, 2160, 1935, 255);
  // The arrows end the box at the column's right edge.
  screen::Place(txtStartLine, 120, 2430, 1680, 315);
  // The box ends at 120 + 1680 = 1800, where the arrows start, and 1800 + 255 = 2055 is also the
  // column's edge, 120 + 1935.
  screen::Place(UpDown1, 1800, 2430, 255, 315);
  screen::Place(cmdDelSettings, 120, 2880, 1935, 375);
  screen::Place(cmdSaveSettings, 120, 2880, 1935, 375);
  screen::Place(lblPreview, 2235, 120, 6390, 255);
  screen::Place(rtbText, 2235, 390, 6390, 2865);
  // On a low screen the preview gives height, down to a few lines.
  forms::GivesHeight(rtbText, 1200);
  screen::Place(lblAvailable, 120, 3390, 2655, 255);
  screen::Place(lstAvailable, 120, 3660, 2655, 1935);
  screen::Place(cmdAdd1, 2895, 3660, 1515, 345);
  screen::Place(cmdRemove1, 2895, 4050, 1515, 345);
  screen::Place(cmdRemoveAll, 2895, 4440, 1515, 345);
  screen::Place(cmdAnd, 2895, 4830, 1515, 345);
  screen::Place(cmdLiteral, 2895, 5220, 1515, 345);
  screen::Place(lblSelected, 4530, 3390, 4095, 255);
  screen::Place(lstSelected, 4530, 3660, 4095, 1035);
  screen::Place(lblLiteral, 4530, 4740, 4095, 255);
  screen::Place(lstLiteral, 4530, 5010, 4095, 585);
  // Both columns of lists end at 5595 (3660 + 1935 and 5010 + 585), just above this box. Its right
  // edge, 120 + 8505 = 8625, is shared with the preview, the right-hand lists and the Help button,
  // and leaves a margin of 120 in the window's 8745.
  screen::Place(lblHelp, 120, 5700, 8505, 735);
  screen::Place(lblProgress, 120, 6600, 855, 255);
  screen::Place(pgbProgress, 975, 6570, 2895, 315);
  screen::Place(cmdOK, 5130, 6540, 1095, 375);
  screen::Place(cmdCancel, 6330, 6540, 1095, 375);
  screen::Place(cmdHelp, 7530, 6540, 1095, 375);
  setFixedSize(screen::ToPixels(8745), screen::ToPixels(7080));
}

void frmImport1::ConnectControls() {
  // activated comes only from a choice by the operator. Setting the index or the text in code
  // loads no template, so Form_Load calls the handler itself where it wants one loaded.
  connect(cboSettings, qOverload<int>(&QComboBox::activated), this, [this] { cboSettings_Click(); });
  connect(cboSettings, &QComboBox::editTextChanged, this, [this] { CheckSaveSettings(); });
  connect(cmdDelSettings, &QPushButton::clicked, this, &frmImport1::cmdDelSettings_Click);
  connect(cmdSaveSettings, &QPushButton::clicked, this, &frmImport1::cmdSaveSettings_Click);
  connect(cmdAdd1, &QPushButton::clicked, this, &frmImport1::cmdAdd1_Click);
  connect(cmdAnd, &QPushButton::clicked, this, &frmImport1::cmdAnd_Click);
  connect(cmdLiteral, &QPushButton::clicked, this, &frmImport1::cmdLiteral_Click);
  connect(cmdRemove1, &QPushButton::clicked, this, &frmImport1::cmdRemove1_Click);
  connect(cmdRemoveAll, &QPushButton::clicked, this, &frmImport1::cmdRemoveAll_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmImport1::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmImport1::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmImport1::cmdHelp_Click);
  connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { cmdAdd1_Click(); });
  connect(lstAvailable, &QListWidget::itemSelectionChanged, this,
          [this] { cmdLiteral->setEnabled(!lstAvailable->selectedItems().isEmpty()); });
  connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] { cmdRemove1_Click(); });
  connect(lstLiteral, &QListWidget::itemDoubleClicked, this, [this] { cmdRemove1_Click(); });
  // The two lists share one highlight: a click in one clears the other, so that cmdRemove1_Click
  // deletes a single entry. CheckOK then chooses between "Add" and "Insert" for the row clicked.
  connect(lstSelected, &QListWidget::itemClicked, this, [this] {
    lstLiteral->clearSelection();
    CheckOK();
  });
  connect(lstLiteral, &QListWidget::itemClicked, this, [this] {
    lstSelected->clearSelection();
    // With no row of lstSelected highlighted, the next field goes to the end of the list, so the
    // caption is "Add" again.
    cmdAdd1->setText(LoadResString(14034));
  });
  SetCancelButton(cmdCancel);
}

void frmImport1::WatchHints() {
  auto* hints = new forms::HoverHint(lblHelp, this);
  hints->Watch({cmdAdd1, cmdAnd, cmdDelSettings, cmdLiteral, cmdRemove1, cmdRemoveAll, frType, lblSettings,
                lstAvailable, txtStartLine},
               [this](const QObject* w) { return HintOf(w); });
  hints->SetDefault(110);
  // The box holds the longest hint whole (Insert's too), the window growing
  // with it.
  if (forms::GrowHintToTexts(lblHelp, hints->Hints() << QString::fromUtf8(kHintInsert)) > 0) FitHeightToControls();
}

frmImport1::~frmImport1() = default;

// In edit mode the kind and the data file come from the template and its request; otherwise they
// come from frmConvert, which then has to be loaded.
bool frmImport1::EditMode() const { return request_.EditTemplateMode || request_.FromConfigurator; }

bool frmImport1::CurrentKind(int* kind) const {
  if (EditMode()) {
    // When both kinds are listed, TemplateKind stays empty until a template with a known extension
    // is chosen. Until then no kind is known, and TemplatePath gives no path to save under.
    if (TemplateKind.isEmpty()) return false;
    *kind = int(TemplateKind == QLatin1String("Cust") ? it::Kind::Customers : it::Kind::Items);
    return true;
  }
  const frmConvert* c = forms::Find<frmConvert>();
  if (!c || !(c->ChosenKind() >= 0)) return false;
  *kind = c->ChosenKind();
  return true;
}

// TablePath has to be set before the call, because the field names are read from that table.
void frmImport1::FillAvailable() {
  lstAvailable->clear();
  lstAvailable->addItem(LoadResString(kIgnore));
  QStringList names;
  import::ImportEngine::FieldNames(TablePath, &names);
  lstAvailable->addItems(names);
}

// Shows the data file in the preview and tells whether it could be read. An empty name, a file
// that does not open and an error halfway through count alike: the preview is emptied, even of
// lines already read, and the message appears.
bool frmImport1::ShowDataFile() {
  const QString name = basCommon::GetFileName(DataFilePath);
  // The lines go straight into the text shown, one at a time.
  QString text;
  bool ok = !name.isEmpty();
  if (ok) {
    textfile::DataLineReader in(files::Find(DataFilePath));
    ok = in.Open();
    QString line;
    // first turns false in the loop's own step, so a line break goes between two lines and not
    // after the last one.
    for (bool first = true; ok && in.Next(&line); first = false) {
      if (!first) text += QLatin1Char('\n');
      text += line;
    }
    ok = ok && !in.Failed();
  }
  rtbText->setPlainText(ok ? text : QString());
  lblPreview->setText(LoadResString(14031) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name));
  if (!ok) {
    // Set before the message shows, since focusInEvent unloads the window if it gets the focus
    // while this is true. Form_Load reads it too, and then leaves out the guess at the delimiter.
    DataFileUnreadable = true;
    basCommon::ShowMessage(LoadResString(14043), basCommon::MsgIcon::Exclamation);
  }
  return ok;
}

bool frmImport1::GuessDelimiter() {
  // The separators are plain ASCII, which reads alike in every encoding a
  // data file may have: the raw lines decide, and only up to the first
  // line that does.
  textfile::LineReader in(files::Find(DataFilePath));
  QByteArrayView l;
  while (in.IsOpen() && in.Next(&l)) {
    // Tested first, because a line with a quote and a comma side by side also holds a plain comma.
    // "Smith","12" chooses CSV Quotes, while 100,Smith chooses CSV. A tab decides only in a line
    // without any comma, and a line with none of the three passes the decision to the next.
    if (l.contains(QByteArrayView("\","))) {
      optCSVQ->setChecked(true);
      return true;
    }
    if (l.contains(',')) {
      optCSV->setChecked(true);
      return true;
    }
    if (l.contains('\t')) {
      optTAB->setChecked(true);
      return true;
    }
  }
  // Reached when no line has a separator, as in an empty file or one with a single column.
  // Form_Load then closes the window.
  basCommon::ShowMessage(LoadResString(14023), basCommon::MsgIcon::Critical);
  return false;
}

void frmImport1::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  request_ = forms::TakeRequest<Request>(Name());
  Move((screen::Width() - Width()) / 2, int((screen::Height() - Height()) * 0.8 / 2));
  KeepOnScreen(this);
  LoadTagCaptions();
  cboSettings->clear();
  if (EditMode()) {
    // The names keep their extension here, because with both kinds in one list only the extension
    // tells which table a template fills.
    cboSettings->addItems(it::List(storage::Folders().ImportTemplatePath, it::Kind::Customers, true) +
                          it::List(storage::Folders().ImportTemplatePath, it::Kind::Items, true));
    setWindowTitle(LoadResString(14062));
    const bool cust = request_.ImportCustOnly, itemOnly = request_.ImportItemOnly;
    if (cust || itemOnly) {
      const it::Kind k = cust ? it::Kind::Customers : it::Kind::Items;
      // With one kind asked for, the mixed list is replaced by that kind's names without
      // extension. If both flags are set, customers win, here as in cboSettings_Click.
      cboSettings->clear();
      TablePath = storage::Folders().DBFPath + it::TableOf(k);
      TemplateKind = cust ? QStringLiteral("Cust") : QStringLiteral("Item");
      cboSettings->addItems(it::List(storage::Folders().ImportTemplatePath, k, false));
      FillAvailable();
    }
  } else {
    const frmConvert* c = forms::Find<frmConvert>();
    const QString file = c ? c->SelectedFile() : QString();
    // Without a chosen file the path is empty, and ShowDataFile reports the file as unreadable.
    DataFilePath = it::DataFilePath(storage::Folders().DataInPath, file);
    ShowDataFile();
    // Customers is only a fallback value: k is used below only when a kind has been chosen.
    const it::Kind k = c && c->ChosenKind() == int(it::Kind::Items) ? it::Kind::Items : it::Kind::Customers;
    if (c && c->ChosenKind() >= 0) {
      TablePath = storage::Folders().DBFPath + it::TableOf(k);
      cboSettings->addItems(it::List(storage::Folders().ImportTemplatePath, k, false));
      FillAvailable();
    } else {
      // Without a kind there is no table to read field names from.
      lstAvailable->addItem(LoadResString(kIgnore));
    }
    setWindowTitle(LoadResString(14024) + QLatin1Char(' ') + file);
  }
  // Filling an empty list can make its first entry current. The choice and the text are cleared,
  // because cmdOK_Click saves the settings under whatever name stands there.
  cboSettings->setCurrentIndex(-1);
  cboSettings->setEditText(QString());
  forms::SetProgramIcon(this);
  lblHelp->setText(LoadResString(110));
  PaintHelpButton(this, cmdHelp);
  cmdLiteral->setEnabled(false);
  cmdAnd->setEnabled(false);
  cmdOK->setEnabled(false);
  txtStartLine->setText(QStringLiteral("1"));

  // Only a data file that could be read is searched for its delimiter; in edit mode the template
  // brings its own. When the search fails, cmdCancel_Click unloads this window and frmConvert, so
  // nothing further may run here.
  if (!EditMode() && !DataFileUnreadable && !GuessDelimiter()) {
    cmdCancel_Click();
    return;
  }
  DataFileUnreadable = false;
  // The repair pass: choosing the template fills the lists, and saving writes it again. Outside
  // edit mode cboSettings_Click leaves DataFilePath alone, so the template now names the file
  // picked in frmConvert. The window is not brought to the front, as frmConvert unloads it at
  // once.
  if (request_.FromQCResults) {
    if (forms::SelectComboText(cboSettings, forms::QCViewTemplateName(request_.QCViewTarget))) cboSettings_Click();
    cmdSaveSettings_Click();
  } else {
    BringToFront(this);
  }
}

// Gives the template file for a name in the settings box, or an empty text when the name is no
// plain file name or a kind is needed and not known. For writing, FileNameFor adds the extension
// where it is missing. For reading, a name from the mixed list already has it ("Main.cst"), while
// a name from a list of one kind gets it added ("Main" becomes "Main.cst"). Callers have to test
// for the empty result.
QString frmImport1::TemplatePath(const QString& name, bool forWriting) const {
  using namespace basCommon;
  int kind = 0;
  const bool both = EditMode() && !request_.ImportCustOnly && !request_.ImportItemOnly;
  QString file;
  if (forWriting) {
    if (CurrentKind(&kind)) file = it::FileNameFor(name, it::Kind(kind));
  } else if (both) {
    file = files::IsValidTypedName(name) ? name : QString();
  } else if (CurrentKind(&kind) && files::IsValidTypedName(name)) {
    file = name + it::Extension(it::Kind(kind));
  }
  return file.isEmpty() ? QString() : files::Join(storage::Folders().ImportTemplatePath, file);
}

void frmImport1::cboSettings_Click() {
  using namespace basCommon;
  Trace("cboSettings_Click");
  const QString name = cboSettings->currentText();
  if (name.isEmpty()) return;
  // The kind has to be set before TemplatePath is asked, which depends on it when only one kind is
  // listed. With both listed, the later save needs it.
  if (EditMode()) {
    if (request_.ImportCustOnly) TemplateKind = QStringLiteral("Cust");
    else if (request_.ImportItemOnly) TemplateKind = QStringLiteral("Item");
    else {
      it::Kind k;
      if (it::KindOfFile(name, &k)) {
        TablePath = storage::Folders().DBFPath + it::TableOf(k);
        TemplateKind = k == it::Kind::Customers ? QStringLiteral("Cust") : QStringLiteral("Item");
      }
    }
  }
  const QString path = TemplatePath(name, false);
  // An empty path gives a Read with opened false, the same as a file that cannot be read.
  const it::Read r = path.isEmpty() ? it::Read() : it::ReadFile(path);
  // In edit mode the template decides which data file is previewed. Otherwise the file chosen in
  // frmConvert stays, whatever the template names.
  if (EditMode()) {
    DataFilePath = it::DataFilePath(storage::Folders().DataInPath, r.dataFile);
    ShowDataFile();
    if (!request_.ImportCustOnly && !request_.ImportItemOnly) FillAvailable();
  }
  if (!r.opened) return;
  // Comes after the test of opened, so a template that cannot be read leaves the present lists as
  // they are. Without the clearing, the new entries would be added to the old ones.
  cmdRemoveAll_Click();
  if (r.hasDelimiter) {
    // ReadFile stores the string table's own word, so == is enough, and what is neither of the
    // first two can only be the TAB word.
    if (r.delimiter == LoadResString(14042)) optCSVQ->setChecked(true);
    else if (r.delimiter == LoadResString(14014)) optCSV->setChecked(true);
    else optTAB->setChecked(true);
  }
  if (r.hasStartLine) txtStartLine->setText(r.startLine);
  lstSelected->addItems(r.fields);
  lstLiteral->addItems(r.literals);
  // A template without its closing mark shows what was found, but OK and AND stay off, as
  // cmdRemoveAll_Click left them.
  if (!r.complete) return;
  CheckSaveSettings();
  CheckOK();
}

// Saves the two lists, the delimiter and the start line under the name in the settings box. It
// also runs from cmdOK_Click and from the repair pass; a failure is shown to the operator but not
// returned, so the caller goes on in either case.
void frmImport1::cmdSaveSettings_Click() {
  using namespace basCommon;
  Trace("cmdSaveSettings_Click");
  const QString name = cboSettings->currentText();
  if (name.isEmpty()) {
    ShowMessage(LoadResString(14022), MsgIcon::Exclamation);
    cboSettings->setFocus();
    return;
  }
  if (lstSelected->count() == 0 && lstLiteral->count() == 0) {
    ShowMessage(LoadResString(14021), MsgIcon::Exclamation);
    lstAvailable->setFocus();
    return;
  }
  const QString path = TemplatePath(name, true);
  if (path.isEmpty()) {
    ShowMessage(LoadResString(46055) + QStringLiteral("\n\n") + name, MsgIcon::Exclamation);
    return;
  }
  // Case is ignored, as it is when the file is written: "main" rewrites the file of "Main" and so
  // needs no second entry.
  bool listed = false;
  for (int k = 0; k < cboSettings->count() && !listed; ++k)
    listed = cboSettings->itemText(k).compare(name, Qt::CaseInsensitive) == 0;
  if (!listed) {
    cboSettings->insertItem(0, name);
    // Makes the new entry the current one, which cmdDelSettings_Click requires before it deletes a
    // template.
    cboSettings->setCurrentIndex(0);
  }
  it::Content c;
  // The full path may go in here, because ImportTemplate::Lines reduces it to the file name.
  c.dataFile = DataFilePath;
  if (optCSVQ->isChecked()) c.delimiter = LoadResString(14042);
  else if (optCSV->isChecked()) c.delimiter = LoadResString(14014);
  else if (optTAB->isChecked()) c.delimiter = LoadResString(14015);
  c.startLine = txtStartLine->text();
  c.fields = Entries(lstSelected);
  c.literals = Entries(lstLiteral);
  QString error;
  // TemplatePath has already settled the extension, so the name is taken from the path and not
  // from the box.
  if (!it::Write(storage::Folders().ImportTemplatePath, basCommon::GetFileName(path), c, &error))
    ShowMessage(LoadResString(46056) + QLatin1Char(' ') + name + QStringLiteral("\n\n") + error, MsgIcon::Exclamation);
}

void frmImport1::cmdDelSettings_Click() {
  Trace("cmdDelSettings_Click");
  // Only a listed template is deleted, never a typed text.
  const int i = cboSettings->currentIndex();
  const QString name = cboSettings->currentText();
  // Typing in the box can leave currentIndex on the row chosen last, so the row's own text has to
  // match as well.
  if (i < 0 || cboSettings->itemText(i) != name) return;
  const QString path = TemplatePath(name, false);
  // If the file stays, its entry and the lists stay too.
  if (path.isEmpty() || !it::Remove(storage::Folders().ImportTemplatePath, basCommon::GetFileName(path), nullptr))
    return;
  cboSettings->removeItem(i);
  cboSettings->setCurrentIndex(-1);
  cboSettings->setEditText(QString());
  cmdRemoveAll_Click();
}

// Tells whether a field already has a source, so that it is not filled twice. A joined entry is
// taken apart: "C_SEARCH; C_CODE" uses both fields. Of a literal only the part before the first "
// = " counts, so "C_PAYTERMS = COD" uses C_PAYTERMS, whatever the value contains. Whole names are
// compared, so a name that is merely part of a longer one is not found.
bool frmImport1::Used(const QString& field) const {
  if (field.compare(LoadResString(kIgnore), Qt::CaseInsensitive) == 0) return false;
  for (const QString& e : Entries(lstSelected))
    for (const QString& piece : e.split(QStringLiteral("; ")))
      if (piece.trimmed().compare(field, Qt::CaseInsensitive) == 0) return true;
  for (const QString& l : Entries(lstLiteral))
    if (l.section(QStringLiteral(" = "), 0, 0).trimmed().compare(field, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void frmImport1::cmdAdd1_Click() {
  Trace("cmdAdd1_Click");
  for (int a = 0; a < lstAvailable->count(); ++a) {
    QListWidgetItem* item = lstAvailable->item(a);
    if (!item->isSelected()) continue;
    const QString field = item->text();
    if (!Used(field)) {
      // Looked up again for every field, because the step before may have added a row and moved
      // the highlight.
      const int h = Highlighted(lstSelected);
      // Completes what cmdAnd_Click began: the row already ends in "; ", so "C_SEARCH; " becomes
      // "C_SEARCH; C_CODE". Only the first field is joined; further highlighted ones become
      // entries of their own.
      if (AndPending && lstSelected->count() > 0) {
        AndPending = false;
        cmdAnd->setEnabled(true);
        QListWidgetItem* target = lstSelected->item(h >= 0 ? h : lstSelected->count() - 1);
        target->setText(target->text() + field);
      } else {
        // With nothing left to join, a pending AND ends with a plain add.
        AndPending = false;
        if (h < 0) {
          lstSelected->addItem(field);
        } else if (h == lstSelected->count() - 1) {
          // The highlight moves on to the new last row, so the next field is again appended: with
          // A highlighted as the only row, adding B and C gives A, B, C.
          lstSelected->addItem(field);
          lstSelected->setCurrentRow(lstSelected->count() - 1);
        } else {
          // The new entry takes the place of the highlighted row, which moves down with those
          // after it, and it takes the highlight too. This is the case in which CheckOK names the
          // button "Insert".
          lstSelected->insertItem(h, field);
          lstSelected->setCurrentRow(h);
        }
      }
    }
    // Also reached for a field that is already in use: it is passed over without a message and
    // loses its highlight.
    item->setSelected(false);
  }
  cmdLiteral->setEnabled(false);
  CheckSaveSettings();
  CheckOK();
}

// Adds the separator at once and leaves the field to the next cmdAdd1_Click. The target is the
// highlighted row or, without one, the last. The button goes off until then, so that a second
// press cannot add another separator.
void frmImport1::cmdAnd_Click() {
  Trace("cmdAnd_Click");
  if (lstSelected->count() == 0) return;
  const int h = Highlighted(lstSelected);
  QListWidgetItem* target = lstSelected->item(h >= 0 ? h : lstSelected->count() - 1);
  target->setText(target->text() + QStringLiteral("; "));
  AndPending = true;
  cmdAnd->setEnabled(false);
}

void frmImport1::cmdLiteral_Click() {
  Trace("cmdLiteral_Click");
  for (int a = 0; a < lstAvailable->count(); ++a) {
    QListWidgetItem* item = lstAvailable->item(a);
    if (!item->isSelected()) continue;
    const QString field = item->text();
    // Ignore names no field of the table, so it cannot take a value.
    if (Used(field) || field.compare(LoadResString(kIgnore), Qt::CaseInsensitive) == 0) continue;
    const QString answer = InputBox()(LoadResString(14020) + QLatin1Char(' ') + field);
    // An empty answer ends the whole round, not just this field. Literals entered before it stay
    // in the list.
    if (answer.isEmpty()) return;
    // The same form that Used takes apart and the template file holds: C_PAYTERMS with the answer
    // COD becomes "C_PAYTERMS = COD".
    lstLiteral->addItem(field + QStringLiteral(" = ") + answer);
    item->setSelected(false);
  }
  CheckSaveSettings();
  CheckOK();
}

void frmImport1::cmdRemove1_Click() {
  Trace("cmdRemove1_Click");
  const int s = Highlighted(lstSelected);
  // takeItem hands the row over to the caller, so it has to be deleted here.
  if (s >= 0) delete lstSelected->takeItem(s);
  const int l = Highlighted(lstLiteral);
  if (l >= 0) delete lstLiteral->takeItem(l);
  // After a removal a neighbouring row can become the current one. Clearing the highlight keeps a
  // second press from deleting that row unasked.
  lstSelected->clearSelection();
  lstLiteral->clearSelection();
  CheckSaveSettings();
  CheckOK();
}

// Besides its button, this serves cboSettings_Click before a template is filled in and
// cmdDelSettings_Click after a deletion. It sets the buttons for empty lists itself, so neither
// has to call CheckOK for that.
void frmImport1::cmdRemoveAll_Click() {
  Trace("cmdRemoveAll_Click");
  lstSelected->clear();
  lstLiteral->clear();
  cmdAdd1->setText(LoadResString(14034));
  cmdAnd->setEnabled(false);
  cmdOK->setEnabled(false);
}

// Sets the AND button and nothing else: it is off while both lists are empty, and while an AND
// still waits for its field. With literals alone it is on, and cmdAnd_Click itself then returns
// without a change.
void frmImport1::CheckSaveSettings() {
  Trace("CheckSaveSettings");
  const bool empty = lstSelected->count() == 0 && lstLiteral->count() == 0;
  cmdAnd->setEnabled(!empty && !AndPending);
}

void frmImport1::CheckOK() {
  Trace("CheckOK");
  cmdOK->setEnabled(lstSelected->count() > 0 || lstLiteral->count() > 0);
  const int h = Highlighted(lstSelected);
  // The caption follows what cmdAdd1_Click will do. With three rows, highlighting the first or
  // second gives "Insert" (14059); the third, or none, gives "Add" (14034).
  cmdAdd1->setText(LoadResString(h >= 0 && h < lstSelected->count() - 1 ? 14059 : 14034));
}

void frmImport1::SetButtonsEnabled(bool enabled) {
  cmdOK->setEnabled(enabled);
  cmdCancel->setEnabled(enabled);
}

void frmImport1::cmdOK_Click() {
  using namespace basCommon;
  Trace("cmdOK_Click");
  // The window may be gone after the pause or after the import. Alive is asked at both places, and
  // the rest must not run without the window.
  FormHold hold(this);
  // The settings are saved before the question below, so in edit mode they are kept even when the
  // operator does not want to import now. Any answer but Yes closes the window.
  if (!cboSettings->currentText().isEmpty()) cmdSaveSettings_Click();
  if (EditMode() && MsgBox(LoadResString(14063), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) {
    cmdCancel_Click();
    return;
  }
  // Both buttons are off while the import runs, so that it cannot be started a second time or
  // cancelled by a click.
  SetButtonsEnabled(false);
  if (!import::ImportEngine::CountLines(DataFilePath, &LineTotal)) {
    ShowMessage(LoadResString(14065), MsgIcon::Exclamation);
    cmdCancel->setEnabled(true);
    return;
  }
  pgbProgress->setRange(0, 101);
  pgbProgress->setValue(0);
  lblProgress->show();
  pgbProgress->show();
  Pause(0.2);
  if (!hold.Alive()) return;

  import::ImportSettings s;
  s.tablePath = TablePath;
  s.dataFilePath = DataFilePath;
  // Tab is also the value when no option is checked.
  s.delimiter = optCSVQ->isChecked() ? import::Delimiter::CsvQuotes
                : optCSV->isChecked() ? import::Delimiter::Csv
                                      : import::Delimiter::Tab;
  s.startLine = txtStartLine->text();
  s.fields = Entries(lstSelected);
  s.literals = Entries(lstLiteral);
  s.lineTotal = LineTotal;
  s.progress = [this](int v) { pgbProgress->setValue(v); };
  s.merged = mergefirst::Shown();
  // The engine is a member only while it works: cmdCancel_Click looks at engine_ to decide whether
  // files need closing. ImportMismatch has to be copied before reset destroys the engine.
  engine_ = std::make_unique<import::ImportEngine>(s);
  ShowReport(engine_->ImportDataFile());
  ImportMismatch = engine_->ImportMismatch;
  engine_.reset();
  if (!hold.Alive()) return;

  cmdCancel->setEnabled(true);
  // After a mismatch the window stays open with its lists as they were. Otherwise the import is
  // finished, and cmdCancel_Click closes this window and frmConvert.
  if (ImportMismatch) {
    ImportMismatch = false;
    lblProgress->hide();
    pgbProgress->hide();
    return;
  }
  cmdCancel_Click();
}

void frmImport1::ShowReport(const import::Report& report) {
  // The summary is brought up to date before the message, which may hold the operator up. It is
  // left alone when no table was replaced.
  if (report.tableReplaced) basCommon::ShowSystemSummary();
  if (!report.text.isEmpty()) basCommon::ShowMessage(report.text, report.icon);
}

// The common way out: for the button, for a finished import, for a declined question and for a
// data file without a delimiter. frmConvert goes first, since its choices are no longer needed
// once the editor closes.
void frmImport1::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  // Only the engine's own files: other windows' tables stay open.
  if (engine_) engine_->CloseFiles();
  forms::Unload(QString::fromLatin1(frmConvert::kName));
  Unload();
}

void frmImport1::cmdHelp_Click() { basCommon::ShowHelpTopic(QStringLiteral("Setup_Import.htm")); }

void frmImport1::Form_Unload(int&) { forms::EndChildWait(); }

void frmImport1::focusInEvent(QFocusEvent* event) {
  Form::focusInEvent(event);
  // Closes a window whose data file could not be read, as soon as the focus comes to it while the
  // flag is still set.
  if (DataFileUnreadable) Unload();
}

QString frmImport1::HintOf(const QObject* watched) const {
  const char* hint = nullptr;
  // The Add button has two hints, and its present caption decides between them, so the hint
  // changes together with what the button does.
  if (watched == cmdAdd1) hint = cmdAdd1->text() == LoadResString(14059) ? kHintInsert : kHintAdd;
  else if (watched == cmdAnd) hint = kHintAnd;
  else if (watched == cmdDelSettings) hint = kHintDel;
  else if (watched == cmdLiteral) hint = kHintLiteral;
  else if (watched == cmdRemove1) hint = kHintRemove;
  else if (watched == cmdRemoveAll) hint = kHintRemoveAll;
  else if (watched == frType) hint = kHintType;
  else if (watched == lblSettings) hint = kHintSettings;
  else if (watched == lstAvailable) hint = kHintAvailable;
  else if (watched == txtStartLine) hint = kHintStartLine;
  // The texts hold typographic quotes and so are read as UTF-8. A control without a hint gives an
  // empty text.
  return hint ? QString::fromUtf8(hint) : QString();
}

// Makes both windows known to forms; frmConvert::cmdOK_Click, for one, loads the editor by its
// name.
void RegisterImportWindows() {
  forms::Register<frmImport1>();
  forms::Register<frmConvert>();
}
