#include "host/UndoRecord.h"
