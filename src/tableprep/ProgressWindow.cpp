#include "tableprep/ProgressWindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "storage/FormUtils.h"
#include "storage/Forms.h"

namespace tableprep {

void PaintPause(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void ProgressWindow::Begin(const QString& text) {
  basCommon::SetHourglass(11);
  form_ = forms::Load(QStringLiteral("frmProgress"));
  if (form_) {
    if (form_->isVisible()) form_->hide();  // modality takes effect on showing
    form_->setWindowModality(Qt::ApplicationModal);
    form_->Show(Form::Modeless);
    if (auto* label = form_->findChild<QLabel*>(QStringLiteral("lblProgress"))) label->setText(text);
    bar_ = form_->findChild<QProgressBar*>(QStringLiteral("pgbProgress"));
  }
  PaintPause();
}

void ProgressWindow::SetMax(double max) {
  max_ = max;
  value_ = std::min(value_, max_);
  if (bar_) {
    bar_->setMaximum(int(max_));
    bar_->setValue(int(value_));
  }
}

void ProgressWindow::Step() {
  value_ = std::min(value_ + 1, max_);
  if (bar_) bar_->setValue(int(value_));
}

void ProgressWindow::End() {
  if (form_) {
    // Input that arrived while the work ran reaches the blocked windows now
    // and is dropped there, instead of starting something once we are gone.
    QCoreApplication::processEvents();
    if (form_) form_->Unload();
  }
  form_ = nullptr;
  bar_ = nullptr;
  basCommon::SetHourglass(0);
}

}  // namespace tableprep
