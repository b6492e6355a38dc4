/*
 * Turns an export layout into the lines of a template file and reads such a file back. Save writes
 * the fixed lines first and the entries after them; both readers know a line by the key it begins
 * with and take what matches no key as an entry. ReadItems returns a list for the window to apply,
 * while ReadForQuickButton fills settings in place, which ToRunSettings then makes into those of a
 * run. The keys are resource strings, so a changed text no longer matches templates already saved.
 */
#include "ExportTemplate.h"

#include <QDir>
#include <QFile>
#include <optional>

#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/ResStrings.h"
#include "storage/TextFile.h"

namespace exporttemplate {

namespace {

const QString kExtension = QStringLiteral(".xor");

// Looks only at as many characters as the key has; whatever follows is left to the caller. An
// entry that begins with a key is therefore taken for that key's line.
bool KeyIs(const QString& line, const QString& key) {
  return line.left(key.size()).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// The switch value behind a key: 0, 1 or 2 for the window.
bool WindowValue(const QString& line, int at, int* value) {
  // A line that ends with its key has no value: with the four characters of "HDR=", at is 4 and
  // the line needs at least five.
  if (line.size() <= at) return false;
  const QChar c = line[at];
  if (c < QLatin1Char('0') || c > QLatin1Char('2')) return false;
  *value = c.digitValue();
  return true;
}

// The delimiter a line names, if it names one: "CSV Quotes" is asked for
// before "CSV", which it begins with.
std::optional<exportrun::Delimiter> DelimiterOf(const QString& line) {
  using exportrun::Delimiter;
  if (KeyIs(line, LoadResString(11005))) return Delimiter::CsvQuotes;
  if (KeyIs(line, LoadResString(11006))) return Delimiter::Csv;
  if (KeyIs(line, LoadResString(11007))) return Delimiter::Tab;
  return std::nullopt;
}

// The reverse of DelimiterOf, on the same three strings, so that a saved delimiter line reads back
// as the same delimiter.
QString WordOf(exportrun::Delimiter d) {
  using exportrun::Delimiter;
  return LoadResString(d == Delimiter::CsvQuotes ? 11005 : d == Delimiter::Csv ? 11006 : 11007);
}

// Any digit for the QuickButton export: "0" false, the others true.
bool QuickButtonValue(const QString& line, int at, bool* value) {
  // A grayed box saved as "2" counts as true here, since a run knows only on and off.
  if (line.size() <= at || !line[at].isDigit()) return false;
  *value = line[at] != QLatin1Char('0');
  return true;
}

}  // namespace

// The folder and the name are joined as they are, so folder must end with its separator.
QString PathOf(const QString& folder, const QString& name) {
  if (!files::IsValidTypedName(name)) return QString();
  return files::Find(folder + name + kExtension);
}

SaveResult Save(const QString& folder, const QString& name, const Layout& layout, QString* error) {
  if (name.isEmpty()) return SaveResult::NoName;
  if (layout.entries.isEmpty()) return SaveResult::NoEntries;
  const QString path = PathOf(folder, name);
  if (path.isEmpty()) return SaveResult::InvalidName;
  // The file name line must stay first, because ReadForQuickButton refuses a template that begins
  // with another. Each switch number follows its key without a blank, since the readers take the
  // character right at the key's length.
  QStringList lines{LoadResString(11004) + layout.fileName,
                    WordOf(layout.delimiter),
                    LoadResString(11084) + QString::number(layout.sort),
                    LoadResString(11087) + QString::number(layout.blankLine),
                    LoadResString(11085) + QString::number(layout.qualityCheck),
                    LoadResString(11008) + QString::number(layout.heading)};
  lines += layout.entries;
  if (!textfile::WriteLines(path, lines)) {
    // The caller gets the path that could not be written, not the cause.
    if (error) *error = path;
    return SaveResult::Failed;
  }
  return SaveResult::Saved;
}

QStringList List(const QString& folder) { return files::ListTypedNames(folder, kExtension); }

bool Remove(const QString& folder, const QString& name) {
  const QString path = PathOf(folder, name);
  return !path.isEmpty() && files::Exists(path) && QFile::remove(path);
}

QString FileNamePart(const QString& value) {
  // "C:\OUT\ORDERS.CSV" has its last "\" at 6 and gives "ORDERS.CSV". A "/" counts only when there
  // is no "\": "A\B/C.CSV" gives "B/C.CSV".
  qsizetype cut = value.lastIndexOf(QLatin1Char('\\'));
  if (cut < 0) cut = value.lastIndexOf(QLatin1Char('/'));
  if (cut < 0 || cut == value.size() - 1) return value;
  return value.mid(cut + 1);
}

bool ReadItems(const QString& path, QList<Item>* items, bool* opened) {
  items->clear();
  QStringList lines;
  *opened = !path.isEmpty() && textfile::ReadLines(path, &lines);
  if (!*opened) return false;
  const QString fileKey = LoadResString(11004), hdr = LoadResString(11008), blank = LoadResString(11087),
                sort = LoadResString(11084), qc = LoadResString(11085);
  for (const QString& line : lines) {
    Item it;
    if (KeyIs(line, fileKey)) {
      it.kind = Item::FileName;
      it.text = FileNamePart(line.mid(fileKey.size()).trimmed());
    } else if (const std::optional<exportrun::Delimiter> d = DelimiterOf(line)) {
      it.kind = Item::Delimiter;
      it.delimiter = *d;
    } else {
      // The table holds references to the key strings above, which outlive it.
      const struct {
        const QString& key;
        Item::Kind kind;
      } switches[] = {{hdr, Item::Heading}, {blank, Item::BlankLine}, {sort, Item::Sort}, {qc, Item::QualityCheck}};
      bool matched = false;
      for (const auto& sw : switches) {
        if (!KeyIs(line, sw.key)) continue;
        matched = true;
        it.kind = sw.kind;
        // Returns before the append, so a line such as "Sort Orders3" leaves no item.
        if (!WindowValue(line, int(sw.key.size()), &it.value)) return false;
        break;
      }
      if (!matched) {
        it.kind = Item::Entry;
        // The entry keeps its blanks and case, as the line stands.
        it.text = line;
      }
    }
    items->append(it);
  }
  return true;
}

bool ReadForQuickButton(const QString& path, QuickButtonSettings* s, bool* firstLine) {
  if (firstLine) *firstLine = false;
  QStringList lines;
  if (path.isEmpty() || !textfile::ReadLines(path, &lines)) return false;
  const QString fileKey = LoadResString(44040);
  if (lines.isEmpty() || lines[0].left(9).trimmed().compare(fileKey, Qt::CaseInsensitive) != 0) return false;
  if (firstLine) *firstLine = true;
  const QString hdr = LoadResString(44044), filter = LoadResString(44045), blank = LoadResString(11087),
                sort = LoadResString(11084), qc = LoadResString(11085);
  // Cleared only once the first line has passed, so a refused file leaves the settings untouched.
  // Entries would otherwise add up over two reads; the other fields are simply overwritten.
  s->entries.clear();
  // The first line goes through the loop again, which takes the file name from it. When a key
  // occurs twice, the later line wins.
  for (const QString& line : lines) {
    if (KeyIs(line, fileKey)) {
      s->fileName = FileNamePart(line.mid(fileKey.size()).trimmed());
    } else if (const std::optional<exportrun::Delimiter> d = DelimiterOf(line)) {
      s->delimiter = *d;
    } else if (KeyIs(line, hdr)) {
      if (!QuickButtonValue(line, int(hdr.size()), &s->addHeadings)) return false;
    } else if (KeyIs(line, filter)) {
      s->filterName = line.mid(filter.size()).trimmed();
    } else if (KeyIs(line, blank)) {
      if (!QuickButtonValue(line, int(blank.size()), &s->addBlankLine)) return false;
    } else if (KeyIs(line, sort)) {
      if (!QuickButtonValue(line, int(sort.size()), &s->sortOrders)) return false;
    } else if (KeyIs(line, qc)) {
      if (!QuickButtonValue(line, int(qc.size()), &s->qualityCheck)) return false;
    } else {
      s->entries << line;
    }
  }
  return true;
}

bool ToRunSettings(const QuickButtonSettings& q, const QString& dataOut, exportrun::Settings* r) {
  r->delimiter = q.delimiter;
  r->entries = q.entries;
  r->heading = q.addHeadings;
  r->sort = q.sortOrders;
  r->qualityCheck = q.qualityCheck;
  r->blankLines = q.addBlankLine;
  r->filterName = q.filterName;
  // Needs the delimiter set above, which picks the extension: "ORDERS" becomes "ORDERS.txt" under
  // TAB, else "ORDERS.csv". On false the other settings are already filled in.
  return exportrun::ExportFileFor(dataOut, q.fileName, r->delimiter, &r->filePath);
}

}  // namespace exporttemplate
