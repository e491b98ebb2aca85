/*
 * Feeds nl80211 attribute streams, built in memory by CardFixtures, to parseWiphy and
 * parseRegulatoryDomain and checks what comes out. Most card tests turn the resulting Card into
 * text with describe() or summary(), so that one list comparison covers content, order and count
 * together. The damage tests take the bytes of smallCard(), find an attribute by its header, then
 * cut the stream or overwrite a length before parsing. Two tests skip the parser and fill a Card
 * by hand to check its own decisions. The tests share no state and can run in any order.
 */
#include "support/CardFixtures.h"

#include "host/RadioCard.h"

#include <QTest>

#include <algorithm>
#include <cstring>

// Test tables below have columns holding lists of these two types, and QTest::addColumn needs
// column types known to Qt's meta-type system. The macro has to stand outside any namespace and
// ahead of the first use.
Q_DECLARE_METATYPE(RadioCard::Combination)
Q_DECLARE_METATYPE(CardFixtures::HeEntry)

using namespace RadioCard;
using CardFixtures::ChannelSpec;
using CardFixtures::WiphyMessage;

namespace {

// A channel as one line: number, frequency, flags, power.
QString describe(const Channel &channel)
{
    QStringList words{QString::number(channel.number), QString::number(channel.frequency)};
    const struct {
        bool set;
        const char *word;
    } flags[] = {
        {channel.disabled, "disabled"},    {channel.noIR, "no-IR"},          {channel.radar, "radar"},
        {channel.noHt40Minus, "no-HT40-"}, {channel.noHt40Plus, "no-HT40+"}, {channel.no80MHz, "no-80"},
        {channel.no160MHz, "no-160"},
    };
    // Words follow the order of the table above, so an expected line must use it too: channel 165
    // of dualBandAc reads "165 5825 no-HT40- no-HT40+ no-80 no-160 3000". A channel without flags
    // has just three words, as in "1 2412 2000".
    for (const auto &flag : flags) {
        if (flag.set)
            words << QLatin1String(flag.word);
    }
    // The power is in mBm, hundredths of a dBm: 2000 is 20 dBm.
    words << QString::number(channel.maxPowerMbm);
    return words.join(QLatin1Char(' '));
}

// Keeps the card's own channel order, so comparing two such lists also catches a wrong order, a
// lost channel or a doubled one.
QStringList describe(const QList<Channel> &channels)
{
    QStringList lines;
    for (const Channel &channel : channels)
        lines << describe(channel);
    return lines;
}

// One combination as text: each limit as a count and its interface type numbers, then the total of
// interfaces and of channels. "2x{2} 2x{3} / max 2 / channels 1" means up to two stations (type 2)
// and up to two access points (type 3), but no more than two interfaces together, all on one
// channel.
QString describe(const Combination &combination)
{
    QStringList limits;
    for (const Combination::Limit &limit : combination.limits) {
        QList<int> types = limit.types.values();
        // A set has no fixed order, so the numbers are sorted to make the text the same on every
        // run.
        std::sort(types.begin(), types.end());
        QStringList names;
        for (const int type : types)
            names << QString::number(type);
        limits << QStringLiteral("%1x{%2}").arg(limit.max).arg(names.join(QLatin1Char(',')));
    }
    return QStringLiteral("%1 / max %2 / channels %3")
        .arg(limits.join(QLatin1Char(' ')))
        .arg(combination.maxInterfaces)
        .arg(combination.channels);
}

// Everything a card holds, one fact a line, for the damaged inputs.
QStringList summary(const Card &card)
{
    // There is no line for selfManagedRegulatory, VHT or HE, so a difference in those does not
    // show here; tests that depend on them compare the fields directly. A card from an empty
    // stream gives three lines: "wiphy -1", "name " and "types ".
    QStringList lines{QStringLiteral("wiphy %1").arg(card.wiphy), QStringLiteral("name %1").arg(card.phyName)};
    QList<int> types = card.interfaceTypes.values();
    std::sort(types.begin(), types.end());
    QStringList typeNames;
    for (const int type : types)
        typeNames << QString::number(type);
    // Without any type the join is empty and the line keeps its trailing space, which the expected
    // lists of the damage tests have to repeat.
    lines << QStringLiteral("types %1").arg(typeNames.join(QLatin1Char(' ')));
    for (const BandInfo &band : card.bands) {
        QString line = QStringLiteral("band %1").arg(int(band.band));
        // Printed only when the band has HT capabilities, so a band without them ("band 0 | 1 2412
        // 2000") differs from one whose capability value is zero ("band 0 ht 0").
        if (band.ht)
            line += QStringLiteral(" ht %1").arg(band.htCapa, 0, 16);
        for (const Channel &channel : band.channels)
            line += QStringLiteral(" | ") + describe(channel);
        lines << line;
    }
    for (const Combination &combination : card.combinations)
        lines << describe(combination);
    return lines;
}

// The stream with the 16-bit length of the attribute whose header starts at
// `offset` replaced.
QByteArray withLength(QByteArray stream, qsizetype offset, quint16 length)
{
    // The length is written in the host's byte order, as netlink has it. The stream came by value,
    // so data() detaches it and the caller's array stays whole for the next row. The offset must
    // leave two bytes inside the stream.
    std::memcpy(stream.data() + offset, &length, sizeof length);
    return stream;
}

// Where the top-level attribute of `type` starts in a stream, -1 when it has
// none: headers of a 16-bit length and a 16-bit type (its two top bits are
// flags), payloads padded to four bytes.
qsizetype topLevelAttributeAt(const QByteArray &stream, quint16 type)
{
    qsizetype offset = 0;
    // A header takes four bytes; a shorter rest cannot hold one and ends the search.
    while (offset + 4 <= stream.size()) {
        quint16 length = 0;
        quint16 found = 0;
        std::memcpy(&length, stream.constData() + offset, 2);
        std::memcpy(&found, stream.constData() + offset + 2, 2);
        // The mask drops the two flag bits, so an attribute marked as nested is still found under
        // its plain type.
        if ((found & 0x3fff) == type)
            return offset;
        // The length counts its own header, so less than 4 is not valid, and a zero would keep the
        // loop at the same offset for ever.
        if (length < 4)
            return -1;
        // Steps over the payload, nested attributes included, which is why only the top level is
        // searched. The length is rounded up to a multiple of four: 6 becomes (6 + 3) & ~3 = 8.
        offset += (length + 3) & ~3;
    }
    return -1;
}

// Where a u32 attribute of `type` holding `value` starts.
qsizetype u32AttributeAt(const QByteArray &stream, quint16 type, quint32 value)
{
    // Builds the attribute's whole eight bytes, a length of 8 (four of header, four of value), the
    // type and the value, and searches for them. Unlike the walk above, this finds an attribute at
    // any nesting depth. The first match wins, so the value should occur once under that type; -1
    // means it is not there.
    QByteArray pattern(8, '\0');
    const quint16 length = 8;
    std::memcpy(pattern.data(), &length, 2);
    std::memcpy(pattern.data() + 2, &type, 2);
    std::memcpy(pattern.data() + 4, &value, 4);
    return stream.indexOf(pattern);
}

// A small card in one message, for damaging: types, one band of four
// channels with HT capabilities, one combination.
QByteArray smallCard()
{
    // The order of the calls matters to the damage tests, whose expected lists tell what came
    // before the damaged place and what came after it: number and name, types, the band, then the
    // combination. The four frequencies differ, so one channel can be picked out by its value.
    WiphyMessage message(5, "phy5");
    message.interfaceTypes({NL80211_IFTYPE_STATION, NL80211_IFTYPE_AP});
    // The HT value also serves as a search pattern in damaged_data(), so a change here needs one
    // there. No VHT value and no HE entries are given.
    message.band(NL80211_BAND_2GHZ, {quint16(0x116e), std::nullopt, {}},
                 {{2412, 0, 2000}, {2417, 0, 2000}, {2422, 0, 2000}, {2427, 0, 2000}});
    message.combinations({{{{1, {NL80211_IFTYPE_STATION}}, {1, {NL80211_IFTYPE_AP}}}, 2, 1}});
    return message.attributes();
}

// Tables carry the fixture's name instead of its messages, which keeps rows short. The test
// functions call this as ::fixture because their fetched column, also called fixture, hides it. An
// unknown name aborts the program, so a misspelt row cannot pass for an empty card.
QList<QByteArray> fixture(const QByteArray &name)
{
    if (name == "n24")
        return CardFixtures::n24();
    if (name == "dualBandAc")
        return CardFixtures::dualBandAc();
    if (name == "noIr5Ax")
        return CardFixtures::noIr5Ax();
    qFatal("no fixture %s", name.constData());
    return {};
}

// Lets a table row give a whole combination as one expression.
Combination combinationOf(QList<Combination::Limit> limits, int maxInterfaces, int channels)
{
    Combination combination;
    combination.limits = std::move(limits);
    combination.maxInterfaces = maxInterfaces;
    combination.channels = channels;
    return combination;
}

constexpr int station = NL80211_IFTYPE_STATION;
constexpr int ap = NL80211_IFTYPE_AP;

} // namespace

// The card's nl80211 description: merging a split dump, the kernel's layout
// of bands, channels, capabilities and combinations, damaged messages, and
// the regulatory domain's answer.
class TestRadioCard : public QObject
{
    Q_OBJECT

private slots:
    void channelNumbers_data()
    {
        // Outside channel 14 the number is the distance from a band's base in steps of 5 MHz:
        // (2437 - 2407) / 5 = 6, (5180 - 5000) / 5 = 36, (6135 - 5950) / 5 = 37. Zero stands for
        // "no channel number": off the 5 MHz grid, outside the band's limits, or in a band that is
        // not numbered here.
        QTest::addColumn<quint32>("frequency");
        QTest::addColumn<int>("number");
        QTest::newRow("2.4 GHz first") << quint32(2412) << 1;
        QTest::newRow("2.4 GHz 6") << quint32(2437) << 6;
        QTest::newRow("2.4 GHz 13") << quint32(2472) << 13;
        // Channel 14 is a case of its own, 12 MHz above channel 13 instead of 5.
        QTest::newRow("2.4 GHz 14") << quint32(2484) << 14;
        QTest::newRow("below channel 1") << quint32(2407) << 0;
        // The plain formula would give (2477 - 2407) / 5 = 14 here, so this row makes sure that 14
        // comes only from 2484.
        QTest::newRow("between 13 and 14") << quint32(2477) << 0;
        QTest::newRow("2.4 GHz off the grid") << quint32(2414) << 0;
        QTest::newRow("5 GHz 36") << quint32(5180) << 36;
        QTest::newRow("5 GHz 144") << quint32(5720) << 144;
        QTest::newRow("5 GHz 165") << quint32(5825) << 165;
        QTest::newRow("5 GHz 177") << quint32(5885) << 177;
        QTest::newRow("5 GHz lowest") << quint32(5005) << 1;
        QTest::newRow("5000 itself") << quint32(5000) << 0;
        // The upper limit is exclusive: the formula would give 180, but 5900 has no number.
        QTest::newRow("5900 itself") << quint32(5900) << 0;
        QTest::newRow("5 GHz off the grid") << quint32(5182) << 0;
        QTest::newRow("6 GHz 1") << quint32(5955) << 1;
        QTest::newRow("6 GHz 37") << quint32(6135) << 37;
        QTest::newRow("6 GHz 233") << quint32(7115) << 233;
        // Lies above the 5 GHz range and below the 5950 base, where the 6 GHz formula would turn
        // negative.
        QTest::newRow("6 GHz channel 2 is outside") << quint32(5935) << 0;
        // One step past 7115, the last numbered frequency; the formula would go on to 234.
        QTest::newRow("above 6 GHz") << quint32(7120) << 0;
        QTest::newRow("6 GHz off the grid") << quint32(6000 + 2) << 0;
        QTest::newRow("60 GHz") << quint32(58320) << 0;
        QTest::newRow("zero") << quint32(0) << 0;
    }
    void channelNumbers()
    {
        QFETCH(quint32, frequency);
        QFETCH(int, number);
        QCOMPARE(channelOf(frequency), number);
    }

    void cardFacts_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<int>("wiphy");
        QTest::addColumn<QString>("phyName");
        QTest::addColumn<bool>("selfManaged");
        QTest::addColumn<QSet<int>>("interfaceTypes");
        QTest::addColumn<QList<int>>("bands");
        QTest::addColumn<bool>("canBeAccessPoint");
        QTest::addColumn<bool>("apWithStation");
        QTest::addColumn<int>("apWithStationChannels");
        QTest::addColumn<QStringList>("combinations");

        // The last three values before the text follow from the combination: one station and one
        // access point fit into its total of two interfaces, and they have to share its single
        // channel.
        QTest::newRow("n24") << QByteArray("n24") << 1 << QStringLiteral("phy1") << false
                             << QSet<int>{NL80211_IFTYPE_STATION, NL80211_IFTYPE_AP, NL80211_IFTYPE_MONITOR,
                                          NL80211_IFTYPE_ADHOC}
                             << QList<int>{0} << true << true << 1
                             << QStringList{QStringLiteral("2x{2} 2x{3} / max 2 / channels 1")};
        // Types 3 and 7, access point and mesh point, share one limit of seven. The station has a
        // limit of its own, so both fit side by side.
        QTest::newRow("dualBandAc") << QByteArray("dualBandAc") << 0 << QStringLiteral("phy0") << false
                                    << QSet<int>{NL80211_IFTYPE_STATION, NL80211_IFTYPE_AP, NL80211_IFTYPE_MESH_POINT,
                                                 NL80211_IFTYPE_MONITOR}
                                    << QList<int>{0, 1} << true << true << 1
                                    << QStringList{QStringLiteral("1x{2} 7x{3,7} / max 8 / channels 1")};
        // The one fixture with self-managed regulatory rules, and the one whose combination spans
        // two channels: here an access point need not follow the channel of the station.
        QTest::newRow("noIr5Ax") << QByteArray("noIr5Ax") << 2 << QStringLiteral("phy2") << true
                                 << QSet<int>{NL80211_IFTYPE_STATION, NL80211_IFTYPE_AP,
                                              NL80211_IFTYPE_MONITOR, NL80211_IFTYPE_P2P_CLIENT,
                                              NL80211_IFTYPE_P2P_GO,  NL80211_IFTYPE_P2P_DEVICE}
                                 << QList<int>{0, 1} << true << true << 2
                                 << QStringList{QStringLiteral("1x{2} 1x{3,8,9} 1x{10} / max 3 / channels 2")};
    }
    void cardFacts()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(int, wiphy);
        QFETCH(QString, phyName);
        QFETCH(bool, selfManaged);
        QFETCH(QSet<int>, interfaceTypes);
        QFETCH(QList<int>, bands);
        QFETCH(bool, canBeAccessPoint);
        QFETCH(bool, apWithStation);
        QFETCH(int, apWithStationChannels);
        QFETCH(QStringList, combinations);

        const Card card = parseWiphy(::fixture(fixture));
        QCOMPARE(card.wiphy, wiphy);
        QCOMPARE(card.phyName, phyName);
        QCOMPARE(card.selfManagedRegulatory, selfManaged);
        QCOMPARE(card.interfaceTypes, interfaceTypes);
        // Collected in the card's order, so the comparison also checks that the bands come by
        // ascending number.
        QList<int> bandNumbers;
        for (const BandInfo &band : card.bands)
            bandNumbers << int(band.band);
        QCOMPARE(bandNumbers, bands);
        QCOMPARE(card.canBeAccessPoint(), canBeAccessPoint);
        QCOMPARE(card.apWithStation(), apWithStation);
        QCOMPARE(card.apWithStationChannels(), apWithStationChannels);
        // An extra or a missing combination fails here as well as a wrong one.
        QStringList described;
        for (const Combination &combination : card.combinations)
            described << describe(combination);
        QCOMPARE(described, combinations);
        // Only read() asks the system about these.
        QCOMPARE(card.driver, QString());
        QCOMPARE(card.regulatoryDomain, QString());
        QCOMPARE(card.surveys, false);
    }

    void bandCapabilities_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("ht");
        QTest::addColumn<int>("htCapa");
        QTest::addColumn<bool>("vht");
        QTest::addColumn<quint32>("vhtCapa");
        QTest::addColumn<bool>("heAp");
        QTest::addColumn<QByteArray>("hePhyAp");

        // A capability that is absent is expected as false together with an empty value, so the
        // parser must not leave a value behind without its flag.
        QTest::newRow("n24 2.4 GHz") << QByteArray("n24") << int(Band::Ghz2) << true << 0x116e << false << quint32(0)
                                     << false << QByteArray();
        QTest::newRow("dualBandAc 2.4 GHz") << QByteArray("dualBandAc") << int(Band::Ghz2) << true << 0x19ef << false
                                            << quint32(0) << false << QByteArray();
        QTest::newRow("dualBandAc 5 GHz") << QByteArray("dualBandAc") << int(Band::Ghz5) << true << 0x19ef << true
                                          << quint32(0x338001b2) << false << QByteArray();
        QTest::newRow("noIr5Ax 2.4 GHz") << QByteArray("noIr5Ax") << int(Band::Ghz2) << true << 0x19ef << false
                                         << quint32(0) << true << QByteArray::fromHex("063f0200fd09800ecf0200");
        QTest::newRow("noIr5Ax 5 GHz") << QByteArray("noIr5Ax") << int(Band::Ghz5) << true << 0x09ef << true
                                       << quint32(0x339071b2) << true << QByteArray::fromHex("063f0200fd09800ecf0200");
    }
    void bandCapabilities()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(int, band);
        QFETCH(bool, ht);
        QFETCH(int, htCapa);
        QFETCH(bool, vht);
        QFETCH(quint32, vhtCapa);
        QFETCH(bool, heAp);
        QFETCH(QByteArray, hePhyAp);

        const Card card = parseWiphy(::fixture(fixture));
        const BandInfo *info = card.band(Band(band));
        // band() gives a null pointer for a band the card lacks. QVERIFY leaves the function on
        // failure, so the lines below never follow a null pointer.
        QVERIFY(info);
        QCOMPARE(int(info->band), band);
        QCOMPARE(info->ht, ht);
        QCOMPARE(int(info->htCapa), htCapa);
        QCOMPARE(info->vht, vht);
        QCOMPARE(info->vhtCapa, vhtCapa);
        QCOMPARE(info->heAp, heAp);
        QCOMPARE(info->hePhyAp, hePhyAp);
        // Without HE for the access point the array is empty, and at(0) needs at least one byte.
        // The cast to quint8 keeps the sign of char out of the comparison.
        if (heAp) {
            // 40 MHz in 2.4 GHz and 40/80 MHz in 5 GHz.
            QCOMPARE(quint8(info->hePhyAp.at(0)) & 0x06, 0x06);
        }
    }

    // HE capabilities count for the access point only from an entry that
    // names the access point type, in whatever order the entries come.
    void heForAccessPoint_data()
    {
        QTest::addColumn<QList<CardFixtures::HeEntry>>("entries");
        QTest::addColumn<bool>("heAp");
        QTest::addColumn<QByteArray>("hePhyAp");

        // The two values differ in the first byte (06 against 0e) and the tenth (02 against f2),
        // so the result shows which entry it was taken from.
        const QByteArray apPhy = QByteArray::fromHex("063f0200fd09800ecf0200");
        const QByteArray stationPhy = QByteArray::fromHex("0e3f0200fd09800ecff200");
        QTest::newRow("station, then access point")
            << QList<CardFixtures::HeEntry>{{{station}, stationPhy}, {{ap}, apPhy}} << true << apPhy;
        QTest::newRow("access point, then station")
            << QList<CardFixtures::HeEntry>{{{ap}, apPhy}, {{station}, stationPhy}} << true << apPhy;
        // What counts is that the entry names the access point type; other types beside it do no
        // harm, so the bytes called the station's here are the expected ones.
        QTest::newRow("one entry for both")
            << QList<CardFixtures::HeEntry>{{{station, ap, NL80211_IFTYPE_P2P_GO}, stationPhy}} << true << stationPhy;
        QTest::newRow("station only") << QList<CardFixtures::HeEntry>{{{station}, stationPhy}} << false << QByteArray();
        // The access point's entry has nothing to offer, and the station's bytes must not be taken
        // in its place.
        QTest::newRow("access point without PHY bytes")
            << QList<CardFixtures::HeEntry>{{{ap}, QByteArray()}, {{station}, stationPhy}} << false << QByteArray();
    }
    void heForAccessPoint()
    {
        QFETCH(QList<CardFixtures::HeEntry>, entries);
        QFETCH(bool, heAp);
        QFETCH(QByteArray, hePhyAp);
        // The message carries capabilities but no channels, and the band must still exist on the
        // card. Capabilities alone are thus enough to create one.
        WiphyMessage message(3, "phy3");
        message.capabilities(NL80211_BAND_5GHZ, {quint16(0x09ef), quint32(0x339071b2), entries});
        const Card card = parseWiphy({message.attributes()});
        const BandInfo *band = card.band(Band::Ghz5);
        QVERIFY(band);
        QCOMPARE(band->heAp, heAp);
        QCOMPARE(band->hePhyAp, hePhyAp);
    }

    void channels_data()
    {
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<int>("band");
        QTest::addColumn<QStringList>("channels");

        // Channels that cannot be used to start a network stay in the list with their flags.
        // Channel 14 is disabled and has a power of 0, yet it is expected; whoever uses the list
        // has to look at the flags.
        QTest::newRow("n24 2.4 GHz") << QByteArray("n24") << int(Band::Ghz2)
                                     << QStringList{
                                            QStringLiteral("1 2412 2000"),        QStringLiteral("2 2417 2000"),
                                            QStringLiteral("3 2422 2000"),        QStringLiteral("4 2427 2000"),
                                            QStringLiteral("5 2432 2000"),        QStringLiteral("6 2437 2000"),
                                            QStringLiteral("7 2442 2000"),        QStringLiteral("8 2447 2000"),
                                            QStringLiteral("9 2452 2000"),        QStringLiteral("10 2457 2000"),
                                            QStringLiteral("11 2462 2000"),       QStringLiteral("12 2467 no-IR 2000"),
                                            QStringLiteral("13 2472 no-IR 2000"), QStringLiteral("14 2484 disabled 0"),
                                        };
        QTest::newRow("dualBandAc 2.4 GHz")
            << QByteArray("dualBandAc") << int(Band::Ghz2)
            << QStringList{
                   QStringLiteral("1 2412 3000"),  QStringLiteral("2 2417 3000"),  QStringLiteral("3 2422 3000"),
                   QStringLiteral("4 2427 3000"),  QStringLiteral("5 2432 3000"),  QStringLiteral("6 2437 3000"),
                   QStringLiteral("7 2442 3000"),  QStringLiteral("8 2447 3000"),  QStringLiteral("9 2452 3000"),
                   QStringLiteral("10 2457 3000"), QStringLiteral("11 2462 3000"), QStringLiteral("12 2467 3000"),
                   QStringLiteral("13 2472 3000"),
               };
        // There are 24 channels, with a gap from 140 to 149: channel 144 is not among them.
        // merging() relies on this count and on the first and last line. Channel 165 is the row
        // that covers the HT40 and 80 MHz flags.
        QTest::newRow("dualBandAc 5 GHz") << QByteArray("dualBandAc") << int(Band::Ghz5)
                                          << QStringList{
                                                 QStringLiteral("36 5180 2300"),
                                                 QStringLiteral("40 5200 2300"),
                                                 QStringLiteral("44 5220 2300"),
                                                 QStringLiteral("48 5240 2300"),
                                                 QStringLiteral("52 5260 radar 2300"),
                                                 QStringLiteral("56 5280 radar 2300"),
                                                 QStringLiteral("60 5300 radar 2300"),
                                                 QStringLiteral("64 5320 radar 2300"),
                                                 QStringLiteral("100 5500 radar 3000"),
                                                 QStringLiteral("104 5520 radar 3000"),
                                                 QStringLiteral("108 5540 radar 3000"),
                                                 QStringLiteral("112 5560 radar 3000"),
                                                 QStringLiteral("116 5580 radar 3000"),
                                                 QStringLiteral("120 5600 radar 3000"),
                                                 QStringLiteral("124 5620 radar 3000"),
                                                 QStringLiteral("128 5640 radar 3000"),
                                                 QStringLiteral("132 5660 radar 3000"),
                                                 QStringLiteral("136 5680 radar 3000"),
                                                 QStringLiteral("140 5700 radar 3000"),
                                                 QStringLiteral("149 5745 no-160 3000"),
                                                 QStringLiteral("153 5765 no-160 3000"),
                                                 QStringLiteral("157 5785 no-160 3000"),
                                                 QStringLiteral("161 5805 no-160 3000"),
                                                 QStringLiteral("165 5825 no-HT40- no-HT40+ no-80 no-160 3000"),
                                             };
        QTest::newRow("noIr5Ax 2.4 GHz") << QByteArray("noIr5Ax") << int(Band::Ghz2)
                                         << QStringList{
                                                QStringLiteral("1 2412 2200"),  QStringLiteral("2 2417 2200"),
                                                QStringLiteral("3 2422 2200"),  QStringLiteral("4 2427 2200"),
                                                QStringLiteral("5 2432 2200"),  QStringLiteral("6 2437 2200"),
                                                QStringLiteral("7 2442 2200"),  QStringLiteral("8 2447 2200"),
                                                QStringLiteral("9 2452 2200"),  QStringLiteral("10 2457 2200"),
                                                QStringLiteral("11 2462 2200"), QStringLiteral("12 2467 2200"),
                                                QStringLiteral("13 2472 2200"),
                                            };
        // Channels 52 to 144 carry two flags at once, so one must not displace the other. Unlike
        // in dualBandAc, channel 144 is present, which makes 25 channels.
        QTest::newRow("noIr5Ax 5 GHz")
            << QByteArray("noIr5Ax") << int(Band::Ghz5)
            << QStringList{
                   QStringLiteral("36 5180 no-IR 2200"),        QStringLiteral("40 5200 no-IR 2200"),
                   QStringLiteral("44 5220 no-IR 2200"),        QStringLiteral("48 5240 no-IR 2200"),
                   QStringLiteral("52 5260 no-IR radar 2200"),  QStringLiteral("56 5280 no-IR radar 2200"),
                   QStringLiteral("60 5300 no-IR radar 2200"),  QStringLiteral("64 5320 no-IR radar 2200"),
                   QStringLiteral("100 5500 no-IR radar 2200"), QStringLiteral("104 5520 no-IR radar 2200"),
                   QStringLiteral("108 5540 no-IR radar 2200"), QStringLiteral("112 5560 no-IR radar 2200"),
                   QStringLiteral("116 5580 no-IR radar 2200"), QStringLiteral("120 5600 no-IR radar 2200"),
                   QStringLiteral("124 5620 no-IR radar 2200"), QStringLiteral("128 5640 no-IR radar 2200"),
                   QStringLiteral("132 5660 no-IR radar 2200"), QStringLiteral("136 5680 no-IR radar 2200"),
                   QStringLiteral("140 5700 no-IR radar 2200"), QStringLiteral("144 5720 no-IR radar 2200"),
                   QStringLiteral("149 5745 no-IR 2200"),       QStringLiteral("153 5765 no-IR 2200"),
                   QStringLiteral("157 5785 no-IR 2200"),       QStringLiteral("161 5805 no-IR 2200"),
                   QStringLiteral("165 5825 no-IR 2200"),
               };
    }
    void channels()
    {
        QFETCH(QByteArray, fixture);
        QFETCH(int, band);
        QFETCH(QStringList, channels);

        const Card card = parseWiphy(::fixture(fixture));
        const BandInfo *info = card.band(Band(band));
        QVERIFY(info);
        // Both sides are ordered lists, so the channels must come by ascending frequency and each
        // exactly once.
        QCOMPARE(describe(info->channels), channels);
    }

    // The parts of a split dump make the same card in any grouping: all in
    // one message, the same message twice, bands out of order.
    void merging()
    {
        const QList<QByteArray> parts = CardFixtures::n24();
        // Parts 2 and 3 are picked by index below; if the fixture were split in another way, this
        // stops the test before it repeats the wrong messages.
        QCOMPARE(parts.size(), 5);
        const QStringList expected{
            QStringLiteral("wiphy 1"),
            QStringLiteral("name phy1"),
            QStringLiteral("types 1 2 3 6"),
            QStringLiteral("band 0 ht 116e | 1 2412 2000 | 2 2417 2000 | 3 2422 2000 | 4 2427 2000 | 5 2432 2000 | "
                           "6 2437 2000 | 7 2442 2000 | 8 2447 2000 | 9 2452 2000 | 10 2457 2000 | 11 2462 2000 | "
                           "12 2467 no-IR 2000 | 13 2472 no-IR 2000 | 14 2484 disabled 0"),
            QStringLiteral("2x{2} 2x{3} / max 2 / channels 1"),
        };
        QCOMPARE(summary(parseWiphy(parts)), expected);

        // A channel sent again is not a second channel.
        QCOMPARE(summary(parseWiphy(parts + QList<QByteArray>{parts.at(2), parts.at(3)})), expected);

        // Band 1 before band 0: bands still come by number, and a band of a
        // kind this program does not know (S1G) sorts by its number.
        QList<QByteArray> mixed = CardFixtures::dualBandAc();
        // Moves the second message behind the fourth, which puts messages of the two bands out of
        // order.
        mixed.move(1, 3);
        // Has the number of the dualBandAc card, 0; with another number it would count as a
        // message about a different card.
        WiphyMessage s1g(0, "phy0");
        // 902 MHz lies in no numbered range, so its channel number is expected as 0, and the entry
        // is still kept.
        s1g.channels(NL80211_BAND_S1GHZ, {{902, 0, 0}});
        mixed.prepend(s1g.attributes());
        const Card card = parseWiphy(mixed);
        QList<int> bands;
        for (const BandInfo &band : card.bands)
            bands << int(band.band);
        // The unknown band gets the number 99 and comes last, although its message was put first.
        QCOMPARE(bands, (QList<int>{0, 1, 99}));
        QCOMPARE(describe(card.bands.at(2).channels), QStringList{QStringLiteral("0 902 0")});
        // All 24 channels must survive the shuffle, with 36 first and 165 last.
        QCOMPARE(card.bands.at(1).channels.size(), 24);
        QCOMPARE(describe(card.bands.at(1).channels.first()), QStringLiteral("36 5180 2300"));
        QCOMPARE(describe(card.bands.at(1).channels.last()),
                 QStringLiteral("165 5825 no-HT40- no-HT40+ no-80 no-160 3000"));

        // A message about another card is not merged into this one.
        WiphyMessage other(7, "phy7");
        // Both facts would show if they leaked into the card: mesh point as a 7 in the types line,
        // and the flag in selfManagedRegulatory, which the summary does not print and which is
        // therefore checked separately.
        other.flag(NL80211_ATTR_WIPHY_SELF_MANAGED_REG).interfaceTypes({NL80211_IFTYPE_MESH_POINT});
        const Card first = parseWiphy(parts + QList<QByteArray>{other.attributes()});
        QCOMPARE(summary(first), expected);
        QCOMPARE(first.selfManagedRegulatory, false);
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("expected");

        const QByteArray whole = smallCard();
        const QString types = QStringLiteral("types 2 3");
        const QString combination = QStringLiteral("1x{2} 1x{3} / max 2 / channels 1");
        // The search finds the frequency attribute, the first one inside its channel; four bytes
        // earlier is the header of the channel itself. For the second channel the frequency
        // attribute is the one wanted, so nothing is subtracted. A failed search gives -1, or -5
        // after the subtraction, and the check below stops both.
        const qsizetype third = u32AttributeAt(whole, NL80211_FREQUENCY_ATTR_FREQ, 2422) - 4;
        const qsizetype second = u32AttributeAt(whole, NL80211_FREQUENCY_ATTR_FREQ, 2417);
        QVERIFY(third > 0 && second > 0);
        const qsizetype typesAt = topLevelAttributeAt(whole, NL80211_ATTR_SUPPORTED_IFTYPES);
        QVERIFY(typesAt > 0);

        QTest::newRow("whole") << whole
                               << QStringList{QStringLiteral("wiphy 5"), QStringLiteral("name phy5"), types,
                                              QStringLiteral("band 0 ht 116e | 1 2412 2000 | 2 2417 2000 | "
                                                             "3 2422 2000 | 4 2427 2000"),
                                              combination};
        // The bands attribute runs past the cut: it and what follows are lost.
        QTest::newRow("cut inside the channels")
            << whole.left(third + 6) << QStringList{QStringLiteral("wiphy 5"), QStringLiteral("name phy5"), types};
        // Two bytes of the four-byte header are left, the length without the type. Number and name
        // come earlier in the stream and are kept.
        QTest::newRow("cut inside an attribute header")
            << whole.left(typesAt + 2)
            << QStringList{QStringLiteral("wiphy 5"), QStringLiteral("name phy5"), QStringLiteral("types ")};
        // A channel whose length runs past its list ends the list there; the
        // band's other attributes and the rest of the message are whole.
        QTest::newRow("channel length past the end")
            << withLength(whole, third, 0xfff0)
            << QStringList{QStringLiteral("wiphy 5"), QStringLiteral("name phy5"), types,
                           QStringLiteral("band 0 ht 116e | 1 2412 2000 | 2 2417 2000"), combination};
        // The same false length at the top level costs more than inside a channel list: 0xfff0 is
        // 65520 bytes, far past the end, so the walk stops there and the band and the combination
        // after it are lost too.
        QTest::newRow("types length past the end")
            << withLength(whole, typesAt, 0xfff0)
            << QStringList{QStringLiteral("wiphy 5"), QStringLiteral("name phy5"), QStringLiteral("types ")};
        // Wrong payload sizes are skipped, not read past.
        QTest::newRow("frequency of two bytes")
            << withLength(whole, second, 6)
            << QStringList{QStringLiteral("wiphy 5"), QStringLiteral("name phy5"), types,
                           QStringLiteral("band 0 ht 116e | 1 2412 2000 | 3 2422 2000 | 4 2427 2000"), combination};
        // The six bytes are the attribute as a little-endian host lays it out: length 6, type 4,
        // and 0x116e as 6e 11. The row shortens the length to 5, one byte of payload. Both 5 and 6
        // round up to 8, so the next attribute is still found and only the HT value is dropped.
        const qsizetype htAt = whole.indexOf(QByteArray::fromHex("060004006e11"));
        QVERIFY(htAt > 0);
        QTest::newRow("HT capabilities of one byte")
            << withLength(whole, htAt, 5)
            << QStringList{QStringLiteral("wiphy 5"), QStringLiteral("name phy5"), types,
                           QStringLiteral("band 0 | 1 2412 2000 | 2 2417 2000 | 3 2422 2000 | 4 2427 2000"),
                           combination};
        // The card's number needs four bytes. With two it stays at -1, while the name in the same
        // message is still read.
        WiphyMessage shortWiphy(5, "phy5");
        shortWiphy.raw(NL80211_ATTR_WIPHY, QByteArray::fromHex("0500"));
        QTest::newRow("wiphy of two bytes")
            << shortWiphy.attributes()
            << QStringList{QStringLiteral("wiphy -1"), QStringLiteral("name phy5"), QStringLiteral("types ")};
        QTest::newRow("empty") << QByteArray()
                               << QStringList{QStringLiteral("wiphy -1"), QStringLiteral("name "),
                                              QStringLiteral("types ")};
        // Too short for even one header.
        QTest::newRow("three bytes") << QByteArray("\x08\x00\x01", 3)
                                     << QStringList{QStringLiteral("wiphy -1"), QStringLiteral("name "),
                                                    QStringLiteral("types ")};
        // Every length in here is 0, less than a header. The parser must stop at the first one;
        // stepping on by zero bytes would never end.
        QTest::newRow("zero length attribute")
            << QByteArray(16, '\0')
            << QStringList{QStringLiteral("wiphy -1"), QStringLiteral("name "), QStringLiteral("types ")};
    }
    void damaged()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, expected);
        QCOMPARE(summary(parseWiphy({stream})), expected);
        // A damaged message spoils only itself.
        WiphyMessage next(5, "phy5");
        // Carries the number 5, like smallCard(), so it is merged into the same card. Where the
        // damaged stream gave no number, the card must take the 5 from here. None of the streams
        // has a 5 GHz band, so the values checked below can only come from this message.
        next.capabilities(NL80211_BAND_5GHZ, {quint16(0x09ef), quint32(0x338001b2), {}});
        const Card merged = parseWiphy({stream, next.attributes()});
        QCOMPARE(merged.wiphy, 5);
        QVERIFY(merged.band(Band::Ghz5));
        QCOMPARE(merged.band(Band::Ghz5)->htCapa, quint16(0x09ef));
        QCOMPARE(merged.band(Band::Ghz5)->vhtCapa, quint32(0x338001b2));
    }

    // Cards described without nl80211: which combinations allow an access
    // point beside a station.
    void accessPointWithStation_data()
    {
        QTest::addColumn<QList<Combination>>("combinations");
        QTest::addColumn<bool>("together");
        QTest::addColumn<int>("channels");

        // For both at once a combination must allow two interfaces in total and have room for each
        // type, either in separate limits or in a shared one of at least two. If no combination
        // does, the channel count is expected as 0.
        QTest::newRow("none") << QList<Combination>{} << false << 0;
        QTest::newRow("two limits") << QList<Combination>{combinationOf({{1, {station}}, {1, {ap}}}, 2, 1)} << true
                                    << 1;
        // Each limit has room, but the total of one interface rules out having both.
        QTest::newRow("two limits, one interface at a time")
            << QList<Combination>{combinationOf({{1, {station}}, {1, {ap}}}, 1, 1)} << false << 0;
        QTest::newRow("one limit of two for both")
            << QList<Combination>{combinationOf({{2, {station, ap}}}, 2, 2)} << true << 2;
        // The total would allow two, yet the shared limit has a single place and the two types
        // compete for it.
        QTest::newRow("one limit of one for both")
            << QList<Combination>{combinationOf({{1, {station, ap}}}, 2, 1)} << false << 0;
        QTest::newRow("stations only") << QList<Combination>{combinationOf({{2, {station}}}, 2, 1)} << false << 0;
        QTest::newRow("access points only")
            << QList<Combination>{combinationOf({{1, {ap}}, {4, {NL80211_IFTYPE_MESH_POINT}}}, 5, 1)} << false << 0;
        // The access point is listed, but with a maximum of 0; a type's presence in a limit is not
        // enough.
        QTest::newRow("a limit of none") << QList<Combination>{combinationOf({{1, {station}}, {0, {ap}}}, 2, 1)}
                                         << false << 0;
        // It works only if the access point takes the shared place and the station its own. Giving
        // the shared place to the station first would leave none for the access point.
        QTest::newRow("shared limit and a station limit")
            << QList<Combination>{combinationOf({{1, {station, ap}}, {1, {station}}}, 2, 1)} << true << 1;
        QTest::newRow("the second combination allows it")
            << QList<Combination>{combinationOf({{2, {station}}}, 2, 1),
                                  combinationOf({{1, {station}}, {1, {ap}}}, 2, 2)}
            << true << 2;
        // Both combinations fit and the larger channel count is expected. The better one comes
        // second, so stopping at the first match would give 1 instead of 2.
        QTest::newRow("the better of two") << QList<Combination>{combinationOf({{1, {station}}, {1, {ap}}}, 2, 1),
                                                                 combinationOf({{1, {station}}, {1, {ap}}}, 2, 2)}
                                           << true << 2;
    }
    void accessPointWithStation()
    {
        QFETCH(QList<Combination>, combinations);
        QFETCH(bool, together);
        QFETCH(int, channels);
        // Only the combinations are set; the list of interface types stays empty, so the answer
        // must not depend on it.
        Card card;
        card.combinations = combinations;
        QCOMPARE(card.apWithStation(), together);
        QCOMPARE(card.apWithStationChannels(), channels);
    }

    void accessPointType()
    {
        Card card;
        QVERIFY(!card.canBeAccessPoint());
        // P2P group owner is a type of its own and does not stand in for the access point type.
        card.interfaceTypes = {NL80211_IFTYPE_STATION, NL80211_IFTYPE_MONITOR, NL80211_IFTYPE_P2P_GO};
        QVERIFY(!card.canBeAccessPoint());
        card.interfaceTypes.insert(NL80211_IFTYPE_AP);
        QVERIFY(card.canBeAccessPoint());
        // Asking a card without bands is allowed and gives a null pointer.
        QVERIFY(!card.band(Band::Ghz2));
    }

    void regulatoryDomain_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("domain");

        QTest::newRow("GB") << CardFixtures::regulatoryAnswer("GB") << QStringLiteral("GB");
        // The world domain is written with two digits, so the check for valid characters has to
        // let digits through as well as letters.
        QTest::newRow("world") << CardFixtures::regulatoryAnswer("00") << QStringLiteral("00");
        QTest::newRow("without alpha2") << CardFixtures::regulatoryAnswer(nullptr) << QString();
        QTest::newRow("one letter") << CardFixtures::regulatoryAnswer("G") << QString();
        QTest::newRow("three letters") << CardFixtures::regulatoryAnswer("GBR") << QString();
        // Two characters long, but the second is neither a letter nor a digit, so the whole answer
        // is refused instead of being shortened.
        QTest::newRow("not letters") << CardFixtures::regulatoryAnswer("G;") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        const QByteArray gb = CardFixtures::regulatoryAnswer("GB");
        // The cut in the next row counts from the start of the stream, so it holds only while
        // alpha2 is the first attribute.
        QCOMPARE(topLevelAttributeAt(gb, NL80211_ATTR_REG_ALPHA2), 0);
        // Six bytes keep the header and two bytes of payload. Even with both letters there, an
        // attribute that the stream does not hold whole is expected to give nothing.
        QTest::newRow("cut inside alpha2") << gb.left(6) << QString();
        QTest::newRow("alpha2 length past the end")
            << withLength(gb, topLevelAttributeAt(gb, NL80211_ATTR_REG_ALPHA2), 0x7ff0) << QString();
    }
    void regulatoryDomain()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, domain);
        // Every answer without a usable code is expected as an empty string; there is no separate
        // sign for a failure.
        QCOMPARE(parseRegulatoryDomain(answer), domain);
    }
};

// The tests need no display, so a main without GUI is enough. The class with Q_OBJECT is defined
// in this source file, so moc's output has to be included after it.
QTEST_GUILESS_MAIN(TestRadioCard)
#include "tst_radiocard.moc"
