// One whole HotSync of an office's day, as the program serves it: Bob's
// handheld, holding a day's handful of orders (60, of 2 to 6 lines), meets
// the PC with range(0) orders of its own already there (orders of 1 to 8
// lines from 200 handhelds, about 4.5 lines an order: 28 MB of order
// tables at 15 000, and a PC totals table of 400 events).
// - BM_UnattendedHotSync: the unattended mode on (frmMainSync loaded, the
//   mode started from an unattended template that uploads Orders, Audits
//   and Handheld Totals and clears the handheld's order tables), Bob's
//   HotSync button pressed in the simulated HotSync Manager; the clock runs
//   from the button until the HotSync's end step is over (the merged
//   tables, KEMTOTALPC.DBF rewritten, the main window and the handheld
//   status brought up to date).
// - BM_UnattendedHotSyncTotalsHeld: the same while another program reads
//   KEMTOTALPC.DBF (a shared flock) throughout: each HotSync's count waits
//   and the box of its end names the holder (2135).
// - BM_AttendedUpload: File > Upload: frmUploadSelect with Orders, Audits
//   and Handheld Totals ticked, OK, and Bob's HotSync button as soon as the
//   HotSync Manager waits for it; the clock runs from OK until the totals
//   dialog shows (KEMTOTALPC.DBF rewritten), the operator's own time before
//   the button left out (the counter from_button_s is the part after it).
// The main window is there, as in the program. Each reports the time of
// one HotSync (manual time); every input is written and synced to the disk
// before the clock runs.
//
// Medians of six runs of five on a busy 8-core machine, before and after
// the backup's tables became second names of the saved copies, the order
// lines were counted a run at a time, the merge window's bar took only the
// values it can show and the simulated Manager's progress window lingered
// 0.3 s instead of 1.5 s:
//                         0 orders on the PC    15 000 orders on the PC
//   unattended            0.80 s -> 0.73 s      1.45 s -> 1.04 s
//   attended, from OK     2.07 s -> 0.81 s      2.80 s -> 1.15 s
//   attended, the button  2.00 s -> 0.77 s      2.48 s -> 1.01 s
// With the record of a merge under way written beside (KEMMERGE.PND: the
// uploads recorded before they are queued, the merge before its windows,
// each a small file written and synced, dropped with the merge's set: about
// 0.02 s a HotSync), medians of four rounds, each binary in turn on a quiet
// machine:
//                         0 orders on the PC    15 000 orders on the PC
//   unattended            0.64 s -> 0.67 s      1.12 s -> 0.86 s
//   attended, from OK     1.96 s -> 0.78 s      2.46 s -> 0.96 s
//   attended, the button  1.95 s -> 0.77 s      2.28 s -> 0.90 s
//
// What each second is now (a traced HotSync at 15 000 orders):
// - Unattended, 0.87 s: 0.61 s the three pauses of 0.2 s the merge windows
//   frmAppend, frmAppendAudit and frmAppendIndex make before they work;
//   0.05 s the saved copies (.DAP) of the six tables at the start, the
//   order tables written and synced whole; 0.12 s the merge of the order
//   tables (their dumps 0.02 s, the headers' and the lines' work copies
//   written and synced 0.07 s, the set put in place 0.03 s); 0.02 s the
//   audits' merge; 0.03 s the eleven transfers in the simulated Manager;
//   0.015 s the backup (its tables compared with the saved copies and made
//   second names of them, Backup.txt); 0.01 s the three counts of the order
//   lines (before the upload, the backup's, the PC totals); 0.02 s the
//   links table, KEMTOTALPC.DBF, the main window and the handheld status.
//   At 0 orders the pauses and 0.05 s of the rest.
// - Attended, 1.03 s from OK: 0.06 s the backup at OK (the one copy of the
//   order tables written and synced); 0.02 s the saved copies (the order
//   tables second names of the backup's, the print spooler, customers and
//   items copied); 0.06 s the HotSync in the simulated Manager; 0.31 s the
//   wait for its progress window to go (its 0.3 s linger); 0.40 s the two
//   merge windows' pauses; 0.13 s the merge of the order tables and 0.02 s
//   the audits', as above; 0.03 s the totals, the recent uploads and the
//   totals dialog. At 0 orders 0.77 s: the pauses, the wait, 0.04 s the
//   HotSync and 0.04 s the rest.
// Before, at 15 000 orders, the unattended HotSync also counted the order
// lines record by record three times (0.48 s), copied the order tables a
// second time for the backup (0.10 s) and moved the merge windows' bars a
// step each line (0.10 s); the attended upload also waited 1.5 s for the
// progress window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DiskFiles.h"
#include "OtherProcess.h"
#include "forms/Forms.h"
#include "forms/FormsState.h"
#include "handheldsim/Handheld.h"
#include "handheldsim/HotSyncManager.h"
#include "handheldsim/HotSyncUsers.h"
#include "handheldsim/PalmDb.h"
#include "hhstatus/HHStatus.h"
#include "hhstatus/frmTotalsMsg.h"
#include "hotsync/frmAppend.h"
#include "hotsync/frmMainSync.h"
#include "hotsync/frmRemoteSync.h"
#include "hotsync/frmUploadSelect.h"
#include "mainwindow/frmMain1.h"
#include "platform/MsgBox.h"
#include "runtime/Registry.h"
#include "storage/StorageState.h"
#include "storage/ColumnSum.h"
#include "storage/TableSet.h"
#include "storage/Utilities.h"

namespace {

constexpr int kHandheldOrders = 60;
constexpr int kPcHandhelds = 200;
constexpr int kTotalsEvents = 400;

void EnsureApplication() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The per-user store (where the Palm Desktop folder is registered) of
  // this process only.
  static QTemporaryDir store;
  qputenv("KEM_CONFIG_DIR", store.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", store.path().toLocal8Bit());
  static int argc = 1;
  static char name[] = "kem-bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

QByteArray Installed(const QString& table) {
  QFile f(QStringLiteral(KEM_BENCH_INSTALL_DIR "/") + table);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush() &&
         benchfiles::SyncToDisk(path);
}

QString Cents(qint64 c) { return QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0')); }

struct Tables {
  QMap<QString, QByteArray> bytes;  // file name -> the table's bytes
};

// The PC's tables of an office that holds n orders: headers and their
// lines from 200 handhelds over two days, 800 customers and 3 000 items,
// a few audit records and the PC totals of 400 earlier events.
const Tables& Office(int n) {
  static QMap<int, Tables> made;
  if (made.contains(n)) return made[n];
  using handheldsim::SuppliedFields;
  palmdb::Table hdr, lin, audh, audl, tot;
  hdr.fields = SuppliedFields(QStringLiteral("KEMORHDR"));
  lin.fields = SuppliedFields(QStringLiteral("KEMORLIN"));
  audh.fields = SuppliedFields(QStringLiteral("KEMAUDTH"));
  audl.fields = SuppliedFields(QStringLiteral("KEMAUDTL"));
  auto set = [](palmdb::Table& t, int r, const char* field, const QString& v) {
    t.SetValue(r, t.FieldIndex(QLatin1String(field)), v);
  };
  for (int k = 0; k < n; ++k) {
    const int handheld = k % kPcHandhelds;
    const QString machine = QString::number(100001 + handheld);
    const QString code = machine + QString::number(1 + k / kPcHandhelds);
    const int customer = int((qint64(k) * 7919) % 800) + 1;
    const QString cust = QStringLiteral("C%1").arg(customer, 5, 10, QLatin1Char('0'));
    const QString date = QDate(2024, 3, 4).addDays(k * 2 / qMax(1, n)).toString(QStringLiteral("yyyyMMdd"));
    const QString time = QTime(8, 0).addSecs((k * 37) % 36000).toString(QStringLiteral("HH:mm:ss"));
    const int lines = 1 + int((qint64(k) * 5 + k / 3) % 8);
    qint64 orderCents = 0, items = 0;
    for (int j = 1; j <= lines; ++j) {
      const int item = int((qint64(k) * 131 + j * 977) % 3000) + 1;
      const qint64 qty = 1 + (k + j * 3) % 24;
      const qint64 price = 50 + (item * 37) % 9950;
      const int r = lin.AppendBlank();
      set(lin, r, "L_ORDCODE", code);
      set(lin, r, "L_BARCODE", QStringLiteral("0%1").arg(700000000 + item * 13));
      set(lin, r, "L_CUSTCODE", cust);
      set(lin, r, "L_ITEMCODE", QStringLiteral("IT%1").arg(item, 5, 10, QLatin1Char('0')));
      set(lin, r, "L_NUMBER", QString::number(j));
      set(lin, r, "L_KEY", code + QStringLiteral("-") + QString::number(j));
      set(lin, r, "L_ITEMDES1", QStringLiteral("Item %1 %2").arg(item).arg(item % 3 ? "box of 12" : "single"));
      set(lin, r, "L_QTY", Cents(qty * 100));
      set(lin, r, "L_QTY_UM", item % 4 ? QStringLiteral("EA") : QStringLiteral("CS"));
      set(lin, r, "L_PRICE", Cents(price));
      set(lin, r, "L_TOTPRICE", Cents(qty * price));
      set(lin, r, "L_STRATE", QStringLiteral("0.0000"));
      set(lin, r, "L_DATE", date);
      set(lin, r, "L_TIME", time);
      set(lin, r, "L_SOURCE", QStringLiteral("H"));
      orderCents += qty * price;
      items += qty;
    }
    const int h = hdr.AppendBlank();
    set(hdr, h, "H_ORDCODE", code);
    set(hdr, h, "H_CUSTCODE", cust);
    set(hdr, h, "H_BILLNAME", QStringLiteral("Customer %1 Ltd").arg(customer));
    set(hdr, h, "H_BILLADD1", QStringLiteral("%1 Main Street").arg(customer * 3));
    set(hdr, h, "H_BILLCITY", QStringLiteral("Springfield"));
    set(hdr, h, "H_BILLZIP", QString::number(10000 + customer));
    set(hdr, h, "H_ORDDATE", date);
    set(hdr, h, "H_ORDTIME", time);
    set(hdr, h, "H_LASTLINE", QString::number(lines));
    set(hdr, h, "H_DISCOUNT", QStringLiteral("0.00"));
    set(hdr, h, "H_NUMLINES", QString::number(lines));
    set(hdr, h, "H_TOTITEMS", Cents(items * 100));
    set(hdr, h, "H_TOTTOTAL", Cents(orderCents));
    set(hdr, h, "H_TOTCHARG", QStringLiteral("0.00"));
    set(hdr, h, "H_TOTTAX", QStringLiteral("0.00"));
    set(hdr, h, "H_PRT_STAT", QStringLiteral("N"));
    set(hdr, h, "H_DATE", date);
    set(hdr, h, "H_TIME", time);
    if (k % 97 == 0) {
      // An order deleted on a handheld before it was sent.
      const int a = audh.AppendBlank();
      set(audh, a, "A_ORDCODE", code + QStringLiteral("0"));
      set(audh, a, "A_CUSTCODE", cust);
      set(audh, a, "A_TOTTOTAL", Cents(orderCents));
      set(audh, a, "A_MACH_ID", machine);
      const int l = audl.AppendBlank();
      set(audl, l, "A_KEY", code + QStringLiteral("0-1"));
      set(audl, l, "A_MACH_ID", machine);
    }
  }
  Tables& t = made[n];
  const QDate day(2024, 3, 5);
  t.bytes[QString(tableset::KEMORHDR)] = palmdb::DbfFromTable(hdr, day);
  t.bytes[QString(tableset::KEMORLIN)] = palmdb::DbfFromTable(lin, day);
  t.bytes[QString(tableset::KEMAUDTH)] = palmdb::DbfFromTable(audh, day);
  t.bytes[QString(tableset::KEMAUDTL)] = palmdb::DbfFromTable(audl, day);
  // The totals of the earlier events, newest first.
  tot.fields = SuppliedFields(QStringLiteral("KEMTOTALPC"));
  for (int e = 0; e < kTotalsEvents; ++e) {
    const int r = tot.AppendBlank();
    const QStringList v = {QStringLiteral("60"), QStringLiteral("270"), QStringLiteral("5120.40"),
                           QString::number(qMax(0, n - e * 60)), QString::number(qMax(0, n - e * 60) * 9 / 2),
                           QStringLiteral("812345.20"), QString::number(100001 + e % kPcHandhelds),
                           QStringLiteral("UPLOAD-ADD"), QStringLiteral("3/5/2024 4:%1:00 PM").arg(e % 60, 2, 10, QLatin1Char('0')),
                           QStringLiteral("HH%1").arg(e % kPcHandhelds), QStringLiteral("%1%2").arg(100001 + e % kPcHandhelds).arg(e)};
    for (int f = 0; f < v.size() && f < tot.fields.size(); ++f) tot.SetValue(r, f, v[f]);
  }
  t.bytes[QString(tableset::KEMTOTALPC)] = palmdb::DbfFromTable(tot, day);
  return t;
}

// A program folder with the office's tables, the simulated Palm Desktop
// with Bob's handheld, the main window, the HotSync engine window loaded
// and message boxes answered unseen (any that came is an error).
class Desk {
 public:
  explicit Desk(int pcOrders) : pcOrders_(pcOrders) {
    EnsureApplication();
    basCommon::ResetModuleVariables();
    storage::SetFolders(program_.path() + QLatin1Char('/'));
    const storage::FolderPaths& f = storage::Folders();
    for (const QString& dir : {f.DBFPath, f.DBFEmptyPath, f.UploadTemplatePath, f.DownloadTemplatePath,
                               f.UnattendedHotsyncPath, f.BackupPath, f.HHTotalsPath, f.GraphicsPath})
      ok_ = QDir().mkpath(dir) && ok_;
    const QStringList noEmptyCopy{QString(tableset::KEMPRN), QString(tableset::KEMXPDAT)};
    for (const QString& t : QDir(QStringLiteral(KEM_BENCH_INSTALL_DIR)).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
      ok_ = Write(f.DBFPath + t, Installed(t)) && ok_;
      if (!noEmptyCopy.contains(t)) ok_ = Write(f.DBFEmptyPath + t, Installed(t)) && ok_;
    }
    palm_ = palmDir_.path() + QStringLiteral("/Palm");
    ok_ = registry::SetString(registry::kPalmDesktopKey, registry::kHotSyncPath, palm_ + "/HotSync.exe") && ok_;
    QString error;
    ok_ = handheldsim::AddUser(palm_, QStringLiteral("Bob"), &bob_, &error) && ok_;
    // The PC's links: Bob among the office's handhelds.
    palmdb::Table links;
    links.fields = handheldsim::SuppliedFields(QStringLiteral("KEMLINK"));
    for (int h = 0; h < 20; ++h) {
      const int r = links.AppendBlank();
      links.SetValue(r, links.FieldIndex(QStringLiteral("LK_HOTSYNC")), h == 7 ? QStringLiteral("Bob") : QStringLiteral("HH%1").arg(h));
      links.SetValue(r, links.FieldIndex(QStringLiteral("LK_MACH_ID")), QString::number(100001 + h));
    }
    ok_ = Write(f.DBFPath + tableset::KEMLINK, palmdb::DbfFromTable(links, QDate(2024, 3, 1))) && ok_;
    ok_ = Write(f.UploadTemplatePath + "Day.ust",
                "Orders=1\r\nAudits=1\r\nHandheld Totals=1\r\nPrint Spooler=0\r\nCustomers=0\r\nItems=0\r\n") && ok_;
    ok_ = Write(f.DownloadTemplatePath + "Wipe.dct", "Order Tables=1\r\nAudit Tables=1\r\nHandheld Totals=0\r\n") && ok_;
    ok_ = Write(f.UnattendedHotsyncPath + "Daily.uhs",
                "Download=False\r\nDownloadTemplate=\r\nUpload=True\r\nUploadTemplate=Day\r\n"
                "Clear=True\r\nClearTemplate=Wipe\r\n") && ok_;
    RegisterAppendWindows();
    RegisterUnattendedWindows();
    RegisterUploadWindow();
    handheldsim::Manager::Instance().Reset();
    responder_ = std::make_unique<vbmsg::ScopedResponder>();
    main_ = std::make_unique<frmMain1>();
    main_->PreparePanels();
    main_->show();
    basCommon::GetHHStatus();
    ok_ = forms::Load<frmMainSync>() != nullptr && ok_;
    QCoreApplication::processEvents();
  }
  ~Desk() {
    UnattendedMode::cmdStopRemoteSync_Click();
    forms::UnloadAllExcept({});
    main_.reset();
    responder_.reset();
    handheldsim::Manager::Instance().Reset();
    basCommon::ResetModuleVariables();
  }
  bool Ok() const { return ok_; }

  // The day as it stands before each HotSync: the PC's tables as the
  // office holds them, no earlier backup of this run, Bob's handheld with
  // its orders of the day. Not timed.
  bool Prepare(QString* why) {
    const storage::FolderPaths& f = storage::Folders();
    const Tables& office = Office(pcOrders_);
    for (auto it = office.bytes.constBegin(); it != office.bytes.constEnd(); ++it)
      if (!Write(f.DBFPath + it.key(), it.value())) return Fail(why, QStringLiteral("cannot write ") + it.key());
    if (!Write(f.DBFPath + tableset::KEMAUDHH, Installed(tableset::KEMAUDHH)))
      return Fail(why, QStringLiteral("cannot write KEMAUDHH.DBF"));
    QDir(f.BackupPath).removeRecursively();
    QDir().mkpath(f.BackupPath);
    const QString handheld = handheldsim::HandheldDir(palm_, bob_);
    QString error;
    for (const char* t : {"KEMORHDR", "KEMORLIN"})
      if (!handheldsim::WriteHandheldTable(handheld, QLatin1String(t),
                                           palmdb::Table{handheldsim::SuppliedFields(QLatin1String(t)), {}}, &error))
        return Fail(why, error);
    // The day's orders, 2 to 6 lines each, and one order deleted.
    for (int lines = 2, left = kHandheldOrders; left > 0; lines = lines % 6 + 2) {
      const int n = qMin(left, 12);
      if (!handheldsim::AddSampleOrders(handheld, bob_, n, lines, nullptr, &error)) return Fail(why, error);
      left -= n;
    }
    palmdb::Table audh{handheldsim::SuppliedFields(QStringLiteral("KEMAUDTH")), {}};
    audh.SetValue(audh.AppendBlank(), 0, QStringLiteral("9999991"));
    palmdb::Table audl{handheldsim::SuppliedFields(QStringLiteral("KEMAUDTL")), {}};
    audl.SetValue(audl.AppendBlank(), 0, QStringLiteral("9999991-1"));
    if (!handheldsim::WriteHandheldTable(handheld, QStringLiteral("KEMAUDTH"), audh, &error) ||
        !handheldsim::WriteHandheldTable(handheld, QStringLiteral("KEMAUDTL"), audl, &error))
      return Fail(why, error);
    prompts_ = responder_->prompts().size();
    QCoreApplication::processEvents();
    return true;
  }

  // What the HotSync left for the operator to read: nothing, or an error;
  // with the PC totals held, their count that waits alone.
  bool Clean(QString* why, bool countWaits = false) const {
    const QStringList p = responder_->prompts().mid(prompts_);
    for (const QString& text : p)
      if (!countWaits || !text.contains(QStringLiteral("could not be counted in the PC totals")))
        return Fail(why, p.join(QLatin1Char('\n')));
    if (countWaits && p.isEmpty()) return Fail(why, QStringLiteral("the held PC totals were not told"));
    const QStringList daps = QDir(storage::Folders().DBFPath).entryList({QStringLiteral("*.DAP")}, QDir::Files);
    if (!daps.isEmpty()) return Fail(why, QStringLiteral("copies left: ") + daps.join(QLatin1Char(' ')));
    DBFEditCount count(storage::Folders().DBFPath + tableset::KEMORHDR);
    if (count.records != pcOrders_ + kHandheldOrders)
      return Fail(why, QStringLiteral("the PC holds %1 orders").arg(count.records));
    return true;
  }

  handheldsim::HotSyncUser bob_;

 private:
  struct DBFEditCount {
    qint32 records = -1;
    explicit DBFEditCount(const QString& path) {
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) {
        const QByteArray h = f.read(8);
        if (h.size() == 8)
          records = qint32(quint8(h[4]) | (quint8(h[5]) << 8) | (quint8(h[6]) << 16) | (quint32(quint8(h[7])) << 24));
      }
    }
  };
  static bool Fail(QString* why, const QString& text) {
    *why = text;
    return false;
  }
  int pcOrders_;
  bool ok_ = true;
  QTemporaryDir program_, palmDir_;
  QString palm_;
  std::unique_ptr<vbmsg::ScopedResponder> responder_;
  std::unique_ptr<frmMain1> main_;
  qsizetype prompts_ = 0;
};

// Another program reading a file: a child process that holds a shared
// flock on it until the object goes.
class Reader : public OtherProcess {
 public:
  explicit Reader(const QString& path) : OtherProcess([name = QFile::encodeName(path)] {
      const int fd = ::open(name.constData(), O_RDONLY);
      return fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    }) {}
};

// held: another program reads KEMTOTALPC.DBF throughout (a shared flock),
// so that each HotSync's count waits and its message names the holder.
void UnattendedHotSync(benchmark::State& state, bool held) {
  Desk desk(int(state.range(0)));
  if (!desk.Ok()) return state.SkipWithError("cannot set up the program folder");
  if (!UnattendedMode::StartUnattended(QStringLiteral("Daily")) || !UnattendedMode::Started())
    return state.SkipWithError("the unattended mode did not start");
  std::unique_ptr<Reader> reader;
  for (auto _ : state) {
    QString why;
    if (!desk.Prepare(&why)) return state.SkipWithError(why.toStdString().c_str());
    if (held && !reader) reader = std::make_unique<Reader>(storage::Folders().DBFPath + tableset::KEMTOTALPC);
    if (reader && !reader->Held()) return state.SkipWithError("KEMTOTALPC.DBF could not be held");
    QElapsedTimer clock;
    clock.start();
    if (!handheldsim::Manager::Instance().PressHotSync(QStringLiteral("Bob"), {}, &why))
      return state.SkipWithError(why.toStdString().c_str());
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    if (!desk.Clean(&why, held)) return state.SkipWithError(why.toStdString().c_str());
  }
}

void BM_UnattendedHotSync(benchmark::State& state) { UnattendedHotSync(state, false); }
void BM_UnattendedHotSyncTotalsHeld(benchmark::State& state) { UnattendedHotSync(state, true); }

// Stamps the moment the totals dialog shows, and closes it as the
// operator's OK would.
struct TotalsShown : QObject {
  QElapsedTimer* clock;
  qint64 shownAt = -1;
  explicit TotalsShown(QElapsedTimer* c) : clock(c) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && o->objectName() == QLatin1String(frmTotalsMsg::kName) && shownAt < 0) {
      shownAt = clock->nsecsElapsed();
      auto* t = static_cast<frmTotalsMsg*>(o);
      QTimer::singleShot(0, t, [t] { t->cmdOK->click(); });
    }
    return false;
  }
};

void BM_AttendedUpload(benchmark::State& state) {
  Desk desk(int(state.range(0)));
  if (!desk.Ok()) return state.SkipWithError("cannot set up the program folder");
  double fromButton = 0;
  for (auto _ : state) {
    QString why;
    if (!desk.Prepare(&why)) return state.SkipWithError(why.toStdString().c_str());
    frmUploadSelect* form = forms::Load<frmUploadSelect>();
    if (!form) return state.SkipWithError("the upload window did not open");
    form->SetBoxes({1, 1, 1, 0, 0, 0});
    QElapsedTimer clock;
    TotalsShown totals(&clock);
    qApp->installEventFilter(&totals);
    qint64 pressedAt = -1;
    QTimer button;
    button.setInterval(0);
    QObject::connect(&button, &QTimer::timeout, [&] {
      if (!handheldsim::Manager::Instance().FlushWaiting()) return;
      button.stop();
      pressedAt = clock.nsecsElapsed();
      QString error;
      if (!handheldsim::Manager::Instance().PressHotSync(QStringLiteral("Bob"), {}, &error)) why = error;
    });
    button.start();
    clock.start();
    form->cmdOK->click();
    button.stop();
    qApp->removeEventFilter(&totals);
    if (totals.shownAt < 0 || pressedAt < 0) return state.SkipWithError(why.isEmpty() ? "no totals shown" : why.toStdString().c_str());
    state.SetIterationTime(double(totals.shownAt) / 1e9);
    fromButton += double(totals.shownAt - pressedAt) / 1e9;
    if (!desk.Clean(&why)) return state.SkipWithError(why.toStdString().c_str());
  }
  state.counters["from_button_s"] = benchmark::Counter(fromButton, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_UnattendedHotSync)->Arg(0)->Arg(15000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UnattendedHotSyncTotalsHeld)->Arg(0)->Arg(15000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AttendedUpload)->Arg(0)->Arg(15000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {

// The count and sum of the order lines' totals that the backup, the
// totals before an upload and the PC totals each make: range(0) orders
// of the office above (about 4.5 lines each). Reports lines per second.
void BM_OrderLineTotals(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/KEMORLIN.DBF");
  if (!Write(path, Office(int(state.range(0))).bytes.value(QString(tableset::KEMORLIN))))
    return state.SkipWithError("cannot write the table");
  columnsum::Totals t;
  for (auto _ : state) {
    QString error;
    if (!columnsum::Sum(path, QStringLiteral("L_TOTPRICE"), &t, &error)) return state.SkipWithError(error.toStdString().c_str());
    benchmark::DoNotOptimize(t.sum);
  }
  state.SetItemsProcessed(state.iterations() * t.records);
}
BENCHMARK(BM_OrderLineTotals)->Arg(15000)->Unit(benchmark::kMillisecond);

}  // namespace
