#pragma once
// What the PC took of a handheld's orders at its last upload whose clear
// may not have run: the order codes, kept in the handheld's own folder
// under HHTotals (KEMTAKEN.TXT, one code a line). A handheld that was not
// cleared after the PC took its orders (a program stopped between the
// arrival and the clear, a clear that failed) sends them again; its next
// upload takes those repeats once: they leave the uploaded tables before
// anything is merged, so that neither the tables nor any export, also one
// made between the two HotSyncs, hold an order twice.
//
// A code is the handheld's own (its machine id and order number), so a
// code the list names was taken from that handheld; a cleared handheld's
// next orders carry new numbers.
#include <QString>
#include <QStringList>

namespace takenorders {

// The list's file for user; empty for a user without a folder.
QString ListOf(const QString& user);

// The codes the list of user names (none where there is no list).
QStringList Read(const QString& user);

// The list of user becomes codes (removed where codes is empty), written
// whole. False (and *why) when it cannot be written.
bool Write(const QString& user, const QStringList& codes, QString* why);

// The order codes of the headers table at path, in order (nothing where it
// cannot be read).
QStringList CodesOf(const QString& headers);

// The orders of codes leave the uploaded headers and lines of the data
// folder (their own work on tables an upload under way arrived in). False
// (and *why, each table as it was) when a table cannot be rewritten.
bool Drop(const QStringList& codes, QString* why);

}  // namespace takenorders
