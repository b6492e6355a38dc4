// A shared fixture of the lower floor that keeps to it.
#include "low/Low.h"
