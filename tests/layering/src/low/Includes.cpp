// Upward includes, each refused: plain, window headers (in quotes, in angle
// brackets, by a relative path, spaced, through the folder's own path).
#include "high/Service.h"
#include "high/frmHigh.h"
#include <high/frmHighAngle.h>
#include "../high/frmHighRelative.h"
  #  include   "high/frmHighSpaced.h"
#include "low/../high/frmHighDotted.h"

// Includes that pass: the folder's own window headers (by its path, beside
// the file, bare), another library's, one outside src/, one in a comment.
#include "low/frmLow.h"
#include "./frmLowHere.h"
#include "frmLowBare.h"
#include <QtWidgets/QWidget>
// #include "high/frmHighCommented.h"
#include "../../outside/frmOutside.h"
