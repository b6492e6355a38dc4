// A test of the upper floor includes its own and the lower one freely.
#include "high/frmHigh.h"
#include "low/Low.h"
#include "HighFixture.h"
