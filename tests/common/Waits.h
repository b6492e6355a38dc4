#pragma once
// Waiting in a test: for a condition, never for a time. Every wait has a
// generous bound (a loaded build machine may be slow by seconds) and gives
// the event loop its turns meanwhile, so that windows, timers and the
// simulated HotSync Manager go on working.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace testwait {

// The bound of every wait: far beyond what a loaded machine needs.
inline constexpr int kGenerousMs = 30000;

// Processes events until done() holds; false when the bound passed first.
bool Until(const std::function<bool()>& done, int boundMs = kGenerousMs);

// Runs act once find() gives something (a window, a box, a flush that
// waits), as soon as the event loop turns after that: inside a modal loop
// or a wait that the test then enters. Checked every few milliseconds;
// fails the test loudly when nothing came within the bound. The check dies
// with scope, so that it never outlives the test that started it.
template <typename T>
void WhenThere(QObject* scope, std::function<T*()> find, std::function<void(T*)> act,
               int boundMs = kGenerousMs);

// For a condition rather than an object.
void WhenTrue(QObject* scope, std::function<bool()> holds, std::function<void()> act, int boundMs = kGenerousMs);

template <typename T>
void WhenThere(QObject* scope, std::function<T*()> find, std::function<void(T*)> act, int boundMs) {
  WhenTrue(
      scope, [find] { return find() != nullptr; },
      [find, act] {
        if (T* t = find()) act(t);
      },
      boundMs);
}

}  // namespace testwait
