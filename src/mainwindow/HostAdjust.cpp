#include "mainwindow/HostAdjust.h"
