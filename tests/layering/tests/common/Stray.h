// A shared fixture no library holds: refused, whatever it includes.
#include "low/Low.h"
