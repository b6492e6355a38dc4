#pragma once
// Progress of a preparation routine in the program's progress window, with
// the wait cursor. While the window is up it is modal to the whole program,
// so the operator cannot start a second operation during the paint pause
// or the work; clicks made meanwhile are dropped, not replayed afterwards.
#include <QPointer>

#include "tableprep/PrepProgress.h"

class frmProgress;

namespace tableprep {

class ProgressWindow final : public PrepProgress {
 public:
  void Begin(const QString& text) override;
  void SetMax(double max) override;
  void Step() override;
  void End() override;

 private:
  QPointer<frmProgress> form_;
  double max_ = 2, value_ = 0;
};

}  // namespace tableprep
