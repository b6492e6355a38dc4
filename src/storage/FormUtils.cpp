/*
 * Helpers the forms share: a nested wait pointer, resetting the table flags, unloading or raising
 * forms by name, and a modal wait built on a local event loop. The form lists hold names, which
 * are resolved through the forms registry at the moment of use. SetHourglass and the modal waits
 * both nest, so each start must be matched by its end before the outer state returns.
 */
#include "FormUtils.h"

#include <QCoreApplication>
#include <QWidget>

#include "ModuleVars.h"
#include "platform/Screen.h"
#include "platform/WinApi.h"
#include "storage/Forms.h"

namespace basCommon {

// 11 enters a wait and 0 leaves one; any other shape is set directly and leaves the depth alone.
// After 11, 11, 0 the depth is 1 and the hourglass stays; the next 0 restores the default.
void SetHourglass(int pointer) {
  if (pointer == 11) {
    ++HourglassDepth;
  } else if (pointer == 0) {
    // A surplus 0 must not go negative, or the next 11 would only reach 0 and show no hourglass.
    if (--HourglassDepth < 0) HourglassDepth = 0;
  } else {
    screen::SetMousePointer(pointer);
    return;
  }
  screen::SetMousePointer(HourglassDepth > 0 ? 11 : 0);
}

void ClearTableFlags() {
  for (qint16* f : {&TblOrHdr, &TblOrLin, &TblOrHdrAudt, &TblOrLinAudt, &TblHHTotals, &TblCompany,
                    &TblPrinter, &TblSetup, &TblCust, &TblItem, &TblBarIn, &TblPCTotals, &TblStax,
                    &TblPayments, &TblLinks, &TblPRN, &TblRestore})
    *f = 0;
  StartRecord = 0;
}

void BringToFront(QWidget* form) { winapi::BringWindowToFront(form); }

const QStringList& UnloadOtherFormsList() {
  static const QStringList list = {
      "frmAbout", "frmAppend", "frmAppendAudit", "frmAppendIndex", "frmChgLink", "frmChSetup",
      "frmCompany", "frmConfig", "frmConfigCust", "frmConfigItem", "frmConfigPrint", "frmConfigSTax",
      "frmConvert", "frmCopyDBF", "frmEditCust", "frmEditItem", "frmEditSTax", "frmEventLog",
      "frmExport1", "frmFindNotes", "frmHHInstall", "frmHHStatus", "frmHSID", "frmImport1",
      "frmMessage", "frmNotes", "frmOptions", "frmPay", "frmPrinter", "frmProgress", "frmQBClearPC",
      "frmQBDownload", "frmQBExport", "frmQBImport", "frmQBRemote", "frmQBUpload", "frmQuickStart",
      "frmQuickStart2", "frmQuickStart3", "frmQuickStart4", "frmQuickStart5", "frmQuickStart6",
      "frmQuickStart7", "frmQuickStart8", "frmRemoteSync", "frmTableSelectCL", "frmTableSelectDL",
      "frmTableSelectPC", "frmTotalsMsg", "frmUpdateMsg", "frmUploadSelect", "frmView",
      "frmViewData", "frmViewGrid", "frmViewSign"};
  return list;
}

// The unload list plus frmConfigMsg, which can therefore be raised but is not unloaded by
// UnloadOtherForms.
const QStringList& BringToFrontFormsList() {
  static const QStringList list = [] {
    QStringList l = UnloadOtherFormsList();
    l.insert(l.indexOf(QStringLiteral("frmConfigItem")) + 1, QStringLiteral("frmConfigMsg"));
    return l;
  }();
  return list;
}

// A null form gives an empty name, which matches no entry, so every listed form is unloaded.
void UnloadOtherForms(const Form* form) { UnloadOtherForms(form ? form->Name() : QString()); }

void UnloadOtherForms(const QString& formName) {
  for (const QString& n : UnloadOtherFormsList())
    if (n.compare(formName, Qt::CaseInsensitive) != 0) forms::Unload(n);
}

void BringFormToFrontByName(const QString& name) {
  for (const QString& n : BringToFrontFormsList())
    if (n.compare(name, Qt::CaseInsensitive) == 0)
      if (Form* f = forms::Find(n)) BringToFront(f);
}

namespace {
bool WaitOn(Form* opener, int token, const std::function<void()>& showChild) {
  FormHold hold(opener);
  ChildFormOpen = -1;
  showChild();
  // WaitForMoreEvents sleeps until an event arrives, so the loop does not spin.
  while (forms::WaitOpen(token))
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  // An outer wait may still be running when this one ends, so the flag clears only with the last.
  ChildFormOpen = forms::OpenWaits() > 0 ? -1 : 0;
  return hold.Alive();
}
}  // namespace

// The token is taken before loading so that a failed load can end it; otherwise WaitOn would loop
// on.
bool ModalWait(Form* opener, const QString& childName) {
  const int token = forms::BeginWait(childName);
  return WaitOn(opener, token, [&] {
    if (Form* child = forms::Load(childName)) child->Show();
    else forms::EndWait(token);
  });
}

bool ModalWait(Form* opener, Form* child) {
  const int token = forms::BeginWait(child->Name());
  return WaitOn(opener, token, [&] {
    if (child->IsLoaded()) child->Show();
    else forms::EndWait(token);
  });
}

// Only the right and bottom edges are tested, with 240 units kept free below. With a screen width
// of 12000, a form 5000 wide at 8000 moves to 7000.
void KeepOnScreen(Form* form) {
  if (form->Left() + form->Width() > screen::Width()) form->Move(screen::Width() - form->Width(), form->Top());
  if (form->Top() + form->Height() > screen::Height() - 240)
    form->Move(form->Left(), screen::Height() - 240 - form->Height());
}

}  // namespace basCommon
