#pragma once
// Our help engine: the commands the program sends to show help from a help
// file (HelpFile.h) in a help window of ours, and text popups as tool tips.
// A file text names the file and optionally a window type after ">"
// ("C:/p/Plovix_Help.chm>main"), or a member after "::/" for popups.
// One help window serves each file and window type: a contents request
// followed by a topic request shows the topic in the window the first
// request opened.
#include <QPoint>
#include <QRect>
#include <QString>

#include "WinApi.h"

namespace hh {

using winapi::HWND;

constexpr int HH_DISPLAY_TOPIC = 0;
constexpr int HH_DISPLAY_TOC = 1;
constexpr int HH_DISPLAY_INDEX = 2;
constexpr int HH_DISPLAY_SEARCH = 3;
constexpr int HH_KEYWORD_LOOKUP = 13;
constexpr int HH_DISPLAY_TEXT_POPUP = 14;
constexpr int HH_HELP_CONTEXT = 15;
constexpr int HH_CLOSE_ALL = 18;
constexpr int HH_ALINK_LOOKUP = 19;

// A null QString is "no text at all".
struct HH_FTS_QUERY {
  int cbStruct = 32;
  bool fUniCodeStrings = false;
  QString pszSearchQuery;
  long iProximity = 0;
  bool fStemmedSearch = false;
  bool fTitleOnly = false;
  bool fExecute = true;
  QString pszWindow;
};

struct HH_AKLINK {
  int cbStruct = 32;
  bool fReserved = false;
  QString pszKeywords;  // keywords separated by ";"
  QString pszUrl;       // shown when nothing is found
  QString pszMsgText;   // else this message is shown
  QString pszMsgTitle;
  QString pszWindow;
  bool fIndexOnFail = false;
};

struct HH_POPUP {
  int cbStruct = 52;
  int hinst = 0;
  quint32 idString = 0;  // topic in the popup text source (file text given)
  QString pszText;       // the text itself (no file text)
  QPoint pt;             // screen position
  qint32 clrForeground = -1;  // RGB with red in the low byte; -1 default
  qint32 clrBackground = -1;
  QRect rcMargins{QPoint(-1, -1), QPoint(-1, -1)};
  QString pszFont;  // "face, size, charset, styles"
};

struct Data {
  QString url;      // HH_DISPLAY_TOPIC
  quint32 id = 0;   // HH_HELP_CONTEXT
  const HH_FTS_QUERY* query = nullptr;
  const HH_AKLINK* link = nullptr;
  const HH_POPUP* popup = nullptr;
};

// Runs one command; the help window's handle, or 0 when nothing was shown.
// A file that is missing or not a help file gives a warning and 0.
HWND HtmlHelp(HWND owner, const QString& file, int command, const Data& data = Data());

// The last popup shown (tests, and the owner's own use).
struct Popup {
  QString text;
  QString font;
  QPoint pt;
  qint32 fore = -1;
  qint32 back = -1;
  HWND owner = 0;
};
bool LastPopup(Popup* out);
void ClearLastPopup();

}  // namespace hh
