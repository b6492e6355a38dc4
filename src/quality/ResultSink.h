#pragma once
// Where the checks write their result rows: the results grid of the Quality
// Check window, eight cells a row (severity, group, problem, issue,
// correction shown; table path or process key, targets, field hidden), and
// its print grid. The results window implements ResultSink; ResultModel is
// the plain model the checks use until then and that tests read.
//
// The checks reach "the" results window through ResultsWindow(); a window
// that wants the rows installs itself with SetResultsWindow.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace quality {

// Cell text formats: word-wrapped at the top left, or plain.
constexpr int kWordBreak = 16;
constexpr int kPlain = 0;

struct ResultColumn {
  QString key;
  QString header;
  int widthPixels = 0;  // 0: the grid's default width
  bool visible = true;
};

// The hidden print grid: row 0 the headers, columns from 0, sizes in twips.
struct PrintGrid {
  int cols = 0;
  int rows = 0;
  QList<int> colWidth;   // twips, one a column
  QList<int> rowHeight;  // twips, one a row; row 0 keeps 0 (the default)
  QList<QStringList> text;
  QList<QList<int>> cellSetting;  // the per-cell setting given on copying
};

class ResultSink {
 public:
  virtual ~ResultSink() = default;

  // Loads the window unseen; loading a loaded window does nothing.
  virtual void Load() = 0;
  // Shows it modeless.
  virtual void Show() = 0;
  // Unloads it; its rows, columns and print grid are gone.
  virtual void Unload() = 0;
  virtual bool IsLoaded() const = 0;

  virtual int Cols() const = 0;
  virtual void AddColumn(const ResultColumn& column) = 0;
  virtual ResultColumn Column(int column) const = 0;  // from 1
  virtual int Rows() const = 0;
  // Rows beyond n are cut; new rows are empty.
  virtual void SetRows(int n) = 0;
  virtual void SetCell(int row, int column, const QString& text, int format) = 0;
  virtual QString Cell(int row, int column) const = 0;
  virtual void SetRedraw(bool on) = 0;
  // Fits row's height to its wrapped text; the height in pixels.
  virtual void FitRowHeight(int row) = 0;
  virtual int RowHeightPixels(int row) const = 0;

  virtual PrintGrid& FGPrint() = 0;
};

class ResultModel : public ResultSink {
 public:
  void Load() override;
  void Show() override;
  void Unload() override;
  bool IsLoaded() const override { return loaded_; }
  bool IsShown() const { return shown_; }

  int Cols() const override { return int(columns_.size()); }
  void AddColumn(const ResultColumn& column) override;
  ResultColumn Column(int column) const override { return columns_.value(column - 1); }
  int Rows() const override { return int(rows_.size()); }
  void SetRows(int n) override;
  void SetCell(int row, int column, const QString& text, int format) override;
  QString Cell(int row, int column) const override;
  int Format(int row, int column) const;
  void SetRedraw(bool on) override { redraw_ = on; }
  bool Redraw() const { return redraw_; }
  void FitRowHeight(int row) override;
  int RowHeightPixels(int row) const override;

  PrintGrid& FGPrint() override { return print_; }

  // A row's eight cells.
  QStringList Row(int row) const;

 private:
  struct Line {
    std::array<QString, 8> text;
    std::array<int, 8> format{};
    int height = 0;
  };
  bool loaded_ = false, shown_ = false, redraw_ = true;
  QList<ResultColumn> columns_;
  QList<Line> rows_;
  PrintGrid print_;
};

// The results window the checks write into (by default a ResultModel of
// the program's own).
ResultSink& ResultsWindow();
// Installs the provider of the results window; an empty one restores the
// default model.
void SetResultsWindow(std::function<ResultSink*()> provider);

// The eight columns of the results grid, keys "1" to "8".
QList<ResultColumn> ResultColumnSet();

}  // namespace quality
