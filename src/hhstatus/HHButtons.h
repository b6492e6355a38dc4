#pragma once
// The per-handheld status buttons: a control array over an invisible
// template button (element 0), the two views of the main window's Handheld
// Status panel, the install window's buttons, and the painting of a face.
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

#include "hhstatus/MainStatusView.h"

class QLabel;
class QPushButton;

// Element 0 is the template; element i (from 1) is a copy of it in the same
// parent, with the template's size and font, reporting clicks by its index.
class HHButtonArray : public QObject {
  Q_OBJECT
 public:
  explicit HHButtonArray(QPushButton* tmpl, QObject* parent = nullptr);
  int Count() const { return int(buttons_.size()); }
  QPushButton* Element(int i) const;
  QPushButton* Template() const { return Element(0); }
  // Loads element Count() as a copy of the template (hidden) and returns it.
  QPushButton* LoadNext();
  void UnloadLast();
  // Index of a loaded button, or -1.
  int IndexOf(const QPushButton* b) const;
  // The click handler of the array, called with the button's index.
  std::function<void(int)> Click;

 private:
  QList<QPointer<QPushButton>> buttons_;
};

namespace basCommon {

// The status pictures: the green and red 16 x 16 tiles of the upload check,
// and the HotSync icon (Hotsync16-256.ico of GraphicsPath, 16 pixels; null
// when it cannot be read); drawn at the device pixel ratio dpr.
QPixmap GoodTile(qreal dpr = 1.0);
QPixmap BadTile(qreal dpr = 1.0);
QPixmap HotSyncIcon(qreal dpr = 1.0);
// The picture of a letter (case ignored): "G" or "B" in the upload-check
// view, "S" in the standard and install views; null for anything else.
QPixmap UploadCheckPicture(const QString& letter, qreal dpr = 1.0);
QPixmap SentPicture(const QString& letter, qreal dpr = 1.0);

// The caption as it fits beside a status picture (630 twips) or alone
// (910 twips) on a button of the template's width, or on one widened
// twips wider up to 60 twips before the moved picture (or the edge): whole
// when it fits, else its start elided, keeping as much of its end as there
// is room for, so that ids differing at their end still read apart. The
// button's tool tip holds the whole caption.
QString FitCaption(const QString& caption, const QFont& font, bool withPicture, int widened = 0);
// How many twips wider than the template the buttons of a view are, given
// its names (each with whether its button shows a picture): none while
// every name of up to 8 characters (and the last 8 of a longer one) fits
// the template's width, else enough for each of those to show whole; at
// most most.
int Widening(const QList<std::pair<QString, bool>>& names, const QFont& font, int most);

// Paints a button's face: the status picture at (620, 60) twips when there
// is one, and the fitted caption at 30 twips from the left, vertically
// placed as (button height - text height) / 2.5. The face becomes the
// button's picture; its text stays empty. The two behave alike.
void SetButtonBackground(QPushButton* button, const QString& caption, const QPixmap& image);
void SetButtonBackgroundStd(QPushButton* button, const QString& caption, const QPixmap& image);
// The face last painted on a button.
QPixmap ButtonFace(const QPushButton* button);

// Builds a view into an array: every element but the template unloaded,
// then one button per links record, 60 twips apart, each as wide as the
// template plus the Widening of the view's names (its picture moved right
// as far), as many to a row as fit in the room of five of the template's
// width (so five while the names fit the template), each
// with Tag = its trimmed HotSync id and the picture of entry j (by
// position). picture(j) gives that picture; image, when given, holds it
// while the face is painted.
void BuildHHButtons(HHButtonArray* array, QLabel* image, const std::function<QPixmap(int)>& picture);

// The main window's views (each reloads HSStatus.dat first), shown through
// the registered mainstatus::View.
void GetHHBricksStd();
void GetHHBricks();
// How the main window shows a view: every element of other but its
// template unloaded, and shown built with the pictures drawn at the pixel
// ratio of shown's template.
void BuildMainButtons(HHButtonArray* shown, HHButtonArray* other, QLabel* image, const mainstatus::Pictures& picture);
// The install window's buttons from the install store (GetHHStatusInst).
// False with *error when the store or the links table cannot be read; the
// buttons are built all the same.
bool GetHHBricksInst(HHButtonArray* cmdHHHSID, QLabel* imgHHStatus, QString* error = nullptr);

// What the HotSync windows do when a HotSync has ended: mark the first entry
// of that user (nothing when none matches), write HSStatus.dat and show the
// view of the mark.
void MarkUploadCheck(const QString& syncUserName, const QString& letter);
void MarkSent(const QString& lastHSUser);

// GetPCTotals on the main window's grid; false with *error as there, true
// without a main window.
bool GetPCTotals(QString* error = nullptr);
// ShowSystemSummary on the main window's System Summary labels.
void ShowSystemSummary();

// The Reset button of the Handheld Status panel: asks first; on Yes
// LastReset becomes now, every letter is cleared and written, the standard
// view is built and the recent-uploads grid refilled.
void cmdReset_Click();

}  // namespace basCommon
