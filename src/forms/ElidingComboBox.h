#pragma once
// A drop-down list that never cuts the entry it shows without a mark: an
// entry wider than the box ends in an ellipsis and is whole in the box's
// tool tip. (The opened list already takes its widest entry's width.)
#include <QComboBox>

namespace forms {

class ElidingComboBox : public QComboBox {
 public:
  explicit ElidingComboBox(QWidget* parent = nullptr);
  // The entry as the box shows it: whole, or shortened with an ellipsis.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The width the style leaves for the entry's text.
  int TextRoom() const;
  void UpdateToolTip();
};

}  // namespace forms
