/*
 * Supplies country codes and their names in the interface language. Codes come from RegulatoryDb;
 * names come from QLocale, from iso-codes' JSON list and from gettext catalogues that MoCatalogue
 * decodes from raw bytes. name() reads those files on first need and keeps the results in a cache
 * shared under a mutex, and list() calls it once per code before sorting. A file that can't be
 * read or parsed yields empty data, so the lookup falls back to an English name or to the code
 * itself.
 */
#include "config/Countries.h"

#include "host/StateFile.h"
#include "settings/Settings.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

constexpr quint32 moMagic = 0x950412de;
// Magic, revision, number of messages, offsets of the two tables.
constexpr qsizetype moHeaderBytes = 20;

// Does no range check of its own: the caller must have made sure that four bytes lie at `at`.
quint32 readU32(const QByteArray &bytes, qsizetype at, bool bigEndian)
{
    // The step through quint8 matters where char is signed: the byte 0x95 would otherwise widen to
    // 0xffffff95 and spoil the bits of the other three.
    const auto b = [&](qsizetype i) { return quint32(quint8(bytes.at(at + i))); };
    return bigEndian ? (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3)
                     : (b(3) << 24) | (b(2) << 16) | (b(1) << 8) | b(0);
}

bool inside(const QByteArray &bytes, qint64 offset, qint64 length)
{
    // Compares with the space left after `offset` and does not add the two numbers, so large
    // values can't overflow. With 100 bytes, offset 90 and length 10 pass, length 11 fails.
    return offset >= 0 && length >= 0 && offset <= bytes.size() && length <= bytes.size() - offset;
}

// The string of table entry `index` (length, then offset), up to its first
// NUL; false when the entry points outside the file.
bool tableString(const QByteArray &bytes, qint64 table, qint64 index, bool bigEndian, QByteArray *text)
{
    // Each entry is two 32-bit numbers, so entry 3 starts 24 bytes into the table. The entry
    // itself is read unchecked; parse() has already tested that the whole table is inside the
    // file.
    const qint64 entry = table + 8 * index;
    const qint64 length = readU32(bytes, entry, bigEndian);
    const qint64 offset = readU32(bytes, entry + 4, bigEndian);
    if (!inside(bytes, offset, length))
        return false;
    *text = bytes.mid(offset, length);
    // A NUL separates the plural forms of a message, so cutting there leaves the first form for
    // both the key and the translation.
    const qsizetype nul = text->indexOf('\0');
    if (nul >= 0)
        text->truncate(nul);
    return true;
}

bool isAlpha2(const QString &code)
{
    return RegulatoryDb::isAlpha2(code);
}

QByteArray readData(const QString &path)
{
    QByteArray content;
    // One byte over the bound tells a file that is too large from one that fits.
    if (StateFile::readFile(path, Countries::maxDataBytes + 1, &content, StateFile::Links::Follow)
            != StateFile::Status::Ok
        || content.size() > Countries::maxDataBytes)
        return {};
    return content;
}

// The empty result for any other language tells name() to use English names and open no catalogue.
QString catalogueLocale(const QString &language)
{
    if (language == QLatin1String("ru"))
        return QStringLiteral("ru");
    if (language == QLatin1String("zh"))
        return QStringLiteral("zh_CN");
    return {};
}

} // namespace

MoCatalogue MoCatalogue::parse(const QByteArray &bytes)
{
    MoCatalogue catalogue;
    if (!inside(bytes, 0, moHeaderBytes))
        return catalogue;
    bool bigEndian = false;
    // The magic number shows the byte order: if it only matches when read big-endian, every later
    // number is read that way too.
    if (readU32(bytes, 0, false) != moMagic) {
        if (readU32(bytes, 0, true) != moMagic)
            return catalogue;
        bigEndian = true;
    }
    // Major revisions 0 and 1 share the tables read here.
    if ((readU32(bytes, 4, bigEndian) >> 16) > 1)
        return catalogue;
    // Held in 64 bits so that 8 * count can't overflow even for the largest 32-bit count.
    const qint64 count = readU32(bytes, 8, bigEndian);
    const qint64 originals = readU32(bytes, 12, bigEndian);
    const qint64 translations = readU32(bytes, 16, bigEndian);
    if (!inside(bytes, originals, 8 * count) || !inside(bytes, translations, 8 * count))
        return catalogue;
    for (qint64 i = 0; i < count; ++i) {
        QByteArray original;
        QByteArray translation;
        if (!tableString(bytes, originals, i, bigEndian, &original)
            || !tableString(bytes, translations, i, bigEndian, &translation) || original.isEmpty()
            || translation.isEmpty())
            continue;
        catalogue.m_messages.insert(original, QString::fromUtf8(translation));
    }
    // Set only after the header and both tables have passed, so each early return above hands back
    // an invalid, empty catalogue. Skipped messages don't make it invalid.
    catalogue.m_valid = true;
    return catalogue;
}

QString MoCatalogue::translate(const QString &original) const
{
    return m_messages.value(original.toUtf8());
}

namespace Countries {

QStringList codesOf(const QList<RegulatoryDb::Country> &countries)
{
    return RegulatoryDb::countryCodes(countries);
}

QStringList localeCodes()
{
    return RegulatoryDb::localeCodes();
}

QStringList codes()
{
    return codesOf(RegulatoryDb::installed());
}

QString normalise(const QString &code)
{
    const QString result = code.trimmed().toUpper();
    // Compared after trimming and capitalising, so " uk " also becomes "GB".
    return result == QLatin1String("UK") ? QStringLiteral("GB") : result;
}

QString interfaceLanguage(int languageSetting, const QString &systemLocaleName)
{
    switch (languageSetting) {
    case 0:
        // The catalogue "app_<locale name>" is found through its language's
        // catalogue ("app_ru_RU" through "app_ru").
        for (const char *language : {"en", "ru", "zh"}) {
            const QLatin1String code(language);
            // The underscore keeps a longer language code that merely begins with the same letters
            // from matching. "ru_RU" gives "ru"; "de_DE" matches none and falls through to the
            // source language.
            if (systemLocaleName == code || systemLocaleName.startsWith(code + QLatin1Char('_')))
                return code;
        }
        return QStringLiteral("ru");
    case 1:
        return QStringLiteral("en");
    case 3:
        return QStringLiteral("ru");
    default:
        return QStringLiteral("zh");
    }
}

QString currentLanguage()
{
    // Being static, it is computed once; a language setting changed later shows only after a
    // restart.
    static const QString language = interfaceLanguage(
        SettingsStore(Settings::mainStorePath).integer(Settings::Key::Language, Settings::Default::Language),
        QLocale::system().name());
    return language;
}

QHash<QString, IsoName> parseIsoCodes(const QByteArray &json)
{
    QHash<QString, IsoName> result;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that isn't JSON, or lacks this key, turns into an empty array here, so the loop doesn't
    // run and the result is empty.
    const QJsonArray entries = document.object().value(QLatin1String("3166-1")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString code = entry.value(QLatin1String("alpha_2")).toString();
        IsoName names;
        names.name = entry.value(QLatin1String("name")).toString();
        names.commonName = entry.value(QLatin1String("common_name")).toString();
        if (isAlpha2(code) && !names.name.isEmpty())
            result.insert(code, names);
    }
    return result;
}

QString localeName(const QString &code)
{
    if (!isAlpha2(code))
        return {};
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    if (territory == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToString(territory);
}

QString translatedName(const QString &code, const QHash<QString, IsoName> &iso, const MoCatalogue &catalogue)
{
    const auto entry = iso.constFind(code);
    if (entry == iso.constEnd()) {
        const QString english = localeName(code);
        return english.isEmpty() ? code : english;
    }
    // The common name is tried first, but an untranslated one doesn't end the search: a translated
    // official name is preferred to an English common name.
    if (!entry->commonName.isEmpty()) {
        const QString common = catalogue.translate(entry->commonName);
        if (!common.isEmpty())
            return common;
    }
    const QString translated = catalogue.translate(entry->name);
    if (!translated.isEmpty())
        return translated;
    return entry->commonName.isEmpty() ? entry->name : entry->commonName;
}

namespace {

struct NameData {
    bool isoRead = false;
    QHash<QString, IsoName> iso;
    QHash<QString, MoCatalogue> catalogues; // by catalogue locale
};

} // namespace

QString name(const QString &code, const QString &language)
{
    static QMutex mutex;
    static NameData data;
    const QString locale = catalogueLocale(language);
    // Held until the function returns, because `catalogue` below points into the shared hash and
    // an insertion by another thread could invalidate it.
    QMutexLocker lock(&mutex);
    if (!data.isoRead) {
        data.iso = parseIsoCodes(readData(isoCodesPath));
        // Set even when the file could not be read, so a missing list is not tried again for every
        // country.
        data.isoRead = true;
    }
    if (locale.isEmpty()) {
        const QString english = localeName(code);
        if (!english.isEmpty())
            return english;
        // iso-codes' English names, without a catalogue.
        return translatedName(code, data.iso, MoCatalogue());
    }
    auto catalogue = data.catalogues.find(locale);
    if (catalogue == data.catalogues.end()) {
        const QString path = QStringLiteral("/usr/share/locale/%1/LC_MESSAGES/%2.mo").arg(locale, isoCodesDomain);
        // An invalid catalogue is stored as well, which keeps list() from reopening a missing file
        // for each code.
        catalogue = data.catalogues.insert(locale, MoCatalogue::parse(readData(path)));
    }
    return translatedName(code, data.iso, *catalogue);
}

QList<QPair<QString, QString>> list(const QString &language)
{
    QList<QPair<QString, QString>> result;
    const QStringList all = codes();
    for (const QString &code : all)
        result.append({code, name(code, language)});
    QCollator collator{QLocale(language)};
    std::stable_sort(result.begin(), result.end(), [&](const auto &a, const auto &b) {
        const int order = collator.compare(a.second, b.second);
        // Names that compare equal are ordered by code, so the list comes out the same each time.
        return order != 0 ? order < 0 : a.first < b.first;
    });
    return result;
}

QString proposed(const QLocale &system, const QStringList &codes)
{
    const QString code = QLocale::territoryToCode(system.territory());
    // A system territory that the given list lacks is not proposed, even if its code is well
    // formed.
    return isAlpha2(code) && codes.contains(code) ? code : QStringLiteral("RU");
}

} // namespace Countries
