/*
 * Passes help requests to a test hook, else to a replaced back end, else to the shared HTML help
 * viewer.
 */
#include "mainwindow/MainHelp.h"

#include "platform/WinApi.h"
#include "forms/HTMLHelp.h"

namespace mainhelp {
namespace {
Hook& TestHook() {
  static Hook h;
  return h;
}
Hook& Backend() {
  static Hook h;
  return h;
}
// The hook or a replaced back end takes the call; false when neither is set.
bool Divert(const QString& call, const QString& topic) {
  // The test hook wins: while it is set, the back end is not called.
  if (TestHook()) {
    TestHook()(call, topic);
    return true;
  }
  if (Backend()) {
    Backend()(call, topic);
    return true;
  }
  return false;
}
HTMLHelp& Help() {
  HTMLHelp& h = basCommon::HelpViewer();
  // Set again before each call, since the viewer is shared and may hold another file.
  h.CHMFile = h.HHSetHelpFile(1);
  return h;
}
}  // namespace

void SetHook(Hook hook) { TestHook() = std::move(hook); }
void SetBackend(Hook backend) { Backend() = std::move(backend); }

void DisplayContents(QWidget* caller) {
  if (!Divert(QStringLiteral("contents"), QString())) Help().HHDisplayContents(winapi::HandleOf(caller));
}
void DisplayIndex(QWidget* caller) {
  if (!Divert(QStringLiteral("index"), QString())) Help().HHDisplayIndex(winapi::HandleOf(caller));
}
void DisplaySearch(QWidget* caller) {
  if (!Divert(QStringLiteral("search"), QString())) Help().HHDisplaySearch(winapi::HandleOf(caller));
}
void DisplayTopic(const QString& topic) {
  // A diverted topic is reported as two calls, "contents" and then "topic"; the real path makes
  // the single call below.
  if (TestHook() || Backend()) {
    Divert(QStringLiteral("contents"), QString());
    Divert(QStringLiteral("topic"), topic);
    return;
  }
  basCommon::ShowHelpTopic(topic);
}

}  // namespace mainhelp
