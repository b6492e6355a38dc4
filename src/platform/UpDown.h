#pragma once
// The up-down control: a pair of small arrows beside a text box, its buddy,
// that shows no number of its own. Each arrow steps the buddy's number by
// one within the control's range, and so do Up and Down typed in the buddy;
// holding an arrow down repeats the step. A step goes on from the number
// the buddy shows (typed, or set by the program) when that is a whole
// number within the range, otherwise from the last number the control
// wrote or read; at an end of the range a step leaves the buddy as it is.
// The arrows take no focus.
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  // The text box the arrows step; none: they step the position alone.
  void SetBuddy(QLineEdit* buddy);
  QLineEdit* Buddy() const { return buddy_; }
  // The range, Min to Max; the position is brought into it.
  void SetRange(int min, int max);
  int Min() const { return min_; }
  int Max() const { return max_; }
  // The position: the buddy's number as a step would read it.
  int Value() const;
  // What the up and down arrows do.
  void StepUp() { StepBy(1); }
  void StepDown() { StepBy(-1); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StepBy(int steps);

  QToolButton* up_;
  QToolButton* down_;
  QLineEdit* buddy_ = nullptr;
  int min_ = 0, max_ = 100;
  int value_ = 0;
};
