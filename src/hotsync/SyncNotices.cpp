/*
 * Puts what a HotSync has to say before the operator and words the account of uploads that did not
 * arrive. Tell offers its text to the main window's notices and falls back on a message box, while
 * Box goes straight to one. Both take the handheld's name from the shared HotSync state at the
 * moment of the call, so that state must still name the handheld concerned. NotArrived shows
 * nothing itself: it turns the transfer log into lines for its caller.
 */
#include "SyncNotices.h"

#include "hotsync/HotSyncState.h"
#include "hotsync/MainSyncDisplay.h"
#include "hotsync/TransferLog.h"
#include "hotsync/UnattendedQueue.h"
#include "hotsync/UploadTemplate.h"
#include "runtime/ResStrings.h"

namespace syncnotices {

namespace {

// Text 2103 filled with the user and an empty second part gives the opening that already names the
// handheld; a text that starts so is not given the name twice.
QString Named(const QString& user, const QString& text) {
  if (user.trimmed().isEmpty() || text.startsWith(LoadResString(2103).arg(user, QString()))) return text;
  return LoadResString(2160).arg(user) + QStringLiteral("\r\n\r\n") + text;
}

}  // namespace

void Tell(const QString& text, basCommon::MsgIcon icon) {
  const QString user = hotsync::State().SyncUserName;
  if (MainSyncDisplay::Notice(user, text)) return;
  basCommon::ShowMessage(Named(user, text), icon);
}

void Box(const QString& text, basCommon::MsgIcon icon) {
  basCommon::ShowMessage(Named(hotsync::State().SyncUserName, text), icon);
}

QStringList NotArrived(const TransferLog& log, const QStringList& unrestored) {
  using namespace UnattendedQueue;
  constexpr int kResNotArrived = 2105;    // %1 the groups
  constexpr int kResNotPutBack = 2128;    // %1 the groups, %2 the tables that wait
  constexpr int kResNotSent = 2186;       // %1 the tables
  constexpr int kResHeld = 2187;          // %1 the table, %2 what held it
  constexpr int kResLost = 2188;          // %1 the tables
  constexpr int kResArrived = 2189;       // %1 the groups
  const QStringList captions = UploadTemplate::Captions();
  // The handheld totals into the user's folder are the handheld's one
  // totals table too.
  const auto caption = [&](int g) {
    return captions.value(g == UserTotals ? int(UploadTemplate::HandheldTotals) : g - Orders);
  };
  // True only when the item was new, which lets held and heldWhy grow in step: a table held in two
  // groups gets one line, with the first group's reason.
  const auto add = [](QStringList* list, const QString& item) {
    if (list->contains(item, Qt::CaseInsensitive)) return false;
    list->append(item);
    return true;
  };
  QStringList missing, arrived, notSent, held, heldWhy, lost;
  for (int g = Orders; g <= UserTotals; ++g) {
    if (!log.GroupQueued(g) || log.GroupComplete(g)) continue;
    add(&missing, caption(g));
    const TransferLog::Missing why = log.WhyMissing(g);
    for (const QString& t : why.notSent) add(&notSent, t);
    for (const QString& t : why.lost) add(&lost, t);
    for (qsizetype i = 0; i < why.held.size(); ++i)
      if (add(&held, why.held[i])) heldWhy << why.heldWhy.value(i);
  }
  if (missing.isEmpty()) return {};
  // UserTotals is left out because it shares its caption with the handheld totals; that caption is
  // told as arrived only if neither group is missing.
  for (int g = Orders; g < UserTotals; ++g)
    if (log.GroupComplete(g) && !missing.contains(caption(g), Qt::CaseInsensitive)) add(&arrived, caption(g));
  const QString comma = QStringLiteral(", ");
  QStringList out{unrestored.isEmpty() ? LoadResString(kResNotArrived).arg(missing.join(comma))
                                       : LoadResString(kResNotPutBack).arg(missing.join(comma), unrestored.join(comma))};
  if (!notSent.isEmpty()) out << LoadResString(kResNotSent).arg(notSent.join(comma));
  for (qsizetype i = 0; i < held.size(); ++i) {
    QString why = heldWhy.value(i).trimmed();
    while (why.endsWith(QLatin1Char('.'))) why.chop(1);  // the message's own stop follows
    out << LoadResString(kResHeld).arg(held[i], why);
  }
  if (!lost.isEmpty()) out << LoadResString(kResLost).arg(lost.join(comma));
  if (!arrived.isEmpty()) out << LoadResString(kResArrived).arg(arrived.join(comma));
  return out;
}

}  // namespace syncnotices
