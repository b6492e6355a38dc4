#pragma once
// The animation control over a label: Open plays a file's frames in the
// label at the screen's pixel ratio, AutoPlay starts and stops them, the
// back colour fills their ground. Our animation files are animated GIF
// data whatever their extension (the old ".avi" names are kept); a
// file that is missing or not an animation leaves the control empty, as
// the old control did without a message.
#include <QString>

class QColor;
class QLabel;

namespace animation {

// Opens path in control, replacing what it held; stopped until AutoPlay.
// False (and the control empty) when the file cannot be played.
bool Open(QLabel* control, const QString& path);
// AutoPlay on plays the opened file from its first frame, off stops it.
void SetAutoPlay(QLabel* control, bool on);
// The back colour: the ground of the frames (the colour of their top left
// pixel) shows in color; an invalid colour shows the frames as drawn.
void SetBackColor(QLabel* control, const QColor& color);
bool IsPlaying(const QLabel* control);
// The file the control holds; empty when none.
QString OpenedFile(const QLabel* control);

}  // namespace animation
