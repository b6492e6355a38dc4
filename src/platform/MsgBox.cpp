#include "MsgBox.h"

#include <QApplication>
#include <QHash>
#include <QWindow>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <optional>

#include "FrontGuard.h"
#include "MainArt.h"

namespace vbmsg {

namespace {
ScopedResponder* g_responder = nullptr;

int FirstButton(int buttons) {
  switch (buttons & 7) {
    case vbYesNo:
    case vbYesNoCancel: return vbYes;
    default: return vbOK;
  }
}
}  // namespace

QWidget* BoxOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal->window();
  if (QWidget* active = QApplication::activeWindow()) return active;
  QHash<QWindow*, QWidget*> widgets;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle()) widgets.insert(w->windowHandle(), w);
  // The windows in the order they were made: the last shown one is the
  // newest on the screen.
  QWidget* owner = nullptr;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    QWidget* w = widgets.value(window);
    const Qt::WindowType type = window->type();
    if (w && w->isVisible() && !w->isMinimized() && (type == Qt::Window || type == Qt::Dialog)) owner = w;
  }
  return owner;
}

ScopedResponder::ScopedResponder(std::function<int(const Call&)> answer)
    : answer_(std::move(answer)), outer_(g_responder) {
  g_responder = this;
}

ScopedResponder::~ScopedResponder() { g_responder = outer_; }

QStringList ScopedResponder::prompts() const {
  QStringList out;
  for (const Call& c : calls_) out << c.prompt;
  return out;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  if (g_responder) {
    Call c{prompt, buttons, title};
    g_responder->calls_.append(c);
    return g_responder->answer_ ? g_responder->answer_(c) : FirstButton(buttons);
  }
  QWidget* const owner = BoxOwner();
  QMessageBox box(owner);
  // A box that could be minimised alone would block the program with
  // nothing on the screen: it goes with its owner, and with no window on
  // the screen (the start) it is a plain window with its own entry in the
  // window list, not a dialog of the window system's hidden leader.
  box.setWindowFlags((owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
  box.setWindowTitle(title);
  box.setText(prompt);
  // The signs are drawn here at the ratio of the screen the box opens on:
  // the style's own have too few pixels for a fine screen.
  std::optional<mainart::MessageKind> sign;
  switch (buttons & 0x70) {
    case vbCritical: sign = mainart::MessageKind::Critical; break;
    case vbQuestion: sign = mainart::MessageKind::Question; break;
    case vbExclamation: sign = mainart::MessageKind::Warning; break;
    case vbInformation: sign = mainart::MessageKind::Information; break;
    default: break;
  }
  if (sign) {
    const QScreen* screen = box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
    const qreal dpr = screen ? screen->devicePixelRatio() : qApp->devicePixelRatio();
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    QPixmap pm = QPixmap::fromImage(mainart::MessageIcon(*sign, qRound(size * dpr)));
    pm.setDevicePixelRatio(dpr);
    box.setIconPixmap(pm);
  }
  int closeAnswer = vbOK;
  switch (buttons & 7) {
    case vbOKCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      closeAnswer = vbCancel;
      break;
    case vbYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      closeAnswer = vbCancel;
      break;
    case vbYesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      closeAnswer = vbNo;
      break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  // A short prompt makes a narrow box, whose title the window manager
  // would shorten: the box is kept wide enough for the whole title.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int room = fm.horizontalAdvance(title) + 6 * fm.height();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  frontguard::KeepModalWindowsActive();
  box.exec();
  QAbstractButton* b = box.clickedButton();
  switch (b ? box.standardButton(b) : QMessageBox::NoButton) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return closeAnswer;
  }
}

}  // namespace vbmsg
