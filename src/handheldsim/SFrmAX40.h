#pragma once
// The sync control that forms place to talk to HotSync Manager (see
// HotSyncManager.h). A form owns it (SFMain, SFUpload, SFDownload,
// SFInstall), connects its HotSyncStatus signal to its handler and sets
// Enabled while it wants the HotSync's events; a control that is not
// enabled receives nothing. Controls start disabled.
#include <QObject>
#include <QString>

class SFrmAX40 : public QObject {
  Q_OBJECT
 public:
  explicit SFrmAX40(QObject* parent = nullptr);
  ~SFrmAX40() override;

  bool Enabled = false;

  // The HotSync user of the running HotSync (from its start on; after it,
  // the last one's); empty before the first.
  QString SFUserName() const;
  // The creator id of the synchronising application, four characters read
  // as a big-endian number ("KEM2" is 0x4B454D32); 0 before the first.
  qint32 SFCreatorID() const;

  // Queue one transfer for the running HotSync (or, outside one, for the
  // next): upload the handheld's database of the table named like the file
  // into that file, or send the file to it, replacing its records. Each
  // finished transfer raises status 3 on this control. The creator id names
  // the database's application; driver, flags and the two bytes are taken
  // as they come. False when the request itself is unusable (no full path,
  // no table name).
  bool SFUploadTable(const QString& path, const QString& creatorId, const QString& driver, qint32 flags,
                     quint8 byte1, quint8 byte2);
  bool SFDownloadTable(const QString& path, const QString& creatorId, const QString& driver, qint32 flags,
                       quint8 byte1, quint8 byte2);

  // Places a copy of the file in that user's install queue; it is installed
  // on the handheld at the user's next HotSync. False when the file or the
  // user is missing or the copy fails.
  bool SFInstallFile(const QString& path, qint32 userId);

  // The PC's HotSync users one by one: the first, then the next after each
  // call; past the last the name (and everything else) comes back empty.
  // The fourth value is always 0. False once the list is over or unreadable.
  bool SFFirstUser(qint32& userId, QString& userName, QString& userFolder, qint32& extra);
  bool SFNextUser(qint32& userId, QString& userName, QString& userFolder, qint32& extra);

 signals:
  // 1 the HotSync started, 3 one queued transfer finished (its file complete
  // and closed), 2 the HotSync ended. arg is 0, or 1 for a transfer that
  // failed and for a HotSync that ended with transfers undone.
  void HotSyncStatus(int status, int arg);

 private:
  bool FillUser(int index, qint32& userId, QString& userName, QString& userFolder, qint32& extra);
  int nextUser_ = 0;
};

// Hands the queued work to HotSync Manager and waits, keeping the event
// loop running, until the next HotSync has ended: every event of it
// arrives before this returns. The text is shown while waiting. Returns 0
// after a HotSync, 1 when the wait was cancelled (no event arrived), -1
// when called from inside a running HotSync (nothing waited for).
// expectedUser names the HotSync user the caller waits for, whose HotSync
// button the manager's window offers first (empty: the last HotSync's).
qint32 SF_FlushCommandQueue(const QString& text, const QString& expectedUser = QString());
