#pragma once
// HotSync users of the simulated Palm Desktop folder and their folders.
//
// The Palm Desktop folder is the folder of the program that the registry's
// HotSyncPath names. It holds users.ini (our own format: one "[User]"
// section per user with Id, Name and Folder) and one folder per user with
// Install/ (files waiting to be installed at that user's next HotSync) and
// Handheld/ (the simulated handheld: EKEM20000_<TABLE>.pdb databases and the
// installed applications).
//
// User names come from outside: a name that could act as a path ("/", "\",
// "..", control characters, a leading dot) is never used as one; its folder
// name is an encoded form of it.
#include <QList>
#include <QString>

namespace handheldsim {

struct HotSyncUser {
  qint32 id = 0;
  QString name;
  QString folder;  // one path component under the Palm Desktop folder
};

// Longest user name accepted (the links table holds 30 characters).
constexpr int kMaxUserName = 40;

// The folder of the program named by the registry's HotSyncPath, without a
// trailing "/"; empty when the value is not set.
QString PalmFolder();

// The folder name for a user name: the name itself when it is a plain
// folder name, else the name with every character that could act as a path
// part written as %XX.
QString EncodeFolderName(const QString& name);
// True for a folder name that is one harmless path component.
bool IsSafeFolderName(const QString& folder);

// Reads users.ini; a missing file is no user at all. A malformed file gives
// false and a message naming the line.
bool ReadUsers(const QString& palmDir, QList<HotSyncUser>* out, QString* error);
// The users file held in bytes; path names it in messages.
bool ParseUsers(const QByteArray& bytes, const QString& path, QList<HotSyncUser>* out, QString* error);
// The file's bytes for users, as WriteUsers writes them.
QByteArray FormatUsers(const QList<HotSyncUser>& users);
bool WriteUsers(const QString& palmDir, const QList<HotSyncUser>& users, QString* error);

// The user whose name equals name, case ignored.
bool FindUser(const QString& palmDir, const QString& name, HotSyncUser* out, QString* error);
bool FindUserById(const QString& palmDir, qint32 id, HotSyncUser* out, QString* error);

// Makes a user with the next free id, its folders and its handheld (see
// Handheld.h). Refuses an empty, overlong or already used name.
// The handheld's application carries version (its KEMVER table, "307"
// for 3.07).
bool AddUser(const QString& palmDir, const QString& name, HotSyncUser* out, QString* error,
             const QString& version = QStringLiteral("307"));

QString UserDir(const QString& palmDir, const HotSyncUser& user);
QString InstallDir(const QString& palmDir, const HotSyncUser& user);
QString HandheldDir(const QString& palmDir, const HotSyncUser& user);

// A conduit registered with HotSync Manager for a user: the application's
// creator id, the conduit's file and the application's name. Kept in the
// user's folder (Conduits.txt, one "creator<TAB>path<TAB>name" line each).
struct Conduit {
  QString creator, path, name;
};
// Registers the conduit for every current user, replacing a user's entry
// of the same creator. False (error says why) when a user's list cannot
// be written.
bool RegisterConduit(const QString& palmDir, const Conduit& conduit, QString* error);
QList<Conduit> Conduits(const QString& palmDir, const HotSyncUser& user);

}  // namespace handheldsim
