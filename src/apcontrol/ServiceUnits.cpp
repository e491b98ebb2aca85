#include "apcontrol/ServiceUnits.h"
