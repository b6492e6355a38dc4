#pragma once
// What the PC took of a handheld's orders at its last upload whose clear
// may not have run: the order codes, kept in the handheld's own folder
// under HHTotals (KEMTAKEN.TXT, one code a line, followed by a tab and "S"
// once an export has sent that order). A handheld that was not cleared
// after the PC took its orders (a program stopped between the arrival and
// the clear, a clear that failed, a template that uploads without one)
// sends them again; its next upload takes those repeats once.
//
// A repeat is an order the list names that the PC still holds, or has sent
// in an export since it took it (uploadroad::Road::Took decides): what a
// restore or a PC clear took out of the PC comes in again. A list of an
// earlier release holds plain codes, read as orders not known to be sent.
//
// A code is the handheld's own (its machine id and order number). Whatever
// empties the handheld's orders (its clear reported done, a live install,
// a first download) forgets its list (Forget): a handheld given its orders
// anew counts from its first number again. A handheld whose HotSync user is
// renamed keeps its list (Carry).
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace takenorders {

struct Entry {
  QString code;
  bool sent = false;  // an export has sent it since the PC took it
};

// The list's file for user; empty for a user without a folder.
QString ListOf(const QString& user);

// What the list of user names (none where there is no list).
QList<Entry> Entries(const QString& user);
// Its codes alone.
QStringList Read(const QString& user);

// The list of user becomes codes (removed where codes is empty), written
// whole; a code it named already keeps whether it was sent. False (and
// *why) when it cannot be written.
bool Write(const QString& user, const QStringList& codes, QString* why);
// The handheld of user holds none of its orders: its list goes.
bool Forget(const QString& user, QString* why);
// The HotSync user from is renamed to: what the PC took of that handheld
// becomes the list of to (joined to one to had).
bool Carry(const QString& from, const QString& to, QString* why);
// An export has sent codes: every handheld's list that names one says so.
bool MarkSent(const QStringList& codes, QString* why);
// Whether any handheld's list names a code not yet sent: only then is an
// export's marking worth reading the order tables for (an office whose
// handhelds were all cleared has no list at all).
bool AnyUnsent();

// The order codes of the table at path, field H_ORDCODE or L_ORDCODE, in
// order (nothing where it cannot be read).
QStringList CodesOf(const QString& table, const char* field = "H_ORDCODE");
// The codes of the orders the PC held before the upload under way: its
// saved copies of the headers and lines (those tables themselves where no
// copy was taken).
QSet<QString> HeldBefore();

// What left the upload, for the operator and the handheld's totals.
struct Dropped {
  QStringList orders;    // the repeats taken out, headers or lines
  // Orders that came again with lines the PC did not hold (another line,
  // another quantity): those lines stay in the upload, beside what the PC
  // kept of the order.
  QStringList differed;
  qint32 headers = 0;    // records taken out
  qint32 lines = 0;
  double amount = 0;     // the dollars of the lines taken out
};

// The repeats leave the uploaded headers and lines of the data folder, as
// one set: each table is made anew beside itself without them and the two
// replace the tables together (storage/SetCommit). A line of a repeat the
// PC holds (held, as HeldBefore tells) goes only where the PC holds the
// same line; one of an order the PC no longer holds (sent) goes with it.
// False (and *why, the tables as they were) when that cannot be done.
bool Drop(const QStringList& repeats, const QSet<QString>& held, Dropped* dropped, QString* why);

// The handheld's totals of its HotSync (the copy in its HotSync folder,
// totals) count what it sent; the PC's count what the upload added. Where
// repeats left the upload, the handheld's copy counts them out too, so that
// its status and Status Details compare like with like. False (and *why,
// the file as it was) when it cannot be rewritten; nothing where there is
// no such file or nothing left.
bool LeaveOut(const QString& totals, const Dropped& dropped, QString* why);

}  // namespace takenorders
