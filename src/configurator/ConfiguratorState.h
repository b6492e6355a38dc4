#pragma once
// What the Configurator, the quality-check gate and the results window keep
// between calls and share with the folders above: one struct, read through
// configurator::State(). The folders above change it only through the
// functions below, which say what the change means.
#include <QString>

namespace configurator {

struct ConfiguratorState {
  // The window that the quality-check results bring back when they close.
  QString ReturnForm;

  QString CompanyName;       // the main window's caption
  bool FormLoading = false;  // start-up runs another window's load step
  QString CustSearchBy;      // the setup table's search fields
  QString ItemSearchBy;

  // True while a Check All run unseen (the gate, the main window's Quality
  // Check) keeps its unseen Configurator: the results window's OK unloads it.
  bool QCOnLoad = false;
  // True while the unattended window opened from the main window runs to
  // its quality check.
  bool UAFromMain = false;
};

// The one instance; tests put it back with State() = {}.
ConfiguratorState& State();

// A guide page opens a check and wants to be brought back when the results
// close; a window that brought its page back forgets it.
void ReturnTo(const QString& window);
void ForgetReturnForm();

// The company name was read or edited: the main window's caption.
void SetCompanyName(const QString& name);

// The setup editor publishes the search fields it stores.
void SetCustSearchBy(const QString& by);
void SetItemSearchBy(const QString& by);

// Another window's load step runs inside the start-up, and is over.
void BeginFormLoading();
void EndFormLoading();

// The main window opens the unattended window, and that start is over.
void BeginUnattendedFromMain();
void EndUnattendedFromMain();

}  // namespace configurator
