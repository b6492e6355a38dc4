#pragma once
#include <initializer_list>

#include <Qt>

// Controls made the same way by many windows: named, with the caption's
// string id as their Tag, so that LoadTagCaptions labels them.
class QAbstractButton;
class QCheckBox;
class QPixmap;
class QComboBox;
class QFont;
class QFontMetrics;
class QLabel;
class QPushButton;
class QString;
#include <QStringList>
class QWidget;

namespace forms {

// A place in twips, as a window's design gives it.
struct Twips {
  int left, top, width, height;
};
void PlaceTwips(QWidget* control, const Twips& place);

// Names a control and gives it caption string tag (0: no caption tag).
void NameControl(QWidget* control, const char* name, int tag);
void NameControl(QWidget* control, const QString& name, int tag);
// A control of type T named name with caption string tag.
template <class T>
T* NewControl(QWidget* parent, const char* name, int tag = 0) {
  T* control = new T(parent);
  NameControl(control, name, tag);
  return control;
}
// The same for a built name ("lbl1SS1").
template <class T>
T* NewControl(QWidget* parent, const QString& name, int tag = 0) {
  T* control = new T(parent);
  NameControl(control, name, tag);
  return control;
}
// The same, placed.
template <class T>
T* NewControl(QWidget* parent, const char* name, int tag, const Twips& place) {
  T* control = NewControl<T>(parent, name, tag);
  PlaceTwips(control, place);
  return control;
}

// A button named name with caption string tag (0: no caption tag).
QPushButton* NewButton(QWidget* parent, const char* name, int tag);
QPushButton* NewButton(QWidget* parent, const char* name, int tag, const Twips& place);
// A button that Enter does not press when it has the focus (the window's
// default button keeps Enter).
QPushButton* NewNonDefaultButton(QWidget* parent, const char* name, int tag);
// A label named name with caption string tag (0: no caption tag).
QLabel* NewLabel(QWidget* parent, const char* name, int tag = 0);
QLabel* NewLabel(QWidget* parent, const char* name, int tag, const Twips& place);
// A label of a counted row ("lblSS(0)").
QLabel* NewLabel(QWidget* parent, const QString& name, int tag = 0);
// Makes a control's font bold.
void SetBold(QWidget* control);
// The list of saved settings of a window: the operator picks one or types
// a new name, which the list does not take in by itself.
QComboBox* NewSettingsList(QWidget* parent, const char* name);
// The record buttons' pictures 122 first, 123 previous, 124 next, 125
// last: 18 x 18 on a transparent ground, a triangle (with a bar for first
// and last), drawn sharp at the device pixel ratio.
QPixmap NavPicture(int id, double devicePixelRatio = 1.0);
// The program's icon (kem1.ico of the graphics folder) on a window.
void SetProgramIcon(QWidget* window);
// A picture of the graphics folder shown in a label, scaled to fit it and
// keeping its shape, or at its file's own size (the first image's; the
// label takes that size); drawn at the label's pixel ratio from the image
// of the file made for it (ImageFiles.h), so that a fine screen shows it as
// sharp as the text beside it. A missing picture leaves the label as it
// was.
enum class GraphicSize { Label, File };
void ShowGraphic(QLabel* label, const QString& file, GraphicSize size = GraphicSize::Label);

// Gives a record button its picture in place of a caption.
void SetNavPicture(QAbstractButton* button, int id);
// The four record moves' pictures.
void SetNavPictures(QAbstractButton* first, QAbstractButton* previous, QAbstractButton* next, QAbstractButton* last);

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

// The width a label, button or check box needs to show its whole text on
// one line (its own width for any other control).
int TextWidth(const QWidget* control);

// Lays out one row of controls at the desktop's font: each label, button
// and check box grows to its text and the controls after it move right by
// as much; when the row then passes right (pixels in the parent), the row's
// lists give up the overflow (never below four characters). Returns the
// growth of the row.
int FlowRow(const QList<QWidget*>& row, int right);

// Widens a column of labels to its widest text; the fields to their right
// move right by as much and narrow by as much, so their right edges stay.
int GrowLabelColumn(const QList<QWidget*>& labels, const QList<QWidget*>& fields);

// Grows a one-line label to its text (never shrinks it), about the point
// its alignment keeps: its left, right or centre edge, its vertical centre.
void GrowLabelAboutAlignment(QLabel* label);

// text as it fits room pixels in fm: whole, or shortened with an ellipsis
// (mode) so that it fits as drawn.
QString ElidedToFit(const QFontMetrics& fm, const QString& text, int room, Qt::TextElideMode mode = Qt::ElideRight);
// Shows text in a one-line label, shortened with an ellipsis when it is
// wider than the label (at its end, or in its middle for a path whose both
// ends tell); a shortened text is whole in the tool tip.
void SetElidedText(QLabel* label, const QString& text, Qt::TextElideMode mode = Qt::ElideRight);
// The whole text of a label that SetElidedText may have shortened.
QString WholeText(const QLabel* label);
// The width a label leaves for its text's lines (its frame, margin and
// indent taken off).
int TextRoom(const QLabel* label);

// A path as a word-wrapped text can break it to show it whole: a break is
// allowed after each "/" (a zero-width space, which shows nothing) and
// after every character of a part wider than width at fm.
QString BreakablePath(const QString& path, const QFontMetrics& fm, int width);
// text broken into lines no wider than width at font where a word-wrapped
// label would break them, joined by "\n", for a control that does not wrap
// (a check box); the zero-width spaces are dropped.
QString WrapToLines(const QString& text, const QFont& font, int width);

// Grows a button to its text, keeping its right edge (a button at the
// right of its row grows leftwards).
void GrowButtonLeft(QAbstractButton* button);
// A caption wider than its button widens the button to the right; the
// label beside it (if any) moves along and keeps its right edge.
void GrowButtonIntoLabel(QAbstractButton* button, QLabel* beside);

// A word-wrapped hint box as tall as the tallest of the texts it shows
// (never smaller); the controls below it move down by as much. Returns the
// growth.
int GrowHintToTexts(QLabel* hint, const QStringList& texts, std::initializer_list<QWidget*> below);
// The same, the controls beside it that lie below it moving down.
int GrowHintToTexts(QLabel* hint, const QStringList& texts);

// Fills a list afresh: a blank entry, then names; chosen is the index
// then chosen (0 the blank entry, -1 none).
void FillAfterBlank(QComboBox* combo, const QStringList& names, int chosen);

// Chooses the entry of a list whose text is name, case ignored; false
// (the choice unchanged) when no entry has it.
bool SelectComboText(QComboBox* combo, const QString& name);

// The saved setting a quality-check row names (QCViewTarget), without its
// four-character extension (".dst").
QString QCViewTemplateName(const QString& target);

}  // namespace forms
