/*
 * Chooses translation catalogues by language number and installs them in the application. The two
 * name functions apply the same numbering, so the program's texts and the toolkit's stay in one
 * language. installCatalogue() ties both together: it loads the program's catalogue into the
 * caller's translator, then keeps a child translator for the toolkit's. It may be called again
 * with the same translator to change language.
 */
#include "app/Translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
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

QString qtCatalogueName(int language, const QString &localeName)
{
    const QString chinese = QStringLiteral("qtbase_zh_CN");
    switch (language) {
    case 0:
        if (localeName.isEmpty() || localeName == QLatin1String("C") || localeName == QLatin1String("POSIX"))
            return QString();
        // Tested before the general form below, so "zh_TW" gives "qtbase_zh_CN" and not
        // "qtbase_zh_TW".
        if (localeName == QLatin1String("zh") || localeName.startsWith(QLatin1String("zh_")))
            return chinese;
        return QStringLiteral("qtbase_") + localeName;
    case 1:
        return QStringLiteral("qtbase_en");
    case 3:
        return QStringLiteral("qtbase_ru");
    default:
        return chinese;
    }
}

QString qtCatalogueFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The translator's own lookup tries "<name>.qm", then "<name>", then the name
// cut back at its last "_" or "." (so app_ru_RU finds app_ru.qm).
void installCatalogue(QTranslator *translator, int language)
{
    const QString localeName = QLocale::system().name();
    if (!translator->load(catalogueName(language, localeName), QStringLiteral(":/translate/")))
        qDebug().noquote() << "No catalogue for language" << language << "- showing source texts";
    QCoreApplication::installTranslator(translator);

    // A translator installed again for another language keeps its one
    // companion for the toolkit's texts.
    auto *qtTranslator = translator->findChild<QTranslator *>(QString(), Qt::FindDirectChildrenOnly);
    const QString qtName = qtCatalogueName(language, localeName);
    if (qtName.isEmpty()) {
        // Deleting a translator also takes it out of the application, so no toolkit texts of an
        // earlier language stay behind. With no companion yet this deletes null, which does
        // nothing.
        delete qtTranslator;
        return;
    }
    if (!qtTranslator)
        qtTranslator = new QTranslator(translator);
    if (!qtTranslator->load(qtName, qtCatalogueFolder())) {
        qDebug().noquote() << "No catalogue" << qtName << "of the toolkit's own texts in" << qtCatalogueFolder()
                           << "- they show in English";
        delete qtTranslator;
        return;
    }
    // Translators installed later are searched first, so the toolkit's catalogue is asked before
    // the program's.
    QCoreApplication::installTranslator(qtTranslator);
}

} // namespace Translation
