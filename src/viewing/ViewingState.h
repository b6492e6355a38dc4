#pragma once
// The grid reports' page state, kept between calls: one struct, read
// through viewing::State().
#include <QtGlobal>

namespace viewing {

// The grid reports' page state: the page being printed, the lines counted
// on it and the page length (also kept by the print settings editor).
struct ViewingState {
  qint16 PrintPageNo = 0;
  qint32 PrintLineCount = 0;
  qint16 LinesPerPage = 0;
};

// The one instance; tests put it back with State() = {}.
ViewingState& State();

}  // namespace viewing
