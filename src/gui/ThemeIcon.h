#pragma once

#include <QIcon>
#include <QString>

// The desktop theme's icon of that name, or the program's own picture
// ":/pic/icons/<name>.png" when the theme has none.
QIcon themeIcon(const QString &name);
