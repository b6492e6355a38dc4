#pragma once
#include <functional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QLabel;
class QWidget;

namespace forms {

// The hint box of a window: the mouse entering or moving over a watched
// control puts the control's hint into the box, a move over the window
// itself puts back the window's own hint. A control's hint is its fixed
// text when it has one, else what the lookup answers when the mouse
// arrives, so a hint may follow the window's state; an empty hint empties
// the box.
class HoverHint : public QObject {
 public:
  // Which moves over the window bring its own hint back.
  enum class Reset {
    AnyMove,     // every move, those a control passes on included
    Background,  // only over the bare background, no control under it
    OffHinted,   // any move not over a watched control with a hint
  };
  // What a move over a control inside a watched control does.
  enum class Inner {
    Shows,       // the outer control's hint, as any move over it
    AnyKeeps,    // the text stays when any control is under the mouse
    HintedKeeps, // the text stays when a watched control with a hint is under it
  };
  struct Rule {
    Reset reset = Reset::AnyMove;
    Inner inner = Inner::Shows;
    // Watched controls report moves of their own; without it they tell
    // only the mouse's arrival.
    bool trackControls = true;
  };
  using Lookup = std::function<QString(const QObject*)>;

  HoverHint(QLabel* box, QObject* parent, Rule rule);
  HoverHint(QLabel* box, QObject* parent) : HoverHint(box, parent, Rule{}) {}

  // A control with a fixed hint; adding it again changes the hint.
  void Add(QWidget* control, const QString& hint);
  // Controls whose hint the lookup gives each time the mouse arrives.
  void Watch(const QList<QWidget*>& controls, Lookup hintOf);
  // The same with the hint's text id (0: an empty hint).
  void WatchIds(const QList<QWidget*>& controls, std::function<int(const QObject*)> idOf);
  // The window whose moves bring back its hint.
  void SetDefault(QWidget* window, const QString& hint);
  // The same with the text of an id, read at each move.
  void SetDefault(QWidget* window, int textId);

  // The fixed hints, for sizing the box to the longest.
  QStringList FixedHints() const { return fixed_.values(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString HintOf(const QObject* control) const;
  bool Hinted(const QObject* control) const;
  void Track(QWidget* control);

  QPointer<QLabel> box_;
  Rule rule_;
  QHash<const QObject*, QString> fixed_;
  QSet<const QObject*> watched_;
  Lookup lookup_;
  QObject* window_ = nullptr;
  std::function<QString()> default_;

  void Default(QWidget* window, std::function<QString()> hint);
};

}  // namespace forms
