/*
 * Passes help requests, each a call name and a topic, to one of two replaceable handlers. A test
 * hook, where set, takes the request and the backend is not reached; with neither set, nothing
 * happens.
 */
#include "shell/MainHelp.h"

namespace mainhelp {
namespace {
// A local static is built on first use, so a hook may be set even during static initialization.
Hook& TestHook() {
  static Hook h;
  return h;
}
Hook& Backend() {
  static Hook h;
  return h;
}
void Call(const QString& call, const QString& topic) {
  if (TestHook()) {
    TestHook()(call, topic);
    return;
  }
  if (Backend()) Backend()(call, topic);
}
}  // namespace

void SetHook(Hook hook) { TestHook() = std::move(hook); }
void SetBackend(Hook backend) { Backend() = std::move(backend); }

void DisplayContents(QWidget*) { Call(QStringLiteral("contents"), QString()); }
void DisplayIndex(QWidget*) { Call(QStringLiteral("index"), QString()); }
void DisplaySearch(QWidget*) { Call(QStringLiteral("search"), QString()); }
void DisplayTopic(const QString& topic) {
  Call(QStringLiteral("contents"), QString());
  Call(QStringLiteral("topic"), topic);
}

}  // namespace mainhelp
