/*
 * Reduces a test's output to records of fields and, when its digest is not the pinned one, works
 * out where the two part. Matches drives the rest: equal digests refresh the local copy and
 * require or rewrite the pin's entry in the digests file, unequal ones are explained from the
 * local copy first and from that entry second. Either source counts only if the digest stored with
 * it is the pinned one, so a stale copy cannot point at a wrong place. Lines and Table build an
 * Output, Summarise reduces it to Digests, and Locate compares two sets of Digests made with the
 * same block size.
 */
#include "PinnedOutput.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "dbf/DbfHeader.h"
#include "dbf/DbfStructure.h"

namespace pinned {

namespace {

// Printable ASCII as it stands, other bytes as \xNN, cut after 60 bytes.
std::string Shown(const QByteArray& b) {
  std::string out = "\"";
  for (qsizetype i = 0; i < b.size() && i < 60; ++i) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    // Backslash and quote are escaped as well, so a quote in the data (\x22) cannot be taken for
    // the end of the value.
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

// A kept output: the digest it matched, then its records, compressed.
void Keep(const QString& path, const std::string& digest, const Output& out) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // The records are streamed into a buffer of their own, so that they compress as one piece and
  // the digest before them can be read alone. Labels and field names are not stored:
  // FirstDifference takes them from the new output.
  QByteArray records;
  QDataStream r(&records, QIODevice::WriteOnly);
  r << out.records;
  QSaveFile f(path);
  // A copy that cannot be written is passed over in silence, since it only serves later messages
  // and Matches can fall back on the digests beside the test.
  if (!f.open(QIODevice::WriteOnly)) return;
  QDataStream s(&f);
  s << QByteArray::fromStdString(digest) << qCompress(records);
  // The file takes its name only here, so a run that breaks off earlier leaves the previous copy
  // whole.
  f.commit();
}

// Reads in the order Keep wrote. With a null out it stops after the digest, which spares unpacking
// the records when Matches only asks whether the copy is current.
bool ReadKept(const QString& path, QByteArray* digest, Output* out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QDataStream s(&f);
  s >> *digest;
  if (!out) return s.status() == QDataStream::Ok;
  QByteArray records;
  s >> records;
  // Damaged data comes out of qUncompress empty; reading the list then puts r in error, and the
  // copy counts as unread.
  QDataStream r(qUncompress(records));
  r >> out->records;
  return s.status() == QDataStream::Ok && r.status() == QDataStream::Ok;
}

// A number fed to a digest as 8 bytes, least significant first.
void AddNumber(QCryptographicHash& h, qint64 n) {
  char b[8];
  // The byte order is fixed by the shifts and not by the machine, so committed digests hold
  // everywhere: 258 gives 02 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) b[i] = char((quint64(n) >> (8 * i)) & 0xFF);
  h.addData(QByteArrayView(b, 8));
}

// The first two bytes of the hash as one number, the first one high: ab cd gives 0xabcd. The hash
// is not reset by this; Summarise does that between blocks.
quint16 Short(const QCryptographicHash& h) {
  const QByteArray r = h.result();
  return quint16((quint8(r[0]) << 8) | quint8(r[1]));
}

// An entry in the file of digests beside a test, for the pins whose
// outputs are the same:
//   pin <name> (a line for each)
//   digest <the pinned digest>
//   records <count> by <records a block>
//   blocks <hex> ... (16 a line, as many lines as it takes)
//   fields <hex> ...
struct Entry {
  QStringList names;
  // Empty while only the pin lines of the entry have been read; ReadEntries tells by it where the
  // next entry begins.
  QByteArray digest;
  Digests digests;
};

// ok is only ever set to false, so one bad word spoils the file whatever good lines follow. The
// caller sets it to true first.
QList<quint16> ShortsOf(const QByteArray& text, bool* ok) {
  QList<quint16> out;
  for (const QByteArray& w : text.split(' ')) {
    if (w.isEmpty()) continue;
    bool read = false;
    const uint v = w.toUInt(&read, 16);
    // Exactly four characters are asked for, as AppendShorts writes them, so the value fits 16
    // bits.
    if (!read || w.size() != 4) *ok = false;
    out.append(quint16(v));
  }
  return out;
}

// The entries of a file of digests; false when it cannot be read or is not
// one (a line of another kind, a number that is none).
bool ReadEntries(const QString& path, QList<Entry>* entries) {
  // On failure entries may already hold what came before the bad line; the caller has to discard
  // it.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  bool ok = true;
  for (QByteArray line : f.readAll().split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype space = line.indexOf(' ');
    const QByteArray key = line.left(space), rest = space < 0 ? QByteArray() : line.mid(space + 1);
    if (key == "pin") {
      // A pin line opens a new entry only after a digest has been read, otherwise it joins the
      // current one: pin a, pin b, digest, pin c makes two entries, the first with two names.
      if (entries->isEmpty() || !entries->last().digest.isEmpty()) entries->append(Entry{});
      entries->last().names.append(QString::fromUtf8(rest));
      continue;
    }
    if (entries->isEmpty()) return false;
    Entry& e = entries->last();
    if (key == "digest") {
      e.digest = rest;
    } else if (key == "records") {
      const QList<QByteArray> n = rest.split(' ');
      bool a = false, b = false;
      if (n.size() != 3 || n[1] != "by") return false;
      e.digests.records = n[0].toLongLong(&a);
      e.digests.perBlock = n[2].toLongLong(&b);
      // A block size under 1 is refused because Locate hands it to Summarise, which would then
      // choose a size of its own and make blocks that cannot be compared.
      if (!a || !b || e.digests.perBlock < 1) return false;
    } else if (key == "blocks") {
      // Appended, not assigned, because a long list runs over several lines of the same key.
      e.digests.blocks += ShortsOf(rest, &ok);
    } else if (key == "fields") {
      e.digests.fields += ShortsOf(rest, &ok);
    } else {
      return false;
    }
  }
  return ok;
}

void AppendShorts(QByteArray& text, const char* key, const QList<quint16>& values) {
  // 40 values make lines of 16, 16 and 8; an empty list writes no line at all. The padding to four
  // digits is what ShortsOf insists on.
  for (qsizetype i = 0; i < values.size(); i += 16) {
    text += key;
    for (qsizetype k = i; k < std::min(values.size(), i + 16); ++k)
      text += ' ' + QByteArray::number(values[k], 16).rightJustified(4, '0');
    text += '\n';
  }
}

bool SameOutput(const Digests& a, const Digests& b) {
  return a.records == b.records && a.perBlock == b.perBlock && a.blocks == b.blocks && a.fields == b.fields;
}

// The pin's digests written into the file beside its test: its name leaves
// the entry it had and joins the one of the same output, or a new one at
// the end. The file is locked while it is read and replaced, since the
// tests of one program may run at once.
bool WriteEntry(const QString& path, const QString& name, const QByteArray& digest, const Digests& digests,
                QString* error) {
  // The lock is a separate file because the commit below puts a new file in the place of path. It
  // is released on every return.
  QLockFile lock(path + QStringLiteral(".lock"));
  if (!lock.lock()) {
    *error = QStringLiteral("%1 could not be locked").arg(path);
    return false;
  }
  QList<Entry> entries;
  // A missing file starts an empty list, but one that cannot be read is left untouched, since
  // rewriting it would drop the entries of the other pins.
  if (QFileInfo::exists(path) && !ReadEntries(path, &entries)) {
    *error = QStringLiteral("%1 is not a file of digests").arg(path);
    return false;
  }
  // The name is taken out everywhere before the search, so a repeated run does not list it twice.
  // A pin alone in its entry loses that entry and gets a new one at the end, even with unchanged
  // digests.
  for (Entry& e : entries) e.names.removeAll(name);
  entries.removeIf([](const Entry& e) { return e.names.isEmpty(); });
  const auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
    return e.digest == digest && SameOutput(e.digests, digests);
  });
  if (same != entries.end()) same->names.append(name);
  else entries.append(Entry{{name}, digest, digests});
  QByteArray text =
      "# Digests of the outputs the tests here pin, by blocks of records and by\n"
      "# fields, so that an output that no longer matches is said to differ\n"
      "# where it does (tests/common/PinnedOutput.h). Written by a passing run\n"
      "# with KEM_WRITE_DIGESTS=1.\n";
  for (const Entry& e : entries) {
    text += '\n';
    for (const QString& n : e.names) text += "pin " + n.toUtf8() + '\n';
    text += "digest " + e.digest + "\nrecords " +
            QByteArray::number(e.digests.records) + " by " + QByteArray::number(e.digests.perBlock) + '\n';
    AppendShorts(text, "blocks", e.digests.blocks);
    AppendShorts(text, "fields", e.digests.fields);
  }
  QSaveFile f(path);
  // Without a complete write and a commit the old file stays in place.
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
    *error = QStringLiteral("%1 could not be written").arg(path);
    return false;
  }
  return true;
}

// The values of one line: at separator, a value that opens with a quote
// running to its closing one.
QList<QByteArray> Values(const QByteArray& line, char separator) {
  QList<QByteArray> values;
  qsizetype i = 0;
  for (;;) {
    // The value is cut from here with its quotes kept. With a comma as separator, "a,b",c gives
    // "a,b" and c; a quote that is never closed takes the rest of the line.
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
    // Checked after the append, so an empty line gives one empty value and a separator at the end
    // gives a last empty one.
    if (i >= line.size()) return values;
    ++i;
  }
}

}  // namespace

void Output::Add(const QString& label, const QList<QByteArray>& fields, const QStringList& fieldNames) {
  // The three lists grow together: the same index in each means the same record, which Locate and
  // FirstDifference rely on.
  records.append(fields);
  labels.append(label);
  names.append(fieldNames);
}

void Output::Append(const Output& more) {
  // Labels come over unchanged, so two texts joined need a different what for their records to be
  // told apart.
  records += more.records;
  labels += more.labels;
  names += more.names;
}

Output Lines(const QByteArray& text, char separator, const QString& what) {
  Output out;
  // Text that ends in a line feed gives a last, empty record, so losing that line feed shows as a
  // difference. Lines are split before quotes are looked at: a quoted value cannot run on to the
  // next line.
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
  // A record length of zero must not get through, as the loop over the records below would never
  // end.
  const bool read = dbf::Parse(dbf.constData(), dbf.size(), &h) == dbf::Damage::None && h.recordLength > 0;
  if (!read) {
    // Bytes that do not parse as a table still become one record, so they can be compared.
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
  // The bytes present decide how many records there are, not the count in the header; a wrong
  // count shows in the header's own record. A record cut short is left for the last step.
  for (qint64 r = 0; at + h.recordLength <= dbf.size(); ++r, at += h.recordLength) {
    QList<QByteArray> fields{dbf.mid(at, 1)};
    for (const dbf::Field& f : h.fields) fields.append(dbf.mid(at + f.at, f.length));
    out.Add(QStringLiteral("%1 record %2").arg(what).arg(r + 1), fields, names);
  }
  if (at < dbf.size()) out.Add(what + QStringLiteral(" end"), {dbf.mid(at)});
  return out;
}

Digests Summarise(const Output& out, qsizetype perBlock) {
  Digests d;
  d.records = out.records.size();
  // Rounded up, so the blocks never exceed kBlocks: 128 records give blocks of 1, 129 give blocks
  // of 2 and so 65 of them. The floor of 1 keeps an empty output from dividing by zero later.
  d.perBlock = perBlock > 0 ? perBlock : std::max<qsizetype>(1, (d.records + kBlocks - 1) / kBlocks);
  QCryptographicHash block(QCryptographicHash::Sha1);
  std::vector<std::unique_ptr<QCryptographicHash>> fields;
  for (qsizetype r = 0; r < d.records; ++r) {
    // A block is closed when the next one begins; the last is closed after the loop, full or not.
    if (r > 0 && r % d.perBlock == 0) {
      d.blocks.append(Short(block));
      block.reset();
    }
    const QList<QByteArray>& record = out.records[r];
    // The number of fields and each length go in ahead of the bytes, so that "ab", "c" and "a",
    // "bc" do not hash alike.
    AddNumber(block, record.size());
    for (qsizetype f = 0; f < record.size(); ++f) {
      AddNumber(block, record[f].size());
      block.addData(record[f]);
      // Records may differ in length, so a field's hash is made when the first record that has the
      // field turns up.
      while (qsizetype(fields.size()) <= f)
        fields.push_back(std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1));
      // The record's index goes in too: a value that moves to another record, or a field that one
      // record lacks, changes the field's digest.
      AddNumber(*fields[f], r);
      AddNumber(*fields[f], record[f].size());
      fields[f]->addData(record[f]);
    }
  }
  if (d.records > 0) d.blocks.append(Short(block));
  for (const auto& f : fields) d.fields.append(Short(*f));
  return d;
}

std::string Locate(const Output& got, const Digests& want) {
  // The stored block size has to be used here; a size chosen afresh could draw the blocks
  // elsewhere.
  const Digests g = Summarise(got, want.perBlock);
  const qsizetype common = std::min(g.blocks.size(), want.blocks.size());
  qsizetype b = 0;
  while (b < common && g.blocks[b] == want.blocks[b]) ++b;
  // No common block differs. Differing counts usually get here only if the shorter output ends on
  // a block's edge: by 8, 16 records against 24 do, while 20 against 24 already differ in the
  // third block.
  if (b == common) {
    if (g.records == want.records) return {};
    return std::to_string(g.records) + " records where there were " + std::to_string(want.records) + "; the first " +
           std::to_string(std::min(g.records, want.records)) + " agree";
  }
  // The last block may be short: with blocks of 8, b at 2 and 20 records, this gives 16 to 19.
  const qsizetype from = b * want.perBlock, to = std::min(from + want.perBlock, g.records) - 1;
  const auto label = [&](qsizetype r) {
    return got.labels.value(r, QStringLiteral("record %1").arg(r + 1)).toStdString();
  };
  std::string where = from == to ? "the first record that differs is " + label(from)
                                 : "the first records that differ lie in " + label(from) + " to " + label(to);
  // A field by the name the block's records give it.
  const auto fieldName = [&](qsizetype f) {
    // The first record of the block with a name at this place decides, so in a block that opens
    // with a table's header record the header's names are the ones shown.
    for (qsizetype r = from; r <= to; ++r)
      if (!got.names.value(r).value(f).isEmpty()) return got.names[r][f].toStdString();
    return "field " + std::to_string(f + 1);
  };
  std::string fields;
  // Field digests run over the whole output, so fields that differ only in later blocks are listed
  // as well. A field that one side lacks counts as different.
  for (qsizetype f = 0; f < std::max(g.fields.size(), want.fields.size()); ++f) {
    if (f < g.fields.size() && f < want.fields.size() && g.fields[f] == want.fields[f]) continue;
    fields += (fields.empty() ? "" : ", ") + fieldName(f);
  }
  if (!fields.empty()) where += "; the fields that differ: " + fields;
  return where;
}

QString KeptPath(const QString& name) {
  // "a b.c" becomes a_b_c, so the pins of one program need names that differ in more than
  // punctuation.
  QString file = name;
  for (QChar& c : file)
    if (!c.isLetterOrNumber() && c != QLatin1Char('-')) c = QLatin1Char('_');
  return QCoreApplication::applicationDirPath() + QStringLiteral("/pinned/") + file;
}

QString DigestsPath(const QString& name) {
  // Pins with the same first word share a file. A hyphen is replaced here too, unlike in KeptPath.
  QString word = name.section(QLatin1Char(' '), 0, 0);
  for (QChar& c : word)
    if (!c.isLetterOrNumber()) c = QLatin1Char('_');
  // The folder the program runs from must bear the name of the test's source folder, since only
  // its last part goes into the path.
  const QString folder = QFileInfo(QCoreApplication::applicationDirPath()).fileName();
  return QStringLiteral(KEM_TESTS_SOURCE_DIR "/%1/%2.digests").arg(folder, word);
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
      // value() gives an empty field for one that is absent; the size checks keep a missing field
      // apart from an empty one.
      if (g.value(f) == w.value(f) && f < g.size() && f < w.size()) continue;
      const QString name = got.names.value(r).value(f);
      const std::string field = name.isEmpty() ? "field " + std::to_string(f + 1) : name.toStdString();
      if (f >= g.size()) return label + ": " + field + " is missing, was " + Shown(w[f]);
      if (f >= w.size()) return label + ": " + field + " " + Shown(g[f]) + " was not there";
      return label + ": " + field + " is " + Shown(g[f]) + ", was " + Shown(w[f]);
    }
  }
  // Reached only when all common records are equal, so the counts are the one thing left to
  // differ.
  if (got.records.size() != want.records.size())
    return std::to_string(got.records.size()) + " records where there were " + std::to_string(want.records.size()) +
           "; the first " + std::to_string(common) + " agree";
  return {};
}

::testing::AssertionResult Matches(const QString& name, const std::string& digest, const std::string& pinnedDigest,
                                   const std::function<Output()>& output) {
  // output runs at most once, and not at all when the copy and the entry are both current and no
  // digests are to be written.
  std::optional<Output> made;
  const auto out = [&]() -> const Output& {
    if (!made) made = output();
    return *made;
  };
  const QString path = KeptPath(name), digestsPath = DigestsPath(name);
  QList<Entry> entries;
  // A file that is not one counts as none, and says so.
  const bool readable = !QFileInfo::exists(digestsPath) || ReadEntries(digestsPath, &entries);
  // Entries read before the bad line would otherwise still be found.
  if (!readable) entries.clear();
  const std::string unreadable = readable ? "" : " (which is not a file of digests)";
  const auto entry =
      std::find_if(entries.cbegin(), entries.cend(), [&](const Entry& e) { return e.names.contains(name); });
  // An entry left from an earlier pinned digest describes another output and counts as absent.
  const bool entryPinned = entry != entries.cend() && entry->digest.toStdString() == pinnedDigest;
  QByteArray keptDigest;
  if (digest == pinnedDigest) {
    if (!ReadKept(path, &keptDigest, nullptr) || keptDigest.toStdString() != digest) Keep(path, digest, out());
    // Being set is enough, whatever the value; the entry is then rewritten even if it was current.
    if (qEnvironmentVariableIsSet("KEM_WRITE_DIGESTS")) {
      QString error;
      if (!WriteEntry(digestsPath, name, QByteArray::fromStdString(digest), Summarise(out()), &error))
        return ::testing::AssertionFailure() << name.toStdString() << ": " << error.toStdString();
    } else if (!entryPinned) {
      // A matching digest still fails without its entry, so that a pin cannot be committed without
      // the means to explain a later mismatch.
      return ::testing::AssertionFailure()
             << name.toStdString() << " matches, but " << digestsPath.toStdString() << unreadable
             << " holds no digests of it at the pinned digest: a run of the test with KEM_WRITE_DIGESTS=1 writes "
                "them; commit the file with the digest.";
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << name.toStdString() << ": digest " << digest << ", pinned " << pinnedDigest << ". ";
  Output was;
  // The copy is tried first because it holds the values themselves, while the digests can only
  // name blocks and fields.
  if (ReadKept(path, &keptDigest, &was) && keptDigest.toStdString() == pinnedDigest) {
    const std::string where = FirstDifference(out(), was);
    if (where.empty())
      return failure << "The records equal those kept at the last match (" << path.toStdString()
                     << "): what differs is in the digest alone.";
    return failure << "Against the output of the last match: " << where << ".";
  }
  if (entryPinned) {
    const std::string where = Locate(out(), entry->digests);
    if (where.empty())
      return failure << "The digests beside the test (" << digestsPath.toStdString()
                     << ") agree with the output by blocks and fields: what differs is in the digest alone.";
    return failure << "Against the digests beside the test (" << digestsPath.toStdString() << "): " << where << ".";
  }
  return failure << "Neither an output of a match is kept at " << path.toStdString() << " nor digests of the pinned "
                 << "output beside the test (" << digestsPath.toStdString() << unreadable << ").";
}

}  // namespace pinned
