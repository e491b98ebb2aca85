#pragma once

#include <QString>

class QTranslator;

// Which of the compiled-in catalogues shows the program's texts, and which of
// the toolkit's installed catalogues shows its own (standard buttons, the
// file dialog) in the same language.
namespace Translation {

// Catalogue name for `Programm/Language`: 0 follows the system locale
// ("app_" + locale name), 1 is English, 3 Russian, any other value Chinese.
QString catalogueName(int language, const QString &localeName);

// The toolkit's catalogue that goes with catalogueName(): "qtbase_" and the
// language (the locale's name for 0, which the lookup cuts back as it does the
// program's). Every Chinese locale gets the simplified one, "qtbase_zh_CN",
// as the program's texts are in it ("app_zh"). Empty for the C locale.
QString qtCatalogueName(int language, const QString &localeName);

// The folder the toolkit's catalogues are installed in (Debian's
// qt6-translations-l10n puts them there).
QString qtCatalogueFolder();

// Loads the catalogue of `language` into `translator` and installs it; with
// no catalogue the source texts show. The toolkit's catalogue for the same
// language is installed with it, in a translator that `translator` owns (so it
// is removed when `translator` is destroyed); a missing one leaves the
// toolkit's texts in English.
void installCatalogue(QTranslator *translator, int language);

} // namespace Translation
