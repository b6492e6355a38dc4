#pragma once
// The main window: four panels (QuickButtons, Tools, Handheld Status,
// Recent Uploaded Orders) under the menu bar, the logo at the top right.
// Controls carry the names the rest of the program knows them by; the
// geometry rules live in forms/MainLayout.h; what a HotSync shows
// here goes through MainSyncView.
#include <array>
#include <cstdint>
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QImage>
#include <QSize>
#include <QString>
#include <future>
#include <memory>
#include <vector>

#include "forms/Forms.h"

class DBFEdit;
class HHButtonArray;
class QAction;
class QMenuBar;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTimer;
class HHButtonArray;
class ButtonPane;
class Hotspot;
class MainSyncView;
class PictureBox;
namespace maincmd {
struct Env;
}

class frmMain1 : public Form {
  Q_OBJECT
 public:
  static constexpr char kName[] = "frmMain1";
  frmMain1();
  ~frmMain1() override;

  // The start ended the program (a second copy, missing tables, a file
  // error): the caller ends the process instead of running the window.
  bool Ended() const { return ended_; }
  // Start-up ran to its end.
  bool Started() const { return started_; }

  void mnuExit_Click();
  // The form switch: every window but this one and frmMainSync unloaded,
  // frmMainSync loaded when it is not.
  void UnloadForms();
  // Every record of the table removed and the table packed.
  bool EmptyTable(const QString& path);
  // The System Summary's counts, each kept inside the page's box.
  void ShowSummaryCounts();

  // Panel preparation of the load: captions, pictures, tool tips (the
  // steps before the handheld buttons), then the Tools panel's standard
  // state.
  void PreparePanels();
  // The title bars grown to the caption height of a border width B and a
  // caption height C (pixels), then shaded; the window raised once.
  void FitTitleBars(int borderWidth, int captionHeight);
  void ShadeObject(PictureBox* obj);
  void SetLLQStandard();
  void ResetHotspotBorders();
  void lblNext_Click();
  void lblPrev_Click();
  void Form_LostFocus();
  // Places the panels for the present outer size (after the minimum rule).
  void Form_Resize();

  // The outer window in twips, as the old window reported it.
  int OuterWidth() const;
  int OuterHeight() const;

  // Every hotspot label, in the order their borders are reset.
  QList<Hotspot*> HotspotLabels() const;
  // The menu entry with the given name (mnuExit, mnuTblCust, ...).
  QAction* MenuEntry(const QString& name) const;

  QString ToolsPage;

  // Panels and their title bars.
  QFrame *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr;
  PictureBox *picQB = nullptr, *picRemoteSync = nullptr, *picHHStatus = nullptr, *picMatrix = nullptr;
  QLabel *lblQB = nullptr, *lblRemoteSync = nullptr, *lblHHStatus = nullptr, *lblMatrix = nullptr;
  Hotspot *imgQBHelp = nullptr, *imgToolsHelp = nullptr, *imgHHStatusHelp = nullptr,
          *imgMatrixHelp = nullptr;

  // QuickButtons panel.
  Hotspot* imgQB = nullptr;
  Hotspot *lblImportBtn = nullptr, *lblExportBtn = nullptr, *lblPCTables = nullptr,
          *lblClearPC = nullptr, *lblUploadBtn = nullptr, *lblDownloadBtn = nullptr, *lblUA = nullptr;
  QLabel *lblAnim = nullptr, *aniHSWait = nullptr, *aniHSStatus = nullptr, *lblSyncMsg = nullptr,
         *lblHSID = nullptr;

  // Tools panel.
  Hotspot* imgTools = nullptr;
  Hotspot *lblPrev = nullptr, *lblNext = nullptr;
  Hotspot *lblSetupPC = nullptr, *lblPurgeBU = nullptr, *lblRestore = nullptr,
          *lblUpdateHSUsers = nullptr, *lblConfigurator = nullptr, *lblQC = nullptr,
          *lblNotes = nullptr, *lblInstallHH = nullptr;
  Hotspot *lblSysCust = nullptr, *lblSysItems = nullptr, *lblSysOrders = nullptr;
  Hotspot *lblSysCust1 = nullptr, *lblSysItems1 = nullptr, *lblSysOrders1 = nullptr;
  Hotspot *lblDemoInstall = nullptr, *lblHelpOrders = nullptr, *lblHelpCompany = nullptr;
  QLabel *lblRemote = nullptr, *lblDivideBy = nullptr, *lblActivity = nullptr, *lblActive = nullptr,
         *lblTemplate = nullptr, *lblUpload = nullptr, *lblClear = nullptr, *lblDownload = nullptr,
         *lblULActive = nullptr, *lblCLActive = nullptr, *lblDLActive = nullptr,
         *lblULTemplate = nullptr, *lblCLTemplate = nullptr, *lblDLTemplate = nullptr,
         *imgUpload = nullptr, *imgClear = nullptr, *imgDownload = nullptr;
  QPushButton* cmdStopRemoteSync = nullptr;

  // Handheld Status panel.
  QLabel* lblDummy = nullptr;
  // The handheld buttons' scrolling pane over lblDummy's inside, above
  // Reset and PC Totals; the templates and their copies are on it.
  ButtonPane* hhButtons = nullptr;
  QPushButton *cmdHHHSID0 = nullptr, *cmdHHHSIDStd0 = nullptr;
  PictureBox* picButton = nullptr;
  QLabel* imgHHStatus = nullptr;
  QPushButton *cmdReset = nullptr, *cmdPCTotals = nullptr;

  // Recent Uploaded Orders panel.
  QTableWidget* FGTot = nullptr;

  QLabel* imgLogo = nullptr;
  QTimer *Timer2 = nullptr, *Timer3 = nullptr;
  QWidget* client = nullptr;  // the panels' area below the menu bar
  // The view onto client: it scrolls on a screen too small for the panels.
  QScrollArea* clientArea = nullptr;

  // The handheld buttons: element 0 of each array is its template above.
  HHButtonArray* cmdHHHSIDStd = nullptr;
  HHButtonArray* cmdHHHSID = nullptr;
  void cmdHHHSID_Click(int Index);
  void cmdHHHSIDStd_Click(int Index);
  void cmdReset_Click();
  void cmdPCTotals_Click();
  // x and y over the grid in twips.
  void FGTot_MouseMove(int button, int shift, int x, int y);
  void Timer2_Timer();
  void Timer3_Timer();

  // Commands and the unattended panel (frmMain1Commands.cpp).
  maincmd::Env CommandEnv();
  // "Update PC Hotsync Users": the conduit registration (ConduitRegistration.h).
  void mnuUpdateReg_Click();
  void LoadInactiveRemoteSync();
  void cmdStopRemoteSync_Click();
  // The rows of the unattended panel from the six activity settings.
  void ApplyRemoteRows();
  // The HotSync engine ended the unattended mode by itself.
  void RemoteSyncEnded();
  // Context help for the control with this window handle: its popup text,
  // or the help contents while F1 is down; every key counts as released
  // afterwards (frmMain1Help.cpp).
  void OnHelp(qint32 hWndControl);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  // F1 asks for help on the control that has the focus (OnHelp).
  void keyPressEvent(QKeyEvent* e) override;
  // A change of clientArea's view places the panels again.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildPanels();
  void BuildMenus();
  void ShowToolsPage(const QString& page);
  QList<Hotspot*> ToolsHotspots() const;
  QList<Hotspot*> SummaryLabels() const;
  QList<Hotspot*> QuickStartHotspots() const;
  void SetToolsPicture(int id);
  // The Handheld Status and Recent Uploaded Orders panels' handlers and the
  // two timers, hooked up once the controls exist (frmMain1Status.cpp).
  void WireStatusPanels();
  void WireCommands();
  // The Handheld Status panel at a height (twips) lower than its own: the
  // box, its pane and Reset and PC Totals rise with its bottom edge.
  void ShapeHandheldPanel(double height);
  // The panels placed for the window's size and fitted into the view; the
  // client is made as large as they need, so that what the view cannot
  // hold scrolls instead of overlapping or being cut.
  void LayOutPanels();
  // The free area of the window's screen (twips), where the window fits.
  QRect Room() const;

  // The start's steps from the settings on; false ends the program.
  bool LoadSteps();
  void RestorePlacement();
  void FileErrorEnding();
  void EndProgram();

  QMenuBar* menuBar_ = nullptr;
  std::unique_ptr<DBFEdit> table_;
  // What a HotSync shows here; registered while the window exists.
  std::unique_ptr<MainSyncView> syncView_;
  // The Tools panel's pages as drawn, by picture number: the load and the
  // page turns show them again and again.
  QHash<int, QPixmap> toolsPictures_;
  // The panels' big pictures, drawn on other threads while the load does
  // its file work; taken when asked for at the same size and pixel ratio.
  struct PictureAhead {
    int id = 0;
    qreal dpr = 0;
    QSize size;
    std::future<QImage> image;
  };
  std::vector<PictureAhead> picturesAhead_;
  void DrawPicturesAhead();
  // A numbered picture at size (the design size when empty).
  QPixmap ResPicture(int id, QSize size);
  bool fitted_ = false;
  // The keyboard state OnHelp hands back: released keys, the lock toggles.
  std::array<std::uint8_t, 256> KeyState{};
  bool started_ = false;
  bool ended_ = false;
  bool secondCopy_ = false;
};

// Registers the main window, the windows it shows itself (totals, handheld
// status, update message) and the shared windows of forms/.
void RegisterMainWindows();
