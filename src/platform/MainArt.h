#pragma once
// The program's pictures, drawn in code so that they stay sharp at any
// device pixel ratio: the numbered bitmaps of the main window and the
// icons and logo delivered in Install/Graphics.
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace mainart {

// Design sizes in pixels of the numbered bitmaps.
QSize ResPictureSize(int id);

// A numbered bitmap: 101 the QuickButtons diagram, 118 the red and 119 the
// green status tile, 132 to 134 the Tools, System Summary and QuickStart
// pages. size is the logical size to draw at (the design size when empty);
// an unknown id gives a null pixmap.
QPixmap LoadResPicture(int id, qreal devicePixelRatio = 1.0, QSize size = {});
// The same picture as an image, at size times devicePixelRatio pixels with
// that ratio set: it may be drawn in any thread.
QImage DrawResPicture(int id, qreal devicePixelRatio = 1.0, QSize size = {});

// Delivered graphics, drawn at a square pixel size (or the logo's).
QImage AppIcon(int size);      // kem1.ico
QImage HelpIcon(int size);     // helpico16-256.ico
QImage HotSyncIcon(int size);  // Hotsync16-256.ico
QImage Logo(qreal scale);      // IconPlovix.gif, 120 x 20 at scale 1
// The message boxes' signs, drawn at a square pixel size.
enum class MessageKind { Information, Question, Warning, Critical };
QImage MessageIcon(MessageKind kind, int size);

// The unattended mode's animations, one image per frame, at scale times
// their design size: waiting for the next handheld (WaitingforHotsync.avi,
// 308 x 181) and a handheld being synchronised (synckemwhite.avi, 309 x 73).
QList<QImage> WaitingAnimation(qreal scale);
QList<QImage> SyncAnimation(qreal scale);
constexpr int kAnimationFrames = 12;

}  // namespace mainart
