// Headers almost every file of the program pulls in, compiled once in the
// target kem_pch and shared by every target of the build (KEM_PCH=OFF builds
// without it); a file still includes what it uses itself.
#pragma once
#ifdef __cplusplus
#if __has_include(<QString>)
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#endif
#if __has_include(<QApplication>)
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#endif
#include <functional>
#include <memory>
#include <vector>
#endif
