/*
 * Holds the Configurator's shared state in one function-local instance, built on the first State()
 * call and so usable even before main; the setters each write one field of it.
 */
#include "configurator/ConfiguratorState.h"

#include "storage/StorageState.h"

namespace configurator {

ConfiguratorState& State() {
  static ConfiguratorState state;
  return state;
}

void ReturnTo(const QString& window) { State().ReturnForm = window; }
void ForgetReturnForm() { State().ReturnForm.clear(); }
void SetCompanyName(const QString& name) { State().CompanyName = name; }
void SetCustSearchBy(const QString& by) { State().CustSearchBy = by; }
void SetItemSearchBy(const QString& by) { State().ItemSearchBy = by; }
void BeginFormLoading() { State().FormLoading = true; }
void EndFormLoading() { State().FormLoading = false; }
void BeginUnattendedFromMain() { State().UAFromMain = true; }
void EndUnattendedFromMain() { State().UAFromMain = false; }

namespace {
// Initialising this constant registers the reset at program start. The reset assigns in place, so
// references from State() stay valid.
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace configurator
