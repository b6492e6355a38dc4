#include "Waits.h"

#include <QAbstractEventDispatcher>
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
  poll->setInterval(5);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  auto check = [poll, since, holds = std::move(holds), act = std::move(act), boundMs] {
    if (!poll->isActive()) return;  // acted or gave up already
    if (holds()) {
      // Stopped first: act may run a modal loop of its own. Run from a
      // timer of its own: a check may come from inside the dispatcher.
      poll->stop();
      QTimer::singleShot(0, poll, [poll, act] {
        act();
        poll->deleteLater();
      });
    } else if (since->hasExpired(boundMs)) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "what the test waited for did not come within " << boundMs << " ms";
    }
  };
  QObject::connect(poll, &QTimer::timeout, poll, check);
  // Every turn of the event loop looks too: a state that lasts a single
  // turn (a window's short pause) is seen however slow the machine.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, poll, check);
  poll->start();
}

}  // namespace testwait
