#include "PinnedOutput.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "dbf/DbfHeader.h"
#include "dbf/DbfStructure.h"

namespace pinned {

namespace {

// Printable ASCII as it stands, other bytes as \xNN, cut after 60 bytes.
std::string Shown(const QByteArray& b) {
  std::string out = "\"";
  for (qsizetype i = 0; i < b.size() && i < 60; ++i) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      out += char(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out += b.size() > 60 ? "\"..." : "\"";
  return out;
}

QString KeptPath(const QString& name) {
  QString file = name;
  for (QChar& c : file)
    if (!c.isLetterOrNumber() && c != QLatin1Char('-')) c = QLatin1Char('_');
  return QCoreApplication::applicationDirPath() + QStringLiteral("/pinned/") + file;
}

// A kept output: the digest it matched, then its records, compressed.
void Keep(const QString& path, const std::string& digest, const Output& out) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QByteArray records;
  QDataStream r(&records, QIODevice::WriteOnly);
  r << out.records;
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  QDataStream s(&f);
  s << QByteArray::fromStdString(digest) << qCompress(records);
  f.commit();
}

bool ReadKept(const QString& path, QByteArray* digest, Output* out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QDataStream s(&f);
  s >> *digest;
  if (!out) return s.status() == QDataStream::Ok;
  QByteArray records;
  s >> records;
  QDataStream r(qUncompress(records));
  r >> out->records;
  return s.status() == QDataStream::Ok && r.status() == QDataStream::Ok;
}

// The values of one line: at separator, a value that opens with a quote
// running to its closing one.
QList<QByteArray> Values(const QByteArray& line, char separator) {
  QList<QByteArray> values;
  qsizetype i = 0;
  for (;;) {
    const qsizetype from = i;
    if (i < line.size() && line[i] == '"') {
      for (++i; i < line.size(); ++i) {
        if (line[i] != '"') continue;
        if (i + 1 < line.size() && line[i + 1] == '"') ++i;
        else break;
      }
    }
    while (i < line.size() && line[i] != separator) ++i;
    values.append(line.mid(from, i - from));
    if (i >= line.size()) return values;
    ++i;
  }
}

}  // namespace

void Output::Add(const QString& label, const QList<QByteArray>& fields, const QStringList& fieldNames) {
  records.append(fields);
  labels.append(label);
  names.append(fieldNames);
}

void Output::Append(const Output& more) {
  records += more.records;
  labels += more.labels;
  names += more.names;
}

Output Lines(const QByteArray& text, char separator, const QString& what) {
  Output out;
  const QList<QByteArray> lines = text.split('\n');
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QByteArray line = lines[n];
    if (line.endsWith('\r')) line.chop(1);
    out.Add(QStringLiteral("%1 %2").arg(what).arg(n + 1), Values(line, separator));
  }
  return out;
}

Output Table(const QByteArray& dbf, const QString& what) {
  Output out;
  dbf::Header h;
  const bool read = dbf::Parse(dbf.constData(), dbf.size(), &h) == dbf::Damage::None && h.recordLength > 0;
  if (!read) {
    out.Add(what + QStringLiteral(" bytes"), {dbf});
    return out;
  }
  QList<QByteArray> head{dbf.left(32)};
  QStringList headNames{QStringLiteral("header")};
  QStringList names{QStringLiteral("deletion flag")};
  for (qsizetype k = 0; k < h.fields.size(); ++k) {
    const QString name = FieldDef(h.fields[k]).name;
    head.append(dbf.mid(32 + 32 * k, 32));
    headNames.append(name + QStringLiteral(" descriptor"));
    names.append(name);
  }
  out.Add(what + QStringLiteral(" header"), head, headNames);
  const qint64 start = h.FlagStart();
  qint64 at = start;
  for (qint64 r = 0; at + h.recordLength <= dbf.size(); ++r, at += h.recordLength) {
    QList<QByteArray> fields{dbf.mid(at, 1)};
    for (const dbf::Field& f : h.fields) fields.append(dbf.mid(at + f.at, f.length));
    out.Add(QStringLiteral("%1 record %2").arg(what).arg(r + 1), fields, names);
  }
  if (at < dbf.size()) out.Add(what + QStringLiteral(" end"), {dbf.mid(at)});
  return out;
}

std::string FirstDifference(const Output& got, const Output& want) {
  const qsizetype common = std::min(got.records.size(), want.records.size());
  for (qsizetype r = 0; r < common; ++r) {
    const QList<QByteArray>& g = got.records[r];
    const QList<QByteArray>& w = want.records[r];
    if (g == w) continue;
    const std::string label = got.labels.value(r, QStringLiteral("record %1").arg(r)).toStdString();
    const qsizetype fields = std::max(g.size(), w.size());
    for (qsizetype f = 0; f < fields; ++f) {
      if (g.value(f) == w.value(f) && f < g.size() && f < w.size()) continue;
      const QString name = got.names.value(r).value(f);
      const std::string field = name.isEmpty() ? "field " + std::to_string(f + 1) : name.toStdString();
      if (f >= g.size()) return label + ": " + field + " is missing, was " + Shown(w[f]);
      if (f >= w.size()) return label + ": " + field + " " + Shown(g[f]) + " was not there";
      return label + ": " + field + " is " + Shown(g[f]) + ", was " + Shown(w[f]);
    }
  }
  if (got.records.size() != want.records.size())
    return std::to_string(got.records.size()) + " records where there were " + std::to_string(want.records.size()) +
           "; the first " + std::to_string(common) + " agree";
  return {};
}

::testing::AssertionResult Matches(const QString& name, const std::string& digest, const std::string& pinnedDigest,
                                   const std::function<Output()>& output) {
  const QString path = KeptPath(name);
  QByteArray keptDigest;
  if (digest == pinnedDigest) {
    if (!ReadKept(path, &keptDigest, nullptr) || keptDigest.toStdString() != digest) Keep(path, digest, output());
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << name.toStdString() << ": digest " << digest << ", pinned " << pinnedDigest << ". ";
  Output was;
  if (!ReadKept(path, &keptDigest, &was) || keptDigest.toStdString() != pinnedDigest)
    return failure << "No output of a match is kept at " << path.toStdString()
                   << ": a run where the test passes keeps one, and then shows where a change differs.";
  const std::string where = FirstDifference(output(), was);
  if (where.empty())
    return failure << "The records equal those kept at the last match (" << path.toStdString()
                   << "): what differs is in the digest alone.";
  return failure << "Against the output of the last match: " << where << ".";
}

}  // namespace pinned
