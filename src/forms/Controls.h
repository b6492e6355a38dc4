#pragma once
// Controls made the same way by many windows: named, with the caption's
// string id as their Tag, so that LoadTagCaptions labels them.
class QCheckBox;
class QComboBox;
class QPushButton;
class QString;
class QWidget;

namespace forms {

// A button named name with caption string tag (0: no caption tag).
QPushButton* NewButton(QWidget* parent, const char* name, int tag);

// A table box of a saved-settings window. It has three states because a
// template may leave it grey; a click toggles checked and unchecked, and a
// click on a grey box checks it.
QCheckBox* NewTemplateBox(QWidget* parent, const char* name, int tag);

// Chooses the entry of a list whose text is name, case ignored; false
// (the choice unchanged) when no entry has it.
bool SelectComboText(QComboBox* combo, const QString& name);

// The saved setting a quality-check row names in QCViewTarget, without its
// four-character extension (".dst").
QString QCViewTemplateName();

}  // namespace forms
