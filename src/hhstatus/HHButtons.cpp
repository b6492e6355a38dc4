#include "HHButtons.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <utility>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "HHStatus.h"
#include "InstallStatus.h"
#include "runtime/Files.h"
#include "platform/ImageFiles.h"
#include "platform/MsgBox.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Clock.h"
#include "storage/DBFEdit.h"
#include "forms/Forms.h"
#include "storage/Messages.h"
#include "storage/StorageState.h"
#include "hhstatus/HHStatusState.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

HHButtonArray::HHButtonArray(QPushButton* tmpl, QObject* parent) : QObject(parent) { buttons_.append(tmpl); }

QPushButton* HHButtonArray::Element(int i) const { return i >= 0 && i < buttons_.size() ? buttons_[i].data() : nullptr; }

QPushButton* HHButtonArray::LoadNext() {
  QPushButton* t = Template();
  if (!t) return nullptr;
  auto* b = new QPushButton(t->parentWidget());
  b->setObjectName(t->objectName());
  b->setFont(t->font());
  b->setGeometry(t->geometry());
  b->setFocusPolicy(t->focusPolicy());
  b->hide();
  const int index = Count();
  buttons_.append(b);
  connect(b, &QPushButton::clicked, this, [this, index] {
    if (Click) Click(index);
  });
  return b;
}

void HHButtonArray::UnloadLast() {
  if (Count() <= 1) return;
  if (QPushButton* b = buttons_.takeLast()) {
    b->hide();
    b->deleteLater();
  }
}

int HHButtonArray::IndexOf(const QPushButton* b) const {
  for (int i = 0; i < buttons_.size(); ++i)
    if (buttons_[i] == b) return i;
  return -1;
}

namespace basCommon {

namespace {

constexpr int kGap = 60;     // twips between buttons, both ways
constexpr int kPerRow = 5;
// On a button of the template's width: the picture at 620, the caption
// from 30 and fitted to 630 beside the picture or 910 alone.
constexpr int kPictureLeft = 620, kPictureTop = 60, kTextLeft = 30;
constexpr int kFitWithPicture = 630, kFitAlone = 910;
// A button widened for its name moves the picture along and leaves this
// much between the caption and the picture or its right edge.
constexpr int kClear = 60;
// A name of up to this many characters shows whole; a longer one its end.
constexpr int kWholeName = 8;

// A 16 x 16 tile drawn at dpr device pixels a pixel: a gradient left to
// right in a rim one pixel wide.
QPixmap Tile(QColor left, QColor right, QColor rimLight, QColor rimDark, bool bevel, qreal dpr) {
  const int n = qRound(16 * dpr), rim = qMax(1, qRound(dpr));
  QImage img(n, n, QImage::Format_ARGB32);
  for (int x = 0; x < n; ++x) {
    const double f = x / double(n - 1);
    const QColor c(int(left.red() + (right.red() - left.red()) * f), int(left.green() + (right.green() - left.green()) * f),
                   int(left.blue() + (right.blue() - left.blue()) * f));
    for (int y = 0; y < n; ++y) img.setPixelColor(x, y, c);
  }
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < rim; ++k) {
      // A flat rim, or a bevel: light on the top and left, dark on the others.
      img.setPixelColor(i, k, rimLight);
      img.setPixelColor(k, i, rimLight);
      img.setPixelColor(i, n - 1 - k, bevel ? rimDark : rimLight);
      img.setPixelColor(n - 1 - k, i, bevel ? rimDark : rimLight);
    }
  QPixmap pm = QPixmap::fromImage(img);
  pm.setDevicePixelRatio(dpr);
  return pm;
}

// Twips of caption room beside the picture (or alone) on a button widened
// twips wider than the template: the template's fit, or on a widened
// button the room up to the moved picture (or the fit alone) less the
// clear room, which is WidenedRoom plus the widening.
int WidenedRoom(bool withPicture) { return (withPicture ? kPictureLeft - kTextLeft : kFitAlone) - kClear; }
int CaptionRoom(int widened, bool withPicture) {
  if (widened <= 0) return withPicture ? kFitWithPicture : kFitAlone;
  return widened + WidenedRoom(withPicture);
}

void SetFace(QPushButton* button, const QString& caption, const QPixmap& image, int widened = 0) {
  const QSize size = button->size();
  // Drawn at the screen's pixel ratio, so that the name is as sharp as the
  // window's other texts.
  const qreal dpr = button->devicePixelRatioF();
  QPixmap face(size * dpr);
  face.setDevicePixelRatio(dpr);
  face.fill(button->palette().color(QPalette::Button));
  QPainter p(&face);
  const bool withPicture = !image.isNull();
  if (withPicture) p.drawPixmap(screen::ToPixels(kPictureLeft + widened), screen::ToPixels(kPictureTop), image);
  const QFont font = button->font();
  p.setFont(font);
  p.setPen(button->palette().color(QPalette::ButtonText));
  const QFontMetricsF m(font, &face);
  const double heightTwips = size.height() * screen::kTwipsPerPixel;
  const double textTwips = m.height() * screen::kTwipsPerPixel;
  const double top = (heightTwips - textTwips) / 2.5 / screen::kTwipsPerPixel;
  p.drawText(QPointF(kTextLeft / double(screen::kTwipsPerPixel), top + m.ascent()),
             FitCaption(caption, font, withPicture, widened));
  p.end();
  button->setText(QString());
  button->setToolTip(caption);
  button->setIcon(QIcon(face));
  button->setIconSize(size);
  button->setProperty("Picture", face);
}

bool Is(const QString& letter, const char* l) { return letter.compare(QLatin1String(l), Qt::CaseInsensitive) == 0; }

}  // namespace

QPixmap GoodTile(qreal dpr) {
  return Tile(QColor(173, 223, 148), QColor(132, 207, 82), QColor(115, 199, 74), QColor(115, 199, 74), false, dpr);
}

QPixmap BadTile(qreal dpr) {
  return Tile(QColor(255, 51, 0), QColor(255, 51, 0), QColor(214, 43, 0), QColor(151, 30, 0), true, dpr);
}

QPixmap HotSyncIcon(qreal dpr) {
  // The icon file's image for 16 pixels at dpr.
  const int want = qRound(16 * dpr);
  QPixmap pm = QPixmap::fromImage(imagefiles::ReadImageAt(
      files::Find(storage::Folders().GraphicsPath + QStringLiteral("Hotsync16-256.ico")), QSize(want, want)));
  pm.setDevicePixelRatio(dpr);
  return pm;
}

QPixmap UploadCheckPicture(const QString& letter, qreal dpr) {
  if (Is(letter, "G")) return GoodTile(dpr);
  if (Is(letter, "B")) return BadTile(dpr);
  return {};
}

QPixmap SentPicture(const QString& letter, qreal dpr) { return Is(letter, "S") ? HotSyncIcon(dpr) : QPixmap(); }

QString FitCaption(const QString& caption, const QFont& font, bool withPicture, int widened) {
  const QFontMetricsF m(font);
  const double limit = CaptionRoom(widened, withPicture) / double(screen::kTwipsPerPixel);
  if (m.horizontalAdvance(caption) <= limit) return caption;
  // Ids often differ only at their end ("Sales 04", "Sales 14"): the
  // start goes, and the end stays as long as the room allows.
  return m.elidedText(caption, Qt::ElideLeft, limit);
}

void SetButtonBackground(QPushButton* button, const QString& caption, const QPixmap& image) {
  TraceProc(QStringLiteral("basCommon:SetButtonBackground"));
  SetFace(button, caption, image);
}

void SetButtonBackgroundStd(QPushButton* button, const QString& caption, const QPixmap& image) {
  TraceProc(QStringLiteral("basCommon:SetButtonBackgroundStd"));
  SetFace(button, caption, image);
}

QPixmap ButtonFace(const QPushButton* button) { return button->property("Picture").value<QPixmap>(); }

int Widening(const QList<std::pair<QString, bool>>& names, const QFont& font, int most) {
  const QFontMetricsF m(font);
  const auto advance = [&](const QString& name) {
    return int(std::ceil(m.horizontalAdvance(name.right(kWholeName)) * screen::kTwipsPerPixel));
  };
  bool cut = false;
  for (const auto& [name, withPicture] : names) cut = cut || advance(name) > CaptionRoom(0, withPicture);
  if (!cut) return 0;
  int widened = 0;
  for (const auto& [name, withPicture] : names) widened = std::max(widened, advance(name) - WidenedRoom(withPicture));
  // Whole pixels, so that the button's width in pixels holds all of it.
  constexpr int px = screen::kTwipsPerPixel;
  return std::clamp((widened + px - 1) / px * px, 0, std::max(0, most / px * px));
}

void BuildHHButtons(HHButtonArray* array, QLabel* image, const std::function<QPixmap(int)>& picture) {
  while (array->Count() > 1) array->UnloadLast();
  QPushButton* tmpl = array->Template();
  if (!tmpl) return;
  tmpl->setText(QString());
  DBFEdit links;
  if (!links.FileOpen(files::Find(storage::Folders().DBFPath + tableset::KEMLINK))) return;
  struct Entry {
    QString caption;
    QPixmap picture;
  };
  QList<Entry> entries;
  QList<std::pair<QString, bool>> names;
  links.Go(-1);
  for (qint32 r = 1; r <= links.NoRecords; ++r) {
    entries.append({links.GetData(1).toString().trimmed(), picture(r)});
    names.append({entries.back().caption, !entries.back().picture.isNull()});
    links.Go(-4);
  }
  links.FileClose();
  // The buttons are as wide as their names need, and a row holds as many
  // as fit where five of the template's width stand.
  const int rowWidth = kPerRow * screen::WidthOf(tmpl) + (kPerRow - 1) * kGap;
  const int width = screen::WidthOf(tmpl) + Widening(names, tmpl->font(), rowWidth - screen::WidthOf(tmpl));
  const int perRow = std::clamp((rowWidth + kGap) / (width + kGap), 1, kPerRow);
  // Rows below the template, which stands invisible at the top left.
  int left = screen::LeftOf(tmpl), top = screen::TopOf(tmpl);
  int rowLimit = 0;
  for (const Entry& e : entries) {
    const int j = array->Count() - 1;
    if (j == rowLimit) {
      const QPushButton* above = array->Element(j);
      top = screen::TopOf(above) + screen::HeightOf(above) + kGap;
      rowLimit = j + perRow;
      left = screen::LeftOf(tmpl);
    }
    QPushButton* b = array->LoadNext();
    screen::Place(b, left, top, width, screen::HeightOf(tmpl));
    if (image) image->setPixmap(e.picture);
    b->show();
    forms::SetTag(b, e.caption);
    SetFace(b, e.caption, e.picture, width - screen::WidthOf(tmpl));
    left += screen::WidthOf(b) + kGap;
  }
}

// The main window shows one kind of handheld buttons: those sent to
// (sent) or those checked at their last upload.
static void ShowMainButtons(bool sent) {
  GetHHStatus();
  mainstatus::View* view = mainstatus::Registered();
  if (!view) return;
  view->ShowButtons(sent ? mainstatus::Buttons::Sent : mainstatus::Buttons::UploadCheck, [sent](int j, qreal dpr) {
    const auto& s = hhstatus::State();
    if (j > s.HHCount) return QPixmap();
    return sent ? SentPicture(HHEntry(s.HHSentMark, j), dpr) : UploadCheckPicture(HHEntry(s.HHUploadCheck, j), dpr);
  });
}

void BuildMainButtons(HHButtonArray* shown, HHButtonArray* other, QLabel* image, const mainstatus::Pictures& picture) {
  while (other->Count() > 1) other->UnloadLast();
  const qreal dpr = shown->Template() ? shown->Template()->devicePixelRatioF() : 1.0;
  BuildHHButtons(shown, image, [&picture, dpr](int j) { return picture(j, dpr); });
}

void GetHHBricksStd() {
  TraceProc(QStringLiteral("basCommon:GetHHBricksStd"));
  ShowMainButtons(true);
}

void GetHHBricks() {
  TraceProc(QStringLiteral("basCommon:GetHHBricks"));
  ShowMainButtons(false);
}

bool GetHHBricksInst(HHButtonArray* cmdHHHSID, QLabel* imgHHStatus, QString* error) {
  TraceProc(QStringLiteral("basCommon:GetHHBricksInst"));
  const bool loaded = GetHHStatusInst(error);
  const qreal dpr = cmdHHHSID && cmdHHHSID->Template() ? cmdHHHSID->Template()->devicePixelRatioF() : 1.0;
  BuildHHButtons(cmdHHHSID, imgHHStatus, [dpr](int j) {
    return j <= hhstatus::State().HHInstCount ? SentPicture(HHEntry(hhstatus::State().HHInstStatus, j), dpr) : QPixmap();
  });
  return loaded;
}

void MarkUploadCheck(const QString& syncUserName, const QString& letter) {
  if (const int i = FindHHEntry(syncUserName)) SetHHEntry(hhstatus::State().HHUploadCheck, i, letter);
  UpdateHHStatus();
  GetHHBricks();
}

void MarkSent(const QString& lastHSUser) {
  if (const int i = FindHHEntry(lastHSUser)) SetHHEntry(hhstatus::State().HHSentMark, i, QStringLiteral("S"));
  UpdateHHStatus();
  GetHHBricksStd();
}

bool GetPCTotals(QString* error) {
  mainstatus::View* view = mainstatus::Registered();
  return !view || view->FillRecentUploads(error);
}

void ShowSystemSummary() {
  if (mainstatus::View* view = mainstatus::Registered()) view->ShowSystemSummary();
}

void cmdReset_Click() {
  TraceProc(QStringLiteral("frmMain1:cmdReset_Click"));
  if (MsgBox(LoadResString(17091), vbmsg::vbYesNo + vbmsg::vbQuestion) != vbmsg::vbYes) return;
  storage::NoteStatusReset(Now());
  ClearHHLetters();
  UpdateHHStatus();
  GetHHBricksStd();
  QString error;
  if (!GetPCTotals(&error)) ShowMessage(error, MsgIcon::Exclamation);
}

}  // namespace basCommon
