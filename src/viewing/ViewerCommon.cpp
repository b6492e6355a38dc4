#include "ViewerCommon.h"

#include <QPainter>
#include <QPolygonF>

#include "forms/Forms.h"
#include "platform/ResStrings.h"
#include "platform/Screen.h"
#include "storage/Messages.h"
#include "storage/ModuleVars.h"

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

QString ViewerHelpTopic(bool grid) {
  using namespace basCommon;
  const struct {
    std::initializer_list<qint16*> flags;
    const char* topic;
    bool gridOnly;
  } topics[] = {
      {{&TblPayments}, "Payments.htm", false},
      {{&TblPrinter}, "Printers.htm", false},
      {{&TblStax}, "Sales_Tax.htm", false},
      {{&TblCust, &TblItem}, "Master_Tables.htm", false},
      {{&TblOrHdrAudt, &TblOrLinAudt}, "Auditing_Sales_Orders.htm", false},
      {{&TblHHTotals}, "VIEW_TOTALS_Screen.htm", false},
      {{&TblBarIn}, "Scanning_Bar_Codes.htm", false},
      {{&TblPRN}, "Printing_Sales_Orders.htm", false},
      {{&TblPCTotals}, "Processing_Upload.htm", true},
      {{&TblRestore}, "Restoring_PC_Tables_from_Backup_.htm", true},
      {{&TblCompany, &TblLinks, &TblSetup}, "Change_the_Setup_Tables_to_Match_Your_Company._.htm", false},
      {{&TblOrHdr, &TblOrLin}, "Transaction_Tables.htm", false},
  };
  for (const auto& t : topics) {
    if (t.gridOnly && !grid) continue;
    for (qint16* f : t.flags)
      if (IsSet(*f)) return QLatin1String(t.topic);
  }
  return QStringLiteral("INTRODUCTION.htm");
}

void ShowOpenFailure(const QString& path, const QString& why) {
  basCommon::ShowMessage(LoadResString(34090) + QStringLiteral("\n") + path +
                             (why.isEmpty() ? QString() : QStringLiteral("\n") + why),
                         basCommon::MsgIcon::Exclamation);
}

}  // namespace viewing
