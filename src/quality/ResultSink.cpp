/*
 * Holds the results grid in memory and decides which results window the checks write to. Callers
 * count rows and columns from 1, while the lists inside count from 0. A grid is filled in order:
 * load, add columns, set the number of rows, then write cells, because a cell outside the existing
 * rows or columns is dropped without a message. Unloading empties everything.
 */
#include "quality/ResultSink.h"

#include <algorithm>

#include "runtime/ResStrings.h"

namespace quality {
namespace {

// Row heights of the model: lines of about 6 pixels a character.
constexpr int kCharPixels = 6;
constexpr int kLinePixels = 13;
constexpr int kRowPadding = 4;

std::function<ResultSink*()>& Provider() {
  static std::function<ResultSink*()> provider;
  return provider;
}

}  // namespace

void ResultModel::Load() {
  // Show() also comes through here, so without this guard showing a loaded window would erase its
  // rows.
  if (loaded_) return;
  loaded_ = true;
  shown_ = false;
  redraw_ = true;
  columns_.clear();
  rows_.clear();
  print_ = {};
}

void ResultModel::Show() {
  Load();
  shown_ = true;
}

void ResultModel::Unload() {
  loaded_ = shown_ = false;
  redraw_ = true;
  columns_.clear();
  rows_.clear();
  print_ = {};
}

void ResultModel::AddColumn(const ResultColumn& column) { columns_.append(column); }

void ResultModel::SetRows(int n) {
  n = std::max(n, 0);
  if (n < rows_.size()) rows_.resize(n);
  while (rows_.size() < n) rows_.append(Line{});
}

void ResultModel::SetCell(int row, int column, const QString& text, int format) {
  // Writing needs a column that was added before; Cell() and Format() accept any column up to 8
  // and return the empty default for one never written.
  if (row < 1 || row > rows_.size() || column < 1 || column > std::min<qsizetype>(8, columns_.size())) return;
  rows_[row - 1].text[size_t(column - 1)] = text;
  rows_[row - 1].format[size_t(column - 1)] = format;
}

QString ResultModel::Cell(int row, int column) const {
  if (row < 1 || row > rows_.size() || column < 1 || column > 8) return {};
  return rows_[row - 1].text[size_t(column - 1)];
}

int ResultModel::Format(int row, int column) const {
  if (row < 1 || row > rows_.size() || column < 1 || column > 8) return 0;
  return rows_[row - 1].format[size_t(column - 1)];
}

void ResultModel::FitRowHeight(int row) {
  if (row < 1 || row > rows_.size()) return;
  int lines = 1;
  for (int c = 0; c < std::min<qsizetype>(8, columns_.size()); ++c) {
    if (!columns_[c].visible) continue;
    // A column 190 pixels wide holds (190 - 4) / 6 = 31 characters a line. The lower limit of 1
    // keeps a column of width 0 from causing a division by zero below.
    const int perLine = std::max(1, (columns_[c].widthPixels - kRowPadding) / kCharPixels);
    int n = 0;
    // Each part between line breaks is rounded up to whole lines: at 31 a line, 62 characters take
    // 2 lines and 63 take 3. An empty part still takes one.
    for (const QString& part : rows_[row - 1].text[size_t(c)].split(QLatin1Char('\n')))
      n += std::max<int>(1, int((part.size() + perLine - 1) / perLine));
    lines = std::max(lines, n);
  }
  // The tallest visible cell sets the height: three lines give 3 * 13 + 4 = 43 pixels.
  rows_[row - 1].height = lines * kLinePixels + kRowPadding;
}

int ResultModel::RowHeightPixels(int row) const {
  if (row < 1 || row > rows_.size()) return 0;
  // A stored height of 0 means the row was never fitted; it then counts as one line, 17 pixels.
  return rows_[row - 1].height ? rows_[row - 1].height : kLinePixels + kRowPadding;
}

QStringList ResultModel::Row(int row) const {
  QStringList out;
  for (int c = 1; c <= 8; ++c) out.append(Cell(row, c));
  return out;
}

ResultSink& ResultsWindow() {
  // The provider is asked on every call and may return null, in which case the built-in model is
  // used.
  if (Provider())
    if (ResultSink* s = Provider()()) return *s;
  static ResultModel model;
  return model;
}

void SetResultsWindow(std::function<ResultSink*()> provider) { Provider() = std::move(provider); }

QList<ResultColumn> ResultColumnSet() {
  return {{QStringLiteral("1"), LoadResString(50010), 80, true},  {QStringLiteral("2"), LoadResString(50011), 190, true},
          {QStringLiteral("3"), LoadResString(50012), 95, true},  {QStringLiteral("4"), LoadResString(50013), 190, true},
          {QStringLiteral("5"), LoadResString(50014), 192, true}, {QStringLiteral("6"), QString(), 0, false},
          {QStringLiteral("7"), QString(), 0, false},             {QStringLiteral("8"), QString(), 0, false}};
}

}  // namespace quality
