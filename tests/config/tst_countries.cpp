/*
 * Checks the Countries functions and the MoCatalogue reader, which supplies translations of
 * country names, with Qt Test. For the parsing and naming tests the input is made here: writeMo
 * builds a catalogue byte by byte, Mo::put32 can then damage single fields of it, and isoSample
 * and russianSample feed the name lookup. interfaceLanguage also loads the program's own
 * translation resources, and the slots starting with "installed" read the country data of the
 * machine, so both depend on what is present at run time. A slot ending in _data fills a table,
 * and the slot of the same name without that ending runs once for each row.
 */
#include "app/StartUp.h"
#include "config/Countries.h"

#include <QTest>
#include <QTranslator>

namespace {

// A gettext catalogue laid out as msgfmt writes it: the header (magic,
// revision, count, the offsets of the two tables, an empty hash table), the
// table of originals and the table of translations (length and offset of
// each string), then the strings, each followed by a NUL.
struct Mo {
    // The table offsets are kept beside the bytes so that a test can find and overwrite one field
    // of a finished catalogue. Entry i of a table starts 8 * i bytes after its offset, with the
    // length first and the string's offset 4 bytes later.
    QByteArray bytes;
    bool bigEndian = false;
    qsizetype originalsAt = 0;
    qsizetype translationsAt = 0;

    // Overwrites four bytes in place and never grows the array, so at + 4 must not exceed its
    // size. The byte order follows bigEndian, which has to be set before the first call.
    void put32(qsizetype at, quint32 v)
    {
        // The cast to char keeps the lowest byte of each shifted value. 0x950412de becomes de 12
        // 04 95 in little-endian order and 95 04 12 de in big-endian order.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
    }
};

// Messages are written in the order given, without sorting. Some callers pass them unsorted
// ("United Kingdom" before "Germany"), so a reader that did a binary search on the raw table could
// miss entries.
Mo writeMo(const QList<QPair<QByteArray, QByteArray>> &messages, bool bigEndian = false, quint32 revision = 0)
{
    Mo mo;
    mo.bigEndian = bigEndian;
    const qsizetype count = messages.size();
    mo.originalsAt = 28;
    mo.translationsAt = 28 + 8 * count;
    // The header takes 28 bytes and each message 8 bytes in each of the two tables. One message
    // gives originals at 28, translations at 36 and the first string at 44. The tables must have
    // their full size now, since put32 only overwrites and the strings are appended behind them.
    mo.bytes = QByteArray(28 + 16 * count, '\0');
    mo.put32(0, 0x950412de);
    mo.put32(4, revision);
    mo.put32(8, quint32(count));
    mo.put32(12, quint32(mo.originalsAt));
    mo.put32(16, quint32(mo.translationsAt));
    mo.put32(20, 0);
    // The hash table has no entries, so its offset just names the end of the two tables, which is
    // also where the strings will begin.
    mo.put32(24, quint32(mo.bytes.size()));
    for (qsizetype i = 0; i < count; ++i) {
        mo.put32(mo.originalsAt + 8 * i, quint32(messages[i].first.size()));
        // The current size is the offset of the string about to be appended, so this must come
        // before the append. For a single "United Kingdom" the entry holds length 14 and offset
        // 44; with the NUL, which the length leaves out, the next string starts at 59.
        mo.put32(mo.originalsAt + 8 * i + 4, quint32(mo.bytes.size()));
        mo.bytes.append(messages[i].first).append('\0');
    }
    for (qsizetype i = 0; i < count; ++i) {
        // Lengths count UTF-8 bytes, not characters: britainRu has 23 characters but takes 45
        // bytes.
        mo.put32(mo.translationsAt + 8 * i, quint32(messages[i].second.size()));
        mo.put32(mo.translationsAt + 8 * i + 4, quint32(mo.bytes.size()));
        mo.bytes.append(messages[i].second).append('\0');
    }
    return mo;
}

// Goes in as the translation of the empty original, which is where gettext keeps a catalogue's
// metadata.
const QByteArray header = "Project-Id-Version: iso_3166-1\nContent-Type: text/plain; charset=UTF-8\n";
const QByteArray britain = "United Kingdom";
const QByteArray britainRu = "Соединённое Королевство";

// iso-codes' entries as iso_3166-1.json has them, and Russian translations
// as its catalogue has them (one common name left untranslated, as there).
QHash<QString, Countries::IsoName> isoSample()
{
    // The second string is the common name, left empty where the entry has none. Together with
    // russianSample the five entries cover the different ways a name can be found: GB and DE have
    // only a name, the others have both.
    return {
        {QStringLiteral("GB"), {QStringLiteral("United Kingdom"), QString()}},
        {QStringLiteral("IR"), {QStringLiteral("Iran, Islamic Republic of"), QStringLiteral("Iran")}},
        {QStringLiteral("TW"), {QStringLiteral("Taiwan, Province of China"), QStringLiteral("Taiwan")}},
        {QStringLiteral("BO"), {QStringLiteral("Bolivia, Plurinational State of"), QStringLiteral("Bolivia")}},
        {QStringLiteral("DE"), {QStringLiteral("Germany"), QString()}},
    };
}

MoCatalogue russianSample()
{
    // What is left out matters as much as what is in. "Iran" is missing although its long name is
    // there, both names of Taiwan are there so that the preferred one shows, and Bolivia and
    // Germany are missing altogether.
    return MoCatalogue::parse(writeMo({{"", header},
                                       {britain, britainRu},
                                       {"Iran, Islamic Republic of", "Иран"},
                                       {"Taiwan", "Тайвань"},
                                       {"Taiwan, Province of China", "Китайская провинция Тайвань"}})
                                  .bytes);
}

} // namespace

class TestCountries : public QObject
{
    Q_OBJECT

private slots:
    // Surrounding white space goes and letters become capitals before the code is compared with
    // UK, so "\tUk\n" ends as GB.
    void normalise_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("UK is GB") << "UK"
                                  << "GB";
        QTest::newRow("uk in small letters") << "uk"
                                             << "GB";
        QTest::newRow("spaces and small letters") << " gb "
                                                  << "GB";
        QTest::newRow("tab and line feed around uk") << "\tUk\n"
                                                     << "GB";
        QTest::newRow("RU stays") << "RU"
                                  << "RU";
        QTest::newRow("us") << "us"
                            << "US";
        QTest::newRow("world domain") << "00"
                                      << "00";
        QTest::newRow("empty") << ""
                               << "";
        // Only a code that is UK as a whole is replaced; one that merely starts with it is just
        // put in capitals.
        QTest::newRow("three letters starting with UK") << "ukr"
                                                        << "UKR";
        // White space inside the code is kept, so this does not turn into UK and then GB.
        QTest::newRow("U K with a space inside") << "U K"
                                                 << "U K";
    }
    void normalise()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(Countries::normalise(code), expected);
    }

    // Catalogues written in the test, well-formed and broken.
    void moCatalogue_data()
    {
        // The columns are the file, whether it is accepted, how many messages it keeps, and one
        // lookup with its result. An empty result means that no translation was found.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");

        const QString ru = QString::fromUtf8(britainRu);
        QTest::newRow("one entry, little-endian")
            << writeMo({{britain, britainRu}}).bytes << true << 1 << "United Kingdom" << ru;
        QTest::newRow("one entry, big-endian")
            << writeMo({{britain, britainRu}}, true).bytes << true << 1 << "United Kingdom" << ru;
        // Two entries are written but only one counts, and looking up the empty text must not
        // return the metadata.
        QTest::newRow("header entry is no message")
            << writeMo({{"", header}, {britain, britainRu}}).bytes << true << 1 << ""
            << "";
        QTest::newRow("untranslated text") << writeMo({{britain, britainRu}}).bytes << true << 1 << "Germany"
                                           << "";
        QTest::newRow("zero entries") << writeMo({}).bytes << true << 0 << "United Kingdom"
                                      << "";
        // The file is well-formed, but an entry with an empty translation is not kept, so the size
        // is 0 and the caller can fall back to another name.
        QTest::newRow("empty translation is none") << writeMo({{britain, ""}}).bytes << true << 0 << "United Kingdom"
                                                   << "";
        // The lengths are passed explicitly because a QByteArray made from a literal alone would
        // stop at the first NUL. "day\0days" is 3 + 1 + 4 = 8 bytes; the lookup uses just the part
        // before the first NUL on both sides.
        QTest::newRow("plural forms: the singular")
            << writeMo({{QByteArray("day\0days", 8), QByteArray("день\0дня\0дней", 25)}}).bytes << true << 1 << "day"
            << "день";
        // The upper 16 bits of the revision are the major number and the lower 16 the minor one,
        // so this is 1.0. Major revisions 0 and 1 are read, and the row with 2 further down is
        // refused.
        QTest::newRow("revision 1 reads alike")
            << writeMo({{britain, britainRu}}, false, 0x00010000).bytes << true << 1 << "United Kingdom" << ru;

        QTest::newRow("empty file") << QByteArray() << false << 0 << "United Kingdom"
                                    << "";
        // The magic, the revision, the count and the two table offsets take 5 * 4 = 20 bytes, so
        // 19 is one byte too few to read them.
        QTest::newRow("header cut short") << writeMo({}).bytes.left(19) << false << 0 << ""
                                          << "";
        {
            // No hash table, and both empty tables right after the header.
            Mo mo = writeMo({});
            // Both tables now start at 20 and hold nothing, so they end exactly at the end of the
            // shortened file, which is still within it.
            mo.put32(12, 20);
            mo.put32(16, 20);
            QTest::newRow("header of exactly 20 bytes") << mo.bytes.left(20) << true << 0 << ""
                                                        << "";
            // Here the offsets keep their value of 28 while the file ends at 20. The file is
            // refused even though there is no entry to read.
            QTest::newRow("empty tables past a 20-byte file") << writeMo({}).bytes.left(20) << false << 0 << ""
                                                              << "";
        }
        {
            QByteArray bytes = writeMo({{britain, britainRu}}).bytes;
            // In little-endian order the first byte of the magic is 0xde, so this changes its
            // lowest byte and the number matches in neither byte order.
            bytes[0] = char(0xdf);
            QTest::newRow("wrong magic") << bytes << false << 0 << "United Kingdom"
                                         << "";
        }
        QTest::newRow("major revision 2")
            << writeMo({{britain, britainRu}}, false, 0x00020000).bytes << false << 0 << "United Kingdom"
            << "";
        {
            Mo mo = writeMo({{britain, britainRu}});
            // The file is 105 bytes long, so the table starts at 101 and its single 8-byte entry
            // would end at 109. The start lies inside the file, so checking the start alone would
            // not catch this.
            mo.put32(12, quint32(mo.bytes.size() - 4));
            QTest::newRow("originals table past the end") << mo.bytes << false << 0 << "United Kingdom"
                                                          << "";
        }
        {
            Mo mo = writeMo({{britain, britainRu}}, true);
            // 0xfffffff8 plus the 8 bytes of one entry is 2^32, which wraps to 0 in 32-bit
            // arithmetic. The end of the table has to be computed in a wider type for this file to
            // be refused.
            mo.put32(16, 0xfffffff8);
            QTest::newRow("translations table far past the end") << mo.bytes << false << 0 << "United Kingdom"
                                                                 << "";
        }
        {
            Mo mo = writeMo({{britain, britainRu}});
            // Tables for this count would need more than 34 thousand million bytes each, so the
            // count has to be held against the file size before anything is reserved or looped
            // over.
            mo.put32(8, 0xffffffff);
            QTest::newRow("count far beyond the file") << mo.bytes << false << 0 << "United Kingdom"
                                                       << "";
        }
        {
            // The second original's offset past the end: only the first stays.
            Mo mo = writeMo({{britain, britainRu}, {"Germany", "Германия"}});
            // Skips 8 bytes to the second entry and 4 more past its length to its offset field.
            // Unlike a table out of range, which makes the whole file invalid, a bad string costs
            // only its own entry.
            mo.put32(mo.originalsAt + 8 + 4, quint32(mo.bytes.size() + 1));
            QTest::newRow("string offset past the end") << mo.bytes << true << 1 << "United Kingdom" << ru;
        }
        {
            Mo mo = writeMo({{britain, britainRu}, {"Germany", "Германия"}}, true);
            // Damages the length of the first translation and expects the second entry to survive,
            // so reading must go on after a bad one. As a signed 32-bit number this length would
            // be -1, which a plain upper limit would let through.
            mo.put32(mo.translationsAt, 0xffffffff);
            QTest::newRow("string length past the end") << mo.bytes << true << 1 << "Germany"
                                                        << "Германия";
        }
        {
            // A string that ends exactly at the end of the file, without its NUL.
            Mo mo = writeMo({{britain, britainRu}});
            // The last translation starts at 59 and is 45 bytes long, so it ends at 104, the new
            // size. The string is complete, and the limit is therefore its offset plus its length,
            // without the NUL.
            mo.bytes.chop(1);
            QTest::newRow("last string without its NUL") << mo.bytes << true << 1 << "United Kingdom" << ru;
        }
    }
    // The lookup is made on refused files too: translate must answer with an empty string there,
    // not rely on the caller having asked isValid first.
    void moCatalogue()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(int, size);
        QFETCH(QString, original);
        QFETCH(QString, translation);
        const MoCatalogue catalogue = MoCatalogue::parse(bytes);
        QCOMPARE(catalogue.isValid(), valid);
        // The column holds an int, and QCOMPARE wants both sides of the same type, hence the
        // conversion.
        QCOMPARE(catalogue.size(), qsizetype(size));
        QCOMPARE(catalogue.translate(original), translation);
    }

    // Every shorter piece of a catalogue reads without going past its end.
    void moEveryCutIsSafe()
    {
        // Germany comes last, so its translation is the final string of the file and is affected
        // by nearly all of the cuts.
        const QByteArray bytes = writeMo({{"", header}, {britain, britainRu}, {"Germany", "Германия"}}, true).bytes;
        for (qsizetype size = 0; size <= bytes.size(); ++size) {
            const MoCatalogue catalogue = MoCatalogue::parse(bytes.left(size));
            const QString translation = catalogue.translate(QStringLiteral("Germany"));
            // Either nothing or the whole name may come back; a shortened name would mean that a
            // string was clipped at the end of the file instead of being dropped.
            QVERIFY2(translation.isEmpty() || translation == QStringLiteral("Германия"), qPrintable(translation));
        }
        // Without this check the loop would also pass for a reader that finds nothing at any
        // length.
        QCOMPARE(MoCatalogue::parse(bytes).translate(QStringLiteral("Germany")), QStringLiteral("Германия"));
    }

    void parseIsoCodes()
    {
        // Only GB and IR are usable. The others lack a name, have digits for a code, lack alpha_2,
        // or are no object at all; each is skipped without spoiling its neighbours.
        const QByteArray json = R"({"3166-1": [
            {"alpha_2": "GB", "alpha_3": "GBR", "name": "United Kingdom", "numeric": "826",
             "official_name": "United Kingdom of Great Britain and Northern Ireland"},
            {"alpha_2": "IR", "alpha_3": "IRN", "common_name": "Iran", "name": "Iran, Islamic Republic of"},
            {"alpha_2": "XX"},
            {"alpha_2": "12", "name": "Digits"},
            {"alpha_3": "ZZZ", "name": "No alpha-2"},
            "not an object"
        ]})";
        const QHash<QString, Countries::IsoName> iso = Countries::parseIsoCodes(json);
        QCOMPARE(iso.keys().size(), 2);
        QCOMPARE(iso.value(QStringLiteral("GB")).name, QStringLiteral("United Kingdom"));
        // An absent common_name gives an empty string, and official_name does not take its place.
        QCOMPARE(iso.value(QStringLiteral("GB")).commonName, QString());
        QCOMPARE(iso.value(QStringLiteral("IR")).name, QStringLiteral("Iran, Islamic Republic of"));
        QCOMPARE(iso.value(QStringLiteral("IR")).commonName, QStringLiteral("Iran"));
        // JSON that breaks off, a top level that is an array, and empty input all give an empty
        // result, so callers need no separate error path.
        QVERIFY(Countries::parseIsoCodes("{\"3166-1\": [").isEmpty());
        QVERIFY(Countries::parseIsoCodes("[]").isEmpty());
        QVERIFY(Countries::parseIsoCodes(QByteArray()).isEmpty());
    }

    // The rows follow the order of preference: translated common name, translated name, English
    // common name, English name, QLocale's name, and at last the code itself. A result is
    // therefore never empty for these codes.
    void translatedName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name translated") << "GB" << QString::fromUtf8(britainRu);
        QTest::newRow("common name translated") << "TW"
                                                << "Тайвань";
        // "Iran" has no translation in the sample, so the translated long name wins over the
        // English common name.
        QTest::newRow("common name untranslated, name translated") << "IR"
                                                                   << "Иран";
        QTest::newRow("neither translated: English common name") << "BO"
                                                                 << "Bolivia";
        QTest::newRow("untranslated: English name") << "DE"
                                                    << "Germany";
        QTest::newRow("not in iso-codes: QLocale's name") << "XK"
                                                          << "Kosovo";
        QTest::newRow("known to neither: the code") << "AN"
                                                    << "AN";
        QTest::newRow("world domain") << "00"
                                      << "00";
    }
    void translatedName()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(Countries::translatedName(code, isoSample(), russianSample()), expected);
    }

    void codesOf()
    {
        QList<RegulatoryDb::Country> countries;
        // Of these eight, three remain, in the order of their first appearance. "00" and "G1"
        // contain digits, "gb" adds no entry of its own, the second GB is a repeat, and "\xc3\x9c"
        // is a single letter, Ü, although it takes two bytes in UTF-8.
        for (const char *code : {"00", "GB", "gb", "G1", "US", "GB", "\xc3\x9c", "JP"}) {
            RegulatoryDb::Country country;
            country.alpha2 = QString::fromUtf8(code);
            countries.append(country);
        }
        QCOMPARE(Countries::codesOf(countries), QStringList({"GB", "US", "JP"}));
        // No database: QLocale's territories.
        QCOMPARE(Countries::codesOf({}), Countries::localeCodes());
        // The first country is "00", which yields no code, so a database without a usable country
        // falls back just as an empty one does.
        QCOMPARE(Countries::codesOf({countries.first()}), Countries::localeCodes());
    }

    void localeCodes()
    {
        const QStringList codes = Countries::localeCodes();
        for (const char *code : {"GB", "RU", "US", "DE", "XK", "CN", "ZW", "AD"})
            QVERIFY2(codes.contains(QLatin1String(code)), code);
        // "419" (Latin America) is a territory code, but no country's.
        for (const char *code : {"419", "UK", "00", ""})
            QVERIFY2(!codes.contains(QLatin1String(code)), code);
        // The list is sorted, and AC comes ahead of AD. The kernel's database starts with AD,
        // which lets installedCodes tell the two sources apart.
        QCOMPARE(codes.first(), QStringLiteral("AC"));
        // Several locales share a territory, as English and Welsh do in GB, yet its code must
        // appear once.
        QCOMPARE(codes.count(QStringLiteral("GB")), 1);
    }

    // Setting 0 follows the system's locale, while 1, 2 and 3 fix English, Chinese and Russian
    // whatever the locale is. Other numbers, negative ones included, give Chinese.
    void interfaceLanguage_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("system, Russian") << 0 << "ru_RU"
                                         << "ru";
        QTest::newRow("system, Ukrainian Russian") << 0 << "ru_UA"
                                                   << "ru";
        QTest::newRow("system, American English") << 0 << "en_US"
                                                  << "en";
        QTest::newRow("system, British English") << 0 << "en_GB"
                                                 << "en";
        QTest::newRow("system, Chinese") << 0 << "zh_CN"
                                         << "zh";
        QTest::newRow("system, Taiwanese Chinese") << 0 << "zh_TW"
                                                   << "zh";
        // With setting 0 a language that has no catalogue leaves the source texts on screen, so
        // the answer is "ru" and not "en".
        QTest::newRow("system, German: source texts") << 0 << "de_DE"
                                                      << "ru";
        QTest::newRow("system, C locale: source texts") << 0 << "C"
                                                        << "ru";
        QTest::newRow("English") << 1 << "de_DE"
                                 << "en";
        QTest::newRow("Chinese") << 2 << "ru_RU"
                                 << "zh";
        QTest::newRow("Russian") << 3 << "en_US"
                                 << "ru";
        QTest::newRow("unknown value") << 7 << "en_US"
                                       << "zh";
        QTest::newRow("negative value") << -1 << "ru_RU"
                                        << "zh";
    }
    // Checks the function twice: against the table, and against the catalogue that StartUp would
    // pick for the same setting and locale. If only one of the two choices is changed, the second
    // comparison fails.
    void interfaceLanguage()
    {
        QFETCH(int, setting);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(Countries::interfaceLanguage(setting, locale), expected);

        // The same as the catalogue the start-up loads says of itself; with
        // none, the source texts show, which are Russian.
        QTranslator translator;
        const bool loaded = translator.load(StartUp::catalogueName(setting, locale), QStringLiteral(":/translate/"));
        // A catalogue may name its language with a territory, such as zh_CN, so only the first two
        // letters are compared.
        QCOMPARE(loaded ? translator.language().left(2) : QStringLiteral("ru"), expected);
    }

    // The system's territory is proposed if the list of codes has it, and RU otherwise. The C
    // locale names no territory and France is not in the list below, so both end at RU.
    void proposed_data()
    {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en_GB") << QLocale(QStringLiteral("en_GB")) << "GB";
        QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << "DE";
        QTest::newRow("ru_RU") << QLocale(QStringLiteral("ru_RU")) << "RU";
        QTest::newRow("C locale") << QLocale::c() << "RU";
        QTest::newRow("territory not in the list") << QLocale(QStringLiteral("fr_FR")) << "RU";
        // QLocale fills in the likely territory when only a language is given, so "de" becomes
        // Germany before the list is consulted.
        QTest::newRow("language alone: its usual territory") << QLocale(QStringLiteral("de")) << "DE";
    }
    void proposed()
    {
        QFETCH(QLocale, system);
        QFETCH(QString, expected);
        const QStringList codes = {"DE", "GB", "RU", "US"};
        QCOMPARE(Countries::proposed(system, codes), expected);
    }

    // The installed data: the kernel's database and iso-codes, read in the sandbox.
    void installedCodes()
    {
        const QStringList codes = Countries::codes();
        // AN shows where the list comes from: neither iso-codes nor QLocale knows it, so it can
        // only have come from the kernel's database.
        for (const char *code : {"GB", "US", "DE", "JP", "RU", "AN"})
            QVERIFY2(codes.contains(QLatin1String(code)), code);
        for (const char *code : {"00", "UK"})
            QVERIFY2(!codes.contains(QLatin1String(code)), code);
        // The database's order, which is alphabetical.
        QCOMPARE(codes.mid(0, 3), QStringList({"AD", "AE", "AF"}));
    }

    // The same order of preference as in translatedName, now with the installed catalogues. These
    // rows depend on the wording of the installed iso-codes, so a changed translation there can
    // fail them without any change in the program.
    void installedNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("GB en") << "GB"
                               << "en"
                               << "United Kingdom";
        QTest::newRow("GB ru") << "GB"
                               << "ru"
                               << "Соединённое Королевство";
        QTest::newRow("GB zh") << "GB"
                               << "zh"
                               << "英国";
        QTest::newRow("US zh") << "US"
                               << "zh"
                               << "美国";
        QTest::newRow("RU ru") << "RU"
                               << "ru"
                               << "Российская Федерация";
        QTest::newRow("TW ru: common name") << "TW"
                                            << "ru"
                                            << "Тайвань";
        QTest::newRow("IR ru: name, the common one untranslated") << "IR"
                                                                  << "ru"
                                                                  << "Иран";
        QTest::newRow("KR zh: common name") << "KR"
                                            << "zh"
                                            << "韩国";
        QTest::newRow("AN, lacking in iso-codes, ru") << "AN"
                                                      << "ru"
                                                      << "AN";
        QTest::newRow("AN en") << "AN"
                               << "en"
                               << "AN";
        // QLocale supplies this name in English only, so it stays "Kosovo" even when Chinese is
        // asked for.
        QTest::newRow("XK, lacking in iso-codes, zh: QLocale's English") << "XK"
                                                                         << "zh"
                                                                         << "Kosovo";
        // For "fr" the English name comes back, not a French one.
        QTest::newRow("DE in another language: English") << "DE"
                                                         << "fr"
                                                         << "Germany";
    }
    void installedNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QCOMPARE(Countries::name(code, language), expected);
    }

    void installedList()
    {
        const QList<QPair<QString, QString>> english = Countries::list(QStringLiteral("en"));
        // The pairs are code and name, and the list is ordered by name: Afghanistan leads here,
        // while by code AD would come before AF.
        QCOMPARE(english.first(), qMakePair(QStringLiteral("AF"), QStringLiteral("Afghanistan")));
        QVERIFY(english.indexOf(qMakePair(QStringLiteral("DE"), QStringLiteral("Germany")))
                < english.indexOf(qMakePair(QStringLiteral("GB"), QStringLiteral("United Kingdom"))));

        const QList<QPair<QString, QString>> russian = Countries::list(QStringLiteral("ru"));
        const qsizetype austria = russian.indexOf(qMakePair(QStringLiteral("AT"), QStringLiteral("Австрия")));
        const qsizetype germany = russian.indexOf(qMakePair(QStringLiteral("DE"), QStringLiteral("Германия")));
        const qsizetype japan = russian.indexOf(qMakePair(QStringLiteral("JP"), QStringLiteral("Япония")));
        // indexOf gives -1 for a missing pair. Austria is checked against 0 and the others must
        // lie behind it, so this proves that all three are present as well as in order.
        QVERIFY(austria >= 0 && germany > austria && japan > germany);

        const QList<QPair<QString, QString>> chinese = Countries::list(QStringLiteral("zh"));
        QVERIFY(chinese.contains(qMakePair(QStringLiteral("GB"), QStringLiteral("英国"))));
        // The language changes names and order but must not drop a country, so both lists have the
        // same length.
        QCOMPARE(chinese.size(), russian.size());
    }
};

// Runs with a QCoreApplication, so no display is needed. The include after it is required because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCountries)
#include "tst_countries.moc"
