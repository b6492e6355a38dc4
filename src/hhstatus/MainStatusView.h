#pragma once
// What the status routines show on the main window: its handheld buttons,
// the recent uploads figures, the System Summary's counts, and the "Recent
// Uploaded Orders" panel that HotSync Manager's progress window is placed
// over while the window's two watches wait for it to come and go. The main
// window implements View and registers it while it exists; with none
// registered each step is skipped (the arrays of the install window are
// built by their own calls, HHButtons.h).
#include <QPixmap>
#include <QPoint>
#include <functional>

class QString;
class QWidget;

namespace mainstatus {

// The two kinds of handheld buttons the main window shows, one at a time:
// those sent to, and those checked at their last upload.
enum class Buttons { Sent, UploadCheck };
// The status picture of the handheld of links record j (from 1), drawn at
// the pixel ratio dpr; null for none.
using Pictures = std::function<QPixmap(int j, qreal dpr)>;

// Where the progress window goes over a panel: the panel's top left on its
// window (pixels) and its title bar's within the panel (twips).
struct ProgressAnchor {
  QPoint frame;
  QPoint titleBar;
};

class View {
 public:
  virtual ~View() = default;
  // The main window: the window the progress window is placed on.
  virtual QWidget* Window() = 0;

  // The buttons of kind built anew, one per links record with its picture
  // (BuildMainButtons); those of the other kind go.
  virtual void ShowButtons(Buttons kind, const Pictures& picture) = 0;
  // The recent uploads grid filled again (GetPCTotals, RecentUploads.h).
  virtual bool FillRecentUploads(QString* error) = 0;
  // The System Summary's counts of customers, items and orders.
  virtual void ShowSystemSummary() = 0;

  // The recent uploads panel's place for the progress window.
  virtual ProgressAnchor RecentUploadsAnchor() const = 0;
  // Its title bar and grid shown, or hidden under the progress window.
  virtual void ShowRecentUploads(bool shown) = 0;
  // Which of the two watches runs: the one for the progress window to
  // appear (Timer2) or the one for it to go (Timer3); the other stops.
  virtual void WatchForProgress() = 0;
  virtual void WatchForProgressGone() = 0;
};

// view shows from now on; Unregister(view) ends that if it still does.
void Register(View* view);
void Unregister(View* view);
View* Registered();

}  // namespace mainstatus
