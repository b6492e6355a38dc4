// The grid viewer's loaders: the generic grid of one column per field, the
// fixed column sets of customers, items and sales tax, the PC totals under
// their two heading rows, and the hidden print settings grid.
#include <QFontMetricsF>
#include <cstring>

#include "forms/FormUtils.h"
#include "forms/frmProgress.h"
#include "runtime/Blanks.h"
#include "runtime/ByteKernels.h"
#include "runtime/ResStrings.h"
#include "runtime/VB.h"
#include "platform/vbalGrid.h"
#include "storage/Trace.h"
#include "storage/Utilities.h"
#include "viewing/ViewerCommon.h"
#include "viewing/frmViewGrid.h"

using namespace basCommon;

namespace {

constexpr qint32 kButtonFace = qint32(0x8000000F);
constexpr qint32 kButtonText = qint32(0x80000012);

constexpr basCommon::FormTrace Trace{"frmViewGrid"};

void SetProgressMax(int max) {
  if (frmProgress* p = forms::Find<frmProgress>()) {
    p->SetValue(0);
    p->SetMaximum(max);
  }
}

void StepProgress() {
  if (frmProgress* p = forms::Find<frmProgress>()) p->Step();
}

// "0.00" and "0.00000" of a trimmed field text: blank stays blank, a text
// that is not a number is shown unchanged.
QString Formatted(const QString& text, int decimals) {
  if (text.isEmpty() || !vb::IsNumeric(text)) return text;
  return vb::FormatFixed(vb::Val(text), decimals);
}

// The rows of the open table, read as the grid shows them: column 1 the
// record number on the button colours, then one field per column, trimmed
// (and formatted to a fixed count of decimals where a column asks). The
// fields are looked up once, when the table is the one the grid shows.
class TableRows : public vbalGrid::RowSource {
 public:
  struct Field {
    QVariant field;     // its number or name
    int decimals = -1;  // -1: the trimmed text as it stands
    bool right = false;
  };
  TableRows(DBFEdit& table, QList<Field> fields) : table_(table), fields_(std::move(fields)) {
    for (const Field& f : fields_) numbers_.append(table_.FieldOf(f.field));
  }

  QString Text(int row, int column) override {
    if (column == 1) return QString::number(row);
    if (column < 2 || column - 2 >= fields_.size()) return QString();
    if (table_.RecordNumber() != row) table_.Go(row);
    QString text = Trimmed(numbers_.at(column - 2));
    const int decimals = fields_.at(column - 2).decimals;
    if (decimals >= 0) return Formatted(text, decimals);
    return text;
  }
  // A plain field's bytes are read for a run of records at once, each
  // record's trimmed as Trimmed does; a field with bytes that do not read
  // as Latin-1, or a run that cannot be read so, goes a record at a time.
  void Texts(int column, const int* rows, int count, gridsort::TextSink& sink) override {
    const int k = column >= 2 && column - 2 < fields_.size() && fields_.at(column - 2).decimals < 0
                      ? numbers_.at(column - 2)
                      : 0;
    const int width = k > 0 ? table_.FieldWidth(k) : 0;
    if (width <= 0) return vbalGrid::RowSource::Texts(column, rows, count, sink);
    constexpr int kSpan = 4096;  // records a read spans at most
    for (int i = 0; i < count;) {
      const int from = rows[i];
      int j = i + 1;
      while (j < count && rows[j] - from < kSpan) ++j;
      const int span = rows[j - 1] - from + 1;
      bytes_.resize(qsizetype(span) * width);
      const bool clean = table_.LastError().isEmpty();
      if (!table_.ReadFieldBytes(k, from, span, bytes_.data())) {
        if (clean) table_.ClearError();  // the records' own reads tell
        for (; i < j; ++i) sink.Add(Text(rows[i], column));
        continue;
      }
      for (; i < j; ++i) {
        const char* p = bytes_.constData() + qsizetype(rows[i] - from) * width;
        qsizetype lo = 0, hi = width;
        if (!TrimLatin1(p, &lo, &hi)) {
          sink.Add(Text(rows[i], column));
          continue;
        }
        sink.AddLatin1(QLatin1StringView(p + lo, hi - lo));
      }
    }
  }
  int TextAlign(int column) const override {
    return column >= 2 && column - 2 < fields_.size() && fields_[column - 2].right ? vbalGrid::DT_RIGHT
                                                                                  : vbalGrid::DT_LEFT;
  }
  qint32 BackColor(int column) const override { return column == 1 ? kButtonFace : -1; }
  qint32 ForeColor(int column) const override { return column == 1 ? kButtonText : -1; }

 private:
  // Field k of the current record, trimmed. Bytes that read as Latin-1 (none
  // of 0x80 to 0x9F) are trimmed before they are decoded, of the bytes that
  // decode to white space; the rest take the general road.
  QString Trimmed(int k) {
    if (k <= 0) return QString();
    const QByteArrayView b = table_.FieldBytes(k);
    qsizetype from = 0, to = b.size();
    if (!TrimLatin1(b.data(), &from, &to)) return table_.GetData(k).toString().trimmed();
    return QString::fromLatin1(b.data() + from, to - from);
  }
  // The bytes p[*from .. *to) less the white space at either end; false,
  // with nothing changed, when a byte is one of 0x80 to 0x9F (which do not
  // read as Latin-1). The walk over the cells of 100 000 sorted customers
  // takes 553 M instructions this way against 1 284 M by the general road,
  // their sort 155 M against 370 M (bench/ViewingBench, callgrind).
  static bool TrimLatin1(const char* p, qsizetype* from, qsizetype* to) {
    unsigned windows = 0;
    for (qsizetype i = *from; i < *to; ++i) windows |= unsigned((static_cast<unsigned char>(p[i]) & 0xE0) == 0x80);
    if (windows) return false;
    bytekernels::Trim(p, from, to, blanks::IsWhiteByte);
    return true;
  }

  DBFEdit& table_;
  QList<Field> fields_;
  QList<int> numbers_;  // each field's number, 0 when the table has none such
  QByteArray bytes_;    // one field of a run of records
};

// The grid reads the open table's records as it shows them.
void ShowRows(vbalGrid* g, DBFEdit& table, QList<TableRows::Field> fields) {
  const int records = table.NoRecords;
  SetProgressMax(records + 1);
  table.Go(-1);
  g->SetRowSource(std::make_shared<TableRows>(table, std::move(fields)), std::max(0, records));
}

void RowNumber(vbalGrid* g, int row, int number) {
  g->SetCellText(row, 1, number);
  g->SetCellBackColor(row, 1, kButtonFace);
  g->SetCellForeColor(row, 1, kButtonText);
}

}  // namespace

struct frmViewGrid::FixedColumn {
  const char* header;
  const char* field;
  int decimals;  // -1: the trimmed text as it stands
};

bool frmViewGrid::OpenTable(const QString& sPath) {
  table_.FileClose();
  if (table_.FileOpen(sPath)) return true;
  const QString why = table_.LastError();
  EndLoad();
  viewing::ShowOpenFailure(sPath, why);
  return false;
}

void frmViewGrid::BeginLoad() {
  SetHourglass(11);
  if (frmProgress* p = forms::Load<frmProgress>()) p->Show(Form::Modeless);
  Pause(0.2);
}

void frmViewGrid::EndLoad() {
  FG1->SetRedraw(true);
  forms::Unload(QString::fromLatin1(frmProgress::kName));
  SetHourglass(0);
}

void frmViewGrid::AddRowNumberColumn() {
  FG1->AddColumn(QStringLiteral("1"), QString(), vbalGrid::AlignRight, -1, -1, true, true);
  FG1->SetColumnTag(1, QStringLiteral("N"));
}

// Each column fits its contents, then is widened to its header's width in
// points plus 36 when that is more.
void frmViewGrid::FitColumns() {
  const QFontMetricsF fm(font());
  const double toPoints = 72.0 / qMax(1, logicalDpiX());
  for (int c = 1; c <= FG1->Columns(); ++c) {
    FG1->AutoWidthColumn(c);
    const double width = fm.horizontalAdvance(FG1->ColumnHeader(c)) * toPoints;
    if (width + 36 > FG1->ColumnWidth(c)) FG1->SetColumnWidth(c, qRound(width + 36));
  }
}

bool frmViewGrid::DisplayData(const QString& sPath) {
  Trace("DisplayData");
  BeginLoad();
  if (!OpenTable(sPath)) return false;
  FG1->Clear(true);
  FG1->SetRedraw(false);
  AddRowNumberColumn();
  const int fields = table_.NoFields() - (request_.Is(forms::Table::Cust) ? 1 : 0);
  for (int k = 1; k <= fields; ++k) {
    QString name = viewing::CutFieldName(table_.FieldName(k));
    const QString header = GetFriendlyFieldName(name);
    const QString type = table_.GetFieldType(k);
    const bool numeric = type.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    FG1->AddColumn(QString::number(k + 1), header, numeric ? vbalGrid::AlignRight : vbalGrid::AlignLeft);
    FG1->SetColumnTag(k + 1, type);
  }
  QList<TableRows::Field> shown;
  for (int k = 1; k <= fields; ++k) shown.append({k, -1, FG1->ColumnAlign(k + 1) == vbalGrid::AlignRight});
  ShowRows(FG1, table_, std::move(shown));
  FitColumns();
  EndLoad();
  return true;
}

bool frmViewGrid::DisplayFixed(const char* procedure, const QString& sPath, const FixedColumn* columns, int count) {
  Trace(procedure);
  BeginLoad();
  if (!OpenTable(sPath)) return false;
  FG1->SetRedraw(false);
  AddRowNumberColumn();
  for (int i = 0; i < count; ++i)
    FG1->AddColumn(QString::number(FG1->Columns() + 1), QLatin1String(columns[i].header),
                   columns[i].decimals >= 0 ? vbalGrid::AlignRight : vbalGrid::AlignLeft);
  QList<TableRows::Field> shown;
  for (int i = 0; i < count; ++i)
    shown.append({QString::fromLatin1(columns[i].field), columns[i].decimals, columns[i].decimals >= 0});
  ShowRows(FG1, table_, std::move(shown));
  FitColumns();
  EndLoad();
  return true;
}

bool frmViewGrid::DisplayCustData(const QString& sPath) {
  static const FixedColumn columns[] = {
      {"Code", "C_CODE", -1},         {"Contact Name", "C_CONTACT", -1},  {"Company", "C_NAME", -1},
      {"Phone", "C_PHONE", -1},       {"Address 1", "C_ADDRESS1", -1},    {"Address 2", "C_ADDRESS2", -1},
      {"City", "C_CITY", -1},         {"State", "C_STATE", -1},           {"Zip", "C_ZIP", -1},
      {"Payment Terms", "C_PAYTERMS", -1}, {"Ship Via", "C_SHIPVIA", -1}, {"Sales Tax Code", "C_STCODE", -1},
      {"Search Value", "C_SEARCH", -1}};
  return DisplayFixed("DisplayCustData", sPath, columns, 13);
}

bool frmViewGrid::DisplayItemData(const QString& sPath) {
  static const FixedColumn columns[] = {{"Code", "I_ITEMCODE", -1},     {"Barcode", "I_BARCODE", -1},
                                        {"Description", "I_DESC1", -1}, {"Price per UM", "I_PRICE", 2},
                                        {"Unit of Measure", "I_UM", -1}, {"Search Value", "I_SEARCH", -1}};
  return DisplayFixed("DisplayItemData", sPath, columns, 6);
}

bool frmViewGrid::DisplaySTaxData(const QString& sPath) {
  static const FixedColumn columns[] = {
      {"Code", "ST_CODE", -1}, {"Description", "ST_DESC", -1}, {"Rate", "ST_RATE", 5}};
  return DisplayFixed("DisplaySTaxData", sPath, columns, 3);
}

bool frmViewGrid::DisplayTotalsData(const QString& sPath) {
  Trace("DisplayTotalsData");
  BeginLoad();
  if (!OpenTable(sPath)) return false;
  FG1->Clear(true);
  FG1->SetRedraw(false);
  FG1->SetHeader(false);
  AddRowNumberColumn();
  // Columns 2 to 12 in the order they are shown; the tag and header
  // alignment follow what each column shows (the counts and dollar totals
  // sort as numbers and stand right-aligned).
  const struct {
    const char* field;
    bool number;
    int decimals;
    int row1;  // 0 blank, 1 opening bracket, 2 closing bracket, else a string id
    int row1Align;
    int row2;
  } cols[] = {{"TP_EVENT", false, -1, 1, vbalGrid::DT_LEFT, 34041},
              {"TP_DATETIM", false, -1, 34035, vbalGrid::DT_RIGHT, 34042},
              {"TP_CURHEAD", true, -1, 0, vbalGrid::DT_CENTER, 34037},
              {"TP_CURLINE", true, -1, 0, vbalGrid::DT_CENTER, 34038},
              {"TP_CURDOL", true, 2, 2, vbalGrid::DT_RIGHT, 34039},
              {"TP_NUMHEAD", true, -1, 1, vbalGrid::DT_LEFT, 34037},
              {"TP_NUMLINE", true, -1, 34036, vbalGrid::DT_CENTER, 34038},
              {"TP_DOL_LIN", true, 2, 2, vbalGrid::DT_RIGHT, 34039},
              {"TP_HOTSYNC", false, -1, 1, vbalGrid::DT_LEFT, 34046},
              {"TP_MACHINE", false, -1, 34070, vbalGrid::DT_CENTER, 34040},
              {"TP_LSTONUM", false, -1, 2, vbalGrid::DT_RIGHT, 34047}};
  for (int i = 0; i < 11; ++i) {
    FG1->AddColumn(QString::number(i + 2), QString(), cols[i].number ? vbalGrid::AlignRight : vbalGrid::AlignLeft);
    FG1->SetColumnTag(i + 2, QLatin1String(cols[i].number ? "N" : "C"));
  }
  const int records = table_.NoRecords;
  if (records > 0) FG1->SetRows(records + 2);
  SetProgressMax(records + 1);
  if (FG1->Rows() >= 2) {
    const QString blank = QStringLiteral(" ");
    FG1->SetCellDetails(1, 1, blank, vbalGrid::DT_CENTER, kButtonFace, kButtonText);
    FG1->SetCellDetails(2, 1, blank, vbalGrid::DT_CENTER, kButtonFace, kButtonText);
    for (int i = 0; i < 11; ++i) {
      const int id = cols[i].row1;
      const QString text = id == 0   ? blank
                           : id == 1 ? QStringLiteral("|-----")
                           : id == 2 ? QStringLiteral("-----|")
                                     : LoadResString(id);
      FG1->SetCellDetails(1, i + 2, text, cols[i].row1Align, kButtonFace, kButtonText);
      FG1->SetCellDetails(2, i + 2, LoadResString(cols[i].row2), vbalGrid::DT_CENTER, kButtonFace, kButtonText);
    }
  }
  table_.Go(-1);
  for (int r = 1; r <= records; ++r) {
    const int g = r + 2;
    RowNumber(FG1, g, r);
    for (int i = 0; i < 11; ++i) {
      const QString text = table_.GetData(QLatin1String(cols[i].field)).toString().trimmed();
      FG1->SetCellText(g, i + 2, cols[i].decimals >= 0 ? Formatted(text, cols[i].decimals) : text);
      if (FG1->ColumnAlign(i + 2) == vbalGrid::AlignRight) FG1->SetCellTextAlign(g, i + 2, vbalGrid::DT_RIGHT);
    }
    table_.Go(-4);
    StepProgress();
  }
  FitColumns();
  EndLoad();
  return true;
}

bool frmViewGrid::DisplayPrint(const QString& sPath, HiddenGrid& grid) {
  DBFEdit& t = table_;
  t.FileClose();
  if (!t.FileOpen(sPath)) return false;
  const int fields = t.NoFields();
  for (int i = 1; i <= fields; ++i) grid.AddColumn(QString::number(i), viewing::CutFieldName(t.FieldName(i)));
  if (t.NoRecords > 0) grid.SetRows(t.NoRecords);
  t.Go(-1);
  for (int r = 1; r <= t.NoRecords; ++r) {
    for (int i = 1; i <= fields; ++i) grid.SetCellText(r, i, t.GetData(i).toString().trimmed());
    t.Go(-4);
  }
  t.FileClose();
  return true;
}
