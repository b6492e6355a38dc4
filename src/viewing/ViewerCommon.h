#pragma once
// What the viewer windows share: their placement on opening, the arrow
// pictures of the record buttons, field names cut at their padding and the
// message for a table that cannot be opened.
#include <QPixmap>
#include <QString>
#include <optional>

#include "forms/Forms.h"
#include "forms/TableRequest.h"

class Form;

namespace viewing {

// Centred across, two fifths of the free height above the window, then
// kept on the screen (right edge inside, bottom at least 240 twips up).
void PlaceViewer(Form* form);

// A field name as the table header holds it, cut at its first zero byte
// and trimmed.
QString CutFieldName(const QString& name);

// The help topic of the table a viewer shows, chosen by its request's flags;
// the PC totals and a backup's tables open only in the grid viewer.
QString ViewerHelpTopic(const forms::TableRequest& request, bool grid);

// The editor of a table, for the viewers' Edit (the editors' folder is
// above this one); none for a table without one.
std::optional<forms::WindowName<forms::TableRequest>> EditorOf(forms::Table table);

// Tells the operator that a table could not be opened (the window then
// closes; no table is changed).
void ShowOpenFailure(const QString& path, const QString& why);

}  // namespace viewing
