/*
 * Keeps the one MainWindowState, built on first use, and registers a reset that restores its
 * defaults in place.
 */
#include "mainwindow/MainWindowState.h"

#include "storage/StorageState.h"

namespace mainwindow {

MainWindowState& State() {
  static MainWindowState state;
  return state;
}

namespace {
const bool kResetRegistered = basCommon::RegisterStateReset([] { State() = {}; });
}  // namespace

}  // namespace mainwindow
