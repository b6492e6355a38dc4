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

// The hint box of a window. At each move of the mouse over the window the
// control under it decides what the box shows:
//  - a watched control: its hint, enabled or disabled;
//  - the window's bare background: the window's own hint, when it has one;
//  - any other control of the window's: nothing changes, the last hint
//    stays (so a control without a hint inside a watched frame is that
//    control, not the frame).
// A control is taken with the parts it is built of, the children it has
// without a name of the window's own (a list's view, a box's editor, a tab
// control's pages), and the window's background with what its client
// scrolls in on a low screen. A control's hint is its fixed text when it
// has one, else what the lookup answers at the move, so a hint may follow
// the window's state; an empty hint empties the box. A hint's lines may be
// joined by carriage returns (or CR LF), as the hint texts are written: the
// box shows each on a line of its own.
//
// The moves are read as the window system delivers them, before any
// control takes them or passes them on to its parent (a button passes a
// move on, a disabled control too, a control that does not track the
// mouse drops it), so what the box shows depends on the pointer's place
// alone, never on which control handles the move.
class HoverHint : public QObject {
  Q_OBJECT

 public:
  using Lookup = std::function<QString(const QObject*)>;

  // The box of window, which owns the hint.
  HoverHint(QLabel* box, QWidget* window);

  // A control with a fixed hint; adding it again changes the hint.
  void Add(QWidget* control, const QString& hint);
  // Controls whose hint the lookup gives at each move over them.
  void Watch(const QList<QWidget*>& controls, Lookup hintOf);
  // The same with the hint's text id (0: an empty hint).
  void WatchIds(const QList<QWidget*>& controls, std::function<int(const QObject*)> idOf);
  // The window's own hint, for its bare background.
  void SetDefault(const QString& hint);
  // The same with the text of an id, read at each move.
  void SetDefault(int textId);

  // Every hint the box shows as the window stands, as it shows it (its
  // lines apart): each watched control's and the window's own, for sizing
  // the box to the tallest.
  QStringList Hints() const;
  // What the box shows: the watched controls in the order they were given,
  // each one's hint as it is now, and the window's own hint (empty when it
  // has none: its background then leaves the box alone); each hint as the
  // box shows it.
  QLabel* Box() const { return box_; }
  QList<QWidget*> Controls() const;
  QString HintOf(const QObject* control) const;
  bool HasDefault() const { return bool(default_); }
  QString DefaultHint() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Track(QWidget* control);
  void ShowFor(QWidget* under);

  QPointer<QLabel> box_;
  QWidget* window_;
  QHash<const QObject*, QString> fixed_;
  QSet<const QObject*> watched_;
  QList<QPointer<QWidget>> order_;
  Lookup lookup_;
  std::function<QString()> default_;
};

}  // namespace forms
