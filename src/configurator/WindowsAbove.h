#pragma once
// The windows above this folder that the Configurator's windows open: each
// named once, with the request it takes, since this folder cannot include
// them (forms::WindowName).
#include "forms/Forms.h"
#include "forms/OptionsRequest.h"
#include "forms/TableRequest.h"
#include "forms/TemplateRequest.h"

namespace configurator {

// The record viewers and editors.
inline constexpr forms::WindowName<forms::TableRequest> kGridViewer{"frmViewGrid"};
inline constexpr forms::WindowName<forms::TableRequest> kCompanyEditor{"frmCompany"};
inline constexpr forms::WindowName<forms::TableRequest> kPrinterEditor{"frmPrinter"};
inline constexpr forms::WindowName<forms::TableRequest> kSalesTaxEditor{"frmEditSTax"};
inline constexpr forms::WindowName<forms::TableRequest> kCustomerEditor{"frmEditCust"};
inline constexpr forms::WindowName<forms::TableRequest> kItemEditor{"frmEditItem"};
// The handheld's download and clear choosers and the PC setup.
inline constexpr forms::WindowName<forms::TemplateRequest> kDownloadChooser{"frmTableSelectDL"};
inline constexpr forms::WindowName<forms::TemplateRequest> kClearChooser{"frmTableSelectCL"};
inline constexpr forms::WindowName<forms::OptionsRequest> kPCSetup{"frmOptions"};
// The guide pages that open a configurator window and come back after it.
inline constexpr forms::WindowName<void> kQuickStart3{"frmQuickStart3"};
inline constexpr forms::WindowName<void> kQuickStart4{"frmQuickStart4"};

}  // namespace configurator
