#pragma once
// Files as whole byte arrays, and a folder tree copied: on Qt Core alone,
// for every suite.
#include <QByteArray>
#include <QString>

// Copies a folder tree; false when any file fails.
bool CopyTree(const QString& from, const QString& to);

// Whole contents of a file, or an empty array when it cannot be read.
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);
