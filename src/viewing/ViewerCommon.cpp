/*
 * Holds the small helpers the viewer windows share: placing a window, cleaning a field name,
 * choosing a help topic or editor from a table flag, and reporting a failed opening. They keep no
 * state, so they can be called in any order.
 */
#include "ViewerCommon.h"

#include <QPainter>
#include <QPolygonF>

#include "forms/Forms.h"
#include "runtime/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"

namespace viewing {

void PlaceViewer(Form* form) {
  const int sw = screen::Width(), sh = screen::Height();
  int left = (sw - form->Width()) / 2;
  // 0.8 / 2 puts two fifths of the free height above: on a screen 11520 twips high, a window of
  // 6720 leaves 4800 and opens at 1920.
  int top = int((sh - form->Height()) * 0.8 / 2);
  if (left + form->Width() > sw) left = sw - form->Width();
  // A window of 11200 on that screen would start at 128 and end at 11328, past the limit of 11280,
  // so it moves up to 80.
  if (top + form->Height() > sh - 240) top = sh - 240 - form->Height();
  form->Move(left, top);
}

QString CutFieldName(const QString& name) {
  const qsizetype nul = name.indexOf(QChar(0));
  // Whatever follows the first zero character is dropped, even if it is not zero; without one the
  // whole name is trimmed.
  return (nul < 0 ? name : name.left(nul)).trimmed();
}

QString ViewerHelpTopic(const forms::TableRequest& request, bool grid) {
  const struct {
    std::initializer_list<forms::Table> flags;
    const char* topic;
    bool gridOnly;
  } topics[] = {
      {{forms::Table::Payments}, "Payments.htm", false},
      {{forms::Table::Printer}, "Printers.htm", false},
      {{forms::Table::Stax}, "Sales_Tax.htm", false},
      {{forms::Table::Cust, forms::Table::Item}, "Master_Tables.htm", false},
      {{forms::Table::OrHdrAudt, forms::Table::OrLinAudt}, "Auditing_Sales_Orders.htm", false},
      {{forms::Table::HHTotals}, "VIEW_TOTALS_Screen.htm", false},
      {{forms::Table::BarIn}, "Scanning_Bar_Codes.htm", false},
      {{forms::Table::PRN}, "Printing_Sales_Orders.htm", false},
      {{forms::Table::PCTotals}, "Processing_Upload.htm", true},
      {{forms::Table::Restore}, "Restoring_PC_Tables_from_Backup_.htm", true},
      {{forms::Table::Company, forms::Table::Links, forms::Table::Setup}, "Change_the_Setup_Tables_to_Match_Your_Company._.htm", false},
      {{forms::Table::OrHdr, forms::Table::OrLin}, "Transaction_Tables.htm", false},
  };
  // The first row with a matching flag wins, so row order matters when a request answers to
  // several flags. Outside the grid viewer the gridOnly rows are skipped, and PCTotals alone ends
  // at the introduction.
  for (const auto& t : topics) {
    if (t.gridOnly && !grid) continue;
    for (forms::Table f : t.flags)
      if (request.Is(f)) return QLatin1String(t.topic);
  }
  return QStringLiteral("INTRODUCTION.htm");
}

std::optional<forms::WindowName<forms::TableRequest>> EditorOf(forms::Table table) {
  using forms::Table;
  const struct {
    Table table;
    forms::WindowName<forms::TableRequest> editor;
  } editors[] = {{Table::Cust, {"frmEditCust"}},   {Table::Item, {"frmEditItem"}}, {Table::Stax, {"frmEditSTax"}},
                 {Table::Company, {"frmCompany"}}, {Table::Links, {"frmChgLink"}}, {Table::Payments, {"frmPay"}},
                 {Table::Printer, {"frmPrinter"}}, {Table::Setup, {"frmChSetup"}}};
  for (const auto& e : editors)
    if (e.table == table) return e.editor;
  return std::nullopt;
}

void ShowOpenFailure(const QString& path, const QString& why) {
  basCommon::ShowMessage(LoadResString(34090) + QStringLiteral("\n") + path +
                             (why.isEmpty() ? QString() : QStringLiteral("\n") + why),
                         basCommon::MsgIcon::Exclamation);
}

}  // namespace viewing
