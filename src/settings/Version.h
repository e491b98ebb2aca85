#pragma once

#include "BuildConfig.h"

#include <QString>

// The program's version; the main window stamps it into the settings.
inline const QString programVersion = QStringLiteral(AERISO_VERSION);
