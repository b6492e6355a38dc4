/*
 * Forwards a form's sync requests to the one shared Manager, which is given the control itself
 * with each transfer. Installing a file and listing users skip that queue and work on the Palm
 * Desktop folder at once, reporting trouble through Manager's Problem. Between calls the user
 * listing keeps only a position, not the list.
 */
#include "SFrmAX40.h"

#include <QFileInfo>

#include "HotSyncManager.h"
#include "HotSyncUsers.h"
#include "PalmDb.h"
#include "runtime/Files.h"

using handheldsim::Manager;

SFrmAX40::SFrmAX40(QObject* parent) : QObject(parent) { Manager::Instance().Register(this); }

// Pairs with the constructor's Register, which handed out this pointer.
SFrmAX40::~SFrmAX40() { Manager::Instance().Unregister(this); }

QString SFrmAX40::SFUserName() const { return Manager::Instance().SessionUser(); }

qint32 SFrmAX40::SFCreatorID() const { return Manager::Instance().SessionCreator(); }

bool SFrmAX40::SFUploadTable(const QString& path, const QString& creatorId, const QString&, qint32, quint8, quint8) {
  // The flag gives the direction: true for upload, false for download.
  return Manager::Instance().Queue(this, true, path, creatorId);
}

bool SFrmAX40::SFDownloadTable(const QString& path, const QString& creatorId, const QString&, qint32, quint8,
                               quint8) {
  return Manager::Instance().Queue(this, false, path, creatorId);
}

bool SFrmAX40::SFInstallFile(const QString& path, qint32 userId) {
  const QString palm = handheldsim::PalmFolder();
  handheldsim::HotSyncUser user;
  QString error;
  QByteArray bytes;
  const QString source = files::Find(path);
  // The first step that fails ends the chain, so the file is read only once the user is found.
  if (palm.isEmpty()) error = QStringLiteral("HotSyncPath is not set: no Palm Desktop folder");
  else if (handheldsim::FindUserById(palm, userId, &user, &error) && palmdb::ReadFile(source, &bytes, &error)) {
    const QString queue = handheldsim::InstallDir(palm, user);
    const QString target = files::Find(files::Join(queue, QFileInfo(source).fileName()));
    if (QFileInfo(queue).isDir() && palmdb::WriteFileReplacing(target, bytes, &error)) return true;
    // An error still empty here means the folder test failed before any write was tried.
    if (error.isEmpty()) error = QStringLiteral("%1: the install folder is missing").arg(queue);
  }
  Manager::Instance().Problem(QStringLiteral("Install of %1 refused: %2").arg(path, error));
  return false;
}

bool SFrmAX40::FillUser(int index, qint32& userId, QString& userName, QString& userFolder, qint32& extra) {
  // Cleared first, so that every false return leaves the caller with empty values.
  userId = 0;
  userName.clear();
  userFolder.clear();
  extra = 0;
  const QString palm = handheldsim::PalmFolder();
  if (palm.isEmpty()) return false;
  QList<handheldsim::HotSyncUser> users;
  QString error;
  // Read afresh on each call, so a user list changed between calls can shift what an index means.
  if (!handheldsim::ReadUsers(palm, &users, &error)) {
    Manager::Instance().Problem(error);
    return false;
  }
  // The end of the list is no problem to report, just false.
  if (index < 0 || index >= users.size()) return false;
  userId = users[index].id;
  userName = users[index].name;
  userFolder = users[index].folder;
  return true;
}

bool SFrmAX40::SFFirstUser(qint32& userId, QString& userName, QString& userFolder, qint32& extra) {
  // Index 0 is delivered here, so the next call starts at 1; with two users it gives the second,
  // and the call after that asks for index 2 and returns false.
  nextUser_ = 1;
  return FillUser(0, userId, userName, userFolder, extra);
}

bool SFrmAX40::SFNextUser(qint32& userId, QString& userName, QString& userFolder, qint32& extra) {
  return FillUser(nextUser_++, userId, userName, userFolder, extra);
}

qint32 SF_FlushCommandQueue(const QString& text, const QString& expectedUser) {
  return Manager::Instance().Flush(text, expectedUser);
}
