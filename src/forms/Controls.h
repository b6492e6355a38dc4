#pragma once
#include <initializer_list>

// Controls made the same way by many windows: named, with the caption's
// string id as their Tag, so that LoadTagCaptions labels them.
class QAbstractButton;
class QCheckBox;
class QPixmap;
class QComboBox;
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace forms {

// Names a control and gives it caption string tag (0: no caption tag).
void NameControl(QWidget* control, const char* name, int tag);
// A control of type T named name with caption string tag.
template <class T>
T* NewControl(QWidget* parent, const char* name, int tag = 0) {
  T* control = new T(parent);
  NameControl(control, name, tag);
  return control;
}

// A button named name with caption string tag (0: no caption tag).
QPushButton* NewButton(QWidget* parent, const char* name, int tag);
// A label named name with caption string tag (0: no caption tag).
QLabel* NewLabel(QWidget* parent, const char* name, int tag = 0);
// The list of saved settings of a window: the operator picks one or types
// a new name, which the list does not take in by itself.
QComboBox* NewSettingsList(QWidget* parent, const char* name);
// The record buttons' pictures 122 first, 123 previous, 124 next, 125
// last: 18 x 18 on a transparent ground, a triangle (with a bar for first
// and last), drawn sharp at the device pixel ratio.
QPixmap NavPicture(int id, double devicePixelRatio = 1.0);
// Gives a record button its picture in place of a caption.
void SetNavPicture(QAbstractButton* button, int id);

// The boxed label where a window shows the hint of the control under the
// mouse: word-wrapped from its top left corner.
QLabel* NewHintLabel(QWidget* parent, const char* name);

// A table box of a saved-settings window. It has three states because a
// template may leave it grey; a click toggles checked and unchecked, and a
// click on a grey box checks it.
QCheckBox* NewTemplateBox(QWidget* parent, const char* name, int tag);

// Makes a word-wrapped label as tall as its text needs at its width (never
// smaller) and moves the controls below it down by as much; returns the
// growth in pixels. The window then fits its height to its controls.
int GrowLabelToText(QLabel* label, std::initializer_list<QWidget*> below);

// Chooses the entry of a list whose text is name, case ignored; false
// (the choice unchanged) when no entry has it.
bool SelectComboText(QComboBox* combo, const QString& name);

// The saved setting a quality-check row names in QCViewTarget, without its
// four-character extension (".dst").
QString QCViewTemplateName();

}  // namespace forms
