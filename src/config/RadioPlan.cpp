/*
 * Works out what an access point may use on a given radio and writes the matching hostapd lines.
 * Stored settings are turned into band, channel and width; the lists of channels, modes and widths
 * build on one another, and problems() tests a request against those same lists, so what is
 * offered and what is accepted agree. A channel is judged either by the kernel's flags or by the
 * chosen country's rules. Without a card, fixed plain lists stand in. No state is kept between
 * calls: results depend on the Radio and the request values passed in.
 */
#include "config/RadioPlan.h"

#include <QLocale>

#include <algorithm>

namespace RadioPlan {

namespace {

using RadioCard::BandInfo;
using RadioCard::Card;
using RadioCard::Channel;
using RegulatoryDb::Country;

// The channels offered when there is no card to ask.
const QList<int> plainChannels24 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// Without a card these numbers also limit the widths: 36 to 48 and 149 to 161 form whole 80 MHz
// blocks, while 165 finds no partner 169 in the list and stays at 20 MHz.
const QList<int> plainChannels5 = {36, 40, 44, 48, 149, 153, 157, 161, 165};
// The first channel of each 80 MHz block on 5 GHz.
const int blocks80[] = {36, 52, 100, 116, 132, 149, 165};

// HT capabilities info field (IEEE 802.11, 9.4.2.56.2).
constexpr quint16 htLdpc = 0x0001;
// Read by allows40(); htCapab() takes the width from its argument instead.
constexpr quint16 htWidth40 = 0x0002;
constexpr quint16 htShortGi20 = 0x0020;
constexpr quint16 htShortGi40 = 0x0040;
constexpr quint16 htTxStbc = 0x0080;
constexpr int htRxStbcShift = 8;
constexpr quint16 htMaxAmsdu7935 = 0x0800;
constexpr quint16 htDsssCck40 = 0x1000;

// VHT capabilities info field (IEEE 802.11, 9.4.2.157.2).
constexpr quint32 vhtMaxMpduMask = 0x3;
constexpr quint32 vhtRxLdpc = 0x10;
constexpr quint32 vhtShortGi80 = 0x20;
constexpr quint32 vhtTxStbc = 0x80;
constexpr int vhtRxStbcShift = 8;
constexpr quint32 vhtSuBeamformer = 1u << 11;
constexpr quint32 vhtSuBeamformee = 1u << 12;
constexpr quint32 vhtMuBeamformer = 1u << 19;
constexpr int vhtMaxAmpduShift = 23;
constexpr quint32 vhtRxAntennaPattern = 1u << 28;
constexpr quint32 vhtTxAntennaPattern = 1u << 29;

// HE PHY capabilities, first byte: channel widths.
constexpr char he40In24 = 0x02;
// One bit covers both widths on 5 GHz, so modeHas40() and modeHas80() test the same one.
constexpr char he40And80In5 = 0x04;

RadioCard::Band cardBand(Band band)
{
    return band == Band::Ghz24 ? RadioCard::Band::Ghz2 : RadioCard::Band::Ghz5;
}

// Null when the card lacks the band; callers test for that before using the result.
const BandInfo *bandOf(const Card &card, Band band)
{
    for (const BandInfo &info : card.bands) {
        if (info.band == cardBand(band))
            return &info;
    }
    return nullptr;
}

// Centre frequency in MHz: channel 6 gives 2407 + 30 = 2437, channel 36 gives 5180. Channel 14
// lies off the 5 MHz grid and has its own value. allows80() also passes the centre number of a
// block, so 42 gives 5210.
quint32 frequencyOf(Band band, int channel)
{
    if (band == Band::Ghz24)
        return channel == 14 ? 2484 : quint32(2407 + 5 * channel);
    return quint32(5000 + 5 * channel);
}

const Channel *channelIn(const BandInfo &info, int number)
{
    for (const Channel &channel : info.channels) {
        if (channel.number == number)
            return &channel;
    }
    return nullptr;
}

// Whether every 20 MHz piece of [low, high] (MHz) lies in a rule of the
// country that lets an access point start there and allows `width`.
bool rulesAllow(const Country &country, quint32 low, quint32 high, int width)
{
    // Each piece may be covered by a different rule, so a span across two adjoining rules can
    // pass. Channel 36 at 80 MHz spans 5170 to 5250, with pieces starting at 5170, 5190, 5210 and
    // 5230; one uncovered piece rejects the whole span. Rules are in kHz, hence the factor 1000.
    for (quint32 piece = low; piece + 20 <= high; piece += 20) {
        const quint32 from = piece * 1000;
        const quint32 to = (piece + 20) * 1000;
        bool covered = false;
        for (const RegulatoryDb::Rule &rule : country.rules) {
            if (rule.startKHz > from || rule.endKHz < to)
                continue;
            // An OFDM-less rule (Japan's channel 14) serves 802.11b alone.
            if (rule.noIR || rule.dfs || rule.noOfdm)
                continue;
            // A rule narrower than `width` still counts when it has automatic bandwidth, since it
            // may be joined with its neighbours; the loop over the pieces makes sure that the rest
            // of the span is covered too.
            if (rule.maxBandwidthKHz < quint32(width) * 1000 && !rule.autoBandwidth)
                continue;
            covered = true;
            break;
        }
        if (!covered)
            return false;
    }
    return true;
}

// Whether the kernel's flags (the domain in force) decide, or the rules of
// the chosen country, which hostapd makes the domain in force when it starts.
// A card that keeps its own regulatory domain ignores the country hostapd
// names.
bool kernelDecides(const Radio &radio)
{
    // Without chosen rules there is nothing to weigh against the flags. Callers have already made
    // sure that there is a card, which is dereferenced below.
    if (!radio.chosenRules)
        return true;
    const Card &card = *radio.card;
    return card.selfManagedRegulatory || card.regulatoryDomain == radio.chosenRules->alpha2;
}

bool usable(const Radio &radio, const Channel &channel)
{
    // The flags describe the domain that will stay in force, so all three must be clear: the
    // channel is enabled, an access point may start transmitting on it, and it needs no radar
    // detection.
    if (kernelDecides(radio))
        return !channel.disabled && !channel.noIR && !channel.radar;
    // The flags still describe the old domain here. A channel disabled because that domain forbids
    // it may open up under the chosen country, so the disabled flag is final only when the old
    // domain allows the channel or its rules are unknown. The noIR and radar flags are passed
    // over; the chosen rules carry their own.
    const quint32 frequency = channel.frequency;
    // A channel disabled although the domain in force allows it is one the
    // card itself does not offer.
    if (channel.disabled
        && (!radio.inForceRules || rulesAllow(*radio.inForceRules, frequency - 10, frequency + 10, 20)))
        return false;
    return rulesAllow(*radio.chosenRules, frequency - 10, frequency + 10, 20);
}

// A number the card does not list is simply unusable, so callers can pass computed neighbours,
// such as 169 for 165, without first checking that they exist.
bool channelUsable(const Radio &radio, Band band, int number)
{
    if (!radio.card)
        return (band == Band::Ghz24 ? plainChannels24 : plainChannels5).contains(number);
    const BandInfo *info = bandOf(*radio.card, band);
    if (!info)
        return false;
    const Channel *channel = channelIn(*info, number);
    return channel && usable(radio, *channel);
}

// The second channel of a 40 MHz pair: above (`plus`) or below. On 5 GHz the
// pairs are fixed (36+40, 44+48, ...); on 2.4 GHz above when that channel is
// usable, else below. 0 when there is none.
int partnerOf(const Radio &radio, Band band, int channel, bool *plus)
{
    // From 149 up the numbers are one more than a multiple of 4, hence the subtraction. 36 / 4 = 9
    // is odd, so 36 pairs up with 40; 40 / 4 = 10 is even, so 40 pairs down with 36; 149 gives 148
    // / 4 = 37 and pairs up with 153. `plus` is set even when the partner turns out unusable.
    if (band == Band::Ghz5) {
        *plus = ((channel - (channel >= 149 ? 1 : 0)) / 4) % 2 == 1;
        const int partner = *plus ? channel + 4 : channel - 4;
        return channelUsable(radio, band, partner) ? partner : 0;
    }
    // Channel 6 tries 10 first and then 2. Channels 10 to 13 would pass 13 and can only pair down,
    // as 11 with 7; channels 1 to 4 can only pair up.
    if (channel + 4 <= 13 && channelUsable(radio, band, channel + 4)) {
        *plus = true;
        return channel + 4;
    }
    if (channel - 4 >= 1 && channelUsable(radio, band, channel - 4)) {
        *plus = false;
        return channel - 4;
    }
    *plus = true;
    return 0;
}

// Both halves must be usable on their own before the pair is judged as a whole. Without a card
// that is enough; with one, its HT40 bit must be set and the flags or the rules must accept the
// pair.
bool allows40(const Radio &radio, Band band, int channel)
{
    bool plus = true;
    const int partner = partnerOf(radio, band, channel, &plus);
    if (partner == 0 || !channelUsable(radio, band, channel))
        return false;
    if (!radio.card)
        return true;
    const BandInfo *info = bandOf(*radio.card, band);
    if (!info || !(info->htCapa & htWidth40))
        return false;
    // Only the flag for the direction partnerOf() chose counts, because typeApLines() writes that
    // same direction.
    if (kernelDecides(radio)) {
        const Channel *own = channelIn(*info, channel);
        return own && !(plus ? own->noHt40Plus : own->noHt40Minus);
    }
    // The partner may be the lower channel, hence qMin. For 36 and 40 the lower edge is 5180 - 10
    // = 5170, and 5170 to 5210 must allow 40 MHz, which the 20 MHz checks above did not ask.
    const quint32 low = qMin(frequencyOf(band, channel), frequencyOf(band, partner)) - 10;
    return rulesAllow(*radio.chosenRules, low, low + 40, 40);
}

bool allows80(const Radio &radio, Band band, int channel)
{
    const int centre = centre80(channel);
    if (band != Band::Ghz5 || centre == 0)
        return false;
    // The centre lies 6 above the block's first channel, so 42 visits 36, 40, 44 and 48. The
    // signal fills the whole block, so one unusable channel rules it out.
    for (int piece = centre - 6; piece <= centre + 6; piece += 4) {
        if (!channelUsable(radio, band, piece))
            return false;
    }
    if (!radio.card)
        return true;
    const BandInfo *info = bandOf(*radio.card, band);
    if (!info)
        return false;
    // Four usable channels do not yet make a usable block: the kernel marks a ban on 80 MHz with a
    // flag of its own.
    if (kernelDecides(radio)) {
        for (int piece = centre - 6; piece <= centre + 6; piece += 4) {
            const Channel *own = channelIn(*info, piece);
            if (!own || own->no80MHz)
                return false;
        }
        return true;
    }
    // Centre 42 gives 5210, so 5170 to 5250 is checked against rules that allow 80 MHz.
    const quint32 middle = frequencyOf(band, centre);
    return rulesAllow(*radio.chosenRules, middle - 40, middle + 40, 80);
}

// Judges the mode and the card, while allows40() judges the channel; widths() needs both. Modes a,
// b and g end in false. For ax, a band without HE capability bytes counts as capable, which leaves
// the decision to allows40().
bool modeHas40(const Radio &radio, Band band, const QString &mode)
{
    if (mode == QLatin1String("n") || mode == QLatin1String("ac"))
        return true;
    if (mode != QLatin1String("ax"))
        return false;
    if (!radio.card)
        return true;
    const BandInfo *info = bandOf(*radio.card, band);
    if (!info || info->hePhyAp.isEmpty())
        return true;
    return info->hePhyAp.at(0) & (band == Band::Ghz24 ? he40In24 : he40And80In5);
}

bool modeHas80(const Radio &radio, Band band, const QString &mode)
{
    if (band != Band::Ghz5)
        return false;
    const BandInfo *info = radio.card ? bandOf(*radio.card, band) : nullptr;
    if (mode == QLatin1String("ac"))
        return !radio.card || (info && info->vht);
    if (mode != QLatin1String("ax"))
        return false;
    // For ax either the HE width bit or VHT support is enough. Unlike modeHas40(), a card without
    // the band gives false here.
    return !radio.card || (info && ((!info->hePhyAp.isEmpty() && (info->hePhyAp.at(0) & he40And80In5)) || info->vht));
}

QString joinNumbers(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    return texts.join(QStringLiteral(", "));
}

QString tr(const char *text)
{
    return Texts::tr(text);
}

} // namespace

QString bandValue(Band band)
{
    return band == Band::Ghz24 ? QStringLiteral("2.4") : QStringLiteral("5");
}

// A stored band wins. Otherwise a channel above 14 means 5 GHz, and the mode is asked only when
// the channel is automatic or unreadable. Channel 36 with mode n gives 5 GHz; channel 6 with mode
// a gives 2.4 GHz.
Band storedBand(const QString &bandSetting, const QString &channel, const QString &mode)
{
    const QString band = bandSetting.trimmed();
    if (band == QLatin1String("2.4"))
        return Band::Ghz24;
    if (band == QLatin1String("5"))
        return Band::Ghz5;
    const int number = storedChannel(channel);
    if (number > 14)
        return Band::Ghz5;
    if (number <= 0 && (mode == QLatin1String("a") || mode == QLatin1String("ac")))
        return Band::Ghz5;
    return Band::Ghz24;
}

// Empty or unreadable text becomes 0 in toInt() and, like a number other than the three widths,
// falls back to the mode's default.
int storedWidth(const QString &widthSetting, const QString &mode)
{
    const int width = widthSetting.trimmed().toInt();
    if (width == 20 || width == 40 || width == 80)
        return width;
    return mode == QLatin1String("n") ? 40 : 20;
}

// Gives 0 for automatic ("auto" in any case, or "0") and -1 for text that is empty, not a number
// or out of range. The two must stay apart: problems() accepts 0 where surveys exist but rejects
// -1.
int storedChannel(const QString &channel)
{
    const QString text = channel.trimmed();
    if (text.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok && number >= 0 && number <= 233 ? number : -1;
}

// Any other name, an empty one included, counts as a radio driver.
bool drivesRadio(const QString &driver)
{
    const QString name = driver.trimmed().toLower();
    return name != QLatin1String("wired") && name != QLatin1String("none");
}

QList<int> channels(const Radio &radio, Band band)
{
    if (!radio.card)
        return band == Band::Ghz24 ? plainChannels24 : plainChannels5;
    QList<int> found;
    const BandInfo *info = bandOf(*radio.card, band);
    if (!info)
        return found;
    // Entries without a positive number are skipped and repeats dropped; 0 must not get in, as it
    // stands for automatic selection elsewhere.
    for (const Channel &channel : info->channels) {
        if (channel.number > 0 && usable(radio, channel) && !found.contains(channel.number))
            found.append(channel.number);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A band the card has but with no usable channel is left out, so this list can be shorter than
// card.bands.
QList<Band> bands(const Radio &radio)
{
    QList<Band> found;
    for (Band band : {Band::Ghz24, Band::Ghz5}) {
        if (!channels(radio, band).isEmpty())
            found.append(band);
    }
    return found;
}

QStringList modes(const Radio &radio, Band band)
{
    const bool ghz24 = band == Band::Ghz24;
    if (!radio.card) {
        QStringList plain = ghz24 ? QStringList{QStringLiteral("b"), QStringLiteral("g"), QStringLiteral("n")}
                                  : QStringList{QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("ac")};
        if (radio.hostapdAx)
            plain.append(QStringLiteral("ax"));
        return plain;
    }
    QStringList found;
    const BandInfo *info = bandOf(*radio.card, band);
    if (!info)
        return found;
    if (ghz24)
        found << QStringLiteral("b") << QStringLiteral("g");
    else
        found << QStringLiteral("a");
    if (info->ht)
        found << QStringLiteral("n");
    if (!ghz24 && info->vht)
        found << QStringLiteral("ac");
    // Both sides must support ax: the card in access point mode, and hostapd, which rejects a
    // configuration with keys it does not know.
    if (info->heAp && radio.hostapdAx)
        found << QStringLiteral("ax");
    return found;
}

// 20 MHz is in the list whatever the input. With a fixed channel only that channel counts;
// otherwise one suitable channel is enough to offer a width, and the break keeps it from being
// added twice. Without a card, mode ac gives 20, 40 and 80 on channel 36 but only 20 on 165.
QList<int> widths(const Radio &radio, Band band, const QString &mode, int channel)
{
    QList<int> found{20};
    const QList<int> candidates = channel > 0 ? QList<int>{channel} : channels(radio, band);
    if (modeHas40(radio, band, mode)) {
        for (int candidate : candidates) {
            if (allows40(radio, band, candidate)) {
                found.append(40);
                break;
            }
        }
    }
    if (modeHas80(radio, band, mode)) {
        for (int candidate : candidates) {
            if (allows80(radio, band, candidate)) {
                found.append(80);
                break;
            }
        }
    }
    return found;
}

// hostapd picks a channel by comparing survey data, so a card that reports none cannot offer it.
bool autoChannel(const Radio &radio)
{
    return !radio.card || radio.card->surveys;
}

int centre80(int channel)
{
    // Channel 44 is 8 above 36, within 12 and a multiple of 4, so its centre is 36 + 6 = 42.
    // Channel 38 fails the multiple of 4 and gives 0, as do the 2.4 GHz channels.
    for (int first : blocks80) {
        if (channel >= first && channel <= first + 12 && (channel - first) % 4 == 0)
            return first + 6;
    }
    return 0;
}

// Names the capabilities hostapd should announce, leaving out those that need 40 MHz when the
// width is less. With htCapa 0x0062 and `plus`, width 40 gives [HT40+][SHORT-GI-20][SHORT-GI-40]
// and width 20 gives [SHORT-GI-20] alone.
QString htCapab(quint16 htCapa, int width, bool plus, Band band)
{
    QString flags;
    if (htCapa & htLdpc)
        flags += QStringLiteral("[LDPC]");
    if (width >= 40)
        flags += plus ? QStringLiteral("[HT40+]") : QStringLiteral("[HT40-]");
    if (htCapa & htShortGi20)
        flags += QStringLiteral("[SHORT-GI-20]");
    if (width >= 40 && (htCapa & htShortGi40))
        flags += QStringLiteral("[SHORT-GI-40]");
    if (htCapa & htTxStbc)
        flags += QStringLiteral("[TX-STBC]");
    // The two-bit field holds the highest stream count, while hostapd's names list each count up
    // to it: 2 becomes RX-STBC12.
    switch ((htCapa >> htRxStbcShift) & 0x3) {
    case 1:
        flags += QStringLiteral("[RX-STBC1]");
        break;
    case 2:
        flags += QStringLiteral("[RX-STBC12]");
        break;
    case 3:
        flags += QStringLiteral("[RX-STBC123]");
        break;
    default:
        break;
    }
    if (htCapa & htMaxAmsdu7935)
        flags += QStringLiteral("[MAX-AMSDU-7935]");
    if (band == Band::Ghz24 && width >= 40 && (htCapa & htDsssCck40))
        flags += QStringLiteral("[DSSS_CCK-40]");
    return flags;
}

QString vhtCapab(quint32 vhtCapa, int width)
{
    QString flags;
    // The values 0 and 3 add no flag; 0 is the standard's smallest maximum length, which needs no
    // announcement.
    switch (vhtCapa & vhtMaxMpduMask) {
    case 1:
        flags += QStringLiteral("[MAX-MPDU-7991]");
        break;
    case 2:
        flags += QStringLiteral("[MAX-MPDU-11454]");
        break;
    default:
        break;
    }
    if (vhtCapa & vhtRxLdpc)
        flags += QStringLiteral("[RXLDPC]");
    if (width >= 80 && (vhtCapa & vhtShortGi80))
        flags += QStringLiteral("[SHORT-GI-80]");
    if (vhtCapa & vhtTxStbc)
        flags += QStringLiteral("[TX-STBC-2BY1]");
    static const char *const rxStbc[] = {nullptr, "[RX-STBC-1]", "[RX-STBC-12]", "[RX-STBC-123]", "[RX-STBC-1234]"};
    const quint32 streams = (vhtCapa >> vhtRxStbcShift) & 0x7;
    // The three-bit field can reach 7 but the table ends at 4 and holds null at 0, so this range
    // check guards the lookup. 0x200 >> 8 = 2 picks [RX-STBC-12].
    if (streams >= 1 && streams <= 4)
        flags += QLatin1String(rxStbc[streams]);
    if (vhtCapa & vhtSuBeamformer)
        flags += QStringLiteral("[SU-BEAMFORMER]");
    if (vhtCapa & vhtSuBeamformee)
        flags += QStringLiteral("[SU-BEAMFORMEE]");
    // Multi-user beamforming builds on the single-user kind, so its bit alone adds nothing.
    if ((vhtCapa & vhtMuBeamformer) && (vhtCapa & vhtSuBeamformer))
        flags += QStringLiteral("[MU-BEAMFORMER]");
    // An exponent from 0 to 7: with bits 23 to 25 set the shift gives 7 and the flag ends in EXP7.
    // 0 is the default and is left out.
    const quint32 ampdu = (vhtCapa >> vhtMaxAmpduShift) & 0x7;
    if (ampdu > 0)
        flags += QStringLiteral("[MAX-A-MPDU-LEN-EXP%1]").arg(ampdu);
    if (vhtCapa & vhtRxAntennaPattern)
        flags += QStringLiteral("[RX-ANTENNA-PATTERN]");
    if (vhtCapa & vhtTxAntennaPattern)
        flags += QStringLiteral("[TX-ANTENNA-PATTERN]");
    return flags;
}

// Writes the request as given and does not repeat the checks of problems(): a width the channel
// cannot carry would still reach the configuration.
QString typeApLines(const Radio &radio, const Request &request)
{
    const QString &mode = request.mode;
    const Band band = request.band;
    const bool ghz24 = band == Band::Ghz24;
    const int width = request.width;
    const int channel = request.channel;
    // Only the direction is wanted from partnerOf(), so its result is ignored. With automatic
    // selection there is no channel to pair, and 40 MHz is written as [HT40+].
    bool plus = true;
    if (width >= 40 && channel > 0)
        partnerOf(radio, band, channel, &plus);

    if (!radio.card && ghz24) {
        // The lines older versions wrote for b, g and n, which hostapd takes
        // on any card that has what they name.
        if (mode == QLatin1String("g"))
            return QStringLiteral("hw_mode=g");
        if (mode == QLatin1String("n") && width < 40)
            return QStringLiteral("hw_mode=g\nwme_enabled=1\nieee80211n=1");
        if (mode == QLatin1String("n"))
            return QStringLiteral("hw_mode=g\nwme_enabled=1\nieee80211n=1\nht_capab=%1[SHORT-GI-40][DSSS_CCK-40]")
                .arg(plus ? QStringLiteral("[HT40+]") : QStringLiteral("[HT40-]"));
        // Only ax goes on to the general lines below. The modes left over, b included, give a bare
        // line break without hw_mode, and hostapd then uses its default, b.
        if (mode != QLatin1String("ax"))
            return QStringLiteral("\n");
    }

    QStringList lines;
    const bool highThroughput =
        mode == QLatin1String("n") || mode == QLatin1String("ac") || mode == QLatin1String("ax");
    if (mode == QLatin1String("b"))
        lines << QStringLiteral("hw_mode=b");
    else
        lines << (ghz24 ? QStringLiteral("hw_mode=g") : QStringLiteral("hw_mode=a"));
    if (!highThroughput)
        return lines.join(QLatin1Char('\n'));

    // Null without a card. The capabilities then count as 0, so ht_capab names at most the 40 MHz
    // direction and vht_capab is left out.
    const BandInfo *info = radio.card ? bandOf(*radio.card, band) : nullptr;
    lines << QStringLiteral("wmm_enabled=1") << QStringLiteral("ieee80211n=1");
    const QString ht = htCapab(info ? info->htCapa : 0, width, plus, band);
    if (!ht.isEmpty())
        lines << QStringLiteral("ht_capab=") + ht;

    // Set only for 80 MHz on a fixed channel: 36 gives 42. With automatic selection the block is
    // not known yet, so it stays 0 and the centre lines below are skipped.
    const int centre = width >= 80 && channel > 0 ? centre80(channel) : 0;
    // On 5 GHz ax brings the ac lines along when the card has VHT or is unknown, so that clients
    // without ax can use ac.
    const bool veryHigh =
        !ghz24
        && (mode == QLatin1String("ac") || (mode == QLatin1String("ax") && (!radio.card || (info && info->vht))));
    if (veryHigh) {
        lines << QStringLiteral("ieee80211ac=1");
        const QString vht = info ? vhtCapab(info->vhtCapa, width) : QString();
        if (!vht.isEmpty())
            lines << QStringLiteral("vht_capab=") + vht;
        // 1 stands for 80 MHz; 0 covers both 20 and 40 MHz, which ht_capab tells apart.
        lines << QStringLiteral("vht_oper_chwidth=%1").arg(width >= 80 ? 1 : 0);
        if (centre > 0)
            lines << QStringLiteral("vht_oper_centr_freq_seg0_idx=%1").arg(centre);
    }
    if (mode == QLatin1String("ax")) {
        lines << QStringLiteral("ieee80211ax=1");
        lines << QStringLiteral("he_oper_chwidth=%1").arg(width >= 80 ? 1 : 0);
        if (centre > 0)
            lines << QStringLiteral("he_oper_centr_freq_seg0_idx=%1").arg(centre);
    }
    return lines.join(QLatin1Char('\n'));
}

QString countryLines(const Radio &radio, const QString &country)
{
    // ieee80211d announces the country to clients and needs one to be set, so an empty country
    // stays empty. The value comes first, without a key of its own.
    if (radio.card && !country.isEmpty())
        return country + QStringLiteral("\nieee80211d=1");
    return country;
}

QString bandName(Band band)
{
    return band == Band::Ghz24 ? tr("2.4 GHz") : tr("5 GHz");
}

// An empty list means the request is accepted. Without a card that is the answer to any request,
// since there is nothing to check it against.
QStringList problems(const Radio &radio, const Request &request)
{
    QStringList found;
    if (!radio.card)
        return found;
    const Band band = request.band;
    const QString where = bandName(band);
    const QString country = request.country.isEmpty() ? tr("the regulatory domain in force") : request.country;
    // Asks for the band itself, not bands(): a band without usable channels passes here and gets
    // the more fitting message about its channels below.
    if (!bandOf(*radio.card, band)) {
        QStringList names;
        for (Band other : bands(radio))
            names.append(bandName(other));
        found
            << (names.isEmpty()
                    ? tr("The wireless card has no %1 band.").arg(where)
                    : tr("The wireless card has no %1 band; it has %2.").arg(where, names.join(QStringLiteral(", "))));
        return found;
    }
    const QStringList allowedModes = modes(radio, band);
    if (!allowedModes.contains(request.mode))
        found << tr("Mode %1 is not available on %2 with this wireless card; available: %3.")
                     .arg(request.mode.isEmpty() ? QStringLiteral("-") : request.mode, where,
                          allowedModes.join(QStringLiteral(", ")));
    const QList<int> allowedChannels = channels(radio, band);
    // Automatic is handled apart because 0 is never in the channel list. An unreadable channel,
    // -1, goes to the other branch and is shown as "?".
    if (request.channel == 0) {
        if (!autoChannel(radio))
            found << tr("Automatic channel selection needs a driver that reports channel surveys, and this wireless "
                        "card's driver does not; choose a channel: %1.")
                         .arg(joinNumbers(allowedChannels));
    } else if (!allowedChannels.contains(request.channel)) {
        if (allowedChannels.isEmpty())
            found << tr("No channel of %1 may be used for an access point in %2 with this wireless card.")
                         .arg(where, country);
        else
            found << tr("Channel %1 may not be used for an access point on %2 in %3; allowed: %4.")
                         .arg(request.channel < 0 ? QStringLiteral("?") : QString::number(request.channel), where,
                              country, joinNumbers(allowedChannels));
        // Without a permitted channel the width has nothing to be measured against, so its check
        // is skipped.
        return found;
    }
    // Widths depend on the mode, so a mode already reported does not draw a second complaint about
    // its width.
    if (allowedModes.contains(request.mode)) {
        const QList<int> allowedWidths = widths(radio, band, request.mode, request.channel);
        if (!allowedWidths.contains(request.width))
            found << tr("A width of %1 MHz is not possible for mode %2 on this channel; possible: %3 MHz.")
                         .arg(QString::number(request.width), request.mode, joinNumbers(allowedWidths));
    }
    return found;
}

} // namespace RadioPlan
