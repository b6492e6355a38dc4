#include "Animation.h"

#include <QFile>
#include <QLabel>
#include <QMovie>

#include "Files.h"

namespace animation {

namespace {
QMovie* MovieOf(const QLabel* control) { return control ? control->findChild<QMovie*>(QStringLiteral("animation")) : nullptr; }
}  // namespace

bool Open(QLabel* control, const QString& path) {
  if (!control) return false;
  if (QMovie* old = MovieOf(control)) {
    control->setMovie(nullptr);
    delete old;
  }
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
  movie->setScaledSize(control->size());
  control->setMovie(movie);
  movie->jumpToFrame(0);
  return true;
}

void SetAutoPlay(QLabel* control, bool on) {
  QMovie* movie = MovieOf(control);
  if (!movie) return;
  if (on) {
    movie->setScaledSize(control->size());
    movie->start();
  } else {
    movie->stop();
  }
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
