#include "host/SafeFile.h"
