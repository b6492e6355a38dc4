// The main window's context help: a control's popup text, or the help
// contents while F1 is held down.
#include <QKeyEvent>
#include <QLabel>

#include "platform/Keyboard.h"
#include "platform/WinApi.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/frmMain1.h"
#include "forms/Forms.h"
#include "forms/HTMLHelp.h"
#include "storage/Trace.h"

namespace {

// Lightweight controls (labels, hotspots) draw on their window and have
// no handle of their own, so help can never be asked for them.
bool HasOwnHandle(const QWidget* w) { return !qobject_cast<const QLabel*>(w); }

void ShowPopupFor(const QWidget* control, QWidget* mainWindow) {
  HTMLHelp& h = basCommon::HelpViewer();
  h.HHPopupType = 1;
  h.CHMFile = h.HHSetHelpFile(1);
  h.HHPopupFile = h.HHSetHelpFile(2);
  h.HHPopupCustomColors = -1;
  h.HHPopupCustomBackColor = -1;
  h.HHPopupCustomTextColor = -1;
  h.HHPopupTextSize = QStringLiteral("8");
  const QString tag = forms::TagOf(control);
  bool ok = false;
  const qint32 id = tag.trimmed().toInt(&ok);
  if (ok) h.HHPopupID = id;  // a tag that is no number keeps the last topic
  if (tag.isEmpty()) {
    h.HHPopupText = QStringLiteral("HHSubclass message:") + QChar(10) +
                    QStringLiteral("You need to yell at the Help author for ") +
                    QStringLiteral("not creating a Help topic for this item!");
    h.HHPopupType = 4;
  }
  h.HHDisplayPopup(winapi::HandleOf(mainWindow));
}

}  // namespace

void frmMain1::OnHelp(qint32 hWndControl) {
  basCommon::TraceProc(QStringLiteral("frmMain1:OnHelp"));
  const qint16 f1 = keyboard::GetKeyState(keyboard::VK_F1);
  if (f1 == -127 || f1 == -128) {
    maincmd::Run(QStringLiteral("mnuHelpContents"), CommandEnv());
  } else if (QWidget* target = hWndControl ? winapi::WidgetOf(hWndControl) : nullptr) {
    QList<QWidget*> windows{this};
    for (const QString& name : forms::LoadedNames())
      if (Form* f = forms::Find(name)) windows << f;
    for (QWidget* win : windows)
      for (QWidget* c : win->findChildren<QWidget*>())
        if (c == target && HasOwnHandle(c)) ShowPopupFor(c, this);
  }
  const qint16 locks[] = {keyboard::GetKeyState(keyboard::VK_NUMLOCK), keyboard::GetKeyState(keyboard::VK_CAPITAL),
                          keyboard::GetKeyState(keyboard::VK_SCROLL)};
  KeyState[keyboard::VK_F1] = 0;
  const int codes[] = {keyboard::VK_NUMLOCK, keyboard::VK_CAPITAL, keyboard::VK_SCROLL};
  for (int i = 0; i < 3; ++i)
    if (locks[i] >= 0 && locks[i] <= 255) KeyState[codes[i]] = std::uint8_t(locks[i]);
  keyboard::SetKeyboardState(KeyState);
}

void frmMain1::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_F1 || e->isAutoRepeat()) {
    Form::keyPressEvent(e);
    return;
  }
  // The key table follows presses from the start on, so F1 reads as down.
  keyboard::Install();
  QWidget* focus = focusWidget();
  OnHelp(focus ? qint32(winapi::HandleOf(focus)) : 0);
}
