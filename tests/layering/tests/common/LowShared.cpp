// Its own header passes.
#include "LowShared.h"
