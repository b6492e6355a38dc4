#include "frmUploadSelect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "hotsync/AttendedFlush.h"
#include "hotsync/AttendedUpload.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/MergeFirst.h"
#include "hotsync/MergeGroups.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/PreUploadCopy.h"
#include "hotsync/AfterUpload.h"
#include "hotsync/UploadRoad.h"
#include "hotsync/UploadTemplate.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "handheldsim/SFrmAX40.h"
#include "hhstatus/HHButtons.h"
#include "hhstatus/frmTotalsMsg.h"
#include "storage/Backup.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/HTMLHelp.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"
#include "forms/HoverHint.h"
#include "forms/frmProgress.h"

namespace {

constexpr char kConfig[] = "frmConfig";

constexpr basCommon::FormTrace Trace{"frmUploadSelect"};

}  // namespace

frmUploadSelect::frmUploadSelect()
    : TemplateWindow(QString::fromLatin1(kName), {46002, 46003, 46004, 46005, 46014, 46016, 46020, 46021}) {
  Tag = QStringLiteral("46001");
  setMouseTracking(true);

  chkOrHdr = forms::NewTemplateBox(frTables, "chkOrHdr", 46009);
  chkAudtH = forms::NewTemplateBox(frTables, "chkAudtH", 46011);
  chkAudHH = forms::NewTemplateBox(frTables, "chkAudHH", 46048);
  chkCust = forms::NewTemplateBox(frTables, "chkCust", 46052);
  chkItem = forms::NewTemplateBox(frTables, "chkItem", 46053);
  chkPrn = forms::NewTemplateBox(frTables, "chkPrn", 46050);
  // Template order: Orders, Audits, Handheld Totals, Print Spooler,
  // Customers, Items.
  boxes_ = {chkOrHdr, chkAudtH, chkAudHH, chkPrn, chkCust, chkItem};
  AddButtons();
  lblInfo = forms::NewHintLabel(this, "lblInfo");

  SFUpload = new SFrmAX40(this);
  SFUpload->setObjectName(QStringLiteral("SFUpload"));

  // Places in twips.
  screen::Place(frSettings, 120, 60, 5655, 1095);
  screen::Place(cboSettings, 120, 330, 3375, 315);
  screen::Place(cmdSave, 3615, 300, 1935, 375);
  screen::Place(cmdDelete, 3615, 300, 1935, 375);
  screen::Place(frTables, 120, 1215, 5655, 2175);
  int y = 330;
  for (QCheckBox* c : {chkOrHdr, chkAudtH, chkAudHH, chkCust, chkItem, chkPrn}) {
    screen::Place(c, 240, y, 3135, 285);
    y += 300;
  }
  screen::Place(cmdSelectAll, 3615, 330, 1935, 375);
  screen::Place(cmdClear, 3615, 780, 1935, 375);
  screen::Place(lblInfo, 120, 3450, 5655, 735);
  screen::Place(cmdOK, 120, 4290, 1215, 375);
  screen::Place(cmdCancel, 1455, 4290, 1215, 375);
  screen::Place(cmdHelp, 4560, 4290, 1215, 375);
  setFixedSize(screen::ToPixels(5895), screen::ToPixels(4785));

  connect(cmdSave, &QPushButton::clicked, this, &frmUploadSelect::cmdSave_Click);
  connect(SFUpload, &SFrmAX40::HotSyncStatus, this, &frmUploadSelect::SFUpload_HotSyncStatus);

  auto* hints = new forms::HoverHint(lblInfo, this);
  const QList<QWidget*> hinted{frSettings, frTables, cmdDelete, cmdSelectAll, cmdClear, cmdOK, cmdCancel};
  hints->WatchIds(hinted, [this](const QObject* w) {
    if (w == frSettings) return 46027;
    if (w == frTables) return 46030;
    if (w == cmdDelete) return 46029;
    if (w == cmdSelectAll) return 46031;
    if (w == cmdClear) return 46033;
    if (w == cmdOK) return 46036;
    if (w == cmdCancel) return 46037;
    return 0;
  });
  hints->SetDefault(46026);
}

frmUploadSelect::~frmUploadSelect() = default;

void frmUploadSelect::Form_Load() {
  Trace("Form_Load");
  TakeRequest();
  MoveToOpeningPlace();
  FillSettings(UploadTemplate::List(storage::Folders().UploadTemplatePath));

  LoadTagCaptions();
  forms::SetProgramIcon(this);
  lblInfo->setText(LoadResString(46026));
  basCommon::PaintHelpButton(this, cmdHelp);
  basCommon::BringToFront(this);

  if (!request_.RunTemplate.isEmpty()) {
    if (forms::SelectComboText(cboSettings, request_.RunTemplate)) cboSettings_Click();
    cmdOK_Click();
    return;
  }
  if (request_.FromQCResults) {
    if (forms::SelectComboText(cboSettings, forms::QCViewTemplateName(request_.QCViewTarget))) cboSettings_Click();
    cboSettings->setEnabled(false);
  }
}

void frmUploadSelect::cboSettings_Click() {
  Trace("cboSettings_Click");
  QList<int> boxes = Boxes();
  // A missing or unreadable template leaves the boxes as far as it got.
  UploadTemplate::Read(storage::Folders().UploadTemplatePath, cboSettings->currentText(), &boxes);
  SetBoxes(boxes);
}

void frmUploadSelect::cmdSave_Click() {
  Trace("cmdSave_Click");
  const QString name = cboSettings->currentText();
  QStringList entries = SettingsEntries();
  QString error;
  const UploadTemplate::Result r =
      UploadTemplate::Save(storage::Folders().UploadTemplatePath, name, Boxes(), &entries, &error);
  if (r == UploadTemplate::Result::NoName) return;
  if (entries.size() > cboSettings->count()) {
    cboSettings->insertItem(0, name);
    cboSettings->setCurrentIndex(0);
  }
  const QString message = UploadTemplate::Message(r, name, error);
  if (!message.isEmpty()) basCommon::ShowMessage(message, basCommon::MsgIcon::Exclamation);
  setProperty("saveFailed", !message.isEmpty());
}

void frmUploadSelect::cmdDelete_Click() {
  Trace("cmdDelete_Click");
  const QString name = cboSettings->currentText();
  if (UploadTemplate::Remove(storage::Folders().UploadTemplatePath, name, nullptr) != UploadTemplate::Result::Done)
    return;
  if (DropChosenEntry(name)) cmdClear_Click();
}

void frmUploadSelect::cmdSelectAll_Click() {
  Trace("cmdSelectAll_Click");
  SetAllBoxes(1);
}

void frmUploadSelect::cmdClear_Click() {
  Trace("cmdClear_Click");
  SetAllBoxes(0);
}

void frmUploadSelect::FailurePath(const QString& detail, bool locked) {
  QString text = LoadResString(46023);
  if (locked) text += QStringLiteral("\r\n") + LoadResString(46024);
  if (!detail.isEmpty()) text += QStringLiteral("\r\n\r\n") + detail;
  basCommon::ShowMessage(text, basCommon::MsgIcon::Critical);
  Unload();
}

void frmUploadSelect::cmdOK_Click() {
  using namespace basCommon;
  Trace("cmdOK_Click");
  if (busy_) return;
  FormHold hold(this);
  if (!cboSettings->currentText().isEmpty()) {
    cmdSave_Click();
    // A template that could not be saved was reported; nothing is uploaded
    // under a name the operator has to change first.
    if (property("saveFailed").toBool()) return;
  }
  if (request_.EditTemplateMode || request_.FromConfigurator || request_.FromQCResults) {
    if (MsgBox(LoadResString(46054), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) {
      if (request_.FromConfigurator) {
        request_.FromConfigurator = false;
        BringFormToFrontByName(QLatin1String(kConfig));
      }
      Unload();
      return;
    }
  }
  forms::Unload(forms::kMainSyncWindow.Name());

  const AttendedUpload::Choice choice = AttendedUpload::Choice::FromBoxes(Boxes());
  QString table, why;
  // A merge an earlier upload left pending is finished first: this upload
  // would otherwise replace the tables again and its copies the kept ones.
  // Its message says why and what to do: no locked-table words of OK's.
  if (choice.Any() && !mergefirst::BeforeChanging(pendingmerge::AnyTable(), MainSyncDisplay::MainWindow())) {
    Unload();
    return;
  }
  // A record that cannot be read takes no upload: told before anything is
  // backed up or copied aside, with the way on.
  if (choice.Any() && !pendingmerge::TakesUploads(&why)) {
    ShowMessage(why, MsgIcon::Exclamation);
    Unload();
    return;
  }
  if (!AttendedUpload::LockTest(choice, &table, &why)) {
    FailurePath(why);
    return;
  }
  if (choice.chosen[UploadTemplate::Orders]) OrdersChosen = true;
  if (choice.Any()) {
    if (choice.NeedsBackup() && MakeBackup(QStringLiteral("UPLOAD-ADD")) == 0) {
      // Only a table held or missing is told as a lock; a full disk as the
      // full disk it is, with where to make room.
      if (BackupTableHeld()) {
        FailurePath(BackupFailure());
      } else {
        ShowMessage(BackupRefusedMessage(), MsgIcon::Critical);
        Unload();
      }
      return;
    }
    ++busy_;
    SetControlsEnabled(false);
    bool locked = true;
    const bool ok = AddData(&why, &locked);
    --busy_;
    if (!hold.Alive()) return;
    SetControlsEnabled(true);
    if (!ok) {
      FailurePath(why, locked);
      return;
    }
  }
  if (request_.RunTemplate.isEmpty()) Unload();
  LoadMainSyncWhenGone();
  if (request_.FromConfigurator) {
    request_.FromConfigurator = false;
    BringFormToFrontByName(QLatin1String(kConfig));
  }
}

bool frmUploadSelect::AddData(QString* why, bool* locked) {
  using namespace basCommon;
  Trace("AddData");
  if (!HotSyncActiveOrTold()) return true;
  forms::Unload(forms::kMainSyncWindow.Name());
  const QList<QLatin1String>& copied = AttendedUpload::CopiedTables();
  QStringList failed;
  if (!PreUploadCopy::Make(copied, &failed)) {
    *why = failed.join(QStringLiteral(", "));
    return false;
  }
  PreUploadCopy::CalcOldPCTotals(QStringLiteral("frmUploadSelect:CalcOldPCTotals"));

  const AttendedUpload::Choice choice = AttendedUpload::Choice::FromBoxes(Boxes());
  run_ = std::make_unique<AttendedUpload::Run>(*SFUpload, choice);
  AttendedUpload::Run& run = *run_;
  run.LinkStepDone = false;
  hotsync::AttendedFlush(*SFUpload);
  if (run.refusal() == AttendedUpload::Run::Refusal::Locked ||
      run.refusal() == AttendedUpload::Run::Refusal::NotRecorded) {
    // Refused before the handheld sent a table: nothing was replaced, and
    // the locked-table message follows as for a table held at OK.
    run.Road().Over();
    PreUploadCopy::Remove(copied);
    storage::ClearOrderTotals();
    *why = run.LockedWhy();
    *locked = run.refusal() == AttendedUpload::Run::Refusal::Locked;
    return false;
  }

  // What did not arrive whole goes back to what the PC had, so that no
  // order is held twice or half; the copies stay for the operator.
  const QList<int> missing = run.NotReceived();
  bool keepCopies = run.Started() && run.refusal() == AttendedUpload::Run::Refusal::None && !missing.isEmpty();
  QString restoreProblem;
  QStringList unrestored;
  const bool restored = !keepCopies || run.RestoreNotReceived(&unrestored, &restoreProblem);
  QStringList problems = run.Problems(unrestored);
  if (!restored) problems << restoreProblem;
  // What the PC took of this handheld before leaves the orders that
  // arrived; where it cannot, the upload goes back as one that did not
  // arrive.
  if (OrdersChosen && run.Received(UploadTemplate::Orders)) {
    QList<int> received;
    for (int g = 0; g < AttendedUpload::kGroups; ++g)
      if (run.Received(g)) received << g;
    run.TakeRepeats(&unrestored, &problems);
    if (!run.Received(UploadTemplate::Orders)) {
      keepCopies = true;
      for (int g : received) boxes_[g]->setCheckState(Qt::Unchecked);
    }
  }
  // The boxes show the operator what did not arrive; the merge windows are
  // opened on what did, and merge no other group.
  for (int g : missing) boxes_[g]->setCheckState(Qt::Unchecked);
  const AppendGroups arrived =
      mergegroups::GroupsWhere([&run](const mergegroups::Merged& m) { return run.Received(m.uploadGroup); });
  const bool toMerge = !run.LinkStepDone && run.UploadsQueued;
  // From here until the merge windows have put them back, the PC's earlier
  // records are only in the saved copies: the record of the pending merge
  // keeps them so, however the merge ends (UploadRoad.h).
  // The upload is counted once its orders are in, whoever puts them in.
  run.Road().EndUpload(uploadroad::Kind::Attended, toMerge ? arrived : AppendGroups{}, unrestored, OrdersChosen,
                       &problems);

  if (!run.LinkStepDone) {
    if (run.UploadsQueued) {
      hotsync::WaitWhileProgressShown();
      run.UploadsQueued = false;
      afterupload::MergeAndCount(MainSyncDisplay::MainWindow(), arrived, uploadroad::Kind::Attended, OrdersChosen,
                                 [] { return true; }, &problems);
    }
    storage::ClearOrderTotals();
  }
  run.Road().Over();
  if (!keepCopies) PreUploadCopy::Remove(copied);
  if (!problems.isEmpty()) ShowMessage(problems.join(QStringLiteral("\r\n\r\n")), MsgIcon::Exclamation);
  ShowSystemSummary();
  return true;
}

void frmUploadSelect::SFUpload_HotSyncStatus(int status, int arg) {
  if (run_) {
    run_->HotSyncStatus(status, arg);
  } else {
    Trace("SFUpload_HotSyncStatus");
  }
}

void frmUploadSelect::SetControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{frSettings, frTables, cmdOK, cmdCancel})
    w->setEnabled(enabled);
  if (enabled && request_.FromQCResults) cboSettings->setEnabled(false);
}

void frmUploadSelect::cmdCancel_Click() {
  Trace("cmdCancel_Click");
  Unload();
}

void frmUploadSelect::cmdHelp_Click() { basCommon::ShowHelpTopic(QStringLiteral("Setup_Upload.htm")); }

void frmUploadSelect::Form_Unload(int& Cancel) {
  Trace("Form_Unload");
  // The merge windows still to come read this form's boxes.
  UnloadUnlessBusy(Cancel);
}

void RegisterUploadWindow() { forms::Register<frmUploadSelect>(); }
