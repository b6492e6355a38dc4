/*
 * Lets the operator pick a table kind and a data file, and hands over to the import editor
 * frmImport1. Form_Load takes the request, makes sure that DataIn exists, lists its files and, in
 * repair mode, sets the kind from the template's extension. CheckOK enables OK once both choices
 * are made. The editor finds this window and reads ChosenKind and SelectedFile from it, not only
 * at its start but also when it saves a template, so the window stays loaded while the editor
 * works.
 */
#include "import/frmConvert.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/FormsState.h"
#include "forms/HTMLHelp.h"
#include "import/frmImport1.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"

namespace {

constexpr basCommon::FormTrace Trace{"frmConvert"};

// %1: the import folder.
const char* const kInstructions =
    "1. Select the Table to be loaded: for example, select \u2018Customers\u2019.    2. Select the input data file: the "
    "files in %1 are listed in the \u2018Select File\u2019 Window. For example, highlight \u2018KEMCUST.TXT\u2019.    "
    "3. Once you have selected the Table to be loaded and highlighted the input data file you want to import, click "
    "the \u2018OK\u2019 button to go to the next step of the import process.";

// The instructions name the folder the files come from. Its path is the
// operator's own and can be longer than a line: it wraps at its "/" (or
// anywhere in a part wider than the box) and shows whole, the box growing
// to its lines and the buttons moving down, as Setup PC's hint box does
// (a window then lower than its screen gives up height as it shows,
// forms/ScreenFit.h).
void ShowInstructions(QLabel* label, const QString& folder, std::initializer_list<QWidget*> below) {
  const QString path = basCommon::FolderShown(folder);
  // The path goes in with a single arg call, so a "%1" inside a folder name is not replaced in its
  // turn.
  const QString text = QString::fromUtf8(kInstructions)
                           .arg(forms::BreakablePath(path, QFontMetrics(label->font()), forms::TextRoom(label)));
  label->setText(text);
  label->setToolTip(QString());
  forms::GrowHintToTexts(label, {text}, below);
}

}  // namespace

frmConvert::frmConvert() : Form(QString::fromLatin1(kName)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Tag = QStringLiteral("5032");
  frTables = forms::NewControl<QGroupBox>(this, "frTables", 5029);
  lblOption = forms::NewControl<QLabel>(frTables, "lblOption", 5004);
  QFont bold = lblOption->font();
  bold.setBold(true);
  lblOption->setFont(bold);
  optCustomer = forms::NewControl<QRadioButton>(frTables, "optCustomer", 5005);
  optItem = forms::NewControl<QRadioButton>(frTables, "optItem", 5008);
  frFiles = forms::NewControl<QGroupBox>(this, "frFiles", 5031);
  filFiles = forms::NewControl<QListWidget>(frFiles, "filFiles");
  cmdOK = forms::NewControl<QPushButton>(this, "cmdOK", 5018);
  cmdOK->setDefault(true);
  cmdCancel = forms::NewControl<QPushButton>(this, "cmdCancel", 5019);
  cmdHelp = forms::NewControl<QPushButton>(this, "cmdHelp", 8041);
  lblHelp = forms::NewHintLabel(this, "lblHelp");

  // The controls inside a frame are placed from the frame's corner, the others from the window's.
  // The frames end at 120 + 2895 = 3015, the instructions run from 3135 to 4830 and the buttons
  // start at 4950, which leaves gaps of 120. The right edge is 6030 throughout, as in 2775 + 3255
  // and 4815 + 1215.
  screen::Place(frTables, 120, 120, 2535, 2895);
  screen::Place(lblOption, 120, 300, 2295, 255);
  screen::Place(optCustomer, 240, 600, 2175, 285);
  screen::Place(optItem, 240, 930, 2175, 285);
  screen::Place(frFiles, 2775, 120, 3255, 2895);
  // The instructions run across the window below both frames.
  screen::Place(filFiles, 120, 300, 3015, 2475);
  screen::Place(lblHelp, 120, 3135, 5910, 1695);
  screen::Place(cmdOK, 120, 4950, 1215, 375);
  screen::Place(cmdCancel, 1440, 4950, 1215, 375);
  screen::Place(cmdHelp, 4815, 4950, 1215, 375);
  setFixedSize(screen::ToPixels(6150), screen::ToPixels(5445));

  // clicked comes from the operator only: when Form_Load checks an option in repair mode, CheckOK
  // does not run, and OK waits for a file to be selected.
  connect(optCustomer, &QRadioButton::clicked, this, [this] {
    Trace("optCustomer_Click");
    CheckOK();
  });
  connect(optItem, &QRadioButton::clicked, this, [this] {
    Trace("optItem_Click");
    CheckOK();
  });
  connect(filFiles, &QListWidget::itemSelectionChanged, this, [this] {
    Trace("filFiles_Click");
    CheckOK();
  });
  connect(cmdOK, &QPushButton::clicked, this, &frmConvert::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmConvert::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmConvert::cmdHelp_Click);
  SetCancelButton(cmdCancel);
}

// The numbers have to stay equal to the values of ImportTemplate::Kind, because frmImport1
// compares and casts them as that type.
int frmConvert::ChosenKind() const { return optCustomer->isChecked() ? 0 : optItem->isChecked() ? 1 : -1; }

QString frmConvert::SelectedFile() const {
  const QList<QListWidgetItem*> s = filFiles->selectedItems();
  return s.isEmpty() ? QString() : s.first()->text();
}

void frmConvert::Form_Load() {
  using namespace basCommon;
  Trace("Form_Load");
  // Has to come before the placing and the RepairMode test below, as both read request_.
  request_ = forms::TakeRequest<Request>(Name());
  // From the main menu the window sits a little above the middle: with 500 pixels of height to
  // spare, 500 * 0.8 / 2 puts 200 above it and 300 below.
  if (request_.FromMainMenu)
    Move((screen::Width() - Width()) / 2, int((screen::Height() - Height()) * 0.8 / 2));
  else
    CenterOnScreen();
  KeepOnScreen(this);
  LoadTagCaptions();
  PaintHelpButton(this, cmdHelp);

  // Done before the instructions and the list, which both read DataInPath again and so work with
  // the folder just made. The old path is copied first, because the message names both.
  if (!FolderExists(storage::Folders().DataInPath)) {
    const QString old = storage::Folders().DataInPath;
    const QString fresh = storage::RemakeDataInFolder();
    ShowMessage(LoadResString(5026) + old + LoadResString(5027) + fresh + LoadResString(5028), MsgIcon::Information);
  }
  ShowInstructions(lblHelp, storage::Folders().DataInPath, {cmdOK, cmdCancel, cmdHelp});
  // Follows ShowInstructions, which may have grown the box and moved the buttons down.
  FitHeightToControls();
  filFiles->clear();
  // Pattern "*.*" (5003): every plain file.
  filFiles->addItems(
      QDir(files::Find(storage::Folders().DataInPath)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
  // The list has just been filled and nothing is selected in it yet.
  cmdOK->setEnabled(false);

  if (RepairMode()) {
    const QString& target = request_.QCViewTarget;
    // The last three characters of the target are compared with those of the listing patterns:
    // "Main.cst" ends like "*.cst" and so checks Customers.
    const QString ext = target.right(3);
    if (ext.compare(LoadResString(14004).right(3), Qt::CaseInsensitive) == 0) optCustomer->setChecked(true);
    else if (ext.compare(LoadResString(14006).right(3), Qt::CaseInsensitive) == 0) optItem->setChecked(true);
    // The template's extension has already settled the table. With the other kind chosen, the
    // editor would look for the template, and save it, under the other extension.
    optCustomer->setEnabled(false);
    optItem->setEnabled(false);
    lblHelp->setToolTip(QString());
    lblHelp->setText(QStringLiteral("Quality Check options:\n1. Select an import file from the list and click 'Ok' to "
                                    "save the new filename to the template (") +
                     target + QStringLiteral("), or \n2. Click 'Cancel' to delete this template."));
  }
  BringToFront(this);
}

void frmConvert::CheckOK() {
  Trace("CheckOK");
  // Only ever turns OK on; turning it off is left to Form_Load.
  if (!SelectedFile().isEmpty() && ChosenKind() >= 0) cmdOK->setEnabled(true);
}

void frmConvert::cmdOK_Click() {
  Trace("cmdOK_Click");
  if (!RepairMode()) {
    // An editor that is already open is shown again as it stands, without the request being passed
    // to it. This window is not unloaded in either case.
    if (Form* f = forms::Find(QString::fromLatin1(frmImport1::kName))) {
      f->Show(Form::Modeless);
      basCommon::BringToFront(f);
    } else {
      forms::Open<frmImport1>(request_);
    }
    return;
  }
  // The editor can unload this window while it loads: when it finds no delimiter in the data file,
  // its cmdCancel_Click unloads frmConvert by name. Alive tells whether there is still a window to
  // unload below.
  FormHold hold(this);
  // The editor's load runs the repair pass; it is unloaded at once.
  if (Form* f = forms::Load(forms::NameOf<frmImport1>(), request_)) {
    f->Unload();
  }
  if (hold.Alive()) Unload();
}

void frmConvert::cmdCancel_Click() {
  using namespace basCommon;
  Trace("cmdCancel_Click");
  if (RepairMode()) {
    const QString& target = request_.QCViewTarget;
    QString error;
    bool removed = false;
    // The target has to be a plain file name before it is joined to the template folder, so that
    // nothing outside that folder is deleted.
    if (files::IsValidTypedName(target)) {
      const files::Resolved r = files::Resolve(files::Join(storage::Folders().ImportTemplatePath, target));
      QFile f(r.path);
      // The tests stand before remove, so a missing file or a name that fits several files is left
      // alone.
      removed = r.exists && !r.ambiguous && f.remove();
      error = r.exists ? f.errorString() : QStringLiteral("No such file or directory");
    } else {
      error = LoadResString(46055);
    }
    if (!removed)
      vbmsg::MsgBox(QStringLiteral("Could not delete ") + target + QStringLiteral("! ") + error,
                    vbmsg::vbOKOnly, LoadResString(101));
  }
  // Reached in both modes, and also when the template could not be deleted.
  Unload();
}

void frmConvert::cmdHelp_Click() { basCommon::ShowHelpTopic(QStringLiteral("IMPORTING_DATA_FILES_TO_PC.htm")); }

void frmConvert::Form_Unload(int&) { forms::EndChildWait(); }
