#include "configurator/ConfiguratorState.h"

#include "storage/StorageState.h"

namespace basCommon {

QString ReturnForm;
QString CompanyName;
qint16 FormLoading = 0;
QString CustSearchBy;
QString ItemSearchBy;
qint16 QCOnLoad = 0;
qint16 UAFromMain = 0;

void ResetConfiguratorState() {
  ReturnForm = QString();
  CompanyName = QString();
  FormLoading = 0;
  CustSearchBy = QString();
  ItemSearchBy = QString();
  QCOnLoad = 0;
  UAFromMain = 0;
}

namespace {
const bool kResetRegistered = RegisterStateReset(&ResetConfiguratorState);
}  // namespace

}  // namespace basCommon
