#include "gui/ThemeIcon.h"

#include <QFile>

QIcon themeIcon(const QString &name)
{
    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull())
        return icon;
    const QString bundled = QStringLiteral(":/pic/icons/%1.png").arg(name);
    return QFile::exists(bundled) ? QIcon(bundled) : QIcon();
}
