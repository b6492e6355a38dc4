#include "quickstart/GuideFrame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "configurator/ConfiguratorState.h"
#include "forms/Controls.h"
#include "forms/FormUtils.h"
#include "forms/HTMLHelp.h"
#include "forms/cNCMetrics.h"
#include "runtime/Files.h"
#include "platform/FrontGuard.h"
#include "platform/ImageFiles.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "platform/SysColors.h"
#include "quickstart/GuideArt.h"
#include "quickstart/GuidePages.h"
#include "forms/MainLayout.h"
#include "forms/MainWidgets.h"
#include "storage/StorageState.h"
#include "forms/FormsState.h"
#include "storage/Trace.h"

namespace quickstart {

namespace {

QColor SysColor(int index) { return syscolors::ToQColor(syscolors::GetSysColor(index)); }

QFont SansSerif(double points, bool bold = false) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// The bar links: name, caption string.
const struct {
  const char* name;
  int tag;
} kBar[] = {{"lblOverview1", 27521}, {"lblSetup1", 27529}, {"lblAdd1", 27530}, {"lblDownload1", 27531},
            {"lblUpload1", 27533},   {"lblExport1", 27534}, {"lblEnter1", 27532}};

void Blue(QLabel* l) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 255));
  l->setPalette(p);
}

}  // namespace

// ---------------------------------------------------------------------------
// Pointer, title bar, pictures

void HandCursor() {
  if (!HandShown()) QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
}

void ResetPointer() {
  while (HandShown()) QGuiApplication::restoreOverrideCursor();
}

bool HandShown() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c && c->shape() == Qt::PointingHandCursor;
}

int TitleBarMinimum(int captionHeight, int borderWidth) {
  return qint16((captionHeight + 3 * borderWidth) * 15);
}

void FitTitleBar(int& top, int& height, int minimum) {
  if (height >= minimum) return;
  top -= minimum - height;
  height = minimum;
}

QPixmap GuidePicture(const QString& file, int widthTwips, int heightTwips, qreal dpr) {
  const QSize size(screen::ToPixels(widthTwips), screen::ToPixels(heightTwips));
  // The file's image made for that many pixels (an icon file holds a
  // larger one for a fine screen).
  QImage img = imagefiles::ReadImageAt(files::Find(storage::Folders().GraphicsPath + file), size * dpr);
  if (img.isNull()) img = guideart::Draw(file, size * dpr);
  QPixmap pm = QPixmap::fromImage(img);
  pm.setDevicePixelRatio(dpr);
  return pm;
}

QPixmap GuideResPicture(int id, int widthTwips, int heightTwips, qreal dpr) {
  const QSize size(screen::ToPixels(widthTwips), screen::ToPixels(heightTwips));
  QPixmap pm = QPixmap::fromImage(guideart::DrawResource(id, size * dpr));
  pm.setDevicePixelRatio(dpr);
  return pm;
}

// ---------------------------------------------------------------------------
// GuidePage

GuidePage::GuidePage(const QString& name, int sectionTag, int ownLink)
    : Form(name), sectionTag_(sectionTag), ownLink_(ownLink) {
  // No title bar: the shaded bar inside stands in for one.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  setFixedSize(screen::ToPixels(11910), screen::ToPixels(8460));
  setMouseTracking(true);
  ResetsPointer(this);
  guard_ = new frontguard::FrontGuard(this);

  lblPics = new QLabel(this);
  lblPics->setObjectName(QStringLiteral("lblPics"));
  lblPics->setAutoFillBackground(true);
  lblPics->setFrameShape(QFrame::Box);
  {
    QPalette p = lblPics->palette();
    p.setColor(QPalette::Window, SysColor(syscolors::COLOR_WINDOW));
    lblPics->setPalette(p);
  }
  screen::Place(lblPics, 120, 120, 11655, 975);
  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  screen::Place(imgLogo, 360, 480, 1800, 300);
  lblQS = new QLabel(this);
  lblQS->setObjectName(QStringLiteral("lblQS"));
  {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(15.75);
    f.setBold(true);
    lblQS->setFont(f);
  }
  lblQS->setAlignment(Qt::AlignCenter);
  screen::Place(lblQS, 2280, 480, 7335, 375);
  imgCompany = new QLabel(this);
  imgCompany->setObjectName(QStringLiteral("imgCompany"));
  screen::Place(imgCompany, 10980, 360, 480, 480);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::StyledPanel);
  screen::Place(Frame1, 120, 1140, 11655, 6615);
  ResetsPointer(Frame1);

  lblQ1W = new QLabel(Frame1);
  lblQ1W->setObjectName(QStringLiteral("lblQ1W"));
  lblQ1W->setAutoFillBackground(true);
  lblQ1W->setFrameShape(QFrame::Box);
  {
    QPalette p = lblQ1W->palette();
    p.setColor(QPalette::Window, SysColor(syscolors::COLOR_WINDOW));
    lblQ1W->setPalette(p);
  }
  screen::Place(lblQ1W, 240, 660, 11175, 5730);
  ResetsPointer(lblQ1W);

  picQ1 = new PictureBox(Frame1);
  picQ1->setObjectName(QStringLiteral("picQ1"));
  screen::Place(picQ1, 240, 360, 11175, 315);
  lblQ1 = new QLabel(picQ1);
  lblQ1->setObjectName(QStringLiteral("lblQ1"));
  lblQ1->setFont(SansSerif(9.75));
  lblQ1->setAlignment(Qt::AlignCenter);
  {
    QPalette p = lblQ1->palette();
    p.setColor(QPalette::WindowText, SysColor(9));  // the caption text
    lblQ1->setPalette(p);
  }
  screen::Place(lblQ1, 30, 0, 11040, 240);
  if (sectionTag_) forms::SetTag(lblQ1, QString::number(sectionTag_));

  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  forms::SetTag(cmdOK, QStringLiteral("27015"));
  screen::Place(cmdOK, 10800, 7920, 975, 375);
  connect(cmdOK, &QPushButton::clicked, this, &GuidePage::cmdOK_Click);
  SetCancelButton(cmdOK);  // Esc leaves the page as Ok does

  if (ownLink_ >= 0) {
    for (int i = 0; i < 7; ++i) {
      auto* l = new GuideLabel(Frame1);
      l->setObjectName(QString::fromLatin1(kBar[i].name));
      forms::SetTag(l, QString::number(kBar[i].tag));
      QFont f = SansSerif(8.25, i == ownLink_);
      f.setUnderline(true);
      l->setFont(f);
      Blue(l);
      l->setTextFormat(Qt::PlainText);
      BarLinks << l;
      connect(l, &GuideLabel::clicked, this, [this, i] { BarLink_Click(i); });
      if (i != ownLink_) HandOver(l);
    }
    for (int i = 0; i < 6; ++i) {
      auto* s = new QLabel(QStringLiteral("|"), Frame1);
      s->setObjectName(QStringLiteral("lblSep_%1").arg(i));
      s->setFont(SansSerif(8.25));
      Blue(s);
      lblSep << s;
    }
  }
}

void GuidePage::Trace(const char* procedure) const {
  basCommon::TraceProc(Name(), procedure);
}

void GuidePage::Form_Load() {
  basCommon::TraceProc(Name() + QStringLiteral(":Form_Load"));
  LoadTagCaptions();
  // "&&" in a caption shows one ampersand.
  for (QLabel* l : findChildren<QLabel*>())
    if (l->text().contains(QLatin1String("&&"))) l->setText(l->text().replace(QLatin1String("&&"), QLatin1String("&")));
  for (GuideLabel* l : findChildren<GuideLabel*>())
    if (l->property("helpFile").isValid()) SetPicture(l, l->property("helpFile").toString());
  FitTexts();
  SetPicture(imgLogo, QStringLiteral("IconPlovix.gif"));
  SetPicture(imgCompany, QStringLiteral("SetupCompanyData32x32-16M.ico"));
  LoadPictures();
  if (ownLink_ >= 0) lblQS->setText(LoadResString(27501) + QStringLiteral(": ") + LoadResString(27520));
  forms::GrowLabelAboutAlignment(lblQS);
  LayoutBar();
  cNCMetrics metrics;
  metrics.GetMetrics();
  if (QFont* f = metrics.Font(this, 2)) {
    lblQ1->setFont(*f);
    delete f;
  }
  TitleBarStep(metrics.CaptionHeight(), metrics.BorderWidth());
  // Every widget reports its mouse moves to the page, which applies the
  // pointer rule; nothing is passed on to the widget below.
  for (QWidget* w : findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  installEventFilter(this);
  CenterOnScreen();
}

namespace {
// One step smaller, down to 6 points; false when it is as small as it goes.
bool Shrink(QWidget* w) {
  QFont f = w->font();
  if (f.pointSizeF() <= 6.0) return false;
  f.setPointSizeF(f.pointSizeF() - 0.25);
  w->setFont(f);
  return true;
}

// Whether a text stands out of its place, or an auto-sized one (sized to
// its caption first) out of the backdrop, whose inner right edge is right.
bool Overflows(QLabel* l, int right) {
  if (l->property("autoSize").toBool()) {
    l->adjustSize();
    return l->x() + l->width() > right;
  }
  if (!l->wordWrap()) return l->sizeHint().width() > l->width();
  return l->heightForWidth(l->width()) > l->height();
}
}  // namespace

void GuidePage::PlaceFollows() {
  for (const auto& [after, l] : follows_) l->move(after->x() + after->width() + screen::ToPixels(45), after->y());
}

// The texts of the page's body take their places (an auto-sized one its
// caption's size, a continued one the place after its first part) and
// keep one size: where the desktop's font makes one wider than its place
// or the backdrop, every one is set a little smaller, so that nothing is
// cut and the page reads in one size. The section title takes the caption
// font afterwards and the link bar lays itself out.
void GuidePage::FitTexts() {
  const int right = lblQ1W->geometry().right() - 4;
  QList<QLabel*> body;
  for (QLabel* l : Frame1->findChildren<QLabel*>())
    if (l != lblQ1W && l != lblQ1 && !l->text().isEmpty() && !BarLinks.contains(qobject_cast<GuideLabel*>(l)) &&
        !lblSep.contains(l))
      body << l;
  const auto anyOver = [&] {
    for (QLabel* l : body)
      if (l->property("autoSize").toBool()) l->adjustSize();
    PlaceFollows();
    return std::any_of(body.begin(), body.end(), [right](QLabel* l) { return Overflows(l, right); });
  };
  while (anyOver()) {
    bool smaller = false;
    for (QLabel* l : body) smaller = Shrink(l) || smaller;
    if (!smaller) break;
  }
  // The buttons of the rows likewise, each caption whole on its button; Ok
  // apart.
  const auto cut = [](const QPushButton* b) { return b->fontMetrics().horizontalAdvance(b->text()) + 8 > b->width(); };
  const QList<QPushButton*> buttons = Frame1->findChildren<QPushButton*>();
  while (std::any_of(buttons.begin(), buttons.end(), cut)) {
    bool smaller = false;
    for (QPushButton* b : buttons) smaller = Shrink(b) || smaller;
    if (!smaller) break;
  }
  while (cut(cmdOK) && Shrink(cmdOK)) {
  }
  SpaceLines();
}

// A text's next line was placed a design line below it; a taller desktop
// font would make the two touch, so the next line moves down to the first
// one's bottom.
void GuidePage::SpaceLines() {
  QList<QLabel*> lines;
  for (QLabel* l : Frame1->findChildren<QLabel*>())
    if (l != lblQ1W && !l->text().isEmpty() && !l->isHidden() && l->pixmap().isNull() &&
        !BarLinks.contains(qobject_cast<GuideLabel*>(l)))
      lines << l;
  std::sort(lines.begin(), lines.end(), [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
  const auto textWidth = [](const QLabel* l) {
    return l->wordWrap() ? l->width() : std::min(l->width(), l->sizeHint().width());
  };
  for (int i = 0; i < lines.size(); ++i)
    for (int j = 0; j < i; ++j) {
      QLabel *above = lines[j], *below = lines[i];
      const int bottom = above->y() + std::min(above->height(), above->sizeHint().height());
      const bool side = above->x() < below->x() + textWidth(below) && below->x() < above->x() + textWidth(above);
      if (side && below->y() > above->y() && below->y() < bottom) below->move(below->x(), bottom);
    }
}

void GuidePage::LayoutBar() {
  if (BarLinks.isEmpty()) return;
  // From the first link's place, each link at its own width, a separator
  // 60 twips after it and the next link 105 twips after the separator:
  // the bold own link pushes its right neighbours along.
  int x = 1860;
  for (int i = 0; i < BarLinks.size(); ++i) {
    GuideLabel* l = BarLinks[i];
    l->adjustSize();
    screen::Place(l, x, 5940, screen::WidthOf(l), 195 + 30);
    x += screen::WidthOf(l);
    if (i < lblSep.size()) {
      screen::Place(lblSep[i], x + 60, 5925, 75, 255);
      x += 60 + 75 + 105;
    }
  }
}

void GuidePage::TitleBarStep(int captionHeight, int borderWidth) {
  const int minimum = TitleBarMinimum(captionHeight, borderWidth);
  int top = screen::TopOf(picQ1);
  int height = screen::HeightOf(picQ1);
  FitTitleBar(top, height, minimum);
  screen::Place(picQ1, screen::LeftOf(picQ1), top, screen::WidthOf(picQ1), height);
  lblQ1->setGeometry(lblQ1->x(), 0, lblQ1->width(), picQ1->height());
  ShadeObject(picQ1);
}

void GuidePage::ShadeObject(PictureBox* obj) {
  basCommon::TraceProc(Name() + QStringLiteral(":ShadeObject"));
  obj->ShadeCaption();
}

void GuidePage::Form_Unload(int&) {
  // Ends a wait of this page's own as well: the page is gone.
  if (waitToken_) forms::EndWait(waitToken_);
  forms::EndChildWait();
}

bool GuidePage::WaitLoading(const QString& childName, const std::function<Form*()>& load) {
  FormHold hold(this);
  const int token = forms::BeginWait(childName);
  const int outer = waitToken_;
  waitToken_ = token;
  forms::BeginChildWait();
  if (Form* child = load()) child->Show();
  else forms::EndWait(token);
  while (forms::WaitOpen(token))
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  if (hold.Alive()) waitToken_ = outer;
  forms::SettleChildWait();
  return hold.Alive();
}

void GuidePage::LeaveFor(const char* handler, bool returnHere) {
  Trace(handler);
  basCommon::UnloadOtherForms(this);
  if (returnHere) configurator::ReturnTo(Name());
}

void GuidePage::ComeBackAfter(const QString& window) {
  Form* f = forms::Find(window);
  if (!f || !f->isVisible()) return;
  if (work_) work_->removeEventFilter(this);
  work_ = f;
  f->installEventFilter(this);  // its hide at its unload
}

void GuidePage::ComeBack() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!IsLoaded() || !isVisible() || QApplication::activeModalWidget()) return;
        // A work window opened meanwhile keeps the front.
        if (work_ && work_->isVisible()) return;
        guard_->Take();
      },
      Qt::QueuedConnection);
}

void GuidePage::Form_Activate() { ComeBack(); }

void GuidePage::cmdOK_Click() {
  Trace("cmdOK_Click");
  if (Form* main = forms::Find(forms::kMainWindow.Name())) main->show();
  Unload();
}

void GuidePage::BarLink_Click(int index) {
  if (index == ownLink_) {
    // Pages 7 and 8 note the click of their own link; the others ignore it.
    if (ownLink_ >= 5) {
      basCommon::TraceProc(Name() + QLatin1Char(':') + QLatin1String(kBar[index].name) + QStringLiteral("_Click"));
      ResetPointer();
    }
    return;
  }
  basCommon::TraceProc(Name() + QLatin1Char(':') + QLatin1String(kBar[index].name) + QStringLiteral("_Click"));
  NavigateFromBar(index);
}

void GuidePage::NavigateFromBar(int index) {
  ResetPointer();
  GoToPage(index);
}

void GuidePage::GoToPage(int index) {
  // The pages in the order of the bar.
  using Shower = void (*)(Form::ShowMode, QWidget*);
  static constexpr Shower kPages[] = {forms::Show<frmQuickStart2>, forms::Show<frmQuickStart3>,
                                      forms::Show<frmQuickStart4>, forms::Show<frmQuickStart5>,
                                      forms::Show<frmQuickStart6>, forms::Show<frmQuickStart7>,
                                      forms::Show<frmQuickStart8>};
  if (index >= 0 && index < int(std::size(kPages))) kPages[index](Form::Modeless, nullptr);
  Unload();
}

QLabel* GuidePage::AddText(const char* name, int tag, int left, int top, int width, int height, bool bold,
                           bool wrap) {
  QLabel* l = forms::NewLabel(Frame1, name, tag, {left, top, width, height});
  l->setFont(SansSerif(8.25, bold));
  l->setWordWrap(wrap);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

QLabel* GuidePage::AddAutoText(const char* name, int tag, int left, int top, bool bold) {
  QLabel* l = AddText(name, tag, left, top, 100, 195, bold);
  // Sized to its caption once the caption is loaded.
  l->setProperty("autoSize", true);
  return l;
}

QPushButton* GuidePage::AddButton(const char* name, int tag, int left, int top, int width, int height) {
  return forms::NewButton(Frame1, name, tag, {left, top, width, height});
}

GuideLabel* GuidePage::AddHelpIcon(const char* name, int left, int top, const QString& topic, bool resetsPointer) {
  auto* l = new GuideLabel(Frame1);
  l->setObjectName(QString::fromLatin1(name));
  l->setProperty("helpFile", QStringLiteral("Help24x24-16M.ico"));
  screen::Place(l, left, top, 360, 360);
  HandOver(l);
  if (WindowHelpTopic().isEmpty()) SetWindowHelpTopic(topic);  // the page's first help picture answers F1
  connect(l, &GuideLabel::clicked, this, [this, topic, resetsPointer] {
    if (resetsPointer) ResetPointer();
    ShowHelp(topic);
  });
  return l;
}

QLabel* GuidePage::AddPicture(const char* name, int left, int top, int width, int height) {
  QLabel* l = forms::NewLabel(Frame1, name, 0, {left, top, width, height});
  l->setAlignment(Qt::AlignCenter);
  return l;
}

void GuidePage::SetPicture(QLabel* image, const QString& file) {
  image->setPixmap(GuidePicture(file, screen::WidthOf(image), screen::HeightOf(image), devicePixelRatioF()));
}

void GuidePage::SetResPicture(QLabel* image, int id) {
  image->setPixmap(GuideResPicture(id, screen::WidthOf(image), screen::HeightOf(image), devicePixelRatioF()));
}

GuideLabel* GuidePage::AddBodyLink(const char* name, int tag, int left, int top) {
  auto* l = new GuideLabel(Frame1);
  l->setObjectName(QString::fromLatin1(name));
  forms::SetTag(l, QString::number(tag));
  QFont f = SansSerif(8.25);
  f.setUnderline(true);
  l->setFont(f);
  Blue(l);
  l->setProperty("autoSize", true);
  screen::Place(l, left, top, 100, 195);
  HandOver(l);
  return l;
}

void GuidePage::HandOver(QWidget* w) { handWidgets_ << w; }
void GuidePage::Follow(QLabel* after, QLabel* l) { follows_.append(qMakePair(after, l)); }
void GuidePage::ResetsPointer(QWidget* w) { resetWidgets_ << w; }

void GuidePage::ShowHelp(const QString& topic) { basCommon::ShowHelpTopic(topic); }

bool GuidePage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && work_ && watched == work_.data() && !work_->IsLoaded()) {
    work_->removeEventFilter(this);
    work_ = nullptr;
    ComeBack();
    return false;
  }
  if (event->type() == QEvent::MouseMove) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (handWidgets_.contains(w)) {
      HandCursor();
      if (auto* g = qobject_cast<GuideLabel*>(w)) emit g->mouseMoved();
    } else if (resetWidgets_.contains(w)) {
      ResetPointer();
      if (w == lblQ1W) emit backdropMoved();
    } else if (auto* g = qobject_cast<GuideLabel*>(w)) {
      emit g->mouseMoved();
    }
    return w != this;  // pictures, texts and buttons keep the pointer as it is
  }
  return Form::eventFilter(watched, event);
}

}  // namespace quickstart
