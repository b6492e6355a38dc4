/*
 * Holds the window helpers the forms share: the nested wait cursor, unloading and raising listed
 * windows, waiting for a child window, and painted button faces. A wait registers a token, shows
 * the child and runs the event loop until the form registry drops that token, while a hold keeps
 * the opener's object from being deleted. Button faces are drawn by an event filter that replaces
 * the button's own painting and uses the same drawing routine as the pixmap version.
 */
#include "FormUtils.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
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
    // Without the floor, a surplus 0 would leave -1, and the next 11 would only reach 0 and show
    // no hourglass.
    if (--forms::State().HourglassDepth < 0) forms::State().HourglassDepth = 0;
  } else {
    // This pointer lasts only until the next 11 or 0, which sets the pointer from the depth again.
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
    // Works on a copy, so the unload list stays without this name. The position depends on
    // frmConfigItem being listed: were it gone, indexOf would give -1 and the name would land
    // first.
    l.insert(l.indexOf(QStringLiteral("frmConfigItem")) + 1, QStringLiteral("frmConfigMsg"));
    return l;
  }();
  return list;
}

// A null form becomes an empty name, which matches no entry, so every listed window is asked to
// unload.
void UnloadOtherForms(const Form* form) { UnloadOtherForms(form ? form->Name() : QString()); }

void UnloadOtherForms(const QString& formName) {
  // A window that refuses to unload stays loaded and does not stop the loop; the result is not
  // passed on.
  for (const QString& n : UnloadOtherFormsList())
    if (n.compare(formName, Qt::CaseInsensitive) != 0) forms::Unload(n);
}

void BringFormToFrontByName(const QString& name) {
  for (const QString& n : BringToFrontFormsList())
    if (n.compare(name, Qt::CaseInsensitive) == 0)
      if (Form* f = forms::Find(n)) BringToFront(f);
}

namespace {
// The token must be registered before this is called, and opener must not be null. The hold comes
// first because events handled in the loop may unload the opener; its deletion is then put off
// until the hold is released, so Alive() can still be read at the end.
bool WaitOn(Form* opener, int token, const std::function<void()>& showChild) {
  FormHold hold(opener);
  forms::BeginChildWait();
  showChild();
  // Sleeps until an event arrives instead of spinning. If the child unloaded while it was being
  // shown, its token is already gone and the loop never starts.
  while (forms::WaitOpen(token))
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  forms::SettleChildWait();
  return hold.Alive();
}
}  // namespace

bool ModalWaitLoading(Form* opener, const QString& childName, const std::function<Form*()>& load) {
  const int token = forms::BeginWait(childName);
  return WaitOn(opener, token, [&] {
    // With no child there is no later unload to drop the token, so it is ended here; otherwise the
    // loop would never finish.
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
    // Show does nothing on a form that has been unloaded, so the wait must be ended by hand.
    if (child->IsLoaded()) child->Show();
    else forms::EndWait(token);
  });
}

void KeepOnScreen(Form* form) {
  // On a screen 15360 twips wide, a form at 10000 with width 7000 would reach 17000, so it moves
  // to 8360. The height check below reads Left() again and so keeps this new position.
  if (form->Left() + form->Width() > screen::Width()) form->Move(screen::Width() - form->Width(), form->Top());
  if (form->Top() + form->Height() > screen::Height() - 240)
    form->Move(form->Left(), screen::Height() - 240 - form->Height());
}

namespace {
// Draws a face on p over (0, 0, size): the caption padding pixels in and
// centred from top to bottom, the image at its own size near the right edge.
void DrawButtonFace(QPainter& p, const QSize& size, const QString& caption, const QIcon& image, QSize own,
                    const QFont& font, const QColor& textColor, int padding) {
  // The image offsets are in twips, so the pixel size is converted first.
  const int w = screen::ToTwips(size.width());
  const int h = screen::ToTwips(size.height());
  // The smaller value wins, so a wide picture keeps the padding clear at the right. At 15 twips a
  // pixel, a 100 pixel button with padding 2 puts a 16 pixel image at 79 (not 82), but a 32 pixel
  // one at 66.
  if (!image.isNull()) {
    // At its own size; the icon gives the picture that suits the pixel ratio.
    const int left = std::min(screen::ToPixels(w - 315), size.width() - padding - own.width());
    image.paint(&p, QRect(QPoint(left, screen::ToPixels((h - 315) / 2.0)), own));
  }
  p.setFont(font);
  p.setPen(textColor);
  const QFontMetricsF fm(font, p.device());
  // Centred by its ink, not by the font's line box, which sits it high.
  const QRectF ink = fm.tightBoundingRect(caption);
  // ink.top() is measured from the baseline and is usually negative. With height 30, ink height 10
  // and top -9, the baseline is 10 + 9 = 19 and the ink fills 10 to 20.
  const qreal y = std::round((size.height() - ink.height()) / 2 - ink.top());
  p.drawText(QPointF(padding, y), caption);
}

// The room a push button of the style leaves between its edge and its
// text: the frame and half the button margin.
int StylePadding(const QAbstractButton* b) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  const QStyle* s = b->style();
  const QRect contents = s->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
  const int inset = std::max(0, contents.left() - opt.rect.left());
  // An inset of 2 and a margin of 8 give 2 + 4 = 6 pixels; the 30 twips are a floor for styles
  // that report less.
  return std::max(screen::ToPixels(30), inset + s->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) / 2);
}
}  // namespace

QPixmap PaintButtonFace(const QSize& size, const QString& caption, const QPixmap& image, const QFont& font,
                        const QColor& textColor, qreal dpr, int padding) {
  // An empty size would make a null pixmap that cannot be painted on, hence at least 1 by 1. A 40
  // by 20 face at dpr 1.5 holds 60 by 30 device pixels, yet is still drawn in 40 by 20
  // coordinates.
  QPixmap face(size.expandedTo(QSize(1, 1)) * dpr);
  face.setDevicePixelRatio(dpr);
  face.fill(Qt::transparent);
  QPainter p(&face);
  DrawButtonFace(p, size, caption, image.isNull() ? QIcon() : QIcon(image), image.deviceIndependentSize().toSize(),
                 font, textColor, padding < 0 ? screen::ToPixels(30) : padding);
  return face;
}

namespace {
// Draws the button's bevel as the style does, then the face over it. The
// face is drawn at every paint on the button itself, so that it has the
// pixel ratio of the screen the button is on, as its neighbours' texts do.
class FacePainter : public QObject {
 public:
  // The button is the parent, so the painter is deleted with it.
  explicit FacePainter(QAbstractButton* b) : QObject(b) {}
  QString caption;
  QIcon image;
  QSize imageSize;
  QFont font;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    auto* b = static_cast<QAbstractButton*>(o);
    QStylePainter p(b);
    QStyleOptionButton opt;
    opt.initFrom(b);
    // initFrom knows only general widget state, so the pressed and default looks are added by
    // hand.
    if (b->isDown()) opt.state |= QStyle::State_Sunken;
    if (auto* pb = qobject_cast<QPushButton*>(b); pb && pb->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    DrawButtonFace(p, b->size(), caption, image, imageSize, font, b->palette().color(QPalette::ButtonText),
                   StylePadding(b));
    // Stops the button's own paint handler, which would otherwise draw over this face.
    return true;
  }
};

void PaintFace(QWidget* form, QAbstractButton* button, const QString& caption, const QPixmap& image,
               const QIcon& icon) {
  auto* painter = button->findChild<FacePainter*>(QString(), Qt::FindDirectChildrenOnly);
  if (!painter) {
    painter = new FacePainter(button);
    button->installEventFilter(painter);
  }
  painter->caption = caption;
  painter->image = image.isNull() ? QIcon() : icon;
  // The layout size comes from the pixmap, not the icon: 32 pixels at a pixel ratio of 2 count as
  // 16.
  painter->imageSize = image.deviceIndependentSize().toSize();
  // Copied now, so a later change of the form's font shows only after another call.
  painter->font = form ? form->font() : button->font();
  button->setProperty("kem_face", caption);
  button->setAccessibleName(caption);
  // The new caption and image live in the painter, so the button would not repaint by itself.
  button->update();
}
}  // namespace

QPixmap PaintHelpButton(QWidget* form, QAbstractButton* cmdHelp) {
  TraceProc(QStringLiteral("basCommon:SetButtonBackgroundGenLeft"));
  cmdHelp->setText(QString());
  // Every picture of the icon file, so that a fine screen gets its larger one.
  const QString file = files::Find(storage::Folders().GraphicsPath + QStringLiteral("helpico16-256.ico"));
  const QPixmap first(file);
  // If the icon file cannot be read, the face shows the caption alone.
  PaintFace(form, cmdHelp, LoadResString(8041), first, first.isNull() ? QIcon() : QIcon(file));
  return first;
}

void SetButtonBackgroundGenLeft(QWidget* form, QAbstractButton* button, const QString& caption,
                                const QPixmap& image) {
  TraceProc(QStringLiteral("basCommon:SetButtonBackgroundGenLeft"));
  // An icon made from one pixmap has no larger picture to offer a fine screen, unlike the help
  // button's.
  PaintFace(form, button, caption, image, QIcon(image));
}

void RegisterSharedWindows() {
  // Must run before these windows are opened by name: loading an unregistered name gives null, and
  // a wait on it ends at once.
  forms::Register<frmMessage>();
  forms::Register<frmProgress>();
  forms::Register<frmCopyDBF>();
}

}  // namespace basCommon
