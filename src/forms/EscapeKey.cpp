#include "forms/EscapeKey.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace forms {

namespace {

constexpr char kKept[] = "kem_escape_takes_back";

// Keeps the text a box held before the operator typed in it.
class EditKeeper : public QObject {
 public:
  explicit EditKeeper(QComboBox* box) : QObject(box), box_(box), kept_(box->currentText()) {
    // A chosen entry, the operator's or the window's, is what Escape goes
    // back to from then on.
    connect(box, &QComboBox::currentIndexChanged, this, [this] { kept_ = box_->currentText(); });
    connect(box, &QComboBox::activated, this, [this] { kept_ = box_->currentText(); });
    // The keys reach the box or its line, whichever has the focus.
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      // Back from the box's own list or from another window, the typing
      // goes on; coming to the box anew begins it.
      const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
      if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason) kept_ = box_->currentText();
    } else if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && box_->currentText() != kept_) {
        box_->setEditText(kept_);
        box_->lineEdit()->selectAll();
        return true;
      }
    }
    return false;
  }

 private:
  QComboBox* box_;
  QString kept_;
};

}  // namespace

void EscapeTakesBackEdits(QWidget* window) {
  for (QComboBox* box : window->findChildren<QComboBox*>()) {
    if (!box->isEditable() || !box->lineEdit() || box->property(kKept).toBool()) continue;
    box->setProperty(kKept, true);
    new EditKeeper(box);
  }
}

}  // namespace forms
