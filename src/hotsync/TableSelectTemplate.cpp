#include "TableSelectTemplate.h"

#include <QFile>
#include <QSaveFile>

#include "platform/Ansi.h"

namespace TableSelectTemplate {

int LineValue(const QString& line, const QString& caption) {
  if (caption.isEmpty() || !line.startsWith(caption, Qt::CaseInsensitive)) return -1;
  qsizetype end = line.size();
  while (end > 0 && line[end - 1] == QLatin1Char(' ')) --end;
  if (end == 0) return 0;
  const QChar last = line[end - 1];
  return (last >= QLatin1Char('0') && last <= QLatin1Char('9')) ? last.unicode() - '0' : 0;
}

QStringList SplitLines(const QByteArray& bytes) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.append(ansi::Decode(bytes.constData() + start, int(i - start)));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(ansi::Decode(bytes.constData() + start, int(n - start)));
  return lines;
}

bool ReadLines(const QString& path, QStringList* lines) {
  lines->clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  *lines = SplitLines(bytes);
  return true;
}

ApplyResult ApplyLines(const QStringList& lines, const QStringList& captions, QList<int>* values) {
  for (const QString& line : lines) {
    for (qsizetype g = 0; g < captions.size() && g < values->size(); ++g) {
      const int v = LineValue(line, captions[g]);
      if (v < 0) continue;
      if (v > 2) return ApplyResult::BadValue;
      (*values)[g] = v;
    }
  }
  return ApplyResult::Done;
}

QByteArray Format(const QStringList& captions, const QList<int>& values) {
  QByteArray out;
  for (qsizetype g = 0; g < captions.size(); ++g) {
    out += ansi::Encode(captions[g]);
    out += '=';
    out += QByteArray::number(g < values.size() ? values[g] : 0);
    out += "\r\n";
  }
  return out;
}

bool Write(const QString& path, const QStringList& captions, const QList<int>& values,
           QString* error) {
  QSaveFile f(path);
  const QByteArray bytes = Format(captions, values);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

}  // namespace TableSelectTemplate
