#pragma once
// The frame of the Quick Start guide's pages: the window (fixed border, no
// title bar, centred), the banner with logo, title and company icon, the
// shaded section bar, the white backdrop, the bar of seven links between the
// pages, help icons that open help topics, Ok, and the pointer rule: the
// hand over links and help icons, the default pointer back only over the
// window, its frame and the backdrop.
//
// A page subclasses GuidePage, adds its content in its constructor through
// the Add* helpers, and names the links' own page; navigation, Ok, unload
// (forms::EndChildWait) and the wait for a child window are the frame's.
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <type_traits>

#include "forms/FormUtils.h"
#include "forms/Forms.h"
#include "forms/MainWidgets.h"

class QFrame;
class QPushButton;
class PictureBox;

namespace frontguard {
class FrontGuard;
}

namespace quickstart {

// The guide's clickable labels (links, icon labels, help icons), their
// border black; the page reports the mouse moving over them.
class GuideLabel : public ClickLabel {
  Q_OBJECT
 public:
  explicit GuideLabel(QWidget* parent = nullptr) : ClickLabel(parent, QColor(0, 0, 0)) {}
  // As a click of the operator.
  void Click() { emit clicked(); }
};

// The pointer of the whole application: the pointing hand over links and
// help icons; ResetPointer puts the default back when the hand is shown.
void HandCursor();
void ResetPointer();
bool HandShown();

// The minimum height of a section bar in twips: (caption height + 3 x
// border width) x 15, the metrics in pixels, as a 16-bit integer.
int TitleBarMinimum(int captionHeight, int borderWidth);
// A bar lower than the minimum grows upward (its bottom stays); a taller
// bar keeps its place. top and height in twips, changed in place.
void FitTitleBar(int& top, int& height, int minimum);

// A picture of the graphics folder, drawn by the program itself when the
// file is missing or unreadable (never an empty place). size in twips.
QPixmap GuidePicture(const QString& file, int widthTwips, int heightTwips, qreal dpr);
// The program's numbered bitmaps of the guide: 128 (a hand holding a
// handheld) and 135 (the overview diagram).
QPixmap GuideResPicture(int id, int widthTwips, int heightTwips, qreal dpr);

class GuidePage : public Form {
  Q_OBJECT
 public:
  // The bar links in order: Overview, Setup Tables, Add Customers & Items,
  // Download, Upload, Export, Advanced; ownLink is the page's own (-1:
  // none, page 1 has no bar).
  GuidePage(const QString& name, int sectionTag, int ownLink);

  QLabel* lblPics = nullptr;
  QLabel* imgLogo = nullptr;
  QLabel* lblQS = nullptr;
  QLabel* imgCompany = nullptr;
  QFrame* Frame1 = nullptr;
  PictureBox* picQ1 = nullptr;
  QLabel* lblQ1 = nullptr;
  QLabel* lblQ1W = nullptr;
  QPushButton* cmdOK = nullptr;
  QList<GuideLabel*> BarLinks;  // lblOverview1 ... lblEnter1 (empty on page 1)
  QList<QLabel*> lblSep;

  void cmdOK_Click();
  // A bar link's click (index as BarLinks).
  void BarLink_Click(int index);

  // Runs the title-bar step with given metrics (pixels): the bar fitted and
  // shaded. The load step passes the desktop's.
  void TitleBarStep(int captionHeight, int borderWidth);
  void ShadeObject(PictureBox* obj);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The page's own part of the load step, after captions and the frame's
  // pictures: its own pictures.
  virtual void LoadPictures() {}
  // Page 2 routes its bar links through its body links.
  virtual void NavigateFromBar(int index);
  // Shows page index (0 = page 2) without waiting, then unloads this page.
  void GoToPage(int index);

  // Content helpers, places in twips inside Frame1.
  QLabel* AddText(const char* name, int tag, int left, int top, int width, int height, bool bold = false,
                  bool wrap = false);
  // An auto-sized text.
  QLabel* AddAutoText(const char* name, int tag, int left, int top, bool bold = false);
  QPushButton* AddButton(const char* name, int tag, int left, int top, int width, int height = 315);
  // A help icon: the hand on hover, the topic on click (pointer reset first
  // unless resetsPointer is false).
  GuideLabel* AddHelpIcon(const char* name, int left, int top, const QString& topic, bool resetsPointer = true);
  QLabel* AddPicture(const char* name, int left, int top, int width, int height);
  // A picture from the graphics folder (drawn when missing), at its
  // label's size.
  void SetPicture(QLabel* image, const QString& file);
  void SetResPicture(QLabel* image, int id);
  // A link of the page body: blue, underlined, auto-sized; the hand on
  // hover.
  GuideLabel* AddBodyLink(const char* name, int tag, int left, int top);
  // Marks a widget whose mouse move shows the hand, resets the pointer or
  // does nothing at all (the own link).
  void HandOver(QWidget* w);
  // Keeps l on after's line, 45 twips after its end (auto-sized texts that
  // continue one another).
  void Follow(QLabel* after, QLabel* l);
  void ResetsPointer(QWidget* w);

  // The help sequence of every help icon: contents, then the topic.
  void ShowHelp(const QString& topic);
  // "<page>:<procedure>" into the trace.
  void Trace(const char* procedure) const;

  // Shows the child window (of a type this page includes) modeless on its
  // request, checked by the compiler, and yields to the event loop until it
  // unloads, or until this page unloads; false when this page was unloaded
  // meanwhile (the caller then leaves its window alone).
  template <class W, class R>
  bool WaitFor(R&& request) {
    static_assert(std::is_same_v<std::remove_cvref_t<R>, forms::RequestOf<W>>, "the window takes another request");
    return WaitLoading(QString::fromLatin1(W::kName),
                       [&] { return forms::Load(forms::NameOf<W>(), std::forward<R>(request)); });
  }
  // The wait of WaitFor for the child of that name, which load loads.
  bool WaitLoading(const QString& childName, const std::function<Form*()>& load);

  // The start of a handler that opens a work window: traced, the other
  // windows closed and, with returnHere, the Configurator told to come
  // back to this page when it closes.
  void LeaveFor(const char* handler, bool returnHere = false);
  // After LeaveFor, the work window shown on its request with
  // FromConfigurator set and waited for; the page comes back if it is
  // still there.
  template <class W>
  void WorkIn(const char* handler, forms::RequestOf<W> request, bool returnHere = false) {
    LeaveFor(handler, returnHere);
    request.FromConfigurator = true;
    if (WaitFor<W>(request)) ComeBack();
  }
  // After LeaveFor, the work window shown on its request without waiting;
  // the page comes back when it has gone.
  template <class W, class R>
  void OpenWork(R&& request) {
    forms::Open<W>(std::forward<R>(request));
    ComeBackAfter(QString::fromLatin1(W::kName));
  }
  // The page comes back when the window of that name, if it is on the
  // screen now, unloads (unless another work window of the page is on the
  // screen by then).
  void ComeBackAfter(const QString& window);
  // The page is the active window again once the event loop turns (the
  // window that handed it back has gone by then) and keeps the front
  // against the window system's late activations of another window (the
  // Configurator shown before it, the main window a closed dialog falls
  // back to) until the operator acts. A question on the screen keeps the
  // front.
  void ComeBack();
  // A page shown (by a link, the main window, or a work window that hands
  // it back) comes back.
  void Form_Activate() override;

  int sectionTag_ = 0;
  int ownLink_ = -1;

 signals:
  // The mouse moved over the backdrop (after the pointer reset).
  void backdropMoved();

 private:
  void LayoutBar();
  void FitTexts();
  void SpaceLines();
  void PlaceFollows();
  QList<QPair<QLabel*, QLabel*>> follows_;
  QList<QWidget*> handWidgets_;
  QList<QWidget*> resetWidgets_;
  int waitToken_ = 0;
  frontguard::FrontGuard* guard_ = nullptr;
  QPointer<Form> work_;  // the last work window the page opened without waiting
};

}  // namespace quickstart
