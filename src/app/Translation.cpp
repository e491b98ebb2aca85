#include "app/Translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QTranslator>

namespace Translation {

QString catalogueName(int language, const QString &localeName)
{
    switch (language) {
    case 0:
        return QStringLiteral("app_") + localeName;
    case 1:
        return QStringLiteral("app_en");
    case 3:
        return QStringLiteral("app_ru");
    default:
        return QStringLiteral("app_zh");
    }
}

// The translator's own lookup tries "<name>.qm", then "<name>", then the name
// cut back at its last "_" or "." (so app_ru_RU finds app_ru.qm).
void installCatalogue(QTranslator *translator, int language)
{
    if (!translator->load(catalogueName(language, QLocale::system().name()), QStringLiteral(":/translate/")))
        qDebug().noquote() << "No catalogue for language" << language << "- showing source texts";
    QCoreApplication::installTranslator(translator);
}

} // namespace Translation
