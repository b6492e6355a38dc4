#pragma once
// The handheld of a running HotSync as the PC sees it: the HotSync user's
// folder under HHTotals, the user's record in a links table, and the
// identification that the handheld's own links record gives. Shared by the
// unattended engine and the attended upload.
#include <QString>

class DBFEdit;

namespace SyncUser {

// The folder in a HotSync user's folder that holds the links table a
// HotSync sends to the handheld (MakeLinksToSend) until the HotSync ends.
inline constexpr char kToHandheld[] = "ToHandheld";

// The folder of a HotSync user under HHTotalsPath, created when missing,
// ending in "/". The user name becomes a folder name only through the
// HotSync stand-in's encoding, so that no name ("..", "a/b") can reach
// outside HHTotals. Empty for an empty or blank name (no folder then).
QString Folder(const QString& userName);

enum class Lookup { Found, NotFound, Unreadable };

// The first record of the links table at path whose LK_HOTSYNC, trimmed,
// equals user without regard to case; record is its number. An empty user
// name matches nothing (a blank links record accepts no one). Found leaves
// the table open on that record; otherwise it is closed, and Unreadable
// (with error) says that it could not be opened or read.
Lookup FindLinksRecord(DBFEdit& table, const QString& path, const QString& user, qint32* record,
                       QString* error);

// A HotSync user's name is at most 40 characters, a links record's
// LK_HOTSYNC holds fewer (30 as installed): a longer name matches no
// record, and whatever were recorded under it (the PC totals' TP_HOTSYNC
// is as wide) would read as the name cut short, which may be another
// handheld's. Such a HotSync is refused at its start, before anything is
// copied, uploaded or counted. The width is the PC links table's own,
// that of the installed table where it cannot be read.
int IdWidth();
// Why user cannot be served, naming it and the way out (a shorter name in
// HotSync Manager); empty when the name fits.
QString IdTooLong(const QString& user);

// What the handheld's links record says of it, each value trimmed.
struct Identity {
  QString machineId;        // LK_MACH_ID
  QString lastOrderNumber;  // LK_LSTONUM
  QString serial;           // LK_SERIAL
  QString sfUser;           // LK_SFUSER
  // The handheld's last order code: machine id then last order number.
  QString LastOrder() const { return machineId + lastOrderNumber; }
};

// Reads the user's record of the handheld's own links table (KEMLINK.DBF
// in userFolder).
Lookup ReadIdentity(const QString& userFolder, const QString& user, Identity* out, QString* error);

// Writes the identification into the user's record of the PC's links table
// (KEMLINK.DBF in DBFPath): LK_MACH_ID always, LK_LSTONUM only when both
// the machine id and the last order code are non-empty, LK_SERIAL and
// LK_SFUSER. NotFound leaves the table as it was.
Lookup WriteIdentity(const QString& user, const Identity& id, QString* error);
// The same into the links table at path.
Lookup WriteIdentityAt(const QString& path, const QString& user, const Identity& id, QString* error);

// The links table a HotSync sends to the handheld: a copy of the PC's at
// target (its folder made when missing) whose user's record carries id as
// WriteIdentity writes it, so that the handheld gets back its own numbers
// of this HotSync, not those the PC's record held before. NotFound: the
// copy is the PC's table as it stands (no record for the user). On
// Unreadable (error says why) no copy is left at target.
Lookup MakeLinksToSend(const QString& target, const QString& user, const Identity& id, QString* error);

// SyncMachineID, SyncLastOrder, SyncSerial and SyncSFUser from id.
void SetIdentityVariables(const Identity& id);
// The four back to empty, so that no earlier handheld's values remain.
void ClearIdentityVariables();

}  // namespace SyncUser
