// frmMain1's Handheld Status and Recent Uploaded Orders panels: the button
// arrays over their templates, the panels' handlers and the two timers that
// place HotSync Manager's progress window.
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "hhstatus/HHButtons.h"
#include "hhstatus/MainStatusView.h"
#include "forms/MainLayout.h"
#include "forms/MainWidgets.h"
#include "platform/Screen.h"
#include "mainwindow/ProgressPlacement.h"
#include "hhstatus/RecentUploads.h"
#include "hhstatus/StatusDetails.h"
#include "mainwindow/frmMain1.h"
#include "forms/FormUtils.h"
#include "forms/TableRequest.h"
#include "forms/Forms.h"
#include "storage/Trace.h"
#include "viewing/frmViewGrid.h"
#include "hotsync/PendingMerge.h"
#include "hotsync/frmMainSync.h"

namespace {

// Unloads every window but the main window and the HotSync engine window.
// Stands for frmMain1.UnloadForms until the form switch is built.
void UnloadOtherWindows() {
  forms::UnloadAllExcept({QString::fromLatin1(frmMain1::kName), QString::fromLatin1(frmMainSync::kName)});
}

// What the status routines show on the main window, and the System
// Summary shown again after every finish of a waiting merge, registered for
// as long as the window lives.
class StatusView : public QObject, public mainstatus::View, public pendingmerge::Watcher {
 public:
  // The main window is the QObject parent and so deletes this view with its other children; the
  // destructor then withdraws both registrations in reverse order.
  explicit StatusView(frmMain1* main) : QObject(main), main_(main) {
    mainstatus::Register(this);
    pendingmerge::Watch(this);
  }
  ~StatusView() override {
    pendingmerge::Unwatch(this);
    mainstatus::Unregister(this);
  }

  void Finished(const pendingmerge::Result&) override { main_->ShowSummaryCounts(); }

  QWidget* Window() override { return main_; }
  // The array for the asked kind goes first and the other one second, so Sent works on
  // cmdHHHSIDStd and any other kind on cmdHHHSID.
  void ShowButtons(mainstatus::Buttons kind, const mainstatus::Pictures& picture) override {
    const bool sent = kind == mainstatus::Buttons::Sent;
    basCommon::BuildMainButtons(sent ? main_->cmdHHHSIDStd : main_->cmdHHHSID,
                                sent ? main_->cmdHHHSID : main_->cmdHHHSIDStd, main_->imgHHStatus, picture);
  }
  bool FillRecentUploads(QString* error) override { return basCommon::GetPCTotals(main_->FGTot, error); }
  void ShowSystemSummary() override {
    main_->ShowSummaryCounts();
  }
  // Frame4's pos() is relative to its parent widget, so the first value is not a screen position.
  mainstatus::ProgressAnchor RecentUploadsAnchor() const override {
    return {main_->Frame4->pos(), QPoint(screen::LeftOf(main_->picMatrix), screen::TopOf(main_->picMatrix))};
  }
  // Only the title bar and the grid are switched; Frame4 itself stays as it is.
  void ShowRecentUploads(bool shown) override {
    main_->picMatrix->setVisible(shown);
    main_->FGTot->setVisible(shown);
  }
  // This and WatchForProgressGone each stop the other's timer before starting their own, so the
  // two watches do not run side by side.
  void WatchForProgress() override {
    main_->Timer3->stop();
    main_->Timer2->start();
  }
  void WatchForProgressGone() override {
    main_->Timer2->stop();
    main_->Timer3->start();
  }

 private:
  frmMain1* main_;
};

// Passes the pointer's moves over the grid's cells on in twips.
class GridMoves : public QObject {
 public:
  GridMoves(frmMain1* main, QTableWidget* grid) : QObject(grid), main_(main), grid_(grid) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(e);
      // The event's position counts from the viewport, while the handler expects it from the
      // grid's own corner, headers included, at 15 twips a pixel. If the viewport starts at (1,
      // 21), a pointer at (40, 10) becomes (41, 31) and is passed on as (615, 465).
      const QPoint p = grid_->viewport()->mapTo(grid_, m->position().toPoint()) * 15;
      main_->FGTot_MouseMove(int(m->buttons()), int(m->modifiers()), p.x(), p.y());
    }
    // The event is not swallowed, so the grid still handles the move itself.
    return QObject::eventFilter(o, e);
  }

 private:
  frmMain1* main_;
  QTableWidget* grid_;
};

}  // namespace

// Both button arrays are made before the StatusView, because ShowButtons hands them on once the
// view is registered. The templates, grid and timers must exist before this is called.
void frmMain1::WireStatusPanels() {
  cmdHHHSIDStd = new HHButtonArray(cmdHHHSIDStd0, this);
  cmdHHHSID = new HHButtonArray(cmdHHHSID0, this);
  cmdHHHSIDStd->Click = [this](int i) { cmdHHHSIDStd_Click(i); };
  cmdHHHSID->Click = [this](int i) { cmdHHHSID_Click(i); };
  new StatusView(this);
  connect(cmdReset, &QPushButton::clicked, this, &frmMain1::cmdReset_Click);
  connect(cmdPCTotals, &QPushButton::clicked, this, &frmMain1::cmdPCTotals_Click);
  // Without mouse tracking, moves arrive only while a button is held down, and the cell tool tips
  // would not follow a plain hover. The filter sits on the viewport because that is the widget
  // which receives the grid's mouse events.
  FGTot->setMouseTracking(true);
  FGTot->viewport()->setMouseTracking(true);
  FGTot->viewport()->installEventFilter(new GridMoves(this, FGTot));
  connect(Timer2, &QTimer::timeout, this, &frmMain1::Timer2_Timer);
  connect(Timer3, &QTimer::timeout, this, &frmMain1::Timer3_Timer);
  Timer3->stop();
  Timer2->start();
}

// Works from the design places, not from the present ones, so repeated calls do not add up. For a
// panel 300 twips lower than its design, the box becomes 2475 twips high and both buttons move to
// 2580.
void frmMain1::ShapeHandheldPanel(double height) {
  // The design places, lowered by what the panel gives up.
  const double lost = mainlayout::kHHHeight - height;
  const int frameHeight = qRound(height / screen::kTwipsPerPixel);
  // Compared in whole pixels: a height that rounds to the present one moves nothing.
  if (Frame3->height() == frameHeight) return;
  const auto px = [](double twips) { return qRound(twips / screen::kTwipsPerPixel); };
  Frame3->resize(Frame3->width(), frameHeight);
  lblDummy->resize(lblDummy->width(), px(2775 - lost));
  cmdReset->move(cmdReset->x(), px(2880 - lost));
  cmdPCTotals->move(cmdPCTotals->x(), px(2880 - lost));
  // Must follow the move of cmdReset, since the pane is made to end 2 pixels above that button's
  // new top.
  hhButtons->resize(hhButtons->width(), cmdReset->y() - 2 - hhButtons->y());
}

void frmMain1::cmdHHHSID_Click(int Index) {
  // An index with no button behind it gives an empty tag. isVisible() is also false while a parent
  // of aniHSStatus is hidden, so the flag tells whether the animation can really be seen.
  const QPushButton* b = cmdHHHSID->Element(Index);
  basCommon::cmdHHHSID_Click(Index, b ? forms::TagOf(b) : QString(), aniHSStatus && aniHSStatus->isVisible(),
                             this);
}

void frmMain1::cmdHHHSIDStd_Click(int Index) { basCommon::cmdHHHSIDStd_Click(Index, UnloadOtherWindows); }

void frmMain1::cmdReset_Click() { basCommon::cmdReset_Click(); }

void frmMain1::cmdPCTotals_Click() {
  basCommon::TraceProc(QStringLiteral("frmMain1:cmdPCTotals_Click"));
  // The other windows go first; unloading them after the Open below would close the new grid as
  // well.
  UnloadOtherWindows();
  // The grid window is registered on first use, and has to be before it is opened.
  if (!forms::IsRegistered(QString::fromLatin1(frmViewGrid::kName))) forms::Register<frmViewGrid>();
  forms::Open<frmViewGrid>(forms::RequestFor(forms::Table::PCTotals));
}

void frmMain1::FGTot_MouseMove(int button, int shift, int x, int y) {
  Q_UNUSED(button);
  Q_UNUSED(shift);
  basCommon::GridCellToolTip(FGTot, x, y);
}

void frmMain1::Timer2_Timer() { basCommon::Timer2_Timer(); }

void frmMain1::Timer3_Timer() { basCommon::Timer3_Timer(); }
