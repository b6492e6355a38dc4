#pragma once
// The help calls of the main window's commands and help icons, in one
// place so that they reach the shared help object the same way and tests
// can record them instead of opening the help window.
#include <QString>
#include <functional>

class QWidget;

namespace mainhelp {

// "contents" (topic empty), "index", "search", or "topic" with its name.
using Hook = std::function<void(const QString& call, const QString& topic)>;
// Replaces the help object until reset with an empty hook (tests).
void SetHook(Hook hook);
// Another help back end in place of the shared help object (HTMLHelp).
void SetBackend(Hook backend);

// Help Topics / Index / Search of the Help menu (caller: the main window).
void DisplayContents(QWidget* caller);
void DisplayIndex(QWidget* caller);
void DisplaySearch(QWidget* caller);
// A help icon: the contents, then the topic, both without an owner.
void DisplayTopic(const QString& topic);

}  // namespace mainhelp
