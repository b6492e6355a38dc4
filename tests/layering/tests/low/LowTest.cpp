// Includes refused in a test: a floor above (plain, through the folder's
// own path), another test folder's fixture, a shared fixture of a floor
// above.
#include "high/Service.h"
#include "low/../high/frmHigh.h"
#include "../high/HighFixture.h"
#include "HighShared.h"

// Includes that pass: its own floor, a shared fixture, its own fixture.
#include "low/Low.h"
#include "../common/SharedFixture.h"
#include "./LowFixture.h"
#include "ProgramFolder.h"
