#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The wireless regulatory database as the kernel loads it
// (/lib/firmware/regulatory.db, from the wireless-regdb package): for each
// country, the frequency ranges in which a radio may send and on what terms.
namespace RegulatoryDb {

inline const QString databasePath = QStringLiteral("/lib/firmware/regulatory.db");
// The file is a few kilobytes; anything much larger is not one.
inline constexpr qint64 maxDatabaseBytes = 1024 * 1024;

struct Rule {
    quint32 startKHz = 0;
    quint32 endKHz = 0;
    quint32 maxBandwidthKHz = 0;
    int maxEirpMbm = 0; // 100 * dBm
    bool noOfdm = false;
    bool noOutdoor = false;
    bool dfs = false;           // radar detection required
    bool noIR = false;          // no initiating radiation
    bool autoBandwidth = false; // bandwidth may span adjacent rules
};

struct Country {
    QString alpha2; // "GB", "US", "00" for the world
    int dfsRegion = 0;
    QList<Rule> rules;
};

// The countries of a database image, in the file's order. Empty when the
// image is not one (wrong magic or version) or its country list has no end
// mark; a country whose collection lies outside the image is left out, and
// so is a rule that is too short or runs past the end.
QList<Country> parse(const QByteArray &image);

// parse() of the installed database, read once per run: bounded, through
// links (a fixed system path, which Debian makes a link to the alternative
// in force), nothing but a regular file; empty when there is none or it is
// larger than maxDatabaseBytes.
const QList<Country> &installed();

// Two ASCII capital letters: the form of a country's code (the world
// domain "00" is none).
bool isAlpha2(const QString &code);
// The codes a user may choose from: the alpha-2 codes of `countries`, in
// their order, each once. When there are none (no database installed):
// localeCodes(), a wider list than the kernel's (the kernel treats an
// unknown code as the world domain).
QStringList countryCodes(const QList<Country> &countries);
// The two-letter territory codes QLocale knows, sorted.
QStringList localeCodes();

// The first country of `alpha2` (exactly, as in "GB") in `countries`, or nullptr.
const Country *find(const QList<Country> &countries, const QString &alpha2);

} // namespace RegulatoryDb
