// The yardstick of the start-up benchmark: a bare Qt window that quits on
// its first paint, started as the program is.
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
class HelloWindow : public QWidget {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint) QCoreApplication::exit(0);
    return QWidget::event(e);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  HelloWindow w;
  w.resize(640, 480);
  w.show();
  return app.exec();
}
