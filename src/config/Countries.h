#pragma once

#include "host/RegulatoryDb.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringList>

// A compiled gettext catalogue (.mo file): the translations of one text
// domain into one language. Read from its bytes alone, without the process's
// locale: the program's language need not be the locale's. Every offset and
// length in the file is checked against its size, so any bytes are safe.
class MoCatalogue
{
public:
    MoCatalogue() = default;

    // The catalogue in `bytes`, written in either byte order. Not valid when
    // the bytes are not a catalogue (wrong magic, an unknown major revision,
    // a header or table that runs past the end). A message whose text lies
    // outside the file is left out; so is the catalogue's own header entry
    // (the empty original) and a message without translation. Texts are
    // taken as UTF-8, the character set every iso-codes catalogue uses.
    static MoCatalogue parse(const QByteArray &bytes);

    bool isValid() const { return m_valid; }
    // How many translated messages it holds.
    qsizetype size() const { return m_messages.size(); }
    // The translation of `original` (the singular one for a message with
    // plural forms), or an empty string when it has none.
    QString translate(const QString &original) const;

private:
    QHash<QByteArray, QString> m_messages;
    bool m_valid = false;
};

// The countries a user may choose for the access point's regulatory domain,
// and their names in the program's language.
namespace Countries {

// iso-codes' list of ISO 3166-1 countries and its gettext domain.
inline const QString isoCodesPath = QStringLiteral("/usr/share/iso-codes/json/iso_3166-1.json");
inline const QString isoCodesDomain = QStringLiteral("iso_3166-1");
// Both files are some tens of kilobytes.
inline constexpr qint64 maxDataBytes = 4 * 1024 * 1024;

// The alpha-2 codes the kernel's regulatory database knows, in its order,
// without the world domain "00" and anything that is not two ASCII capital
// letters. When no database is installed: every two-letter territory code
// QLocale knows, sorted (a wider list than the kernel's; the kernel treats an
// unknown code as the world domain).
QStringList codes();
// The same choice from a given database; the fallback when it is empty.
QStringList codesOf(const QList<RegulatoryDb::Country> &countries);
// The two-letter territory codes QLocale knows, sorted.
QStringList localeCodes();

// `code` trimmed and in capitals; "UK" becomes "GB" (ISO 3166 has no "UK",
// and the kernel knows the United Kingdom as "GB"). Nothing else changes.
QString normalise(const QString &code);

// The language of the program's interface, "en", "ru" or "zh", for the
// `Programm/Language` setting and the system locale's name ("ru_RU"). It
// follows the catalogue the start-up installs: 1 English, 3 Russian, 0 the
// system locale's language when there is a catalogue for it, any other value
// Chinese. With no catalogue the interface shows its source texts, which are
// Russian.
QString interfaceLanguage(int languageSetting, const QString &systemLocaleName);
// interfaceLanguage() of the main settings store and the system locale, taken
// at the first call: the catalogue, too, is chosen once per run.
QString currentLanguage();

// An iso-codes entry's English names: the official short one and, for some
// countries, the one in common use ("Iran, Islamic Republic of", "Iran").
struct IsoName {
    QString name;
    QString commonName;
};
// The entries of iso-codes' iso_3166-1.json by alpha-2 code; empty when the
// text is not such a list. Entries without a two-letter code or a name are
// left out.
QHash<QString, IsoName> parseIsoCodes(const QByteArray &json);

// The name of `code` from iso-codes' English names and a catalogue of their
// translations: the translation of the common name when there is one, else
// of the name, else the English name itself (common name first); for a code
// iso-codes lacks, QLocale's English name, and the code itself when QLocale
// does not know it either.
QString translatedName(const QString &code, const QHash<QString, IsoName> &iso, const MoCatalogue &catalogue);
// QLocale's English name of the territory `code`, or an empty string.
QString localeName(const QString &code);

// The country's name in `language` ("en", "ru", "zh"): English from QLocale
// (iso-codes' name, then the code, for one QLocale does not know); Russian
// and Chinese from iso-codes' catalogues (/usr/share/locale/ru and zh_CN),
// read once per run. Another language gets the English name.
QString name(const QString &code, const QString &language);

// (code, name) of every code of codes(), sorted by name as `language` sorts.
QList<QPair<QString, QString>> list(const QString &language);

// The system locale's territory when `codes` holds it, else "RU".
QString proposed(const QLocale &system, const QStringList &codes);

} // namespace Countries
