// The hint box of every window of the program, walked with the pointer as
// the window system moves it (tests/common/Pointer.h).
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include "MasterTables.h"
#include "Pointer.h"
#include "ProgramWindowsFixture.h"
#include "TextFit.h"
#include "forms/HoverHint.h"
#include "forms/ScreenFit.h"

namespace {

// The windows that have a hint box.
const QStringList kHinted = {
    "frmChSetup",    "frmChgLink",  "frmConfig",   "frmConfigCust", "frmConfigItem", "frmConfigMsg", "frmConfigPrint",
    "frmConfigSTax", "frmEditCust", "frmEditItem", "frmEditSTax",   "frmExport1",    "frmFindNotes", "frmHHInstall",
    "frmImport1",    "frmNotes",    "frmOptions",  "frmPay",        "frmPrinter",    "frmUploadSelect",
};

// The pointer onto each shown control with a hint in turn, each time from
// the bare background, which shows the window's own hint (when it has one);
// the faults, described.
QStringList WalkFaults(QWidget* window, forms::HoverHint* hints) {
  QStringList out;
  QLabel* box = hints->Box();
  const QPoint bare = pointer::OverBackground(window);
  if (bare.isNull() && hints->HasDefault()) out << QStringLiteral("no bare background to show the window's hint");
  for (QWidget* c : hints->Controls()) {
    if (!c->isVisibleTo(window)) continue;
    // A control the client scrolls away on a low screen is scrolled to.
    if (auto* area = window->findChild<QScrollArea*>(); area && forms::IsClientScroller(area))
      area->ensureWidgetVisible(c);
    const QPoint at = pointer::Over(window, c);
    if (at.isNull()) {
      out << c->objectName() + QStringLiteral(": nowhere in sight");
      continue;
    }
    if (!bare.isNull()) {
      box->setText(QStringLiteral("-"));
      pointer::MoveTo(window, bare);
      if (hints->HasDefault() && box->text() != hints->DefaultHint())
        out << QStringLiteral("the background shows \"%1\"").arg(box->text());
    }
    const QString hint = hints->HintOf(c);
    box->setText(hint.isEmpty() ? QStringLiteral("-") : QString());
    pointer::MoveTo(window, at);
    if (box->text() != hint)
      out << QStringLiteral("%1%2 shows \"%3\"")
                 .arg(c->objectName(), c->isEnabled() ? QString() : QStringLiteral(" (disabled)"), box->text());
  }
  return out;
}

// Each window with a hint box as the operator meets it after a start, the
// editors on the first of five records (First and Previous disabled, Next
// and Last enabled), on every page of its tab controls: over each shown
// control with a hint, enabled or not, the box shows that hint, and over
// the bare background the window's own. The walk runs once more at twice
// the scale on a 1 920 x 1 080 screen (CMakeLists.txt).
TEST_F(ProgramWindows, EachHintShowsWhileThePointerIsOverItsControl) {
  frmMain1* main = Start();
  ASSERT_NE(main, nullptr);
  const QList<QStringList> five = {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}};
  for (const char* table : {"KEMCUST.DBF", "KEMITEM.DBF", "KEMSTAX.DBF", "KEMPAY.DBF", "KEMLINK.DBF"})
    MasterTables::Put(table, five);
  // The pointer goes to the window it is over: no other window in the way.
  main->hide();
  QStringList walked;
  for (const QString& name : forms::RegisteredNames()) {
    if (StaysLoaded(name)) continue;
    SCOPED_TRACE(name.toStdString());
    Form* f = LoadAndShow(name);
    if (!f) continue;
    for (forms::HoverHint* h : f->findChildren<forms::HoverHint*>()) {
      walked << name;
      const QStringList faults = OnEveryPage(f, [&](QWidget*) { return WalkFaults(f, h); });
      EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
    if (forms::IsLoaded(name)) forms::Unload(name);
  }
  walked.sort();
  EXPECT_EQ(walked.join(", ").toStdString(), kHinted.join(", ").toStdString());
}

}  // namespace
