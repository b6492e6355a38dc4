#include "SyncNotices.h"

#include "hotsync/HotSyncState.h"
#include "hotsync/MainSyncDisplay.h"
#include "runtime/ResStrings.h"

namespace syncnotices {

namespace {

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

void Box(const QString& text, basCommon::MsgIcon icon) { basCommon::ShowMessage(text, icon); }

}  // namespace syncnotices
