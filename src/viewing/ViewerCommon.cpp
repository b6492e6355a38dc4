#include "ViewerCommon.h"

#include <QPainter>
#include <QPolygonF>

#include "forms/Forms.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"

namespace viewing {

void PlaceViewer(Form* form) {
  const int sw = screen::Width(), sh = screen::Height();
  int left = (sw - form->Width()) / 2;
  int top = int((sh - form->Height()) * 0.8 / 2);
  if (left + form->Width() > sw) left = sw - form->Width();
  if (top + form->Height() > sh - 240) top = sh - 240 - form->Height();
  form->Move(left, top);
}

QString CutFieldName(const QString& name) {
  const qsizetype nul = name.indexOf(QChar(0));
  return (nul < 0 ? name : name.left(nul)).trimmed();
}

QString ViewerHelpTopic(const forms::TableRequest& request, bool grid) {
  using R = forms::TableRequest;
  const struct {
    std::initializer_list<forms::TableFlag> flags;
    const char* topic;
    bool gridOnly;
  } topics[] = {
      {{&R::TblPayments}, "Payments.htm", false},
      {{&R::TblPrinter}, "Printers.htm", false},
      {{&R::TblStax}, "Sales_Tax.htm", false},
      {{&R::TblCust, &R::TblItem}, "Master_Tables.htm", false},
      {{&R::TblOrHdrAudt, &R::TblOrLinAudt}, "Auditing_Sales_Orders.htm", false},
      {{&R::TblHHTotals}, "VIEW_TOTALS_Screen.htm", false},
      {{&R::TblBarIn}, "Scanning_Bar_Codes.htm", false},
      {{&R::TblPRN}, "Printing_Sales_Orders.htm", false},
      {{&R::TblPCTotals}, "Processing_Upload.htm", true},
      {{&R::TblRestore}, "Restoring_PC_Tables_from_Backup_.htm", true},
      {{&R::TblCompany, &R::TblLinks, &R::TblSetup}, "Change_the_Setup_Tables_to_Match_Your_Company._.htm", false},
      {{&R::TblOrHdr, &R::TblOrLin}, "Transaction_Tables.htm", false},
  };
  for (const auto& t : topics) {
    if (t.gridOnly && !grid) continue;
    for (forms::TableFlag f : t.flags)
      if (request.*f) return QLatin1String(t.topic);
  }
  return QStringLiteral("INTRODUCTION.htm");
}

void ShowOpenFailure(const QString& path, const QString& why) {
  basCommon::ShowMessage(LoadResString(34090) + QStringLiteral("\n") + path +
                             (why.isEmpty() ? QString() : QStringLiteral("\n") + why),
                         basCommon::MsgIcon::Exclamation);
}

}  // namespace viewing
