// Which bands, modes, widths and channels an access point may use on three
// kinds of card, and the hostapd lines asked for them. The cards come from
// nl80211 messages built as the kernel lays them out (CardFixtures), parsed
// by the program's own parser; every expectation is written out.

#include "config/Masks.h"
#include "config/RadioPlan.h"
#include "support/CardRadios.h"

#include <QTest>

using RadioPlan::Band;

// QTest data tables carry column values as QVariants, so Band has to be known to the meta type
// system before addColumn<Band>() and QFETCH(Band, ...) can use it. The macro has to stand at
// global scope, outside the unnamed namespace below, and ahead of the first use.
Q_DECLARE_METATYPE(RadioPlan::Band)

namespace {

RadioPlan::Radio card(const QString &name)
{
    return CardRadios::named(name);
}

// Builds one frequency rule from MHz, the unit the rows are written in, while the rule itself
// holds kHz: rule(2402, 2472, 40) becomes 2402000 to 2472000 kHz with at most 40000 kHz per
// network. To set noOfdm a caller must spell out noIR as well, as the JP row with (false, true)
// does.
RegulatoryDb::Rule rule(quint32 startMHz, quint32 endMHz, quint32 widthMHz, bool noIR = false, bool noOfdm = false)
{
    RegulatoryDb::Rule r;
    r.startKHz = startMHz * 1000;
    r.endKHz = endMHz * 1000;
    r.maxBandwidthKHz = widthMHz * 1000;
    // 2000 mBm are 20 dBm. Every rule built here gets the same power, so no difference between two
    // rows can come from it.
    r.maxEirpMbm = 2000;
    r.noIR = noIR;
    r.noOfdm = noOfdm;
    return r;
}

// Sets the code and the rules and leaves whatever else a Country holds at its default.
RegulatoryDb::Country country(const QString &alpha2, const QList<RegulatoryDb::Rule> &rules)
{
    RegulatoryDb::Country c;
    c.alpha2 = alpha2;
    c.rules = rules;
    return c;
}

// The 2.4 GHz card under the world domain, with another country chosen:
// its rules decide, since hostapd makes that country the domain in force.
RadioPlan::Radio n24Choosing(const RegulatoryDb::Country &chosen)
{
    RadioPlan::Radio radio = card(QStringLiteral("n24"));
    // The two ranges overlap. Channel 12 covers 2457 to 2477 MHz, so it does not fit the first
    // rule and falls under the second, which forbids initiating radiation. These rules alone would
    // give channels 1 to 11, so a result that includes 12 and 13 shows that the chosen country
    // decided.
    radio.inForceRules = country(QStringLiteral("00"), {rule(2402, 2472, 40), rule(2457, 2482, 20, true)});
    radio.chosenRules = chosen;
    return radio;
}

// An access point asked for in GB.
RadioPlan::Request inGB(Band band, const QString &mode, int width, int channel)
{
    // The country set here is the one the problem texts name. It does not pick the rules:
    // secondaryChannel() sends this GB request to radios whose chosenRules are JP, US or made-up
    // codes, and the expected channels and widths follow those rules.
    RadioPlan::Request request;
    request.band = band;
    request.mode = mode;
    request.width = width;
    request.channel = channel;
    request.country = QStringLiteral("GB");
    return request;
}

// Both the number lists and the mode lists are joined with this separator, so the expected texts
// in the tables must use a comma and one space.
const QString sep = QStringLiteral(", ");

// Turns a list into one text, {20, 40} into "20, 40", so that a row can state it as a string and a
// failure prints it readably. The order is kept and therefore tested too. An empty list gives an
// empty text, which is how rows say that nothing is offered.
QString numbers(const QList<int> &list)
{
    QStringList texts;
    for (int n : list)
        texts.append(QString::number(n));
    return texts.join(sep);
}

} // namespace

// Qt Test runs the slots in the order they are declared. A slot with a partner named like it plus
// _data runs once per row of that table; countryLines() and olderSettingsFile() have none and run
// once. The class has no fields: each run builds its own radio, request or settings, so no test
// depends on another having run before it.
class tst_RadioPlan : public QObject
{
    Q_OBJECT

private slots:
    void offered_data();
    void offered();
    void countryRulesDecide_data();
    void countryRulesDecide();
    void secondaryChannel_data();
    void secondaryChannel();
    void widths_data();
    void widths();
    void lines_data();
    void lines();
    void countryLines();
    void storedValues_data();
    void storedValues();
    void capabilityFlags_data();
    void capabilityFlags();
    void problems_data();
    void problems();
    void olderSettingsFile();
    void bandlessChannelFile_data();
    void bandlessChannelFile();
};

// The column names and types must match the QFETCH calls in offered(), and each row must stream
// its values in column order. This is checked when the test runs, not when it is compiled.
void tst_RadioPlan::offered_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<Band>("band");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("modes");

    // An empty card name stands for no known card. The planner then offers a general list instead
    // of nothing: here all four 2.4 GHz modes and channels 1 to 13.
    QTest::newRow("no card, 2.4") << "" << Band::Ghz24 << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13"
                                  << "b, g, n, ax";
    QTest::newRow("no card, 5") << "" << Band::Ghz5 << "36, 40, 44, 48, 149, 153, 157, 161, 165"
                                << "a, n, ac, ax";
    // 12 and 13 no-IR and 14 disabled under the world domain.
    QTest::newRow("n24, 2.4") << "n24" << Band::Ghz24 << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11"
                              << "b, g, n";
    // A band the card lacks gives neither channels nor modes. Compare the ax card on 5 GHz below,
    // which has its modes but no channel: the two lists are worked out separately, and one may be
    // empty without the other.
    QTest::newRow("n24, 5") << "n24" << Band::Ghz5 << ""
                            << "";
    QTest::newRow("ac, 2.4") << "ac" << Band::Ghz24 << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13"
                             << "b, g, n";
    // 52 to 64 and 100 to 140 need radar detection.
    QTest::newRow("ac, 5") << "ac" << Band::Ghz5 << "36, 40, 44, 48, 149, 153, 157, 161, 165"
                           << "a, n, ac";
    QTest::newRow("ax, 2.4") << "ax" << Band::Ghz24 << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13"
                             << "b, g, n, ax";
    // Every 5 GHz channel is no-IR: the card could, the law does not let it start there.
    QTest::newRow("ax, 5") << "ax" << Band::Ghz5 << ""
                           << "a, n, ac, ax";
    // Same card type and channels as the row above it for 2.4 GHz, but mode ax is gone. A mode has
    // to be supported by the card and by hostapd to be offered, while the channels do not depend
    // on hostapd's build.
    QTest::newRow("ax, hostapd without 802.11ax")
        << "ax-old-hostapd" << Band::Ghz24 << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13"
        << "b, g, n";
}

void tst_RadioPlan::offered()
{
    QFETCH(QString, card);
    QFETCH(Band, band);
    QFETCH(QString, channels);
    QFETCH(QString, modes);
    // The fetched QString named card hides the helper function of that name, so the call needs the
    // leading colons. They still find the helper inside the unnamed namespace, whose names are
    // visible from global scope.
    const RadioPlan::Radio radio = ::card(card);
    QCOMPARE(numbers(RadioPlan::channels(radio, band)), channels);
    QCOMPARE(RadioPlan::modes(radio, band).join(sep), modes);
}

// Channel 9 serves as the probe for widths because it has a possible partner on both sides: 5
// below and 13 above. Whether 40 MHz is offered there depends on the rules and not on the
// channel's place in the band.
void tst_RadioPlan::countryRulesDecide_data()
{
    QTest::addColumn<RegulatoryDb::Country>("chosen");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("widthsOn9");

    // Channel 13 covers 2462 to 2482 MHz and just fits the first rule. Channel 14 covers 2474 to
    // 2494 MHz, so it fits the second rule alone, and that one forbids OFDM: the channel stays out
    // of the list.
    QTest::newRow("13 channels, 40 MHz wide")
        << country(QStringLiteral("JP"), {rule(2402, 2482, 40), rule(2474, 2494, 20, false, true)})
        << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13"
        << "20, 40";
    // Channel 12 (2457-2477 MHz) does not fit below 2472 MHz.
    QTest::newRow("11 channels") << country(QStringLiteral("US"), {rule(2402, 2472, 40)})
                                 << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11"
                                 << "20, 40";
    // Channels 5 and 13 both lie inside this range, yet 40 MHz is not offered, because the rule's
    // own bandwidth limit of 20 MHz is checked as well as its edges.
    QTest::newRow("20 MHz only") << country(QStringLiteral("XX"), {rule(2402, 2482, 20)})
                                 << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13"
                                 << "20";
    // With no channel left to start on, widths() still answers 20. It tells which widths a mode
    // can have on a channel, not whether the channel may be used, so a caller has to ask
    // channels() or problems() for that.
    QTest::newRow("no initiating radiation") << country(QStringLiteral("XY"), {rule(2402, 2482, 40, true)}) << ""
                                             << "20";
}

void tst_RadioPlan::countryRulesDecide()
{
    QFETCH(RegulatoryDb::Country, chosen);
    QFETCH(QString, channels);
    QFETCH(QString, widthsOn9);
    const RadioPlan::Radio radio = n24Choosing(chosen);
    QCOMPARE(numbers(RadioPlan::channels(radio, Band::Ghz24)), channels);
    QCOMPARE(numbers(RadioPlan::widths(radio, Band::Ghz24, QStringLiteral("n"), 9)), widthsOn9);
}

// A 40 MHz network on 2.4 GHz channel 9 takes its second channel above (13,
// HT40+) whenever the chosen country and the card allow 13, and below (5,
// HT40-) only when 13 is not allowed: above is where a pair on 2.4 GHz
// looks first, so a channel with both sides free always gets the same
// pair. With neither side allowed there is no pair at all: 40 MHz is not
// offered, the pre-flight check names the width as a problem and stops the
// start; the lines keep the default sign (above), which no start reaches.
void tst_RadioPlan::secondaryChannel_data()
{
    QTest::addColumn<RegulatoryDb::Country>("chosen");
    QTest::addColumn<QString>("widthsOn9");
    QTest::addColumn<QString>("lines");

    // The two expected texts differ in the sign of HT40 alone. The other flags come from the card
    // and stay the same whichever side the second channel takes.
    const QString above = QStringLiteral("hw_mode=g\nwmm_enabled=1\nieee80211n=1\n"
                                         "ht_capab=[HT40+][SHORT-GI-20][SHORT-GI-40][RX-STBC1][DSSS_CCK-40]");
    const QString below = QStringLiteral("hw_mode=g\nwmm_enabled=1\nieee80211n=1\n"
                                         "ht_capab=[HT40-][SHORT-GI-20][SHORT-GI-40][RX-STBC1][DSSS_CCK-40]");
    // Both 5 and 13 allowed: above.
    QTest::newRow("13 and 5 allowed") << country(QStringLiteral("JP"), {rule(2402, 2482, 40)}) << "20, 40" << above;
    // Channels 1 to 11 only: 13 (2462-2482 MHz) is out, 5 takes its place.
    QTest::newRow("13 not allowed") << country(QStringLiteral("US"), {rule(2402, 2472, 40)}) << "20, 40" << below;
    // From 2442 MHz up: 5 (2422-2442 MHz) is out, 13 is in.
    QTest::newRow("5 not allowed") << country(QStringLiteral("XA"), {rule(2442, 2482, 40)}) << "20, 40" << above;
    // Channel 9 alone (2442-2462 MHz): no partner either way.
    QTest::newRow("neither allowed") << country(QStringLiteral("XB"), {rule(2442, 2462, 40)}) << "20" << above;
}

void tst_RadioPlan::secondaryChannel()
{
    QFETCH(RegulatoryDb::Country, chosen);
    QFETCH(QString, widthsOn9);
    QFETCH(QString, lines);
    const RadioPlan::Radio radio = n24Choosing(chosen);
    QCOMPARE(numbers(RadioPlan::widths(radio, Band::Ghz24, QStringLiteral("n"), 9)), widthsOn9);
    // The request asks for 40 MHz in every row, including the one where that width is not offered,
    // so that the lines and the check are also tested on a request that cannot start.
    const RadioPlan::Request request = inGB(Band::Ghz24, QStringLiteral("n"), 40, 9);
    QCOMPARE(RadioPlan::typeApLines(radio, request), lines);
    // Ties the check to the offer: there must be no problem exactly when 40 is among the widths.
    // Channel 9 itself is allowed by the rules of all four rows, so the width is the one thing
    // that can be wrong. In the last row the widths are "20", so both sides are false.
    QCOMPARE(RadioPlan::problems(radio, request).isEmpty(), widthsOn9.contains(QStringLiteral("40")));
}

void tst_RadioPlan::widths_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<Band>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("widths");

    // Modes g and a stay at 20 MHz even on cards that can do 40 MHz in mode n: the mode limits the
    // width before the channel is looked at.
    QTest::newRow("n24 g") << "n24" << Band::Ghz24 << "g" << 6 << "20";
    QTest::newRow("n24 n, pair above") << "n24" << Band::Ghz24 << "n" << 6 << "20, 40";
    // A partner above channel 11 would be channel 15, which 2.4 GHz does not have, so the pair is
    // made with channel 7 below.
    QTest::newRow("n24 n, pair below") << "n24" << Band::Ghz24 << "n" << 11 << "20, 40";
    QTest::newRow("ac a") << "ac" << Band::Ghz5 << "a" << 36 << "20";
    QTest::newRow("ac n on 36") << "ac" << Band::Ghz5 << "n" << 36 << "20, 40";
    QTest::newRow("ac ac on 36") << "ac" << Band::Ghz5 << "ac" << 36 << "20, 40, 80";
    // On 5 GHz an 80 MHz block has a fixed place. Channel 157 belongs to the block 149, 153, 157,
    // 161, and all four are open on this card, so the position inside the block does not matter.
    QTest::newRow("ac ac on 157") << "ac" << Band::Ghz5 << "ac" << 157 << "20, 40, 80";
    // 165 stands alone: no HT40 either way, its 80 MHz block runs off the band.
    QTest::newRow("ac ac on 165") << "ac" << Band::Ghz5 << "ac" << 165 << "20";
    // Channel 0 means automatic selection. There is no single channel to test, so the widths the
    // mode can have somewhere in the band are offered.
    QTest::newRow("ac ac, any channel") << "ac" << Band::Ghz5 << "ac" << 0 << "20, 40, 80";
    QTest::newRow("ax ax on 2.4") << "ax" << Band::Ghz24 << "ax" << 1 << "20, 40";
    QTest::newRow("no card n") << "" << Band::Ghz24 << "n" << 7 << "20, 40";
    QTest::newRow("no card ac on 149") << "" << Band::Ghz5 << "ac" << 149 << "20, 40, 80";
    // Without a card the layout of the band still counts: 165 has no partner and no 80 MHz block,
    // just as with the ac card.
    QTest::newRow("no card ac on 165") << "" << Band::Ghz5 << "ac" << 165 << "20";
}

void tst_RadioPlan::widths()
{
    QFETCH(QString, card);
    QFETCH(Band, band);
    QFETCH(QString, mode);
    QFETCH(int, channel);
    QFETCH(QString, widths);
    QCOMPARE(numbers(RadioPlan::widths(::card(card), band, mode, channel)), widths);
}

// Each expected text is the whole block of lines for the requested mode, without a line break at
// its end. The order of lines and of the bracketed flags is part of the expectation, so a change
// that merely reorders them fails here.
void tst_RadioPlan::lines_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<Band>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("lines");

    // Without a card: the lines older versions wrote for b, g and n.
    QTest::newRow("no card b") << "" << Band::Ghz24 << "b" << 20 << 7 << "\n";
    QTest::newRow("no card g") << "" << Band::Ghz24 << "g" << 20 << 7 << "hw_mode=g";
    // Without a card the capability flags are a fixed set, not read from hardware, and the
    // multimedia line is spelled wme_enabled. With a card, and in mode ac even without one, the
    // rows expect wmm_enabled.
    QTest::newRow("no card n") << "" << Band::Ghz24 << "n" << 40 << 7
                               << "hw_mode=g\nwme_enabled=1\nieee80211n=1\nht_capab=[HT40+][SHORT-GI-40][DSSS_CCK-40]";
    // Channel 11 has no partner four above within 1-13.
    QTest::newRow("no card n on 11")
        << "" << Band::Ghz24 << "n" << 40 << 11
        << "hw_mode=g\nwme_enabled=1\nieee80211n=1\nht_capab=[HT40-][SHORT-GI-40][DSSS_CCK-40]";
    // At 20 MHz the fixed set has nothing left to say, so the ht_capab line is dropped altogether
    // and not written with empty contents.
    QTest::newRow("no card n 20") << "" << Band::Ghz24 << "n" << 20 << 7 << "hw_mode=g\nwme_enabled=1\nieee80211n=1";
    QTest::newRow("no card a") << "" << Band::Ghz5 << "a" << 20 << 36 << "hw_mode=a";
    // Channel 149 pairs with 153 above it, hence HT40+. The 80 MHz block runs from 149 to 161, and
    // its centre index is the middle of the two: (149 + 161) / 2 = 155. A vht_oper_chwidth of 1
    // stands for 80 MHz.
    QTest::newRow("no card ac 80") << "" << Band::Ghz5 << "ac" << 80 << 149
                                   << "hw_mode=a\nwmm_enabled=1\nieee80211n=1\nht_capab=[HT40+]\nieee80211ac=1\n"
                                      "vht_oper_chwidth=1\nvht_oper_centr_freq_seg0_idx=155";

    // With a card, mode b is written out. Without one the expected text is a bare line break, so
    // these two cases must stay apart.
    QTest::newRow("n24 b") << "n24" << Band::Ghz24 << "b" << 20 << 6 << "hw_mode=b";
    QTest::newRow("n24 g") << "n24" << Band::Ghz24 << "g" << 20 << 6 << "hw_mode=g";
    // Compared with the 40 MHz row below, the HT40 sign, SHORT-GI-40 and DSSS_CCK-40 are missing:
    // flags that concern 40 MHz are left out at 20 MHz even though the card reports them.
    QTest::newRow("n24 n 20") << "n24" << Band::Ghz24 << "n" << 20 << 6
                              << "hw_mode=g\nwmm_enabled=1\nieee80211n=1\nht_capab=[SHORT-GI-20][RX-STBC1]";
    QTest::newRow("n24 n 40") << "n24" << Band::Ghz24 << "n" << 40 << 6
                              << "hw_mode=g\nwmm_enabled=1\nieee80211n=1\n"
                                 "ht_capab=[HT40+][SHORT-GI-20][SHORT-GI-40][RX-STBC1][DSSS_CCK-40]";
    QTest::newRow("n24 n 40 on 11") << "n24" << Band::Ghz24 << "n" << 40 << 11
                                    << "hw_mode=g\nwmm_enabled=1\nieee80211n=1\n"
                                       "ht_capab=[HT40-][SHORT-GI-20][SHORT-GI-40][RX-STBC1][DSSS_CCK-40]";
    // DSSS_CCK-40 appears here but not in this card's 5 GHz rows, since DSSS and CCK rates exist
    // on 2.4 GHz and not on 5 GHz.
    QTest::newRow("ac n 40 on 2.4") << "ac" << Band::Ghz24 << "n" << 40 << 1
                                    << "hw_mode=g\nwmm_enabled=1\nieee80211n=1\n"
                                       "ht_capab=[LDPC][HT40+][SHORT-GI-20][SHORT-GI-40][TX-STBC][RX-STBC1]"
                                       "[MAX-AMSDU-7935][DSSS_CCK-40]";
    QTest::newRow("ac a") << "ac" << Band::Ghz5 << "a" << 20 << 36 << "hw_mode=a";
    // The block of channel 36 runs from 36 to 48, so its centre index is (36 + 48) / 2 = 42. Mode
    // ac builds on n: the ht_capab line is needed next to vht_capab.
    QTest::newRow("ac ac 80") << "ac" << Band::Ghz5 << "ac" << 80 << 36
                              << "hw_mode=a\nwmm_enabled=1\nieee80211n=1\n"
                                 "ht_capab=[LDPC][HT40+][SHORT-GI-20][SHORT-GI-40][TX-STBC][RX-STBC1][MAX-AMSDU-7935]\n"
                                 "ieee80211ac=1\n"
                                 "vht_capab=[MAX-MPDU-11454][RXLDPC][SHORT-GI-80][TX-STBC-2BY1][RX-STBC-1]"
                                 "[MAX-A-MPDU-LEN-EXP7][RX-ANTENNA-PATTERN][TX-ANTENNA-PATTERN]\n"
                                 "vht_oper_chwidth=1\nvht_oper_centr_freq_seg0_idx=42";
    // Pairs on 5 GHz are fixed, 36 with 40 and 44 with 48, so channel 40 has its partner below and
    // gets HT40-, unlike 2.4 GHz where above is tried first. A vht_oper_chwidth of 0 covers 20 and
    // 40 MHz and needs no centre index; SHORT-GI-80 goes as well.
    QTest::newRow("ac ac 40 on 40")
        << "ac" << Band::Ghz5 << "ac" << 40 << 40
        << "hw_mode=a\nwmm_enabled=1\nieee80211n=1\n"
           "ht_capab=[LDPC][HT40-][SHORT-GI-20][SHORT-GI-40][TX-STBC][RX-STBC1][MAX-AMSDU-7935]\n"
           "ieee80211ac=1\n"
           "vht_capab=[MAX-MPDU-11454][RXLDPC][TX-STBC-2BY1][RX-STBC-1]"
           "[MAX-A-MPDU-LEN-EXP7][RX-ANTENNA-PATTERN][TX-ANTENNA-PATTERN]\n"
           "vht_oper_chwidth=0";
    // The centre index depends on the channel, which is not known yet under automatic selection,
    // so that line is left out while the width is still set to 80 MHz. The HT40 sign keeps its
    // default, above.
    QTest::newRow("ac ac 80, automatic channel")
        << "ac" << Band::Ghz5 << "ac" << 80 << 0
        << "hw_mode=a\nwmm_enabled=1\nieee80211n=1\n"
           "ht_capab=[LDPC][HT40+][SHORT-GI-20][SHORT-GI-40][TX-STBC][RX-STBC1][MAX-AMSDU-7935]\n"
           "ieee80211ac=1\n"
           "vht_capab=[MAX-MPDU-11454][RXLDPC][SHORT-GI-80][TX-STBC-2BY1][RX-STBC-1]"
           "[MAX-A-MPDU-LEN-EXP7][RX-ANTENNA-PATTERN][TX-ANTENNA-PATTERN]\n"
           "vht_oper_chwidth=1";
    // On 2.4 GHz mode ax builds directly on n: there are no ieee80211ac lines, since ac belongs to
    // 5 GHz. As with ac, an operating width of 0 includes 40 MHz, and the HT40 sign tells where
    // the second half lies.
    QTest::newRow("ax ax 40 on 2.4") << "ax" << Band::Ghz24 << "ax" << 40 << 6
                                     << "hw_mode=g\nwmm_enabled=1\nieee80211n=1\n"
                                        "ht_capab=[LDPC][HT40+][SHORT-GI-20][SHORT-GI-40][TX-STBC][RX-STBC1]"
                                        "[MAX-AMSDU-7935][DSSS_CCK-40]\n"
                                        "ieee80211ax=1\nhe_oper_chwidth=0";
    // The 5 GHz lines of the ax card are what it would get where the law
    // allows them (the pre-flight check stops it here).
    QTest::newRow("ax ax 80 on 5")
        << "ax" << Band::Ghz5 << "ax" << 80 << 149
        << "hw_mode=a\nwmm_enabled=1\nieee80211n=1\n"
           "ht_capab=[LDPC][HT40+][SHORT-GI-20][SHORT-GI-40][TX-STBC][RX-STBC1][MAX-AMSDU-7935]\n"
           "ieee80211ac=1\n"
           "vht_capab=[MAX-MPDU-11454][RXLDPC][SHORT-GI-80][TX-STBC-2BY1][RX-STBC-1]"
           "[SU-BEAMFORMEE][MAX-A-MPDU-LEN-EXP7][RX-ANTENNA-PATTERN][TX-ANTENNA-PATTERN]\n"
           "vht_oper_chwidth=1\nvht_oper_centr_freq_seg0_idx=155\n"
           "ieee80211ax=1\nhe_oper_chwidth=1\nhe_oper_centr_freq_seg0_idx=155";
}

void tst_RadioPlan::lines()
{
    QFETCH(QString, card);
    QFETCH(Band, band);
    QFETCH(QString, mode);
    QFETCH(int, width);
    QFETCH(int, channel);
    QFETCH(QString, lines);
    QCOMPARE(RadioPlan::typeApLines(::card(card), inGB(band, mode, width, channel)), lines);
}

void tst_RadioPlan::countryLines()
{
    // The text begins with the bare code because it is put behind "country_code=" in the settings
    // file, as olderSettingsFile() shows. The 802.11d line follows as a second line of the same
    // value.
    QCOMPARE(RadioPlan::countryLines(card(QStringLiteral("ac")), QStringLiteral("GB")),
             QStringLiteral("GB\nieee80211d=1"));
    // hostapd refuses 802.11d without a country.
    QCOMPARE(RadioPlan::countryLines(card(QStringLiteral("ac")), QString()), QString());
    // No card: the line stays as older versions wrote it.
    QCOMPARE(RadioPlan::countryLines(RadioPlan::Radio(), QStringLiteral("RU")), QStringLiteral("RU"));
}

// The first four columns are texts as they stand in a settings file, where any of them may be
// empty or malformed. The last three are what the planner makes of them.
void tst_RadioPlan::storedValues_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Band>("expectedBand");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedChannel");

    QTest::newRow("older g") << ""
                             << ""
                             << "7"
                             << "g" << Band::Ghz24 << 20 << 7;
    // A missing width depends on the mode: 40 for n, but 20 for b, g, a and, further down, ac.
    QTest::newRow("older n") << ""
                             << ""
                             << "7"
                             << "n" << Band::Ghz24 << 40 << 7;
    QTest::newRow("older channel 13") << ""
                                      << ""
                                      << "13"
                                      << "b" << Band::Ghz24 << 20 << 13;
    // Japan's channel 14 is the last of 2.4 GHz, whatever the mode says;
    // the first channel above it belongs to 5 GHz.
    QTest::newRow("older channel 14") << ""
                                      << ""
                                      << "14"
                                      << "b" << Band::Ghz24 << 20 << 14;
    QTest::newRow("older channel 14, mode a") << ""
                                              << ""
                                              << "14"
                                              << "a" << Band::Ghz24 << 20 << 14;
    // 15 is no channel in real use. The row pins the exact border: up to 14 is 2.4 GHz, anything
    // above is 5 GHz.
    QTest::newRow("older channel 15") << ""
                                      << ""
                                      << "15"
                                      << "a" << Band::Ghz5 << 20 << 15;
    // Mode n exists on both bands, so it cannot tell them apart; the channel number does.
    QTest::newRow("5 GHz channel") << ""
                                   << ""
                                   << "36"
                                   << "n" << Band::Ghz5 << 40 << 36;
    // Channel 0 says nothing about the band, so here the mode decides, and ac points to 5 GHz.
    QTest::newRow("ac without band") << ""
                                     << ""
                                     << "0"
                                     << "ac" << Band::Ghz5 << 20 << 0;
    // A real channel number outranks the mode: 13 lies on 2.4 GHz even though ac does not exist
    // there. That mismatch is kept as it is, and problems() is what reports mode ac on 2.4 GHz.
    QTest::newRow("ac on a 2.4 GHz channel") << ""
                                             << ""
                                             << "13"
                                             << "ac" << Band::Ghz24 << 20 << 13;
    QTest::newRow("stored 5") << "5"
                              << "80"
                              << "149"
                              << "ac" << Band::Ghz5 << 80 << 149;
    // A stored width wins over the mode's default: n would get 40 if the field were empty.
    QTest::newRow("stored 2.4, n 20") << "2.4"
                                      << "20"
                                      << "1"
                                      << "n" << Band::Ghz24 << 20 << 1;
    // 33 is not a width a network can have, so the value is treated like a missing one and mode g
    // gives 20.
    QTest::newRow("odd width") << "2.4"
                               << "33"
                               << "1"
                               << "g" << Band::Ghz24 << 20 << 1;
    QTest::newRow("auto") << "2.4"
                          << "20"
                          << "Auto"
                          << "g" << Band::Ghz24 << 20 << 0;
    // Text that is no number gives -1, not 0, because 0 already means automatic. Mixing the two
    // would turn a typing error into automatic channel selection.
    QTest::newRow("not a channel") << "2.4"
                                   << "20"
                                   << "seven"
                                   << "g" << Band::Ghz24 << 20 << -1;
}

void tst_RadioPlan::storedValues()
{
    QFETCH(QString, band);
    QFETCH(QString, width);
    QFETCH(QString, channel);
    QFETCH(QString, mode);
    QFETCH(Band, expectedBand);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedChannel);
    // storedBand() takes the channel before the mode and no width, which differs from the column
    // order. All of these are QStrings, so the compiler would not notice two swapped arguments.
    QCOMPARE(RadioPlan::storedBand(band, channel, mode), expectedBand);
    QCOMPARE(RadioPlan::storedWidth(width, mode), expectedWidth);
    QCOMPARE(RadioPlan::storedChannel(channel), expectedChannel);
}

void tst_RadioPlan::capabilityFlags_data()
{
    // The literals in the rows must have exactly the column's type: 0 for this int column, 0u for
    // the uint column after it. QTest compares the types when a row is filled and stops on a
    // mismatch.
    QTest::addColumn<int>("ht");
    QTest::addColumn<uint>("vht");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("htFlags");
    QTest::addColumn<QString>("vhtFlags");

    QTest::newRow("nothing") << 0 << 0u << 20 << ""
                             << "";
    QTest::newRow("40 needs its sign only") << 0 << 0u << 40 << "[HT40+]"
                                            << "";
    // RX STBC two streams (bits 8-9 = 2), VHT RX STBC four (bits 8-10 = 4),
    // MPDU 7991 (bits 0-1 = 1), A-MPDU exponent 3 (bits 23-25).
    QTest::newRow("stream counts") << 0x0200 << 0x01800401u << 20 << "[RX-STBC12]"
                                   << "[MAX-MPDU-7991][RX-STBC-1234][MAX-A-MPDU-LEN-EXP3]";
    // Short GI 40 and 80 only when that width is used; MU beamformer only
    // with SU beamformer.
    QTest::newRow("widths decide") << 0x0060 << (0x20u | (1u << 19)) << 20 << "[SHORT-GI-20]"
                                   << "";
    // The counterpart of the row above: with bit 11 set as well, bit 19 now shows up as
    // MU-BEAMFORMER. The width is 80, but the short guard interval bit is not set, so no
    // SHORT-GI-80 appears. An 80 MHz network contains a 40 MHz pair, hence HT40+.
    QTest::newRow("beamformers") << 0 << ((1u << 11) | (1u << 19)) << 80 << "[HT40+]"
                                 << "[SU-BEAMFORMER][MU-BEAMFORMER]";
}

void tst_RadioPlan::capabilityFlags()
{
    QFETCH(int, ht);
    QFETCH(uint, vht);
    QFETCH(int, width);
    QFETCH(QString, htFlags);
    QFETCH(QString, vhtFlags);
    // The table holds the HT bits as int, so they are narrowed to the 16 bits the function takes.
    // The argument true puts the second channel above, which is why the rows expect HT40+ and
    // never HT40-.
    QCOMPARE(RadioPlan::htCapab(quint16(ht), width, true, Band::Ghz5), htFlags);
    QCOMPARE(RadioPlan::vhtCapab(vht, width), vhtFlags);
}

void tst_RadioPlan::problems_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<Band>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("all allowed") << "ac" << Band::Ghz5 << "ac" << 80 << 36 << QStringList();
    // Channel 52 is refused for the ac card in the next row. Without a card there is nothing to
    // check against, so the same request passes with no message.
    QTest::newRow("no card, nothing to say") << "" << Band::Ghz5 << "ac" << 80 << 52 << QStringList();
    QTest::newRow("radar channel")
        << "ac" << Band::Ghz5 << "ac" << 80 << 52
        << QStringList{"Channel 52 may not be used for an access point on 5 GHz in GB; allowed: 36, 40, 44, 48, 149, "
                       "153, 157, 161, 165."};
    // Channel 165 is allowed in itself, so the width is the one complaint, and the message names
    // what widths() gives for that channel.
    QTest::newRow("width") << "ac" << Band::Ghz5 << "ac" << 80 << 165
                           << QStringList{
                                  "A width of 80 MHz is not possible for mode ac on this channel; possible: 20 MHz."};
    QTest::newRow("mode") << "ac" << Band::Ghz24 << "ac" << 20 << 6
                          << QStringList{
                                 "Mode ac is not available on 2.4 GHz with this wireless card; available: b, g, "
                                 "n."};
    // Mode a and channel 36 are out of reach too on a card without 5 GHz, but the missing band
    // explains both, so a single message is expected.
    QTest::newRow("band") << "n24" << Band::Ghz5 << "a" << 20 << 36
                          << QStringList{"The wireless card has no 5 GHz band; it has 2.4 GHz."};
    // With no usable channel in the band a list of allowed ones would be empty, so this case has a
    // text of its own instead of "allowed:" followed by nothing.
    QTest::newRow("no channel at all")
        << "ax" << Band::Ghz5 << "ax" << 20 << 36
        << QStringList{"No channel of 5 GHz may be used for an access point in GB with this wireless card."};
    // The message names the country of the request, GB, although the channels listed are those the
    // card's rules leave open.
    QTest::newRow("channel 13 under the world domain")
        << "n24" << Band::Ghz24 << "g" << 20 << 13
        << QStringList{"Channel 13 may not be used for an access point on 2.4 GHz in GB; allowed: 1, 2, 3, 4, 5, 6, "
                       "7, 8, 9, 10, 11."};
    QTest::newRow("automatic without surveys")
        << "n24" << Band::Ghz24 << "n" << 20 << 0
        << QStringList{"Automatic channel selection needs a driver that reports channel surveys, and this wireless "
                       "card's driver does not; choose a channel: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11."};
}

void tst_RadioPlan::problems()
{
    QFETCH(QString, card);
    QFETCH(Band, band);
    QFETCH(QString, mode);
    QFETCH(int, width);
    QFETCH(int, channel);
    QFETCH(QStringList, problems);
    // The lists are compared whole, so an additional message fails the row just as a missing or
    // reworded one does.
    QCOMPARE(RadioPlan::problems(::card(card), inGB(band, mode, width, channel)), problems);
}

// Settings written by older versions: "UK" is no ISO code (the kernel knows
// the United Kingdom as GB), and channel 13 is legal in most of the world.
void tst_RadioPlan::olderSettingsFile()
{
    // Band, width and radio are left unset, as in a file that never had them. The first comparison
    // therefore runs the path without a card, on which no ieee80211d line is written.
    Masks::Values values;
    values.iface = QStringLiteral("wlan0");
    values.driver = QStringLiteral("nl80211");
    values.ssid = QStringLiteral("MyWiFI_AP");
    values.countryCode = QStringLiteral("UK");
    values.channel = QStringLiteral("13");
    values.typeAP = QStringLiteral("g");
    values.protection = QStringLiteral("None");
    // The whole file is compared here, so the template's header, the order of its lines and the
    // blank line at the end are all fixed by this text.
    QCOMPARE(Masks::fill(Masks::defaultText(Masks::Hostapd), values),
             QStringLiteral("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=nl80211\nssid=MyWiFI_AP\n"
                            "country_code=GB\nhw_mode=g\nchannel=13\nmacaddr_acl=0\n\n"));
    // With a card known, 802.11d announces the country.
    values.radio = card(QStringLiteral("ac"));
    // The leading line break makes sure country_code starts a line, and the unbroken text makes
    // sure ieee80211d follows directly after it.
    QVERIFY(Masks::fill(Masks::defaultText(Masks::Hostapd), values)
                .contains(QStringLiteral("\ncountry_code=GB\nieee80211d=1\nhw_mode=g\nchannel=13\n")));
}

// Settings without a band: the channel tells it, and the file says so in
// hw_mode (hostapd refuses hw_mode=a with channel 14).
void tst_RadioPlan::bandlessChannelFile_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("lines");

    QTest::newRow("no card, 13 g") << ""
                                   << "13"
                                   << "g"
                                   << "\nhw_mode=g\nchannel=13\n";
    QTest::newRow("no card, 14 g") << ""
                                   << "14"
                                   << "g"
                                   << "\nhw_mode=g\nchannel=14\n";
    // The channel line is not part of this row's text: in mode n an ht_capab line may come before
    // it. What counts here is that channel 14 leads to hw_mode=g.
    QTest::newRow("no card, 14 n") << ""
                                   << "14"
                                   << "n"
                                   << "\nhw_mode=g\nwme_enabled=1\nieee80211n=1\n";
    // Mode b is tested with a card because without one it writes no hw_mode line to look for.
    // Channel 14 is not among the channels this card is offered, yet it is written: filling the
    // file does not check the request, problems() does.
    QTest::newRow("ac card, 14 b") << "ac"
                                   << "14"
                                   << "b"
                                   << "\nhw_mode=b\nchannel=14\n";
    QTest::newRow("ac card, 14 g") << "ac"
                                   << "14"
                                   << "g"
                                   << "\nhw_mode=g\nchannel=14\n";
    QTest::newRow("no card, 36 a") << ""
                                   << "36"
                                   << "a"
                                   << "\nhw_mode=a\nchannel=36\n";
}

void tst_RadioPlan::bandlessChannelFile()
{
    QFETCH(QString, card);
    QFETCH(QString, channel);
    QFETCH(QString, mode);
    QFETCH(QString, lines);
    // The band is left unset on purpose, so that it has to be worked out from channel and mode on
    // the way to hw_mode.
    Masks::Values values;
    values.iface = QStringLiteral("wlan0");
    values.driver = QStringLiteral("nl80211");
    values.ssid = QStringLiteral("MyWiFI_AP");
    values.countryCode = QStringLiteral("JP");
    values.channel = channel;
    values.typeAP = mode;
    values.protection = QStringLiteral("None");
    values.radio = ::card(card);
    const QString file = Masks::fill(Masks::defaultText(Masks::Hostapd), values);
    // On failure the whole generated file is printed, since the searched fragment alone would not
    // show what was written instead.
    QVERIFY2(file.contains(lines), qPrintable(file));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file included after
// it is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_RadioPlan)
#include "tst_radioplan.moc"
