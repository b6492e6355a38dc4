#pragma once
// The hand-shake of the quality checks, shared with the folders above: one
// struct, read through quality::State(). The folders above change it only
// through the functions below, which say what the change means.
#include <QtGlobal>

namespace quality {

// QCOnLoad, UAFromMain and ReturnForm, which the checks share with the
// Configurator, are in configurator/ConfiguratorState.h.
struct QualityState {
  // True while a series runs several checks into one result list.
  bool QCCheckAll = false;

  // True while a requester of the quality-check gate waits for the series.
  bool QCWaiting = false;

  // True once a "Fatal" row was written; cleared at the start of every series.
  bool QCFatalFound = false;
};

// The one instance; tests put it back with State() = {}.
QualityState& State();

// A requester of the gate starts waiting for the series' verdict.
void BeginGateWait();
// The requester has its answer, or no series will give one.
void EndGateWait();
// The "Fatal" verdict was read: the next requester starts clean.
void ClearFatal();

}  // namespace quality
