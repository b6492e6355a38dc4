#include "AppendMerge.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <cstdio>
#include <unistd.h>

#include "platform/Ansi.h"
#include "platform/FileNumbers.h"
#include "platform/Files.h"
#include "storage/DBFEdit.h"
#include "storage/ReplaceSet.h"
#include "storage/TableSet.h"
#include "storage/Trace.h"

namespace AppendMerge {

namespace {

constexpr char kSep = char(0xA5);

// Blanks only, as the dump has always trimmed.
QString TrimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == QLatin1Char(' ')) ++from;
  while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

// A field name as the header's name area holds it, up to its first zero
// byte: the same name matches whatever filler follows it.
QString FieldNameOf(const QString& area) {
  const qsizetype nul = area.indexOf(QChar(0));
  return TrimBlanks(nul < 0 ? area : area.left(nul));
}

// Splits a dump line into n values: each the text before the next
// separator, blanks trimmed; text after the last needed separator is
// ignored, and a line with too few separators gives empty values. They
// go into *values, each string reusing its room from the line before.
void SplitLine(const QByteArray& line, int n, QStringList* values) {
  values->resize(n);
  qsizetype at = 0;
  for (int k = 0; k < n; ++k) {
    qsizetype sep = line.indexOf(kSep, at);
    if (sep < 0) sep = line.size();
    QString& v = (*values)[k];
    if (at < line.size()) {
      // A blank byte is the blank character: the bytes are trimmed first.
      qsizetype from = at, to = sep;
      while (from < to && line[from] == ' ') ++from;
      while (to > from && line[to - 1] == ' ') --to;
      v.resize(to - from);
      QChar* d = v.data();
      for (qsizetype i = from; i < to; ++i) *d++ = ansi::DecodeChar(static_cast<unsigned char>(line[i]));
    } else {
      v.clear();
    }
    at = sep + 1;
  }
}

QByteArray ChopLineEnd(QByteArray line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return line;
}

// The commit record of merges into the tables of this folder.
QString RecordOf(const QString& liveTable) {
  return files::Join(QFileInfo(liveTable).path(), tableset::MergeRecord);
}

bool Fsync(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

}  // namespace

QByteArray DumpLine(const QStringList& values) {
  QByteArray line;
  for (const QString& v : values) {
    line += ansi::Encode(v);
    line += kSep;
  }
  return line;
}

bool DBFtoText(const QString& owner, DBFEdit& table, const QString& savedCopy,
               const QString& dumpFile, TextDump* dump, QString* error) {
  basCommon::TraceProc(owner + QStringLiteral(":DBFtoText"));
  dump->fields.clear();
  dump->lines = 0;
  dump->carried.clear();
  QString why;
  filenumbers::Handle h = filenumbers::Open(files::Find(dumpFile),
                                            QIODevice::WriteOnly | QIODevice::Truncate, &why);
  QFile* out = filenumbers::File(h);
  if (!out) {
    *error = QStringLiteral("cannot write %1: %2").arg(dumpFile, why);
    return false;
  }
  auto fail = [&](const QString& text) {
    *error = text;
    table.FileClose();
    filenumbers::Close(h);
    return false;
  };
  if (!table.FileOpen(savedCopy)) return fail(table.LastError());
  const int n = table.NoFields();
  for (int k = 1; k <= n; ++k) dump->fields.append(FieldNameOf(table.FieldName(k)));
  table.Go(-1);
  const qint32 count = table.NoRecords;
  QStringList values;
  QByteArray block;
  for (qint32 r = 0; r < count; ++r) {
    // Each value goes into the block as it is read; a record with a value
    // to carry is written again from its kept values.
    const qsizetype lineStart = block.size();
    bool carry = false;
    for (int k = 1; k <= n && !carry; ++k) {
      const QString v = table.GetData(k).toString();
      qsizetype from = 0, to = v.size();
      while (from < to && v[from] == QLatin1Char(' ')) ++from;
      while (to > from && v[to - 1] == QLatin1Char(' ')) --to;
      const qsizetype at = block.size();
      block.resize(at + (to - from) + 1);
      char* d = block.data() + at;
      for (qsizetype i = from; i < to; ++i) {
        const QChar c = v[i];
        carry = carry || c.unicode() == 0xA5 || c == QLatin1Char('\r') || c == QLatin1Char('\n');
        *d++ = ansi::EncodeChar(c);
      }
      *d = kSep;
    }
    if (carry) {
      block.truncate(lineStart);
      values.clear();
      for (int k = 1; k <= n; ++k) values.append(TrimBlanks(table.GetData(k).toString()));
      dump->carried.insert(r, values);
      for (QString& v : values) {
        v.replace(QChar(0xA5), QLatin1Char(' '));
        v.replace(QLatin1Char('\r'), QLatin1Char(' '));
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
      }
      block += DumpLine(values);
    }
    block += "\r\n";
    if (block.size() >= (1 << 16)) {
      if (out->write(block) != block.size()) return fail(QStringLiteral("cannot write %1: %2").arg(dumpFile, out->errorString()));
      block.resize(0);  // the block keeps its room for the next lines
    }
    table.Go(-4);
  }
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  if (out->write(block) != block.size() || !out->flush())
    return fail(QStringLiteral("cannot write %1: %2").arg(dumpFile, out->errorString()));
  dump->lines = count;
  table.FileClose();
  filenumbers::Close(h);
  return true;
}

bool TextToDBF(const QString& owner, DBFEdit& table, const QString& liveTable,
               const QString& dumpFile, const TextDump& dump, const Progress& progress,
               PendingAppend* pending, QString* error) {
  basCommon::TraceProc(owner + QStringLiteral(":TextToDBF"));
  const files::Resolved live = files::Resolve(liveTable);
  pending->liveTable = live.path;
  pending->workFile.clear();
  pending->dumpFile = files::Find(dumpFile);
  if (!live.exists || live.ambiguous) {
    *error = QStringLiteral("the table %1 does not exist").arg(liveTable);
    return false;
  }
  QString why;
  filenumbers::Handle h = filenumbers::Open(pending->dumpFile, QIODevice::ReadOnly, &why);
  QFile* in = filenumbers::File(h);
  if (!in) {
    *error = QStringLiteral("cannot read %1: %2").arg(dumpFile, why);
    return false;
  }
  // The lines are counted first, as the bar needs its maximum.
  qint64 lines = 0;
  while (!in->atEnd()) {
    if (in->readLine().isEmpty() && !in->atEnd()) break;
    ++lines;
  }
  if (lines != dump.lines) {
    filenumbers::Close(h);
    *error = QStringLiteral("%1 holds %2 lines where %3 records were written")
                 .arg(dumpFile).arg(lines).arg(dump.lines);
    return false;
  }
  if (lines == 0) {
    // The empty dump stays; the next dump of this table empties it again.
    filenumbers::Close(h);
    return true;
  }

  // The work copy lies beside the table, so that one rename replaces it.
  const QFileInfo fi(live.path);
  const QString work = files::Join(fi.path(), fi.completeBaseName() + QStringLiteral(".mrg"));
  auto fail = [&](const QString& text) {
    *error = text;
    table.FileClose();
    filenumbers::Close(h);
    QFile::remove(work);
    pending->workFile.clear();
    return false;
  };
  // A commit cut short is completed first; afterwards no work file beside
  // these tables holds anything the tables lack, and this one may go.
  if (!replaceset::Finish(RecordOf(live.path), &why)) {
    filenumbers::Close(h);
    *error = why;
    return false;
  }
  QFile::remove(work);
  if (!QFile::copy(live.path, work))
    return fail(QStringLiteral("cannot copy %1 to %2").arg(live.path, work));
  pending->workFile = work;
  if (!table.FileOpen(work)) return fail(table.LastError());

  // Entry k of the field list goes to the live field of the same whole
  // name; 0 where the live table lacks it.
  QHash<QString, int> liveFields;
  for (int k = table.NoFields(); k >= 1; --k) liveFields.insert(FieldNameOf(table.FieldName(k)).toUpper(), k);
  QList<int> target;
  for (const QString& name : dump.fields) target.append(liveFields.value(name.toUpper(), 0));
  const int n = int(dump.fields.size());

  const int maximum = int(std::min<qint64>(lines, INT_MAX));
  int value = 0;
  if (progress) progress(value, maximum);
  table.Go(-2);
  table.KillEOFFlag();
  if (!in->seek(0)) return fail(QStringLiteral("cannot read %1").arg(dumpFile));
  QStringList scratch;
  for (qint64 r = 0; r < lines; ++r) {
    const QByteArray line = ChopLineEnd(in->readLine());
    const auto kept = dump.carried.constFind(r);
    if (kept == dump.carried.constEnd()) SplitLine(line, n, &scratch);
    const QStringList& values = kept != dump.carried.constEnd() ? *kept : scratch;
    table.Go(-5);
    for (int k = 0; k < n && k < values.size(); ++k)
      if (target[k] > 0) table.WriteData(target[k], values[k]);
    table.UpDate();
    if (!table.LastError().isEmpty()) return fail(table.LastError());
    if (maximum - 1 > value) {
      ++value;
      if (progress) progress(value, maximum);
    }
  }
  table.FileClose();
  // Closing writes the last gathered records: its failure counts too.
  if (!table.LastError().isEmpty()) return fail(table.LastError());
  filenumbers::Close(h);
  if (!Fsync(work)) return fail(QStringLiteral("cannot write %1").arg(work));
  return true;
}

bool Commit(QList<PendingAppend>* pending, QString* error) {
  QList<replaceset::Step> steps;
  for (const PendingAppend& p : *pending)
    if (!p.workFile.isEmpty()) steps.append({p.workFile, p.liveTable, p.dumpFile});
  if (steps.isEmpty()) return true;
  // One record covers every table, so that the headers never stand
  // without their lines.
  const QString record = RecordOf(steps.first().target);
  const bool done = replaceset::Replace(record, steps, error);
  if (!done && !replaceset::Pending(record)) {
    Discard(pending);
    return false;
  }
  // Put in place, or waiting in the record to be: no longer ours to remove.
  for (PendingAppend& p : *pending) p.workFile.clear();
  return done;
}

void Discard(QList<PendingAppend>* pending) {
  for (PendingAppend& p : *pending) {
    if (!p.workFile.isEmpty()) QFile::remove(p.workFile);
    p.workFile.clear();
  }
}

}  // namespace AppendMerge
