#include "Waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace testwait {

bool Until(const std::function<bool()>& done, int boundMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.hasExpired(boundMs)) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Other processes (helpers, the installer) need the processor too.
    QThread::msleep(2);
  }
  return true;
}

void WhenTrue(QObject* scope, std::function<bool()> holds, std::function<void()> act, int boundMs) {
  auto* poll = new QTimer(scope);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, since, holds = std::move(holds), act = std::move(act), boundMs] {
    poll->setInterval(5);
    if (holds()) {
      // Stopped first: act may run a modal loop of its own.
      poll->stop();
      poll->deleteLater();
      const std::function<void()> run = act;
      run();
    } else if (since->hasExpired(boundMs)) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "what the test waited for did not come within " << boundMs << " ms";
    }
  });
  poll->start(0);
}

}  // namespace testwait
