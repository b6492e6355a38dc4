// Writes the handheld application's files into an Install folder: stand-in
// applications and databases in the simulated handheld's database format,
// and the demonstration company's databases.
//   kem-mkhandheld INSTALL_DIR
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>

#include "handheld/InstallFiles.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/PalmDb.h"

namespace {

using Values = QList<std::pair<const char*, QString>>;

// Fixed time stamps keep the files the same from build to build.
const QDateTime kBuilt(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

// Builds one table in memory: the field list supplied for its name, then the rows of the branch
// that matches. A name without a branch comes back with its fields and no rows.
palmdb::Table Demo(const QString& table) {
  palmdb::Table t;
  t.fields = handheldsim::SuppliedFields(table);
  // Adds one row by field name. The blank record comes first, so a field not listed keeps its
  // blank value.
  auto add = [&t](const Values& v) {
    const int r = t.AppendBlank();
    for (const auto& [field, value] : v) {
      const int f = t.FieldIndex(QLatin1String(field));
      // A name the structure lacks is passed over without a message, so a misspelt field only
      // leaves its value out.
      if (f >= 0) t.SetValue(r, f, value);
    }
  };
  if (table == QLatin1String("KEMCUST")) {
    // The DEMO code in C_STCODE is the ST_CODE of the KEMSTAX row below; change them together.
    add({{"C_SEARCH", "ACME"}, {"C_CODE", "D1001"}, {"C_NAME", "Acme Grocers"}, {"C_CITY", "Springfield"},
         {"C_STCODE", "DEMO"}});
    add({{"C_SEARCH", "BAYSIDE"}, {"C_CODE", "D1002"}, {"C_NAME", "Bayside Deli"}, {"C_CITY", "Harbour"},
         {"C_STCODE", "DEMO"}});
    add({{"C_SEARCH", "CORNER"}, {"C_CODE", "D1003"}, {"C_NAME", "Corner Market"}, {"C_CITY", "Hillview"},
         {"C_STCODE", "DEMO"}});
  } else if (table == QLatin1String("KEMITEM")) {
    add({{"I_SEARCH", "COFFEE"}, {"I_ITEMCODE", "DI-100"}, {"I_DESC1", "Coffee beans 1 kg"}, {"I_UM", "EA"},
         {"I_PRICE", "12.50"}, {"I_STAXUSE", "Y"}});
    add({{"I_SEARCH", "TEA"}, {"I_ITEMCODE", "DI-200"}, {"I_DESC1", "Green tea 100 bags"}, {"I_UM", "EA"},
         {"I_PRICE", "4.75"}, {"I_STAXUSE", "Y"}});
    add({{"I_SEARCH", "SUGAR"}, {"I_ITEMCODE", "DI-300"}, {"I_DESC1", "Cane sugar 2 kg"}, {"I_UM", "EA"},
         {"I_PRICE", "3.20"}, {"I_STAXUSE", "N"}});
  } else if (table == QLatin1String("KEMSTAX")) {
    add({{"ST_CODE", "DEMO"}, {"ST_TYPE", "P"}, {"ST_DESC", "Demo sales tax"}, {"ST_RATE", "0.0600"}});
  } else if (table == QLatin1String("KEMPAY")) {
    add({{"PAY_CODE", "CASH"}, {"PAY_CDESC", "Cash"}});
    add({{"PAY_CODE", "CHECK"}, {"PAY_CDESC", "Check"}});
  } else if (table == QLatin1String("KEMCOMP")) {
    add({{"COMPANY", "Demo Company"}, {"LINE2", "1 Sample Street"}, {"LINE3", "Springfield"}});
  } else if (table == QLatin1String("KEMLINK")) {
    add({{"LK_HOTSYNC", "Demo"}, {"LK_MACH_ID", "9"}, {"LK_LSTONUM", "0"}});
  } else if (table == QLatin1String("KEMPRINT") || table == QLatin1String("KEMSETUP")) {
    // The empty value list still appends a record, so these two tables hold one blank row instead
    // of none.
    add({});
  }
  return t;
}

bool Write(const QString& path, const palmdb::Table& t, const QString& dbName, bool application) {
  QByteArray bytes;
  QString error;
  if (!palmdb::WritePdb(t, dbName, "KEM2", kBuilt, &bytes, &error)) {
    std::fprintf(stderr, "kem-mkhandheld: %s\n", qPrintable(error));
    return false;
  }
  // In a Palm database header the four-byte type follows the name (32), attributes and version (2
  // + 2) and six four-byte fields: 32 + 4 + 24 = 60. The new type must also be four bytes, or
  // everything behind it would shift.
  if (application) bytes.replace(60, 4, "appl");
  if (!palmdb::WriteFileReplacing(path, bytes, &error)) {
    std::fprintf(stderr, "kem-mkhandheld: %s\n", qPrintable(error));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kem-mkhandheld INSTALL_DIR\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);
  for (const QString& file : InstallFiles::DemoInstallFiles()) {
    const QString path = dir + QLatin1Char('/') + file;
    const QString base = file.left(file.lastIndexOf(QLatin1Char('.')));
    // Within the loop this flag hides the QCoreApplication of the same name.
    const bool app = file.endsWith(QLatin1String(".prc"));
    if (InstallFiles::DemoDatabases().contains(file)) {
      // The prefix "EKEM20000_" has ten characters, so "EKEM20000_KEMCUST" gives "KEMCUST". A
      // demonstration database needs a prefix of that length for its table to be found.
      if (!Write(path, Demo(base.mid(10)), base, false)) return 1;
      continue;
    }
    palmdb::Table t;
    // Tested before the general branch, which would write the fields without the version record.
    if (file == QLatin1String("EKEM20000_KEMVER.pdb")) {
      t.fields = handheldsim::SuppliedFields(QStringLiteral("KEMVER"));
      t.SetValue(t.AppendBlank(), 0, InstallFiles::ProgramVersionDigits());
    } else if (base.startsWith(QLatin1String("EKEM20000_")) && !handheldsim::SuppliedFields(base.mid(10)).isEmpty()) {
      t.fields = handheldsim::SuppliedFields(base.mid(10));
    } else {
      // A file with no known structure still gets one readable record that names it.
      t.fields = {DbfFieldDef{QStringLiteral("NOTE"), 'C', 60, 0}};
      t.SetValue(t.AppendBlank(), 0, QStringLiteral("KEM Plovix stand-in ") + (app ? "application " : "database ") + base);
    }
    if (!Write(path, t, base, app)) return 1;
  }
  return 0;
}
