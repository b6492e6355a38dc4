/*
 * Plays GIF data in a label through a QMovie that is the label's child and is found again by its
 * object name, so the label carries all the state. Open makes the movie; from then on each
 * frameChanged signal runs ShowFrame, which turns the current frame into the label's pixmap. The
 * back colour is a property of the label and so outlasts a change of movie.
 */
#include "Animation.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPixmap>

#include "runtime/Files.h"

namespace animation {

namespace {
constexpr char kBackColor[] = "animationBackColor";

QMovie* MovieOf(const QLabel* control) { return control ? control->findChild<QMovie*>(QStringLiteral("animation")) : nullptr; }

// The movie's frame in the control, at the control's size and the screen's
// pixel ratio; with a back colour, the frame's ground (the colour of its
// top left pixel) in that colour.
void ShowFrame(QLabel* control, QMovie* movie) {
  QImage frame = movie->currentImage();
  if (frame.isNull()) return;
  const QColor back = control->property(kBackColor).value<QColor>();
  if (back.isValid()) {
    // The loop below writes through QRgb pointers, so the frame must have 32 bits a pixel.
    frame = frame.convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = frame.pixel(0, 0), to = back.rgba();
    for (int y = 0; y < frame.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
      for (int x = 0; x < frame.width(); ++x)
        if (line[x] == ground) line[x] = to;
    }
  }
  QPixmap pm = QPixmap::fromImage(frame);
  pm.setDevicePixelRatio(control->devicePixelRatioF());
  control->setPixmap(pm);
}

// A label of 100 x 50 at ratio 2 gets frames of 200 x 100, which ShowFrame marks with the same
// ratio.
void Scale(QLabel* control, QMovie* movie) { movie->setScaledSize(control->size() * control->devicePixelRatioF()); }
}  // namespace

bool Open(QLabel* control, const QString& path) {
  if (!control) return false;
  // Deleted at once, so that MovieOf cannot find the old movie beside the new one.
  if (QMovie* old = MovieOf(control)) delete old;
  control->clear();
  const QString real = files::Find(path);
  auto* movie = new QMovie(control);
  movie->setObjectName(QStringLiteral("animation"));
  movie->setFormat("gif");  // by content: the files keep their old names
  movie->setFileName(real);
  if (!QFile::exists(real) || !movie->isValid()) {
    delete movie;
    return false;
  }
  movie->setProperty("path", real);
  Scale(control, movie);
  // Connected before the jump below, whose signal puts the first frame in the label.
  QObject::connect(movie, &QMovie::frameChanged, control, [control, movie] { ShowFrame(control, movie); });
  movie->jumpToFrame(0);
  return true;
}

void SetAutoPlay(QLabel* control, bool on) {
  QMovie* movie = MovieOf(control);
  if (!movie) return;
  if (on) {
    // The label may have changed size since Open.
    Scale(control, movie);
    movie->start();
  } else {
    movie->stop();
  }
}

void SetBackColor(QLabel* control, const QColor& color) {
  if (!control) return;
  control->setProperty(kBackColor, color);
  if (QMovie* movie = MovieOf(control)) ShowFrame(control, movie);
}

bool IsPlaying(const QLabel* control) {
  const QMovie* movie = MovieOf(control);
  return movie && movie->state() == QMovie::Running;
}

QString OpenedFile(const QLabel* control) {
  const QMovie* movie = MovieOf(control);
  return movie ? movie->property("path").toString() : QString();
}

}  // namespace animation
