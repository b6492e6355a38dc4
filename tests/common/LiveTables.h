#pragma once
// Live tables for tests: the supplied empty tables copied into DBFFiles;
// records are added byte for byte (RawRecords.h).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "RawRecords.h"
#include "dbf/DbfStructure.h"
#include "storage/StorageState.h"

inline void InstallLiveTables(const ProgramFolder& pf) {
  ASSERT_TRUE(CopyTree(pf.file(QStringLiteral("Install")), pf.file(QStringLiteral("DBFFiles"))));
}

inline QString Live(const char* table) { return storage::Folders().DBFPath + QLatin1String(table); }
