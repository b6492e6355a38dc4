#pragma once
// Where the preparation routines report their progress. The program shows
// the progress window with the wait cursor and keeps the operator from
// starting anything else meanwhile; tests and benchmarks pass their own.
#include <QString>

namespace tableprep {

class PrepProgress {
 public:
  virtual ~PrepProgress() = default;
  // The work starts: show text and let the window paint.
  virtual void Begin(const QString& text) = 0;
  virtual void SetMax(double max) = 0;
  virtual void Step() = 0;
  // The work has ended, well or not.
  virtual void End() = 0;
};

// Reports nothing.
class QuietProgress final : public PrepProgress {
 public:
  void Begin(const QString&) override {}
  void SetMax(double) override {}
  void Step() override {}
  void End() override {}
};

}  // namespace tableprep
