/*
 * Holds the one registered view, not owned; Unregister ignores a view that another has since
 * replaced.
 */
#include "hhstatus/MainStatusView.h"

namespace mainstatus {

namespace {

View*& Current() {
  static View* view = nullptr;
  return view;
}

}  // namespace

void Register(View* view) { Current() = view; }

void Unregister(View* view) {
  if (Current() == view) Current() = nullptr;
}

View* Registered() { return Current(); }

}  // namespace mainstatus
