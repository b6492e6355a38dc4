/*
 * Runs help commands against help files and answers with a window handle or 0. Closing the windows
 * and showing a popup are dealt with first, since neither needs a help window. The other commands
 * get their window from WindowFor(), have it load a page or turn to a tab, and pass it to
 * Present(), which brings it forward. Two function-local statics carry state between calls: the
 * table of open windows and the last popup.
 */
#include "HelpEngine.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QToolTip>
#include <QWindow>
#include <optional>

#include "runtime/Files.h"
#include "HelpFile.h"
#include "HelpWindow.h"
#include "MsgBox.h"

namespace hh {

namespace {

// Keys are built in WindowFor(). The table does not own the windows: a QPointer turns null once
// its window is deleted, so a key can be present with no window behind it.
QHash<QString, QPointer<HelpWindow>>& Windows() {
  static QHash<QString, QPointer<HelpWindow>> w;
  return w;
}

std::optional<Popup>& Last() {
  static std::optional<Popup> p;
  return p;
}

void Warn(const QString& text) { vbmsg::MsgBox(text, vbmsg::vbOKOnly + vbmsg::vbExclamation, QStringLiteral("HTML Help")); }

// "file>window" -> file, window type (trimmed).
void SplitFileText(const QString& fileText, QString* file, QString* window) {
  // The last ">" parts the text, so an earlier one stays in the file name. Only the window type is
  // trimmed.
  const qsizetype gt = fileText.lastIndexOf(QLatin1Char('>'));
  *file = gt >= 0 ? fileText.left(gt) : fileText;
  *window = gt >= 0 ? fileText.mid(gt + 1).trimmed() : QString();
}

QString Normalised(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

// The help window of a file and window type, opened on first use.
HelpWindow* WindowFor(const QString& fileText) {
  QString file, type;
  SplitFileText(fileText, &file, &type);
  const files::Resolved r = files::Resolve(Normalised(file));
  // This check must come before the key is made: canonicalFilePath() is empty for a path that does
  // not exist, so missing files would otherwise share one key.
  if (!r.exists || QFileInfo(r.path).isDir()) {
    Warn(QStringLiteral("Cannot open the file: %1.").arg(file));
    return nullptr;
  }
  // The canonical path in lower case lets different spellings of one file find the same window.
  // The ">" is there even when the type is empty.
  const QString key = QFileInfo(r.path).canonicalFilePath().toLower() + QLatin1Char('>') + type.toLower();
  if (HelpWindow* w = Windows().value(key)) return w;
  helpfile::Archive a;
  if (!helpfile::Read(r.path, &a)) {
    Warn(file + QStringLiteral(" is not a valid HTML Help file."));
    return nullptr;
  }
  // The window has no parent and deletes itself on closing. It is made only after the file has
  // been read, so a bad file leaves no entry in the table.
  auto* w = new HelpWindow(r.path, std::move(a));
  Windows().insert(key, w);
  return w;
}

HWND Present(HelpWindow* w) {
  // Asked for from a modal box, the window belongs to that box: it stands
  // above it and takes input while the box waits for its answer.
  QWidget* modal = QApplication::activeModalWidget();
  // winId() makes the native window; until then windowHandle() can be null, and the owner is set
  // through it.
  w->winId();
  // With no modal box up the owner is null, which also releases the window from a box it belonged
  // to earlier. A window cannot be its own owner, hence the second test.
  QWindow* owner = modal && modal->window() != w ? modal->window()->windowHandle() : nullptr;
  if (w->windowHandle()->transientParent() != owner) w->windowHandle()->setTransientParent(owner);
  // Only the minimized bit is cleared, so a window that was maximized before comes back maximized.
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
  winapi::BringWindowToFront(w);
  return winapi::HandleOf(w);
}

// The order of the asked keywords decides: for "print; copy" an entry for "print" wins even if
// "copy" stands earlier in the index. Whole keywords are compared, without regard to case.
QString LookUp(const helpfile::Archive& a, const QString& keywords) {
  for (const QString& k : keywords.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    for (const auto& e : a.index)
      if (e.keyword.compare(k.trimmed(), Qt::CaseInsensitive) == 0) return e.topic;
  return QString();
}

// Red sits in the low byte, so the bytes come out in reverse: 0x336699 gives "#996633". Bits above
// the third byte are ignored.
QString Rgb(qint32 c) {
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// "face, size, charset, styles" as a CSS style.
QString FontStyle(const QString& fontText) {
  // "Arial, 10, , BOLD" gives family Arial, 10pt and bold. The third part is skipped, and parts
  // left out or a size that is not a positive number add nothing.
  const QStringList parts = fontText.split(QLatin1Char(','));
  QString css;
  if (!parts.value(0).trimmed().isEmpty()) css += QStringLiteral("font-family:'%1';").arg(parts[0].trimmed());
  bool ok = false;
  const double size = parts.value(1).trimmed().toDouble(&ok);
  if (ok && size > 0) css += QStringLiteral("font-size:%1pt;").arg(size);
  const QString styles = parts.mid(3).join(QLatin1Char(','));
  if (styles.contains(QStringLiteral("bold"), Qt::CaseInsensitive)) css += QStringLiteral("font-weight:bold;");
  if (styles.contains(QStringLiteral("italic"), Qt::CaseInsensitive)) css += QStringLiteral("font-style:italic;");
  if (styles.contains(QStringLiteral("underline"), Qt::CaseInsensitive))
    css += QStringLiteral("text-decoration:underline;");
  return css;
}

HWND ShowPopup(HWND owner, const QString& fileText, const HH_POPUP& p) {
  QString text = p.pszText;
  if (!fileText.isEmpty()) {
    // "help file::/popup source": the source inside the help file, else the
    // file itself.
    const qsizetype sep = fileText.indexOf(QStringLiteral("::/"));
    const QString chm = sep >= 0 ? fileText.left(sep) : fileText;
    const QString source = sep >= 0 ? fileText.mid(sep + 3) : QString();
    QByteArray bytes;
    helpfile::Archive a;
    // Members are looked up by bare name, so folders in the source text are dropped here but kept
    // for the file on disk below.
    const QString member = QFileInfo(Normalised(source)).fileName();
    if (helpfile::Read(files::Find(Normalised(chm)), &a) && a.Has(member)) {
      bytes = a.File(member);
    } else {
      QFile f(files::Find(Normalised(source)));
      if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }
    text = helpfile::PopupText(bytes, p.idString);
    // An unknown number ends here, and so does a source that could not be opened, because it
    // leaves bytes empty.
    if (text.isNull()) text = QStringLiteral("No Help topic is associated with this item.");
  }
  Popup shown{text, p.pszFont, p.pt, p.clrForeground, p.clrBackground, owner};
  Last() = shown;
  QString css = FontStyle(p.pszFont);
  if (p.clrForeground != -1) css += QStringLiteral("color:%1;").arg(Rgb(p.clrForeground));
  // Escaping comes before the line breaks are put in; the other way round the <br> tags would show
  // as text.
  QString html = QStringLiteral("<div style=\"%1\">%2</div>")
                     .arg(css, text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
  QPalette pal = QToolTip::palette();
  if (p.clrBackground != -1) {
    QPalette custom = pal;
    custom.setColor(QPalette::ToolTipBase, QColor(Rgb(p.clrBackground)));
    QToolTip::setPalette(custom);
  }
  QToolTip::showText(p.pt, html, winapi::WidgetOf(owner));
  QToolTip::setPalette(pal);
  return 0;
}

}  // namespace

HWND HtmlHelp(HWND owner, const QString& file, int command, const Data& data) {
  switch (command) {
    case HH_CLOSE_ALL:
      for (const QPointer<HelpWindow>& w : Windows())
        if (w) w->close();
      // A closed window is deleted only when the event loop gets to it, so the table is emptied
      // now to keep the next request from finding a closing window.
      Windows().clear();
      return 0;
    case HH_DISPLAY_TEXT_POPUP:
      return data.popup ? ShowPopup(owner, file, *data.popup) : 0;
    default: break;
  }
  HelpWindow* w = WindowFor(file);
  if (!w) return 0;
  switch (command) {
    case HH_DISPLAY_TOPIC: {
      const QString topic = data.url.isEmpty() ? w->Archive().HomeTopic() : data.url;
      if (!w->ShowTopic(topic)) {
        Warn(QStringLiteral("The page %1 cannot be found in %2.").arg(topic, QFileInfo(w->Path()).fileName()));
        // A window already on the screen still comes forward with its old page. A new one stays
        // hidden, but remains in the table for the next request.
        if (!w->isVisible()) return 0;
      }
      return Present(w);
    }
    case HH_DISPLAY_TOC: w->ShowContents(); return Present(w);
    case HH_DISPLAY_INDEX: w->ShowIndex(); return Present(w);
    case HH_DISPLAY_SEARCH:
      w->ShowSearch(data.query ? data.query->pszSearchQuery : QString(), data.query && data.query->fExecute);
      return Present(w);
    case HH_HELP_CONTEXT: return w->isVisible() ? winapi::HandleOf(w) : 0;  // the file maps no numbers
    case HH_KEYWORD_LOOKUP:
    case HH_ALINK_LOOKUP: {
      if (!data.link) return 0;
      // The tries run in order: a topic from the index, then the given address, then the message.
      // A topic named by the index but absent from the file also moves on to the address.
      const QString topic = LookUp(w->Archive(), data.link->pszKeywords);
      if (!topic.isEmpty() && w->ShowTopic(topic)) return Present(w);
      if (!data.link->pszUrl.isNull() && w->ShowTopic(data.link->pszUrl)) return Present(w);
      if (!data.link->pszMsgText.isNull())
        vbmsg::MsgBox(data.link->pszMsgText, vbmsg::vbOKOnly, data.link->pszMsgTitle);
      return w->isVisible() ? winapi::HandleOf(w) : 0;
    }
    default: return 0;
  }
}

bool LastPopup(Popup* out) {
  // Without a popup the caller's struct is left as it was.
  if (!Last()) return false;
  *out = *Last();
  return true;
}

void ClearLastPopup() { Last().reset(); }

}  // namespace hh
