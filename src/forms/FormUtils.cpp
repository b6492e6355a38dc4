#include "FormUtils.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QPixmap>
#include <QWidget>
#include <cmath>

#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "platform/Files.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "platform/WinApi.h"
#include "forms/Forms.h"
#include "forms/frmCopyDBF.h"
#include "forms/frmMessage.h"
#include "forms/frmProgress.h"
#include "storage/Trace.h"

namespace basCommon {

void SetHourglass(int pointer) {
  if (pointer == 11) {
    ++forms::State().HourglassDepth;
  } else if (pointer == 0) {
    if (--forms::State().HourglassDepth < 0) forms::State().HourglassDepth = 0;
  } else {
    screen::SetMousePointer(pointer);
    return;
  }
  screen::SetMousePointer(forms::State().HourglassDepth > 0 ? 11 : 0);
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

const QStringList& BringToFrontFormsList() {
  static const QStringList list = [] {
    QStringList l = UnloadOtherFormsList();
    l.insert(l.indexOf(QStringLiteral("frmConfigItem")) + 1, QStringLiteral("frmConfigMsg"));
    return l;
  }();
  return list;
}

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
  forms::BeginChildWait();
  showChild();
  while (forms::WaitOpen(token))
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  forms::SettleChildWait();
  return hold.Alive();
}
}  // namespace

bool ModalWaitLoading(Form* opener, const QString& childName, const std::function<Form*()>& load) {
  const int token = forms::BeginWait(childName);
  return WaitOn(opener, token, [&] {
    if (Form* child = load()) child->Show();
    else forms::EndWait(token);
  });
}

bool ModalWait(Form* opener, forms::WindowName<void> child) {
  return ModalWaitLoading(opener, child.Name(), [child] { return forms::Load(child); });
}

bool ModalWait(Form* opener, Form* child) {
  const int token = forms::BeginWait(child->Name());
  return WaitOn(opener, token, [&] {
    if (child->IsLoaded()) child->Show();
    else forms::EndWait(token);
  });
}

void KeepOnScreen(Form* form) {
  if (form->Left() + form->Width() > screen::Width()) form->Move(screen::Width() - form->Width(), form->Top());
  if (form->Top() + form->Height() > screen::Height() - 240)
    form->Move(form->Left(), screen::Height() - 240 - form->Height());
}

QPixmap PaintButtonFace(const QSize& size, const QString& caption, const QPixmap& image, const QFont& font,
                        const QColor& textColor) {
  QPixmap face(size.expandedTo(QSize(1, 1)));
  face.fill(Qt::transparent);
  QPainter p(&face);
  const int w = screen::ToTwips(size.width());
  const int h = screen::ToTwips(size.height());
  if (!image.isNull())
    p.drawPixmap(screen::ToPixels(w - 315), screen::ToPixels((h - 315) / 2.0), image);
  p.setFont(font);
  p.setPen(textColor);
  const QFontMetrics fm(font);
  // Centred by its ink, not by the font's line box, which sits it high.
  const QRect ink = fm.tightBoundingRect(caption);
  const int y = (size.height() - ink.height()) / 2 - ink.top();
  p.drawText(QPoint(screen::ToPixels(30), y), caption);
  return face;
}

namespace {
// Draws the button's bevel as the style does, then the painted face over
// it at the face's own coordinates.
class FacePainter : public QObject {
 public:
  explicit FacePainter(QAbstractButton* b) : QObject(b) {}
  QPixmap face;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    auto* b = static_cast<QAbstractButton*>(o);
    QStylePainter p(b);
    QStyleOptionButton opt;
    opt.initFrom(b);
    if (b->isDown()) opt.state |= QStyle::State_Sunken;
    if (auto* pb = qobject_cast<QPushButton*>(b); pb && pb->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    p.drawPixmap(0, 0, face);
    return true;
  }
};
}  // namespace

QPixmap PaintHelpButton(QWidget* form, QAbstractButton* cmdHelp) {
  cmdHelp->setText(QString());
  const QPixmap icon(files::Find(storage::Folders().GraphicsPath + QStringLiteral("helpico16-256.ico")));
  SetButtonBackgroundGenLeft(form, cmdHelp, LoadResString(8041), icon);
  return icon;
}

void SetButtonBackgroundGenLeft(QWidget* form, QAbstractButton* button, const QString& caption,
                                const QPixmap& image) {
  TraceProc(QStringLiteral("basCommon:SetButtonBackgroundGenLeft"));
  const QPixmap face = PaintButtonFace(button->size(), caption, image, form ? form->font() : button->font(),
                                       button->palette().color(QPalette::ButtonText));
  auto* painter = button->findChild<FacePainter*>(QString(), Qt::FindDirectChildrenOnly);
  if (!painter) {
    painter = new FacePainter(button);
    button->installEventFilter(painter);
  }
  painter->face = face;
  button->setProperty("kem_face", face);
  button->setAccessibleName(caption);
  button->update();
}

void RegisterSharedWindows() {
  forms::Register<frmMessage>();
  forms::Register<frmProgress>();
  forms::Register<frmCopyDBF>();
}

}  // namespace basCommon
