// A shared fixture of the upper floor includes both floors and the lower
// shared fixtures freely.
#include "high/Service.h"
#include "low/Low.h"
#include "LowShared.h"
