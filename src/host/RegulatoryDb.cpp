#include "host/RegulatoryDb.h"

#include "host/StateFile.h"

#include <QLocale>

namespace RegulatoryDb {

namespace {

constexpr quint32 magic = 0x52474442; // "RGDB"
constexpr quint32 version = 20;
constexpr qsizetype headerBytes = 8;
constexpr qsizetype countryBytes = 4;
// A collection starts with its length, its number of rules and its DFS region.
constexpr qsizetype collectionHeadBytes = 3;
// A rule holds at least its length, flags, EIRP, start, end and bandwidth.
constexpr qsizetype ruleBytes = 16;

enum RuleFlag : quint8 {
    NoOfdm = 1 << 0,
    NoOutdoor = 1 << 1,
    Dfs = 1 << 2,
    NoIR = 1 << 3,
    AutoBandwidth = 1 << 4,
};

// Big-endian reads; the caller has checked that the bytes are there.
quint8 u8(const QByteArray &image, qsizetype at)
{
    return quint8(image.at(at));
}

quint16 u16(const QByteArray &image, qsizetype at)
{
    return quint16((quint16(u8(image, at)) << 8) | u8(image, at + 1));
}

quint32 u32(const QByteArray &image, qsizetype at)
{
    return (quint32(u16(image, at)) << 16) | u16(image, at + 2);
}

// Whether `length` bytes from `offset` lie inside the image.
bool inside(const QByteArray &image, qsizetype offset, qsizetype length)
{
    return offset >= 0 && length >= 0 && offset <= image.size() && length <= image.size() - offset;
}

// The rule at `offset`, when it lies inside the image and is long enough.
bool readRule(const QByteArray &image, qsizetype offset, Rule *rule)
{
    if (!inside(image, offset, 1))
        return false;
    const qsizetype length = u8(image, offset);
    if (length < ruleBytes || !inside(image, offset, length))
        return false;
    const quint8 flags = u8(image, offset + 1);
    rule->noOfdm = flags & NoOfdm;
    rule->noOutdoor = flags & NoOutdoor;
    rule->dfs = flags & Dfs;
    rule->noIR = flags & NoIR;
    rule->autoBandwidth = flags & AutoBandwidth;
    rule->maxEirpMbm = u16(image, offset + 2);
    rule->startKHz = u32(image, offset + 4);
    rule->endKHz = u32(image, offset + 8);
    rule->maxBandwidthKHz = u32(image, offset + 12);
    // Anything after the bandwidth (CAC time, WMM limits) is not needed here.
    return true;
}

// The collection at `offset`; false when it does not lie inside the image.
bool readCollection(const QByteArray &image, qsizetype offset, Country *country)
{
    // Offset 0 is the header, never a collection.
    if (offset < headerBytes || !inside(image, offset, collectionHeadBytes))
        return false;
    const qsizetype length = u8(image, offset);
    const int ruleCount = u8(image, offset + 1);
    if (length < collectionHeadBytes)
        return false;
    country->dfsRegion = u8(image, offset + 2);
    const qsizetype pointers = offset + ((length + 1) & ~qsizetype(1));
    if (!inside(image, pointers, qsizetype(ruleCount) * 2))
        return false;
    for (int i = 0; i < ruleCount; ++i) {
        Rule rule;
        if (readRule(image, qsizetype(u16(image, pointers + 2 * i)) * 4, &rule))
            country->rules.append(rule);
    }
    return true;
}

} // namespace

QList<Country> parse(const QByteArray &image)
{
    if (!inside(image, 0, headerBytes) || u32(image, 0) != magic || u32(image, 4) != version)
        return {};
    QList<Country> countries;
    for (qsizetype at = headerBytes;; at += countryBytes) {
        // A list that runs to the end of the image without its end mark is
        // cut short: what follows it cannot be told from countries.
        if (!inside(image, at, countryBytes))
            return {};
        if (image.at(at) == '\0' && image.at(at + 1) == '\0')
            break;
        Country country;
        country.alpha2 = QString::fromLatin1(image.constData() + at, 2);
        if (readCollection(image, qsizetype(u16(image, at + 2)) * 4, &country))
            countries.append(country);
    }
    return countries;
}

const QList<Country> &installed()
{
    static const QList<Country> countries = [] {
        QByteArray image;
        // One byte more than the bound tells a file that is too large (and so
        // no database) from one that just fits.
        if (StateFile::readFile(databasePath, maxDatabaseBytes + 1, &image, StateFile::Links::Follow)
                != StateFile::Status::Ok
            || image.size() > maxDatabaseBytes)
            return QList<Country>();
        return parse(image);
    }();
    return countries;
}

bool isAlpha2(const QString &code)
{
    return code.size() == 2 && code.at(0) >= QLatin1Char('A') && code.at(0) <= QLatin1Char('Z')
        && code.at(1) >= QLatin1Char('A') && code.at(1) <= QLatin1Char('Z');
}

QStringList countryCodes(const QList<Country> &countries)
{
    QStringList result;
    for (const Country &country : countries) {
        if (isAlpha2(country.alpha2) && !result.contains(country.alpha2))
            result.append(country.alpha2);
    }
    return result.isEmpty() ? localeCodes() : result;
}

QStringList localeCodes()
{
    QStringList result;
    for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
        const QString code = QLocale::territoryToCode(QLocale::Territory(t));
        if (isAlpha2(code) && !result.contains(code))
            result.append(code);
    }
    result.sort();
    return result;
}

const Country *find(const QList<Country> &countries, const QString &alpha2)
{
    for (const Country &country : countries) {
        if (country.alpha2 == alpha2)
            return &country;
    }
    return nullptr;
}

} // namespace RegulatoryDb
