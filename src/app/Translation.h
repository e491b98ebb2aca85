#pragma once

#include <QString>

class QTranslator;

// Which of the compiled-in catalogues shows the program's texts.
namespace Translation {

// Catalogue name for `Programm/Language`: 0 follows the system locale
// ("app_" + locale name), 1 is English, 3 Russian, any other value Chinese.
QString catalogueName(int language, const QString &localeName);

// Loads the catalogue of `language` into `translator` and installs it; with
// no catalogue the source texts show.
void installCatalogue(QTranslator *translator, int language);

} // namespace Translation
