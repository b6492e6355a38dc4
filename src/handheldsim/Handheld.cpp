/*
 * Keeps a simulated handheld as a folder of Palm database files, one per table, and fills it with
 * sample orders. Table reads and writes go through ReadHandheldTable and WriteHandheldTable, which
 * turn a file into a palmdb::Table and back. InitHandheld writes the starting tables,
 * AddSampleOrders appends orders to them, and KeepIdentity puts the machine id and order counter
 * back into a links record that no longer has them. The last two draw on a small memory file
 * beside the tables, so that order numbers go on rising even when the links table is replaced.
 */
#include "Handheld.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "runtime/Files.h"
#include "runtime/VB.h"

namespace handheldsim {

namespace {

// Goes into both the file name and the database name stored inside the file, so the two agree.
const QString kDbPrefix = QStringLiteral("EKEM20000_");
const QByteArray kCreator("KEM2");

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Sets a field by name; a field the table lacks is skipped, as the
// handheld application skips fields an older table does not have.
void Set(palmdb::Table& t, int r, const char* field, const QString& value) {
  const int f = t.FieldIndex(QLatin1String(field));
  if (f >= 0) t.SetValue(r, f, value);
}

// A missing field and a blank one both come back as an empty string, so callers test only for
// empty.
QString Get(const palmdb::Table& t, int r, const char* field) {
  const int f = t.FieldIndex(QLatin1String(field));
  return f >= 0 ? t.Value(r, f).trimmed() : QString();
}

// The sign is taken off first because -5 / 100 is 0 and would lose it: -5 gives "-0.05", 1234
// gives "12.34".
QString Cents(qint64 c) {
  const QString sign = c < 0 ? QStringLiteral("-") : QString();
  c = qAbs(c);
  return sign + QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
}

// The simulator's own memory of a handheld, kept where no table download
// reaches: the handheld application keeps its machine id and last order
// number in its own preferences, while the links table it downloads is the
// PC's copy. "MachineId=<digits>" and "LastOrderNumber=<digits>" lines;
// the machine id there is the one the last orders were given (an older
// file may hold a bare user number), the counter goes on from the other.
const QString kMemoryFile = QStringLiteral("Simulator.ini");

// found tells a handheld without a memory file from one whose counter is really 0.
struct Memory {
  bool found = false;
  QString machine;
  qint64 last = 0;
};

// At most 15 digits, so that toLongLong on an accepted value cannot overflow.
bool IsDigits(const QByteArray& v) {
  if (v.isEmpty() || v.size() > 15) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

// A missing file is a success with found left false. A file that exists must be complete and well
// formed, and if a key is repeated its last line counts.
bool ReadMemory(const QString& dir, Memory* m, QString* error) {
  const QString path = files::Find(files::Join(dir, kMemoryFile));
  *m = Memory();
  if (!QFileInfo::exists(path)) return true;  // a handheld made before it was kept
  QByteArray bytes;
  if (!palmdb::ReadFile(path, &bytes, error)) return false;
  bool machine = false, last = false;
  int n = 0;
  for (const QByteArray& raw : bytes.split('\n')) {
    ++n;
    const QByteArray line = raw.trimmed();
    if (line.isEmpty()) continue;
    // Without an equals sign eq is -1 and key is the whole line, which is why both branches below
    // also ask for eq > 0.
    const qsizetype eq = line.indexOf('=');
    const QByteArray key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
    if (eq > 0 && key == "MachineId" && IsDigits(value)) {
      m->machine = QString::fromLatin1(value);
      machine = true;
    } else if (eq > 0 && key == "LastOrderNumber" && IsDigits(value)) {
      m->last = value.toLongLong();
      last = true;
    } else {
      return Fail(error, QStringLiteral("%1: line %2 is not MachineId=<digits> or LastOrderNumber=<digits>")
                             .arg(path)
                             .arg(n));
    }
  }
  // Half a file is refused rather than filled with defaults: a counter taken as 0 could hand out
  // order numbers that were already used.
  if (!machine || !last) return Fail(error, path + QStringLiteral(": MachineId or LastOrderNumber is missing"));
  m->found = true;
  return true;
}

bool WriteMemory(const QString& dir, const QString& machine, qint64 last, QString* error) {
  const QByteArray bytes =
      QStringLiteral("MachineId=%1\r\nLastOrderNumber=%2\r\n").arg(machine).arg(last).toLatin1();
  return palmdb::WriteFileReplacing(files::Find(files::Join(dir, kMemoryFile)), bytes, error);
}

// A customer or item the handheld holds, as an order takes it.
struct Customer {
  QString code, name;
};
// Prices are whole cents, so line and order totals add up exactly.
struct Item {
  QString code, barcode, description, um;
  qint64 priceCents = 0;
};

// The handheld's customers and items with a code; none when it holds no
// such table.
bool HeldMasters(const QString& dir, QList<Customer>* customers, QList<Item>* items, QString* error) {
  palmdb::Table t;
  if (QFileInfo::exists(HandheldDbPath(dir, QStringLiteral("KEMCUST")))) {
    if (!ReadHandheldTable(dir, QStringLiteral("KEMCUST"), &t, error)) return false;
    for (int r = 0; r < t.records.size(); ++r)
      if (!Get(t, r, "C_CODE").isEmpty()) customers->append({Get(t, r, "C_CODE"), Get(t, r, "C_NAME")});
  }
  if (QFileInfo::exists(HandheldDbPath(dir, QStringLiteral("KEMITEM")))) {
    if (!ReadHandheldTable(dir, QStringLiteral("KEMITEM"), &t, error)) return false;
    for (int r = 0; r < t.records.size(); ++r) {
      if (Get(t, r, "I_ITEMCODE").isEmpty()) continue;
      const QString um = Get(t, r, "I_UM");
      // Rounded, not truncated: a price such as 1.15 times 100 can fall just below 115 in floating
      // point and would lose a cent.
      items->append({Get(t, r, "I_ITEMCODE"), Get(t, r, "I_BARCODE"), Get(t, r, "I_DESC1"),
                     um.isEmpty() ? QStringLiteral("EA") : um, qRound64(vb::Val(Get(t, r, "I_PRICE")) * 100.0)});
    }
  }
  return true;
}

// A table the handheld does not hold starts empty with the supplied field list. An empty field
// list is an error here, because Set would silently skip every value and the records would carry
// nothing.
bool LoadOrSupplied(const QString& dir, const QString& table, palmdb::Table* t, QString* error) {
  if (QFileInfo::exists(HandheldDbPath(dir, table))) return ReadHandheldTable(dir, table, t, error);
  t->fields = SuppliedFields(table);
  t->records.clear();
  if (t->fields.isEmpty()) return Fail(error, QStringLiteral("no field list known for ") + table);
  return true;
}

}  // namespace

// Accepts either slash: "data\kemcust.dbf" gives "KEMCUST". With no slash both searches give -1
// and the name starts at 0. A dot in first place is not taken as the start of an extension, so the
// name never becomes empty through it.
QString TableNameOf(const QString& path) {
  QString name = path.mid(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
  const int dot = int(name.lastIndexOf(QLatin1Char('.')));
  if (dot > 0) name.truncate(dot);
  return name.toUpper();
}

// ASCII letters, digits and underscore only, which keeps path characters out of the file name.
// Twenty characters plus the ten of the prefix make 30, within the 31 a Palm database name can
// hold.
bool IsTableName(const QString& table) {
  if (table.isEmpty() || table.size() > 20) return false;
  for (QChar c : table)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
  return true;
}

QString HandheldDbPath(const QString& handheldDir, const QString& table) {
  return files::Find(files::Join(handheldDir, kDbPrefix + table.toUpper() + QStringLiteral(".pdb")));
}

// A missing database is an error here; callers for whom a table is optional check that the file
// exists first.
bool ReadHandheldTable(const QString& handheldDir, const QString& table, palmdb::Table* out, QString* error) {
  const QString path = HandheldDbPath(handheldDir, table);
  if (!QFileInfo::exists(path))
    return Fail(error, QStringLiteral("the handheld has no database %1%2").arg(kDbPrefix, table.toUpper()));
  QByteArray bytes;
  if (!palmdb::ReadFile(path, &bytes, error)) return false;
  QString why;
  if (!palmdb::ReadPdb(bytes, out, &why)) return Fail(error, QFileInfo(path).fileName() + QStringLiteral(": ") + why);
  return true;
}

// The table is converted in memory first, so a table that cannot be converted leaves the existing
// file untouched.
bool WriteHandheldTable(const QString& handheldDir, const QString& table, const palmdb::Table& t, QString* error) {
  QByteArray bytes;
  if (!palmdb::WritePdb(t, kDbPrefix + table.toUpper(), kCreator, QDateTime::currentDateTime(), &bytes, error))
    return false;
  return palmdb::WriteFileReplacing(HandheldDbPath(handheldDir, table), bytes, error);
}

QList<DbfFieldDef> SuppliedFields(const QString& table) {
  // Parsed once, on the first call, and kept for the life of the program. If the resource cannot
  // be read or parsed the map stays empty and is not tried again, and each table then gets an
  // empty field list.
  static const QHash<QString, QList<DbfFieldDef>> defs = [] {
    QHash<QString, QList<DbfFieldDef>> h;
    QFile f(QStringLiteral(":/hotsync/tables.txt"));
    QList<DbfTableDef> list;
    QString error;
    if (f.open(QIODevice::ReadOnly) && ParseTableDefs(QString::fromUtf8(f.readAll()), &list, &error))
      for (const auto& d : list) h.insert(TableNameOf(d.fileName), d.fields);
    return h;
  }();
  return defs.value(table.toUpper());
}

// A 9 followed by the user id padded with zeros: at a width of six, user 42 becomes 900042. The
// fixed width keeps order codes apart, since a code is the machine id with the number joined on:
// bare ids 1 and 12 with numbers 23 and 3 would both give 123.
bool MachineIdOf(const HotSyncUser& user, QString* machine, QString* error) {
  if (user.id < 1 || user.id > kMaxMachineUser)
    return Fail(error, QStringLiteral("HotSync user id %1 is outside 1 to %2: the handheld can have no machine id")
                           .arg(user.id)
                           .arg(kMaxMachineUser));
  *machine = QStringLiteral("9%1").arg(user.id, kMachineIdWidth - 1, 10, QLatin1Char('0'));
  return true;
}

// Starts the handheld afresh: the order and audit tables are written without orders and the
// counter goes to 0, so the first order is number 1. The machine id is worked out before anything
// is written, so a user id out of range leaves the folder as it was.
bool InitHandheld(const QString& handheldDir, const HotSyncUser& user, QString* error, const QString& version) {
  QString machine;
  if (!MachineIdOf(user, &machine, error)) return false;
  palmdb::Table ver;
  ver.fields = SuppliedFields(QStringLiteral("KEMVER"));
  Set(ver, ver.AppendBlank(), "V_MAJOR", version);
  if (!WriteHandheldTable(handheldDir, QStringLiteral("KEMVER"), ver, error)) return false;
  palmdb::Table link;
  link.fields = SuppliedFields(QStringLiteral("KEMLINK"));
  const int r = link.AppendBlank();
  Set(link, r, "LK_HOTSYNC", user.name);
  Set(link, r, "LK_SERIAL", QStringLiteral("SIM%1").arg(user.id, 6, 10, QLatin1Char('0')));
  Set(link, r, "LK_MACH_ID", machine);
  Set(link, r, "LK_LSTONUM", QStringLiteral("0"));
  Set(link, r, "LK_SFUSER", user.name);
  if (!WriteHandheldTable(handheldDir, QStringLiteral("KEMLINK"), link, error)) return false;
  if (!WriteMemory(handheldDir, machine, 0, error)) return false;
  for (const char* name : {"KEMORHDR", "KEMORLIN", "KEMAUDTH", "KEMAUDTL", "KEMPRN", "KEMAUDHH"}) {
    palmdb::Table t;
    t.fields = SuppliedFields(QLatin1String(name));
    // The totals table starts with one record of zeros, while the other tables in this list start
    // with no records.
    if (QLatin1String(name) == QLatin1String("KEMAUDHH")) {
      const int h = t.AppendBlank();
      Set(t, h, "TH_NUMHEAD", QStringLiteral("0"));
      Set(t, h, "TH_NUMLINE", QStringLiteral("0"));
      Set(t, h, "TH_DOL_LIN", QStringLiteral("0.00"));
      Set(t, h, "TH_MACHINE", machine);
      Set(t, h, "TH_LASTONU", QStringLiteral("0"));
    }
    if (!WriteHandheldTable(handheldDir, QLatin1String(name), t, error)) return false;
  }
  return true;
}

// Builds everything in memory and writes only at the end, so a failure before the first write
// leaves the handheld unchanged. Lines are written before headers: if the header write fails,
// there are lines without a header but no header without its lines. added may be null and is
// filled only on full success.
bool AddSampleOrders(const QString& handheldDir, const HotSyncUser& user, int count, int linesPerOrder,
                     OrdersAdded* added, QString* error) {
  if (count < 1) return Fail(error, QStringLiteral("the number of orders must be at least 1"));
  if (linesPerOrder < 2) return Fail(error, QStringLiteral("an order has at least 2 lines"));
  palmdb::Table link, hdr, lin, tot;
  if (!ReadHandheldTable(handheldDir, QStringLiteral("KEMLINK"), &link, error)) return false;
  // The first record whose HotSync name matches, ignoring case and outer blanks, is the one used
  // and later updated.
  int me = -1;
  for (int r = 0; r < link.records.size() && me < 0; ++r)
    if (Get(link, r, "LK_HOTSYNC").compare(user.name.trimmed(), Qt::CaseInsensitive) == 0) me = r;
  if (me < 0) return Fail(error, QStringLiteral("the handheld's links table has no record for \"%1\"").arg(user.name));
  if (!LoadOrSupplied(handheldDir, QStringLiteral("KEMORHDR"), &hdr, error) ||
      !LoadOrSupplied(handheldDir, QStringLiteral("KEMORLIN"), &lin, error) ||
      !LoadOrSupplied(handheldDir, QStringLiteral("KEMAUDHH"), &tot, error))
    return false;
  // The handheld's counter; a downloaded links record may hold the PC's
  // older copy, or none, and a handheld made before the simulator kept its
  // own goes by its links record: the higher counter wins, so that no code
  // is used twice. A machine id of six digits is the handheld's for good:
  // one made when ids began with zeros keeps its own, so that its codes on
  // the PC and its new ones share one form. One made when machine ids were
  // bare user numbers takes the user's fixed-width id from its next order
  // on and keeps counting: its new codes are longer than its old ones and
  // their numbers higher, so none of them can equal one it made before.
  Memory memory;
  if (!ReadMemory(handheldDir, &memory, error)) return false;
  QString machine = memory.machine;
  // With no memory file the machine id is empty, its size is not the fixed width, and a new id is
  // made from the user.
  if (machine.size() != kMachineIdWidth && !MachineIdOf(user, &machine, error)) return false;
  // With 7 in the memory file and 0 in a freshly downloaded links record, last is 7 and the next
  // order is number 8.
  const qint64 last = qMax(memory.last, qint64(vb::Val(Get(link, me, "LK_LSTONUM"))));
  QList<Customer> customers;
  QList<Item> items;
  if (!HeldMasters(handheldDir, &customers, &items, error)) return false;
  const QDateTime now = QDateTime::currentDateTime();
  const QString date = now.toString(QStringLiteral("yyyyMMdd"));
  const QString time = now.toString(QStringLiteral("HH:mm:ss"));
  OrdersAdded a;
  qint64 addedCents = 0;
  for (int k = 1; k <= count; ++k) {
    const qint64 num = last + k;
    const QString code = machine + QString::number(num);
    // A machine id of six digits leaves nine for the order number. Nothing has been written yet,
    // so stopping here adds none of the orders.
    if (code.size() > 15) return Fail(error, QStringLiteral("order code %1 is too long").arg(code));
    // The order number picks the customer, so successive orders go round the list: number 7 takes
    // index 1 of three held customers, or, with none held, 7 % 5 + 1 = 3, which is C0003.
    const Customer cust = customers.isEmpty()
                              ? Customer{QStringLiteral("C%1").arg(num % 5 + 1, 4, 10, QLatin1Char('0')),
                                         QStringLiteral("Sample Customer %1").arg(num % 5 + 1)}
                              : customers[int(num % customers.size())];
    qint64 orderCents = 0, qtyTotal = 0;
    for (int j = 1; j <= linesPerOrder; ++j) {
      const Item item = items.isEmpty()
                            ? Item{QStringLiteral("ITEM%1").arg((num + j) % 20 + 1, 3, 10, QLatin1Char('0')), QString(),
                                   QStringLiteral("Sample item %1").arg((num + j) % 20 + 1), QStringLiteral("EA"),
                                   125 * ((num + j) % 7 + 1)}
                            : items[int((num + j) % items.size())];
      const qint64 lineCents = j * item.priceCents;
      orderCents += lineCents;
      qtyTotal += j;
      const int r = lin.AppendBlank();
      Set(lin, r, "L_ORDCODE", code);
      Set(lin, r, "L_BARCODE", item.barcode);
      Set(lin, r, "L_CUSTCODE", cust.code);
      Set(lin, r, "L_ITEMCODE", item.code);
      Set(lin, r, "L_NUMBER", QString::number(j));
      // The line number makes the key unique within the order, as the code does between orders.
      Set(lin, r, "L_KEY", code + QStringLiteral("-") + QString::number(j));
      Set(lin, r, "L_ITEMDES1", item.description);
      // Quantities share the two-decimal form of amounts, so they are scaled by 100 first: j = 2
      // becomes "2.00".
      Set(lin, r, "L_QTY", Cents(j * 100));
      Set(lin, r, "L_QTY_UM", item.um);
      Set(lin, r, "L_PRICE", Cents(item.priceCents));
      Set(lin, r, "L_TOTPRICE", Cents(lineCents));
      Set(lin, r, "L_STRATE", QStringLiteral("0.0000"));
      Set(lin, r, "L_DATE", date);
      Set(lin, r, "L_TIME", time);
      Set(lin, r, "L_SOURCE", QStringLiteral("H"));
    }
    // The header comes after its lines because it carries their totals.
    const int h = hdr.AppendBlank();
    Set(hdr, h, "H_ORDCODE", code);
    Set(hdr, h, "H_CUSTCODE", cust.code);
    Set(hdr, h, "H_BILLNAME", cust.name);
    Set(hdr, h, "H_ORDDATE", date);
    Set(hdr, h, "H_ORDTIME", time);
    // Lines are numbered from 1 without gaps, so the last line number is also the number of lines.
    Set(hdr, h, "H_LASTLINE", QString::number(linesPerOrder));
    Set(hdr, h, "H_DISCOUNT", QStringLiteral("0.00"));
    Set(hdr, h, "H_NUMLINES", QString::number(linesPerOrder));
    Set(hdr, h, "H_TOTITEMS", Cents(qtyTotal * 100));
    Set(hdr, h, "H_TOTTOTAL", Cents(orderCents));
    Set(hdr, h, "H_TOTCHARG", QStringLiteral("0.00"));
    Set(hdr, h, "H_TOTTAX", QStringLiteral("0.00"));
    Set(hdr, h, "H_PRT_STAT", QStringLiteral("N"));
    Set(hdr, h, "H_DATE", date);
    Set(hdr, h, "H_TIME", time);
    if (k == 1) a.firstCode = code;
    a.lastCode = code;
    a.headers += 1;
    a.lines += linesPerOrder;
    addedCents += orderCents;
  }
  // Summed in whole cents and divided once, so rounding errors do not build up over many orders.
  a.total = double(addedCents) / 100.0;
  const QString lastNumber = QString::number(last + count);
  // The links record carries the handheld's identification to the PC.
  Set(link, me, "LK_MACH_ID", machine);
  Set(link, me, "LK_LSTONUM", lastNumber);
  // The totals cover every order on the handheld, not only the new ones.
  qint64 allCents = 0;
  // In a lines table without this field tp is -1, the loop does not run and the total stays 0.
  const int tp = lin.FieldIndex(QStringLiteral("L_TOTPRICE"));
  for (int r = 0; tp >= 0 && r < lin.records.size(); ++r) allCents += qRound64(vb::Val(lin.Value(r, tp)) * 100.0);
  // A table with no records gets one; otherwise record 0 is overwritten, so the totals do not grow
  // by a record per call.
  if (tot.records.isEmpty()) tot.AppendBlank();
  Set(tot, 0, "TH_NUMHEAD", QString::number(hdr.records.size()));
  Set(tot, 0, "TH_NUMLINE", QString::number(lin.records.size()));
  Set(tot, 0, "TH_DOL_LIN", Cents(allCents));
  Set(tot, 0, "TH_MACHINE", machine);
  Set(tot, 0, "TH_LASTONU", lastNumber);
  Set(tot, 0, "TH_DATE", date);
  Set(tot, 0, "TH_TIME", time);
  Set(tot, 0, "TH_EVENT", QStringLiteral("ORDER"));
  // The counter first: should a later write fail, order numbers are
  // skipped rather than used twice.
  if (!WriteMemory(handheldDir, machine, last + count, error) ||
      !WriteHandheldTable(handheldDir, QStringLiteral("KEMLINK"), link, error) ||
      !WriteHandheldTable(handheldDir, QStringLiteral("KEMORLIN"), lin, error) ||
      !WriteHandheldTable(handheldDir, QStringLiteral("KEMORHDR"), hdr, error) ||
      !WriteHandheldTable(handheldDir, QStringLiteral("KEMAUDHH"), tot, error))
    return false;
  if (added) *added = a;
  return true;
}

// Does nothing, successfully, when there is no memory file, no links table or no record for this
// user. The machine id comes from the memory file and the counter is the higher of the two: 12
// remembered against 3 in the links record gives 12.
bool KeepIdentity(const QString& handheldDir, const HotSyncUser& user, QString* error) {
  Memory memory;
  if (!ReadMemory(handheldDir, &memory, error)) return false;
  if (!memory.found || !QFileInfo::exists(HandheldDbPath(handheldDir, QStringLiteral("KEMLINK")))) return true;
  palmdb::Table link;
  if (!ReadHandheldTable(handheldDir, QStringLiteral("KEMLINK"), &link, error)) return false;
  for (int r = 0; r < link.records.size(); ++r) {
    if (Get(link, r, "LK_HOTSYNC").compare(user.name.trimmed(), Qt::CaseInsensitive) != 0) continue;
    const QString last = QString::number(qMax(memory.last, qint64(vb::Val(Get(link, r, "LK_LSTONUM")))));
    // A record that is already right is left alone, so the file is not rewritten without need.
    if (Get(link, r, "LK_MACH_ID") == memory.machine && Get(link, r, "LK_LSTONUM") == last) return true;
    Set(link, r, "LK_MACH_ID", memory.machine);
    Set(link, r, "LK_LSTONUM", last);
    return WriteHandheldTable(handheldDir, QStringLiteral("KEMLINK"), link, error);
  }
  return true;
}

// Entries come in file name order, ignoring case. One unreadable file fails the whole call, and
// out then holds just the entries before it.
bool ListInstalled(const QString& handheldDir, QList<InstalledEntry>* out, QString* error) {
  out->clear();
  const QStringList names =
      QDir(handheldDir).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& file : names) {
    if (file.compare(kMemoryFile, Qt::CaseInsensitive) == 0) continue;  // the simulator's, not the handheld's
    QByteArray bytes;
    if (!palmdb::ReadFile(files::Join(handheldDir, file), &bytes, error)) return false;
    InstalledEntry e;
    e.file = file;
    // The Palm database header has the name in its first 32 bytes, the type at 60 and the creator
    // at 64, so 68 bytes are needed. A shorter file is still listed, with these three left empty.
    if (bytes.size() >= 68) {
      QByteArray nm = bytes.left(32);
      // The name ends at the first zero byte; what follows it in the field is not part of it.
      const int z = int(nm.indexOf('\0'));
      if (z >= 0) nm.truncate(z);
      e.name = QString::fromLatin1(nm);
      e.type = QString::fromLatin1(bytes.mid(60, 4));
      e.creator = QString::fromLatin1(bytes.mid(64, 4));
    }
    out->append(e);
  }
  return true;
}

// One heading line and one line per record, each ended by a single line feed.
QString TableCsv(const palmdb::Table& t) {
  auto quote = [](const QString& v) {
    // Values with outer blanks are quoted too, so that a reader does not strip them. Inner quotes
    // are doubled: 5" pipe becomes "5"" pipe".
    if (!(v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
          v.contains(QLatin1Char('\r')) || v != v.trimmed()))
      return v;
    QString q = v;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
  };
  QStringList heading;
  for (const auto& f : t.fields) heading << quote(f.name);
  QString out = heading.join(QLatin1Char(',')) + QLatin1Char('\n');
  for (int r = 0; r < t.records.size(); ++r) {
    QStringList row;
    for (int f = 0; f < t.fields.size(); ++f) {
      QString v = t.Value(r, f);
      // Character fields lose only the blanks that pad them on the right, as leading blanks may
      // belong to the text. Other types are padded on either side and are trimmed at both ends.
      if (t.fields[f].type == 'C') {
        int n = int(v.size());
        while (n > 0 && v[n - 1] == QLatin1Char(' ')) --n;
        v.truncate(n);
      } else {
        v = v.trimmed();
      }
      row << quote(v);
    }
    out += row.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  return out;
}

}  // namespace handheldsim
