// The kernel's description of a wireless card: the attribute streams of the
// messages of an NL80211_CMD_GET_WIPHY answer, merged into one card. The
// input is cut into messages, each a 16-bit little-endian length and that
// many bytes; what is left after the last whole one is one more message.

#include "FuzzCheck.h"

#include "host/RadioCard.h"

namespace {

// The length bytes are not part of a message. Bytes 03 00 61 62 63 05 00 78 give "abc", then a
// length of 5 with one byte behind it, so the loop stops and "x" becomes the last message. Empty
// input gives an empty list.
QList<QByteArray> messagesOf(const QByteArray &input)
{
    QList<QByteArray> messages;
    qsizetype offset = 0;
    while (offset + 2 <= input.size()) {
        // The casts to quint8 keep a byte of 0x80 or more from turning negative where char is
        // signed. Bytes 34 12 give 0x1234, and the largest length is 65535.
        const qsizetype length = quint8(input.at(offset)) | (qsizetype(quint8(input.at(offset + 1))) << 8);
        // Moving past the length before the bound check keeps these two bytes out of the leftover
        // message. It also moves the loop on when the length is 0, which yields an empty message.
        offset += 2;
        if (offset + length > input.size())
            break;
        messages.append(input.mid(offset, length));
        offset += length;
    }
    // A single byte too short to be a length still becomes a message, while a length with nothing
    // behind it, such as 05 00 at the end, adds none.
    if (offset < input.size())
        messages.append(input.mid(offset));
    return messages;
}

// Channels are compared by position, so the same channels in another order count as different. The
// size check comes first because it keeps b.at(i) in range.
bool sameChannels(const QList<RadioCard::Channel> &a, const QList<RadioCard::Channel> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const RadioCard::Channel &x = a.at(i);
        const RadioCard::Channel &y = b.at(i);
        if (x.frequency != y.frequency || x.number != y.number || x.disabled != y.disabled || x.noIR != y.noIR
            || x.radar != y.radar || x.noHt40Minus != y.noHt40Minus || x.noHt40Plus != y.noHt40Plus
            || x.no80MHz != y.no80MHz || x.no160MHz != y.no160MHz || x.maxPowerMbm != y.maxPowerMbm)
            return false;
    }
    return true;
}

// Compares what the parser reads from the messages, with bands, combinations and limits taken by
// position. The driver, regulatoryDomain and surveys members are left out; the entry point
// requires them to be unset on the first card.
bool sameCard(const RadioCard::Card &a, const RadioCard::Card &b)
{
    if (a.wiphy != b.wiphy || a.phyName != b.phyName || a.interfaceTypes != b.interfaceTypes
        || a.selfManagedRegulatory != b.selfManagedRegulatory || a.bands.size() != b.bands.size()
        || a.combinations.size() != b.combinations.size())
        return false;
    for (qsizetype i = 0; i < a.bands.size(); ++i) {
        const RadioCard::BandInfo &x = a.bands.at(i);
        const RadioCard::BandInfo &y = b.bands.at(i);
        if (x.band != y.band || x.ht != y.ht || x.htCapa != y.htCapa || x.vht != y.vht || x.vhtCapa != y.vhtCapa
            || x.heAp != y.heAp || x.hePhyAp != y.hePhyAp || !sameChannels(x.channels, y.channels))
            return false;
    }
    for (qsizetype i = 0; i < a.combinations.size(); ++i) {
        const RadioCard::Combination &x = a.combinations.at(i);
        const RadioCard::Combination &y = b.combinations.at(i);
        if (x.maxInterfaces != y.maxInterfaces || x.channels != y.channels || x.limits.size() != y.limits.size())
            return false;
        for (qsizetype j = 0; j < x.limits.size(); ++j) {
            if (x.limits.at(j).max != y.limits.at(j).max || x.limits.at(j).types != y.limits.at(j).types)
                return false;
        }
    }
    return true;
}

} // namespace

// One parse is checked by itself first, then against two further parses of the same messages.
// Input without any message is passed on as an empty list and has to meet the same rules.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QList<QByteArray> messages = messagesOf(input);
    const RadioCard::Card card = RadioCard::parseWiphy(messages);

    // Bands come by number, each known band once.
    for (qsizetype i = 1; i < card.bands.size(); ++i) {
        const int before = int(card.bands.at(i - 1).band);
        const int here = int(card.bands.at(i).band);
        // Looking at neighbours is enough: when numbers never fall, equal ones stand side by side.
        // Only Band::Other may repeat.
        Fuzz::require(before < here || (before == here && card.bands.at(i).band == RadioCard::Band::Other),
                      "bands come in order of their number, each known band once");
    }
    for (const RadioCard::BandInfo &band : card.bands) {
        Fuzz::require(band.ht || band.htCapa == 0, "HT capabilities only with HT");
        Fuzz::require(band.vht || band.vhtCapa == 0, "VHT capabilities only with VHT");
        // The equality works both ways: heAp without bytes fails, and so do bytes without heAp.
        Fuzz::require(band.heAp == !band.hePhyAp.isEmpty(), "HE for the access point comes with its PHY bytes");
        Fuzz::require(band.hePhyAp.size() <= input.size(), "the HE PHY bytes come from the input");
        for (qsizetype i = 0; i < band.channels.size(); ++i) {
            const RadioCard::Channel &channel = band.channels.at(i);
            Fuzz::require(channel.frequency != 0, "a channel has a frequency");
            Fuzz::require(channel.number == RadioCard::channelOf(channel.frequency),
                          "a channel's number is its frequency's");
            Fuzz::require(channel.number >= 0 && channel.number <= 233, "channel numbers stay in 0..233");
            Fuzz::require(channel.maxPowerMbm >= 0, "power is not negative");
            // Channels need not be sorted, so each one is compared with all those before it in its
            // band. The same frequency in two different bands passes.
            for (qsizetype j = 0; j < i; ++j)
                Fuzz::require(band.channels.at(j).frequency != channel.frequency, "a frequency appears once in a band");
        }
    }
    for (const RadioCard::Combination &combination : card.combinations) {
        Fuzz::require(combination.maxInterfaces >= 0 && combination.channels >= 0,
                      "combination counts are not negative");
        for (const RadioCard::Combination::Limit &limit : combination.limits)
            Fuzz::require(limit.max >= 0, "limits are not negative");
    }
    Fuzz::require(card.phyName.size() <= input.size(), "the name comes from the input");
    Fuzz::require(card.apWithStation() == (card.apWithStationChannels() > 0),
                  "a station beside an access point has channels");
    Fuzz::require(card.driver.isEmpty() && card.regulatoryDomain.isEmpty() && !card.surveys,
                  "the parser asks the system nothing");

    // An empty message adds nothing, and the parser keeps no state between
    // calls.
    Fuzz::require(sameCard(card, RadioCard::parseWiphy(messages + QList<QByteArray>{QByteArray()})),
                  "an empty message adds nothing");
    // This parse follows the one with the extra empty message, so anything that call left behind
    // would show here as well.
    Fuzz::require(sameCard(card, RadioCard::parseWiphy(messages)), "the same messages give the same card");

    // The domain parser takes one message at a time, unlike parseWiphy, which merges the list. It
    // gets the same bytes, whatever kind of message they were meant to be.
    for (const QByteArray &message : messages) {
        const QString domain = RadioCard::parseRegulatoryDomain(message);
        Fuzz::require(domain.isEmpty() || domain.size() == 2, "a domain has two characters");
        // An empty domain skips this loop. "US" and "00" pass, while "us" or an accented capital
        // fails.
        for (const QChar c : domain)
            Fuzz::require((c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                              || (c >= QLatin1Char('0') && c <= QLatin1Char('9')),
                          "a domain is capitals or digits");
    }
    return 0;
}
