#pragma once
// Routines every window uses: the nesting wait cursor, the
// form lists, raising a window, the wait for a child window and keeping a
// window on the screen.
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

#include "forms/Forms.h"

class Form;
class QAbstractButton;
class QColor;
class QFont;
class QPixmap;
class QSize;
class QWidget;

namespace basCommon {

// 11 pushes one level of the wait cursor, 0 pops one (never below 0); the
// screen shows the hourglass while a push is outstanding. Any other value
// is set as the screen's pointer at once and leaves the depth alone.
void SetHourglass(int pointer);

// Raises the window once, activating it, without keeping it on top.
void BringToFront(QWidget* form);

// The windows that UnloadOtherForms unloads, in its order (55 names), and
// the windows BringFormToFrontByName looks among (the same and
// frmConfigMsg, 56 names).
const QStringList& UnloadOtherFormsList();
const QStringList& BringToFrontFormsList();

// Unloads every loaded window of the list whose name differs from form's
// (case ignored), in list order.
void UnloadOtherForms(const Form* form);
void UnloadOtherForms(const QString& formName);

// Raises the listed window of that name (case ignored) when it is loaded;
// a listed window that is not loaded stays unloaded.
void BringFormToFrontByName(const QString& name);

// Shows the child window without blocking and yields to the event loop
// until that child unloads (or a form switch ends every wait). The wait is
// registered before the child loads, so a child that unloads while loading
// ends it at once; other windows' unloads (a message box inside the child)
// do not end it. forms::State().ChildFormOpen is true while any wait is
// open. Returns false when the opener itself was unloaded during the wait:
// the caller must then return at once without touching its window. The
// child is named as forms::Open names it: by a declared name with the
// request it declares, or by its type. ModalWaitLoading is their wait for
// the child of that name, which load loads.
bool ModalWaitLoading(Form* opener, const QString& childName, const std::function<Form*()>& load);
bool ModalWait(Form* opener, Form* child);
bool ModalWait(Form* opener, forms::WindowName<void> child);
template <class R, class A>
  requires std::is_same_v<std::remove_cvref_t<A>, R>
bool ModalWait(Form* opener, forms::WindowName<R> child, A&& request) {
  return ModalWaitLoading(opener, child.Name(), [&] { return forms::Load(child, std::forward<A>(request)); });
}
template <class W, class R>
bool ModalWait(Form* opener, R&& request) {
  static_assert(std::is_same_v<std::remove_cvref_t<R>, forms::RequestOf<W>>, "the window takes another request");
  return ModalWait(opener, forms::NameOf<W>(), std::forward<R>(request));
}

// The load step's keep-on-screen rule: the right edge moves in to the
// screen's width; a bottom closer than 240 twips to the screen's bottom
// moves up to lie exactly 240 twips above it.
void KeepOnScreen(Form* form);

// Paints a picture button's face: the caption at the left, as far in as
// the style pads a push button's text (at least 30 twips), centred from top
// to bottom, and the image (when it holds a picture) at its own size 315
// twips left of the right edge, centred as (height - 315) / 2. Drawn in the
// window's font and the button text colour over the button's own face, at
// each paint, so at the pixel ratio of the button's screen. Traces
// "basCommon:SetButtonBackgroundGenLeft".
void SetButtonBackgroundGenLeft(QWidget* form, QAbstractButton* button, const QString& caption,
                                const QPixmap& image);
// The help button of most windows: caption emptied, the icon
// "helpico16-256.ico" of the graphics folder and string 8041 "Help" painted
// on its face; a fine screen gets the icon file's larger picture. Returns
// the icon's first picture (empty when the file is missing).
QPixmap PaintHelpButton(QWidget* form, QAbstractButton* cmdHelp);
// The face itself, sizes in pixels, drawn at dpr device pixels a pixel;
// padding: the caption's distance from the left edge (30 twips when < 0).
QPixmap PaintButtonFace(const QSize& size, const QString& caption, const QPixmap& image, const QFont& font,
                        const QColor& textColor, qreal dpr = 1.0, int padding = -1);

// Registers the shared windows of this folder (frmMessage, frmProgress,
// frmCopyDBF) with the form registry.
void RegisterSharedWindows();

}  // namespace basCommon
