// What asking whether another program holds a file costs
// (filelock::TestOthers, asked before every rename over a table), on an
// idle machine and on a busy one, whose lock list holds 2 000 locks of
// other files. Three cases: a table nothing else has open (the set
// commit's, the pack's), a table this process has open for writing with
// its shared lock (the sorts'), and a table another program only reads,
// where the file cannot rule out a lease and the list is read.
// BM_ReadLockList is one read of the system's lock list alone;
// BM_OpenForWriting a table's open for writing, asked first whether
// another program holds a lease on it (1), beside the open alone (0).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "OtherProcess.h"
#include "runtime/FileLock.h"

namespace {

// A child process that holds what a busy machine's other programs hold:
// count record locks of a file of its own (every other byte, so that none
// merge), or the table open for reading; until the object goes.
class Holder : public OtherProcess {
 public:
  Holder(const QString& path, int locks) : OtherProcess([name = QFile::encodeName(path), locks] {
      const int fd = ::open(name.constData(), locks ? O_RDWR | O_CREAT : O_RDONLY, 0644);
      for (int i = 0; i < locks; ++i) {
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 2 * off_t(i);
        l.l_len = 1;
        ::fcntl(fd, F_SETLK, &l);
      }
      return fd >= 0;
    }) {}
  bool ok() const { return Held(); }
};

constexpr int kBusyLocks = 2000;

enum Case { kNobody, kOursWriting, kAnotherReads };

void BM_TestOthers(benchmark::State& state) {
  const bool busy = state.range(0) != 0;
  const int which = int(state.range(1));
  QTemporaryDir dir;
  const QString table = dir.filePath(QStringLiteral("KEMCUST.DBF"));
  {
    QFile f(table);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(4096, ' ')) != 4096) {
      state.SkipWithError("cannot write the table");
      return;
    }
  }
  const Holder others(dir.filePath(QStringLiteral("others.lck")), busy ? kBusyLocks : 0);
  if (busy && !others.ok()) {
    state.SkipWithError("cannot fill the lock list");
    return;
  }
  QFile ours(table);
  if (which == kOursWriting && (!ours.open(QIODevice::ReadWrite) || !filelock::LockShared(ours.handle()))) {
    state.SkipWithError("cannot open the table");
    return;
  }
  std::unique_ptr<Holder> reader;
  if (which == kAnotherReads) reader = std::make_unique<Holder>(table, 0);
  for (auto _ : state) {
    const filelock::State s = filelock::TestOthers(table);
    if (s != filelock::State::Free) {
      state.SkipWithError("the table is taken for held");
      break;
    }
    benchmark::DoNotOptimize(s);
  }
  if (which == kOursWriting) filelock::Unlock(ours.handle());
}
BENCHMARK(BM_TestOthers)
    ->ArgsProduct({{0, 1}, {kNobody, kOursWriting, kAnotherReads}})
    ->ArgNames({"busy", "case"})
    ->Unit(benchmark::kMicrosecond);

void BM_OpenForWriting(benchmark::State& state) {
  QTemporaryDir dir;
  const QString table = dir.filePath(QStringLiteral("KEMCUST.DBF"));
  QFile f(table);
  if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(4096, ' ')) != 4096) return state.SkipWithError("cannot write");
  f.close();
  const QByteArray name = QFile::encodeName(table);
  for (auto _ : state) {
    QString why;
    bool leased = false;
    const int fd = state.range(0) ? filelock::OpenForWriting(table, &why, &leased)
                                  : ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return state.SkipWithError("cannot open");
    ::close(fd);
  }
}
BENCHMARK(BM_OpenForWriting)->Arg(0)->Arg(1)->ArgNames({"asked"})->Unit(benchmark::kMicrosecond);

void BM_ReadLockList(benchmark::State& state) {
  QTemporaryDir dir;
  const Holder others(dir.filePath(QStringLiteral("others.lck")), state.range(0) ? kBusyLocks : 0);
  char buffer[16384];
  for (auto _ : state) {
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    qint64 total = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) total += n;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadLockList)->Arg(0)->Arg(1)->ArgNames({"busy"})->Unit(benchmark::kMicrosecond);

}  // namespace
