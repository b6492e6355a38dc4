// Writes the supplied empty tables from their structure definitions.
// Usage: kem-mktables DEFINITIONS OUTPUT_FOLDER
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "dbf/DbfStructure.h"
#include "runtime/SafeRewrite.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: kem-mktables DEFINITIONS OUTPUT_FOLDER\n");
    return 2;
  }
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "kem-mktables: cannot read %s\n", argv[1]);
    return 1;
  }
  QList<DbfTableDef> defs;
  QString err;
  // The definitions are parsed in full before the folder is made or a table written, so a faulty
  // definitions file leaves the output as it was.
  if (!ParseTableDefs(QString::fromUtf8(in.readAll()), &defs, &err)) {
    std::fprintf(stderr, "kem-mktables: %s: %s\n", argv[1], qPrintable(err));
    return 1;
  }
  QDir().mkpath(QString::fromLocal8Bit(argv[2]));
  for (const auto& d : defs) {
    // Each table takes the file name its definition gives, inside the output folder. The first
    // failure ends the run with 1; tables written before it stay, and later ones are not
    // attempted.
    if (!saferewrite::WriteWhole(QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + d.fileName,
                                 BuildEmptyTable(d.fields))) {
      std::fprintf(stderr, "kem-mktables: cannot write %s\n", qPrintable(d.fileName));
      return 1;
    }
  }
  return 0;
}
