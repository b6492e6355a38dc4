// A shared fixture of the lower floor: a floor above (through the source
// tree and through a path of the shared folder) and an upper floor's
// shared fixture refused.
#include "high/Service.h"
#include "../../src/high/frmHigh.h"
#include "HighShared.h"

// Includes that pass: its own floor, a shared fixture of its floor.
#include "low/Low.h"
#include "SharedFixture.h"
