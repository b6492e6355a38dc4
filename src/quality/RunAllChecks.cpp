/*
 * Runs five table checks as one series without a window and turns the outcome into a verdict, a
 * message and, if wanted, the rows. The checks write to the sink given to the host, while the
 * verdict travels through the shared fatal flag. BeginSeries must succeed before any check runs,
 * and EndSeries closes the series.
 */
#include "quality/RunAllChecks.h"

#include "quality/CheckFrame.h"
#include "quality/CheckTexts.h"
#include "quality/QualityState.h"
#include "quality/ResultSink.h"
#include "quality/TableChecks.h"

namespace quality {
namespace {

// The Configurator, unseen: it unloads nothing.
class UnseenHost final : public CheckHost {
 public:
  UnseenHost(ResultSink* sink, tableprep::PrepProgress* progress)
      : CheckHost(HostKind::Configurator, kConfigurator.Name()), progress_(progress) {
    SetResults(sink);
  }
  bool UnloadsOthersAlways() const override { return false; }
  void UnloadOtherForms() override {}
  tableprep::PrepHost Preparation() const override {
    tableprep::PrepHost h = CheckHost::Preparation();
    h.progress = progress_;
    return h;
  }

 private:
  tableprep::PrepProgress* progress_;
};

}  // namespace

bool RunAllChecksUnseen(QString* error, ResultModel* rows, tableprep::PrepProgress* progress) {
  ResultModel own;
  ResultModel* sink = rows ? rows : &own;
  // Clears rows left in the caller's model, so the message below is gathered from this series
  // alone.
  sink->Unload();
  UnseenHost host(sink, progress);
  if (!BeginSeries(host)) {
    if (error) *error = Res(50123);
    return true;
  }
  CustomerCheck(host);
  // Must come before the bar-code check, which stays silent in a series about a table it cannot
  // prepare.
  ItemCheck(host);
  SalesTaxCheck(host);
  PaymentCheck(host);
  BarcodeCheck(host);
  EndSeries(host);
  const bool fatal = quality::State().QCFatalFound;
  if (error) {
    QStringList found;
    for (int r = 1; r <= sink->Rows(); ++r)
      if (sink->Cell(r, 1) == Fatal()) found.append(sink->Cell(r, 3) + QLatin1Char('\n') + sink->Cell(r, 4));
    *error = found.join(QStringLiteral("\n\n"));
  }
  return fatal;
}

}  // namespace quality
