#include "tableprep/ProgressWindow.h"

#include <QCoreApplication>
#include <algorithm>

#include "forms/frmProgress.h"

namespace tableprep {

void ProgressWindow::Begin(const QString& text) {
  // Modal before it is first shown: the shared opening then shows it so.
  if (frmProgress* f = forms::Load<frmProgress>()) {
    if (f->isVisible()) f->hide();
    f->setWindowModality(Qt::ApplicationModal);
  }
  form_ = basCommon::BeginProgressForm(text);
}

void ProgressWindow::SetMax(double max) {
  max_ = max;
  value_ = std::min(value_, max_);
  if (form_) {
    form_->SetMaximum(int(max_));
    form_->SetValue(int(value_));
  }
}

void ProgressWindow::Step() {
  value_ = std::min(value_ + 1, max_);
  if (form_) form_->SetValue(int(value_));
}

void ProgressWindow::End() {
  // Input that arrived while the work ran reaches the blocked windows now
  // and is dropped there, instead of starting something once we are gone.
  if (form_) QCoreApplication::processEvents();
  form_ = nullptr;
  basCommon::EndProgressForm();
}

}  // namespace tableprep
