/*
 * Registers the grid viewer window, and no other, for opening.
 */
#include "ViewingForms.h"

#include "viewing/frmViewGrid.h"

void RegisterViewingWindows() { RegisterViewGridWindow(); }
