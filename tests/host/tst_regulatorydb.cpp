/*
 * Checks the regulatory database reader by building database images in memory, parsing them and
 * comparing the result as text. write() turns country and rule specs into bytes and notes where
 * each part landed, so that a data row can damage one field and state exactly what must survive.
 * describe() flattens parsed countries into a single string, so one comparison covers codes,
 * regions, rules and flags. Other tests cut the sample image at every length and look countries up
 * by code. The last reads the database installed on the machine, so its figures depend on that
 * file and not on write().
 */
#include "host/RegulatoryDb.h"

#include <QTest>

using RegulatoryDb::Country;
using RegulatoryDb::Rule;

namespace {

// Rule flags as the kernel's database writer sets them.
enum : quint8 { NoOfdm = 1, NoOutdoor = 2, Dfs = 4, NoIR = 8, AutoBw = 16 };

// Filled by position in the brace lists below, so the order of the fields matters. Frequencies and
// bandwidth are in kHz and eirp in mBm, hundredths of a dBm: 2000 is 20 dBm.
struct RuleSpec {
    quint32 start;
    quint32 end;
    quint32 bandwidth;
    quint16 eirp;
    quint8 flags = 0;
    quint8 length = 16; // 20 with a CAC time, as the newer writers add
};

struct CountrySpec {
    // Must be exactly two bytes: write() appends it raw, and the list entries are four bytes each,
    // two letters and a 16-bit pointer.
    QByteArray alpha2;
    quint8 dfsRegion;
    QList<RuleSpec> rules;
};

// A database image laid out as wireless-regdb's writer lays it out: the
// header, the country list with its end mark, then each country's rules and
// its collection, every item starting on a multiple of four bytes. The
// offsets of the parts are kept so that rows can break them afterwards.
struct Image {
    QByteArray bytes;
    // Byte offset of each country's list entry; its collection pointer stands two bytes further
    // on.
    QList<qsizetype> countryAt;
    QList<qsizetype> collectionAt;
    // Indexed by country, then by rule, in the order of the specs.
    QList<QList<qsizetype>> ruleAt;

    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v)
    {
        // High byte first: the format is big-endian whatever the host is, so 2000 is stored as
        // 0x07, 0xd0.
        u8(quint8(v >> 8));
        u8(quint8(v));
    }
    void u32(quint32 v)
    {
        u16(quint16(v >> 16));
        u16(quint16(v));
    }
    void align()
    {
        // Pointers count units of four bytes, so an item starting at any other offset could not be
        // addressed.
        while (bytes.size() % 4)
            u8(0);
    }
    void put16(qsizetype at, quint16 v)
    {
        // Overwrites two bytes already in the image and never grows it, so both must exist before
        // the call.
        bytes[at] = char(v >> 8);
        bytes[at + 1] = char(v);
    }
    void put32(qsizetype at, quint32 v)
    {
        put16(at, quint16(v >> 16));
        put16(at + 2, quint16(v));
    }
};

Image write(const QList<CountrySpec> &countries, quint32 magic = 0x52474442, quint32 version = 20)
{
    Image image;
    image.u32(magic);
    image.u32(version);
    for (const CountrySpec &country : countries) {
        // The collection's place is not known until the rules are written, so the entry gets a
        // zero pointer now and its offset is kept for the patch at the end of the second loop.
        image.countryAt.append(image.bytes.size());
        image.bytes.append(country.alpha2);
        image.u16(0); // collection pointer, filled in below
    }
    // Four zero bytes where the next entry would begin end the list, so a reader needs no count of
    // countries.
    image.u32(0); // the end mark
    for (qsizetype i = 0; i < countries.size(); ++i) {
        QList<qsizetype> rules;
        for (const RuleSpec &rule : countries[i].rules) {
            // Needed before each rule because the length of the previous one is up to the spec and
            // need not be a multiple of four.
            image.align();
            rules.append(image.bytes.size());
            // The fixed part takes 16 bytes: length at 0, flags at 1, eirp at 2, start at 4, end
            // at 8 and bandwidth at 12.
            image.u8(rule.length);
            image.u8(rule.flags);
            image.u16(rule.eirp);
            image.u32(rule.start);
            image.u32(rule.end);
            image.u32(rule.bandwidth);
            // Bytes past the fixed part are zero filler: a length of 20 adds four, 32 adds
            // sixteen. A length below 16 adds none but still leaves 16 bytes written.
            for (int b = 16; b < rule.length; ++b)
                image.u8(0);
        }
        image.align();
        const qsizetype collection = image.bytes.size();
        image.collectionAt.append(collection);
        // The header's own length: this byte, the rule count and the DFS region. The pointers
        // follow at the next even offset, which is 4.
        image.u8(3);
        image.u8(quint8(countries[i].rules.size()));
        image.u8(countries[i].dfsRegion);
        image.u8(0); // padding to the even offset of the pointers
        for (const qsizetype rule : rules)
            image.u16(quint16(rule / 4));
        image.ruleAt.append(rules);
        // The second half of the entry, after the two letters. A 16-bit pointer in units of four
        // reaches offset 262140 at most, so images must stay below that.
        image.put16(image.countryAt[i] + 2, quint16(collection / 4));
    }
    return image;
}

// The standard image of the rows: two countries as the real database has
// them in spirit, with every flag used somewhere.
QList<CountrySpec> sample()
{
    // GB mixes a 16-byte and a 20-byte rule, so both lengths go through every row built on the
    // sample. A change here must be repeated in sampleText and in the expected texts of the rows.
    return {
        {"GB", 2, {{2402000, 2482000, 40000, 2000}, {5170000, 5250000, 80000, 2301, AutoBw | NoOutdoor, 20}}},
        {"US",
         1,
         {{2402000, 2472000, 40000, 3000},
          {5250000, 5330000, 80000, 2400, Dfs | AutoBw},
          {5850000, 5895000, 40000, 2700, NoIR | NoOutdoor},
          {2474000, 2494000, 20000, 2000, NoOfdm | NoIR}}},
    };
}

QString describe(const Rule &rule)
{
    // Names go in by rising bit value, not in the order a spec lists them: AutoBw | NoOutdoor
    // reads "NO_OUTDOOR,AUTO_BW".
    QStringList flags;
    if (rule.noOfdm)
        flags << QStringLiteral("NO_OFDM");
    if (rule.noOutdoor)
        flags << QStringLiteral("NO_OUTDOOR");
    if (rule.dfs)
        flags << QStringLiteral("DFS");
    if (rule.noIR)
        flags << QStringLiteral("NO_IR");
    if (rule.autoBandwidth)
        flags << QStringLiteral("AUTO_BW");
    QString text = QStringLiteral("%1-%2@%3 %4")
                       .arg(rule.startKHz)
                       .arg(rule.endKHz)
                       .arg(rule.maxBandwidthKHz)
                       .arg(rule.maxEirpMbm);
    if (!flags.isEmpty())
        text += QLatin1Char(' ') + flags.join(QLatin1Char(','));
    return text;
}

// "GB/2: <rule>; <rule> | US/1: ..." for every country and rule.
QString describe(const QList<Country> &countries)
{
    QStringList parts;
    for (const Country &country : countries) {
        QStringList rules;
        for (const Rule &rule : country.rules)
            rules << describe(rule);
        parts << QStringLiteral("%1/%2: %3")
                     .arg(country.alpha2)
                     .arg(country.dfsRegion)
                     .arg(rules.join(QLatin1String("; ")));
    }
    return parts.join(QLatin1String(" | "));
}

// What describe() must give for an undamaged sample(); the damaged rows expect this text less the
// parts they break.
const char *const sampleText = "GB/2: 2402000-2482000@40000 2000; 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW"
                               " | US/1: 2402000-2472000@40000 3000; 5250000-5330000@80000 2400 DFS,AUTO_BW;"
                               " 5850000-5895000@40000 2700 NO_OUTDOOR,NO_IR; 2474000-2494000@20000 2000 NO_OFDM,NO_IR";

} // namespace

class TestRegulatoryDb : public QObject
{
    Q_OBJECT

private slots:
    // Images written as the kernel expects them, and ones broken in each
    // place a reader must check.
    void parse_data()
    {
        // An empty expected text is what describe() gives for an empty list, so a rejected image
        // and one with no countries look the same here.
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("expected");

        // The sample takes 140 bytes: GB's entry at 8, US's at 12, end mark at 16, GB's rules at
        // 20 and 36, its collection at 56, US's rules at 64, 80, 96 and 112, its collection at
        // 128.
        const Image good = write(sample());
        QTest::newRow("two countries") << good.bytes << QString::fromLatin1(sampleText);
        QTest::newRow("world domain and one rule")
            << write({{"00", 0, {{2402000, 2472000, 40000, 2000}}}}).bytes << "00/0: 2402000-2472000@40000 2000";
        // The trailing space belongs to the expected text: describe() writes "JP/3: " before
        // joining no rules.
        QTest::newRow("country without rules") << write({{"JP", 3, {}}}).bytes << "JP/3: ";
        QTest::newRow("empty list") << write({}).bytes << "";

        QTest::newRow("wrong magic") << write(sample(), 0x52474443).bytes << "";
        QTest::newRow("wrong version") << write(sample(), 0x52474442, 19).bytes << "";
        QTest::newRow("empty image") << QByteArray() << "";
        // The header is eight bytes, magic and version, so this is one byte short.
        QTest::newRow("header cut short") << good.bytes.left(7) << "";
        QTest::newRow("header alone, no end mark") << good.bytes.left(8) << "";

        // Without its end mark the list would run on into the rules.
        QTest::newRow("missing end mark") << good.bytes.left(good.countryAt.last() + 4) << "";
        QTest::newRow("end mark cut in half") << good.bytes.left(good.countryAt.last() + 6) << "";
        {
            // A copy for each row: the bytes detach on the first write, so good stays intact for
            // the rows after it.
            Image image = good;
            image.put16(image.countryAt[0] + 2, 0xffff);
            QTest::newRow("collection pointer past the end")
                << image.bytes
                << "US/1: 2402000-2472000@40000 3000; 5250000-5330000@80000 2400 DFS,AUTO_BW;"
                   " 5850000-5895000@40000 2700 NO_OUTDOOR,NO_IR; 2474000-2494000@20000 2000 NO_OFDM,NO_IR";
        }
        {
            Image image = good;
            // Offset 0 holds the magic, whose first byte, 0x52, would read as a collection header
            // of 82 bytes. US must go while GB stays.
            image.put16(image.countryAt[1] + 2, 0);
            QTest::newRow("collection pointer to the header")
                << image.bytes << "GB/2: 2402000-2482000@40000 2000; 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW";
        }
        {
            // US's collection lies last: its rule pointers cut off.
            QTest::newRow("collection's rule pointers cut off")
                << good.bytes.left(good.collectionAt[1] + 4 + 2 * 3 + 1)
                << "GB/2: 2402000-2482000@40000 2000; 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW";
        }
        {
            Image image = good;
            image.bytes[image.collectionAt[1]] = 2;
            QTest::newRow("collection header too short")
                << image.bytes << "GB/2: 2402000-2482000@40000 2000; 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW";
        }
        {
            // A collection header of five bytes puts the pointers at the next
            // even offset, six: there GB's second pointer stands.
            Image image = good;
            image.bytes[image.collectionAt[0]] = 5;
            // With the count left at 2, the second pointer would be read at offset 64, out of the
            // first bytes of US's first rule.
            image.bytes[image.collectionAt[0] + 1] = 1;
            QTest::newRow("collection header of five bytes")
                << image.bytes
                << "GB/2: 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW | US/1: 2402000-2472000@40000 3000;"
                   " 5250000-5330000@80000 2400 DFS,AUTO_BW; 5850000-5895000@40000 2700 NO_OUTDOOR,NO_IR;"
                   " 2474000-2494000@20000 2000 NO_OFDM,NO_IR";
        }
        {
            Image image = good;
            // The second of US's pointers, at 128 + 4 + 2 = 134. A bad rule pointer costs that
            // rule alone, unlike a damaged collection, which costs the country.
            image.put16(image.collectionAt[1] + 4 + 2, 0xffff);
            QTest::newRow("rule pointer past the end")
                << image.bytes
                << "GB/2: 2402000-2482000@40000 2000; 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW"
                   " | US/1: 2402000-2472000@40000 3000; 5850000-5895000@40000 2700 NO_OUTDOOR,NO_IR;"
                   " 2474000-2494000@20000 2000 NO_OFDM,NO_IR";
        }
        {
            Image image = good;
            image.bytes[image.ruleAt[0][0]] = 15;
            QTest::newRow("rule shorter than 16 bytes")
                << image.bytes
                << "GB/2: 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW | US/1: 2402000-2472000@40000 3000;"
                   " 5250000-5330000@80000 2400 DFS,AUTO_BW; 5850000-5895000@40000 2700 NO_OUTDOOR,NO_IR;"
                   " 2474000-2494000@20000 2000 NO_OFDM,NO_IR";
        }
        {
            // The last rule of the image claims more bytes than are left.
            Image image = good;
            const qsizetype last = image.ruleAt[1][3];
            // The rule starts at 112 with 28 bytes left up to 140, and now claims 32. Its 16 fixed
            // bytes are still there, so only the length gives it away.
            image.bytes[last] = char(image.bytes.size() - last + 4);
            QTest::newRow("rule running past the end")
                << image.bytes
                << "GB/2: 2402000-2482000@40000 2000; 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW"
                   " | US/1: 2402000-2472000@40000 3000; 5250000-5330000@80000 2400 DFS,AUTO_BW;"
                   " 5850000-5895000@40000 2700 NO_OUTDOOR,NO_IR";
        }
        {
            Image image = good;
            // 140 / 4 = 35 points to the first offset outside the image. The division is exact
            // because US's collection, four bytes and four pointers, ends on a multiple of four.
            image.put16(image.collectionAt[1] + 4, quint16(image.bytes.size() / 4));
            QTest::newRow("rule pointer just at the end")
                << image.bytes
                << "GB/2: 2402000-2482000@40000 2000; 5170000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW"
                   " | US/1: 5250000-5330000@80000 2400 DFS,AUTO_BW; 5850000-5895000@40000 2700 NO_OUTDOOR,NO_IR;"
                   " 2474000-2494000@20000 2000 NO_OFDM,NO_IR";
        }
        {
            // A rule may be longer than 16 bytes; what follows is skipped.
            Image image = write({{"DE", 2, {{5150000, 5250000, 80000, 2301, NoOutdoor | AutoBw, 32}}}});
            QTest::newRow("rule of 32 bytes") << image.bytes << "DE/2: 5150000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW";
        }
        {
            // The largest values the fields hold.
            Image image = write({{"ZZ", 255, {{0xfffffffe, 0xffffffff, 0xffffffff, 0xffff, 0xff}}}});
            QTest::newRow("largest values")
                << image.bytes << "ZZ/255: 4294967294-4294967295@4294967295 65535 NO_OFDM,NO_OUTDOOR,DFS,NO_IR,AUTO_BW";
        }
    }
    void parse()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, expected);
        QCOMPARE(describe(RegulatoryDb::parse(image)), expected);
    }

    // Every shorter piece of a good image parses without reading past it
    // (the sanitized build would catch that), and never invents a country.
    void everyCutIsSafe()
    {
        const QByteArray image = write(sample()).bytes;
        // Runs from the empty image up to and including the whole one. Only the codes are checked
        // on the way, and the size is printed on failure.
        for (qsizetype size = 0; size <= image.size(); ++size) {
            const QList<Country> countries = RegulatoryDb::parse(image.left(size));
            for (const Country &country : countries)
                QVERIFY2(country.alpha2 == QLatin1String("GB") || country.alpha2 == QLatin1String("US"),
                         qPrintable(QString::number(size)));
        }
        QCOMPARE(describe(RegulatoryDb::parse(image)), QString::fromLatin1(sampleText));
    }

    void find()
    {
        const QList<Country> countries = RegulatoryDb::parse(write(sample()).bytes);
        const Country *us = RegulatoryDb::find(countries, QStringLiteral("US"));
        QVERIFY(us);
        QCOMPARE(us->dfsRegion, 1);
        QCOMPARE(us->rules.size(), 4);
        // The match is exact: lower case does not find the country.
        QVERIFY(!RegulatoryDb::find(countries, QStringLiteral("us")));
        QVERIFY(!RegulatoryDb::find(countries, QStringLiteral("UK")));
        QVERIFY(!RegulatoryDb::find({}, QStringLiteral("GB")));
    }

    // The database this machine has (wireless-regdb 2026.09.03 when these
    // figures were read from it by hand); the sandbox shows the host's /lib.
    void installed()
    {
        const QList<Country> &countries = RegulatoryDb::installed();
        QVERIFY2(!countries.isEmpty(), qPrintable(RegulatoryDb::databasePath));
        // Compares addresses, not contents: both calls must hand out the same list.
        QCOMPARE(&RegulatoryDb::installed(), &countries);
        for (const char *code : {"00", "GB", "US", "DE", "JP", "RU"})
            QVERIFY2(RegulatoryDb::find(countries, QLatin1String(code)), code);
        QVERIFY(!RegulatoryDb::find(countries, QStringLiteral("UK")));

        // The pointers from here on are used without a check, as the loop above has already found
        // these codes in the same list.
        const Country *world = RegulatoryDb::find(countries, QStringLiteral("00"));
        QCOMPARE(world->dfsRegion, 0);
        QCOMPARE(describe(world->rules.at(1)), QStringLiteral("2402000-2472000@40000 2000"));

        const Country *us = RegulatoryDb::find(countries, QStringLiteral("US"));
        QCOMPARE(us->dfsRegion, 1); // FCC
        const Rule *covering = nullptr;
        for (const Rule &rule : us->rules) {
            // A rule must hold the whole 20 MHz around 2412 MHz, 2402000 to 2422000 kHz, not just
            // its centre.
            if (rule.startKHz <= 2412000 - 10000 && rule.endKHz >= 2412000 + 10000)
                covering = &rule;
        }
        QVERIFY(covering);
        QCOMPARE(describe(*covering), QStringLiteral("2400000-2472000@40000 3000"));
        QStringList usRules;
        for (const Rule &rule : us->rules)
            usRules << describe(rule);
        // Looked up by content, so the rule's position in US's list does not matter, unlike the
        // at() checks for the other countries.
        QVERIFY2(usRules.contains(QStringLiteral("5250000-5350000@80000 2400 DFS,AUTO_BW")),
                 qPrintable(usRules.join(QLatin1String("; "))));

        // GB's 5 GHz rules carry a CAC time after the bandwidth (20 bytes).
        const Country *gb = RegulatoryDb::find(countries, QStringLiteral("GB"));
        QCOMPARE(gb->dfsRegion, 2); // ETSI
        QCOMPARE(describe(gb->rules.at(0)), QStringLiteral("2400000-2483500@40000 2000"));
        QCOMPARE(describe(gb->rules.at(1)), QStringLiteral("5150000-5250000@80000 2301 NO_OUTDOOR,AUTO_BW"));
        QCOMPARE(describe(gb->rules.at(2)), QStringLiteral("5250000-5350000@80000 2000 NO_OUTDOOR,DFS,AUTO_BW"));

        const Country *jp = RegulatoryDb::find(countries, QStringLiteral("JP"));
        QCOMPARE(jp->dfsRegion, 3);
        QCOMPARE(describe(jp->rules.at(1)), QStringLiteral("2474000-2494000@20000 2000 NO_OFDM"));
    }
};

QTEST_GUILESS_MAIN(TestRegulatoryDb)
#include "tst_regulatorydb.moc"
