#pragma once

// Wireless cards as nl80211 describes them: the messages of a split
// NL80211_CMD_GET_WIPHY dump for three kinds of card, built with libnl in the
// kernel's layout, handed out as the attribute streams that follow each
// message's generic netlink header (what RadioCard::parseWiphy reads).
//
//   const RadioCard::Card card = RadioCard::parseWiphy(CardFixtures::n24());
//
// The builder (WiphyMessage) is there for tests that need a card of their own
// or a damaged message.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <linux/nl80211.h>
#include <netlink/attr.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include <optional>

namespace CardFixtures {

// What a channel carries besides its frequency.
enum ChannelFlag : unsigned {
    Disabled = 1u << 0,
    NoIR = 1u << 1,
    Radar = 1u << 2,
    NoHt40Minus = 1u << 3,
    NoHt40Plus = 1u << 4,
    No80MHz = 1u << 5,
    No160MHz = 1u << 6,
};

struct ChannelSpec {
    quint32 frequency = 0;
    unsigned flags = 0;
    quint32 powerMbm = 0; // 0: no NL80211_FREQUENCY_ATTR_MAX_TX_POWER
};

// One NL80211_BAND_ATTR_IFTYPE_DATA entry: the interface types it is for and
// their HE PHY capabilities (11 bytes); without them the entry carries no HE
// capabilities at all.
struct HeEntry {
    QList<int> types;
    QByteArray phy;
};

struct BandCapabilities {
    std::optional<quint16> ht;
    std::optional<quint32> vht;
    QList<HeEntry> he;
};

struct LimitSpec {
    quint32 max = 0;
    QList<int> types;
};

struct CombinationSpec {
    QList<LimitSpec> limits;
    quint32 maxInterfaces = 0;
    quint32 channels = 0;
};

// One NL80211_CMD_NEW_WIPHY message as the kernel sends it in a split dump:
// every message names the card (NL80211_ATTR_WIPHY, NL80211_ATTR_WIPHY_NAME),
// then carries a part of what the card tells.
class WiphyMessage
{
public:
    WiphyMessage(quint32 wiphy, const char *name)
        : m_message(nlmsg_alloc_size(64 * 1024))
    {
        need(m_message != nullptr, "allocate");
        need(genlmsg_put(m_message, 0, 1, 0x1c, 0, NLM_F_MULTI, NL80211_CMD_NEW_WIPHY, 1) != nullptr, "genl header");
        need(nla_put_u32(m_message, NL80211_ATTR_WIPHY, wiphy) == 0, "wiphy");
        need(nla_put_string(m_message, NL80211_ATTR_WIPHY_NAME, name) == 0, "wiphy name");
    }
    ~WiphyMessage() { nlmsg_free(m_message); }
    WiphyMessage(const WiphyMessage &) = delete;
    WiphyMessage &operator=(const WiphyMessage &) = delete;

    WiphyMessage &flag(int attribute)
    {
        need(nla_put_flag(m_message, attribute) == 0, "flag");
        return *this;
    }

    // An attribute with any payload (a wrong size, say).
    WiphyMessage &raw(int attribute, const QByteArray &payload)
    {
        need(nla_put(m_message, attribute, int(payload.size()), payload.constData()) == 0, "raw attribute");
        return *this;
    }

    WiphyMessage &interfaceTypes(const QList<int> &types)
    {
        nlattr *nest = start(NL80211_ATTR_SUPPORTED_IFTYPES);
        putFlags(types);
        end(nest);
        return *this;
    }

    WiphyMessage &combinations(const QList<CombinationSpec> &combinations)
    {
        nlattr *list = start(NL80211_ATTR_INTERFACE_COMBINATIONS);
        int index = 1;
        for (const CombinationSpec &combination : combinations) {
            nlattr *entry = start(index++);
            nlattr *limits = start(NL80211_IFACE_COMB_LIMITS);
            int limitIndex = 1;
            for (const LimitSpec &limit : combination.limits) {
                nlattr *limitNest = start(limitIndex++);
                need(nla_put_u32(m_message, NL80211_IFACE_LIMIT_MAX, limit.max) == 0, "limit max");
                nlattr *types = start(NL80211_IFACE_LIMIT_TYPES);
                putFlags(limit.types);
                end(types);
                end(limitNest);
            }
            end(limits);
            need(nla_put_u32(m_message, NL80211_IFACE_COMB_MAXNUM, combination.maxInterfaces) == 0, "maxnum");
            need(nla_put_u32(m_message, NL80211_IFACE_COMB_NUM_CHANNELS, combination.channels) == 0, "channels");
            end(entry);
        }
        end(list);
        return *this;
    }

    // A band's capabilities without its channels (the kernel's first part of
    // a band in a split dump).
    WiphyMessage &capabilities(int band, const BandCapabilities &capabilities)
    {
        nlattr *bands = start(NL80211_ATTR_WIPHY_BANDS);
        nlattr *bandNest = start(band);
        putCapabilities(capabilities);
        end(bandNest);
        end(bands);
        return *this;
    }

    // Channels of a band; `firstIndex` numbers them on from an earlier part.
    WiphyMessage &channels(int band, const QList<ChannelSpec> &channels, int firstIndex = 0)
    {
        nlattr *bands = start(NL80211_ATTR_WIPHY_BANDS);
        nlattr *bandNest = start(band);
        putChannels(channels, firstIndex);
        end(bandNest);
        end(bands);
        return *this;
    }

    // A band's capabilities and its channels in one nest.
    WiphyMessage &band(int band, const BandCapabilities &capabilities, const QList<ChannelSpec> &channels)
    {
        nlattr *bands = start(NL80211_ATTR_WIPHY_BANDS);
        nlattr *bandNest = start(band);
        putChannels(channels, 0);
        putCapabilities(capabilities);
        end(bandNest);
        end(bands);
        return *this;
    }

    // The attribute stream after the generic netlink header.
    QByteArray attributes() const
    {
        auto *header = static_cast<genlmsghdr *>(nlmsg_data(nlmsg_hdr(m_message)));
        return QByteArray(reinterpret_cast<const char *>(genlmsg_attrdata(header, 0)), genlmsg_attrlen(header, 0));
    }

private:
    static void need(bool done, const char *what)
    {
        if (!done)
            qFatal("CardFixtures: cannot build the message (%s)", what);
    }
    nlattr *start(int type)
    {
        nlattr *nest = nla_nest_start(m_message, type);
        need(nest != nullptr, "nest");
        return nest;
    }
    void end(nlattr *nest) { need(nla_nest_end(m_message, nest) == 0, "nest end"); }
    void putFlags(const QList<int> &types)
    {
        for (const int type : types)
            need(nla_put_flag(m_message, type) == 0, "type flag");
    }
    void putChannels(const QList<ChannelSpec> &channels, int firstIndex)
    {
        nlattr *frequencies = start(NL80211_BAND_ATTR_FREQS);
        int index = firstIndex;
        for (const ChannelSpec &channel : channels) {
            nlattr *entry = start(index++);
            need(nla_put_u32(m_message, NL80211_FREQUENCY_ATTR_FREQ, channel.frequency) == 0, "frequency");
            const struct {
                unsigned flag;
                int attribute;
            } flags[] = {
                {Disabled, NL80211_FREQUENCY_ATTR_DISABLED},
                {NoIR, NL80211_FREQUENCY_ATTR_NO_IR},
                {Radar, NL80211_FREQUENCY_ATTR_RADAR},
                {NoHt40Minus, NL80211_FREQUENCY_ATTR_NO_HT40_MINUS},
                {NoHt40Plus, NL80211_FREQUENCY_ATTR_NO_HT40_PLUS},
                {No80MHz, NL80211_FREQUENCY_ATTR_NO_80MHZ},
                {No160MHz, NL80211_FREQUENCY_ATTR_NO_160MHZ},
            };
            for (const auto &each : flags) {
                if (channel.flags & each.flag)
                    need(nla_put_flag(m_message, each.attribute) == 0, "channel flag");
            }
            if (channel.powerMbm != 0)
                need(nla_put_u32(m_message, NL80211_FREQUENCY_ATTR_MAX_TX_POWER, channel.powerMbm) == 0, "power");
            end(entry);
        }
        end(frequencies);
    }
    void putCapabilities(const BandCapabilities &capabilities)
    {
        if (capabilities.ht)
            need(nla_put_u16(m_message, NL80211_BAND_ATTR_HT_CAPA, *capabilities.ht) == 0, "HT capabilities");
        if (capabilities.vht)
            need(nla_put_u32(m_message, NL80211_BAND_ATTR_VHT_CAPA, *capabilities.vht) == 0, "VHT capabilities");
        if (capabilities.he.isEmpty())
            return;
        nlattr *data = start(NL80211_BAND_ATTR_IFTYPE_DATA);
        int index = 1;
        for (const HeEntry &entry : capabilities.he) {
            nlattr *entryNest = start(index++);
            nlattr *types = start(NL80211_BAND_IFTYPE_ATTR_IFTYPES);
            putFlags(entry.types);
            end(types);
            if (entry.phy.isEmpty()) {
                end(entryNest);
                continue;
            }
            // MAC capabilities (6 bytes) and the supported MCS set (4 bytes
            // for up to 80 MHz), as the kernel sends them with the PHY ones.
            const QByteArray mac = QByteArray::fromHex("010008120010");
            const QByteArray mcs = QByteArray::fromHex("faffaaff");
            need(nla_put(m_message, NL80211_BAND_IFTYPE_ATTR_HE_CAP_MAC, int(mac.size()), mac.constData()) == 0,
                 "HE MAC");
            need(nla_put(m_message, NL80211_BAND_IFTYPE_ATTR_HE_CAP_PHY, int(entry.phy.size()), entry.phy.constData())
                     == 0,
                 "HE PHY");
            need(nla_put(m_message, NL80211_BAND_IFTYPE_ATTR_HE_CAP_MCS_SET, int(mcs.size()), mcs.constData()) == 0,
                 "HE MCS");
            end(entryNest);
        }
        end(data);
    }

    nl_msg *m_message;
};

// Frequencies in MHz of 20 MHz channels, from `first` to `last` by 20 MHz
// steps (5 GHz), with the same flags and power.
inline QList<ChannelSpec> channelRun(quint32 first, quint32 last, unsigned flags, quint32 powerMbm)
{
    QList<ChannelSpec> channels;
    for (quint32 frequency = first; frequency <= last; frequency += 20)
        channels.append({frequency, flags, powerMbm});
    return channels;
}

// A 2.4 GHz-only 802.11n USB card (an ath9k_htc, say) under the world
// domain: channels 1 to 14 (2412 to 2484 MHz) at 20 dBm, 12 and 13 no-IR, 14
// disabled; HT capabilities 0x116e: HT20/HT40 (bit 1), SM power save
// disabled (bits 2-3), short GI for 20 and 40 MHz (bits 5, 6), RX STBC one
// stream (bit 8), DSSS/CCK in 40 MHz (bit 12); no LDPC, no VHT, no HE.
// Station, access point, monitor and ad-hoc; up to two stations and two
// access points, two interfaces at once on one channel. Five messages: the
// card's types, the band's capabilities, its channels in two parts, the
// combinations.
inline QList<QByteArray> n24()
{
    QList<ChannelSpec> low;
    for (quint32 frequency = 2412; frequency <= 2442; frequency += 5)
        low.append({frequency, 0, 2000});
    const QList<ChannelSpec> high = {
        {2447, 0, 2000},    {2452, 0, 2000},    {2457, 0, 2000},     {2462, 0, 2000},
        {2467, NoIR, 2000}, {2472, NoIR, 2000}, {2484, Disabled, 0},
    };
    QList<QByteArray> messages;
    {
        WiphyMessage message(1, "phy1");
        message.interfaceTypes(
            {NL80211_IFTYPE_STATION, NL80211_IFTYPE_AP, NL80211_IFTYPE_MONITOR, NL80211_IFTYPE_ADHOC});
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(1, "phy1");
        message.capabilities(NL80211_BAND_2GHZ, {quint16(0x116e), std::nullopt, {}});
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(1, "phy1");
        message.channels(NL80211_BAND_2GHZ, low);
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(1, "phy1");
        message.channels(NL80211_BAND_2GHZ, high, int(low.size()));
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(1, "phy1");
        message.combinations({{{{2, {NL80211_IFTYPE_STATION}}, {2, {NL80211_IFTYPE_AP}}}, 2, 1}});
        messages.append(message.attributes());
    }
    return messages;
}

// A dual-band 802.11ac PCIe card (an ath10k, say).
// 2.4 GHz: channels 1 to 13 usable; HT capabilities 0x19ef: LDPC (bit 0),
// HT20/HT40 (bit 1), SM power save disabled (bits 2-3), short GI 20/40 (bits
// 5, 6), TX STBC (bit 7), RX STBC one stream (bit 8), A-MSDU of 7935 bytes
// (bit 11), DSSS/CCK in 40 MHz (bit 12).
// 5 GHz: 36 to 48 usable, 52 to 64 and 100 to 140 radar, 149 to 165 usable
// (no 160 MHz there; 165, alone, no HT40 either way and no 80 MHz); the same
// HT capabilities, VHT capabilities 0x338001b2: maximum MPDU 11454 (bits
// 0-1 = 2), RX LDPC (bit 4), short GI for 80 MHz (bit 5), TX STBC 2x1 (bit
// 7), RX STBC one stream (bits 8-10 = 1), maximum A-MPDU length exponent 7
// (bits 23-25), RX and TX antenna pattern consistency (bits 28, 29); no
// beamforming bits (SU beamformee would be bit 12).
// Station, access point, mesh point and monitor; one station with up to
// seven access points or mesh points, eight interfaces on one channel.
inline QList<QByteArray> dualBandAc()
{
    QList<ChannelSpec> low;
    for (quint32 frequency = 2412; frequency <= 2472; frequency += 5)
        low.append({frequency, 0, 3000});
    const BandCapabilities ht24{quint16(0x19ef), std::nullopt, {}};
    const BandCapabilities vht5{quint16(0x19ef), quint32(0x338001b2), {}};
    QList<ChannelSpec> lower5 = channelRun(5180, 5240, 0, 2300);
    lower5 += channelRun(5260, 5320, Radar, 2300);
    QList<ChannelSpec> upper5 = channelRun(5500, 5700, Radar, 3000);
    upper5 += channelRun(5745, 5805, No160MHz, 3000);
    upper5.append({5825, NoHt40Minus | NoHt40Plus | No80MHz | No160MHz, 3000});

    QList<QByteArray> messages;
    {
        WiphyMessage message(0, "phy0");
        message.interfaceTypes(
            {NL80211_IFTYPE_STATION, NL80211_IFTYPE_AP, NL80211_IFTYPE_MESH_POINT, NL80211_IFTYPE_MONITOR});
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(0, "phy0");
        message.band(NL80211_BAND_2GHZ, ht24, low);
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(0, "phy0");
        message.band(NL80211_BAND_5GHZ, vht5, lower5);
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(0, "phy0");
        message.channels(NL80211_BAND_5GHZ, upper5, int(lower5.size()));
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(0, "phy0");
        message.combinations(
            {{{{1, {NL80211_IFTYPE_STATION}}, {7, {NL80211_IFTYPE_AP, NL80211_IFTYPE_MESH_POINT}}}, 8, 1}});
        messages.append(message.attributes());
    }
    return messages;
}

// The HE PHY capabilities of noIr5Ax()'s entries. Byte 0 is the channel
// width set: 0x06 for the access point (40 MHz in 2.4 GHz, bit 1; 40 and 80
// MHz in 5 GHz, bit 2), 0x0e for the station (160 MHz in 5 GHz, bit 3, too).
inline QByteArray hePhyAccessPoint()
{
    return QByteArray::fromHex("063f0200fd09800ecf0200");
}
inline QByteArray hePhyStation()
{
    return QByteArray::fromHex("0e3f0200fd09800ecff200");
}

// A dual-band 802.11ax M.2 card with its own regulatory domain (an Intel
// AX200, say): NL80211_ATTR_WIPHY_SELF_MANAGED_REG.
// 2.4 GHz: 1 to 13 usable; HT 0x19ef (as dualBandAc()); HE for station and
// access point.
// 5 GHz: 36 to 165 all no-IR, 52 to 144 also radar; HT 0x09ef (without
// DSSS/CCK in 40 MHz), VHT 0x339071b2: maximum MPDU 11454, RX LDPC, short GI
// 80 MHz, TX STBC 2x1, RX STBC one stream, SU beamformee (bit 12),
// beamformee STS 4 (bits 13-15 = 3), MU beamformee (bit 20), A-MPDU exponent
// 7, antenna pattern consistency; HE for station and access point.
// Station, access point, P2P client and GO, P2P device, monitor; one
// station, one access point or P2P interface and one P2P device at once, on
// up to two channels.
inline QList<QByteArray> noIr5Ax()
{
    QList<ChannelSpec> low;
    for (quint32 frequency = 2412; frequency <= 2472; frequency += 5)
        low.append({frequency, 0, 2200});
    QList<ChannelSpec> channels5 = channelRun(5180, 5240, NoIR, 2200);
    channels5 += channelRun(5260, 5320, NoIR | Radar, 2200);
    channels5 += channelRun(5500, 5720, NoIR | Radar, 2200);
    channels5 += channelRun(5745, 5825, NoIR, 2200);
    const QList<HeEntry> he = {
        {{NL80211_IFTYPE_STATION}, hePhyStation()},
        {{NL80211_IFTYPE_AP}, hePhyAccessPoint()},
    };

    QList<QByteArray> messages;
    {
        WiphyMessage message(2, "phy2");
        message.flag(NL80211_ATTR_WIPHY_SELF_MANAGED_REG);
        message.interfaceTypes({NL80211_IFTYPE_STATION, NL80211_IFTYPE_AP, NL80211_IFTYPE_MONITOR,
                                NL80211_IFTYPE_P2P_CLIENT, NL80211_IFTYPE_P2P_GO, NL80211_IFTYPE_P2P_DEVICE});
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(2, "phy2");
        message.band(NL80211_BAND_2GHZ, {quint16(0x19ef), std::nullopt, he}, low);
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(2, "phy2");
        message.capabilities(NL80211_BAND_5GHZ, {quint16(0x09ef), quint32(0x339071b2), he});
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(2, "phy2");
        message.channels(NL80211_BAND_5GHZ, channels5);
        messages.append(message.attributes());
    }
    {
        WiphyMessage message(2, "phy2");
        message.combinations({{{{1, {NL80211_IFTYPE_STATION}},
                                {1, {NL80211_IFTYPE_AP, NL80211_IFTYPE_P2P_CLIENT, NL80211_IFTYPE_P2P_GO}},
                                {1, {NL80211_IFTYPE_P2P_DEVICE}}},
                               3,
                               2}});
        messages.append(message.attributes());
    }
    return messages;
}

// The attribute stream of an NL80211_CMD_GET_REG answer: the domain's alpha2
// (none when `alpha2` is null), its DFS region and one rule (2402 to 2482
// MHz, 40 MHz wide, 20 dBm), as the kernel lays them out.
inline QByteArray regulatoryAnswer(const char *alpha2)
{
    nl_msg *message = nlmsg_alloc();
    auto need = [](bool done) {
        if (!done)
            qFatal("CardFixtures: cannot build the regulatory answer");
    };
    need(message != nullptr);
    need(genlmsg_put(message, 0, 1, 0x1c, 0, 0, NL80211_CMD_GET_REG, 1) != nullptr);
    if (alpha2)
        need(nla_put_string(message, NL80211_ATTR_REG_ALPHA2, alpha2) == 0);
    need(nla_put_u8(message, NL80211_ATTR_DFS_REGION, NL80211_DFS_ETSI) == 0);
    nlattr *rules = nla_nest_start(message, NL80211_ATTR_REG_RULES);
    need(rules != nullptr);
    nlattr *rule = nla_nest_start(message, 0);
    need(rule != nullptr);
    need(nla_put_u32(message, NL80211_ATTR_REG_RULE_FLAGS, 0) == 0);
    need(nla_put_u32(message, NL80211_ATTR_FREQ_RANGE_START, 2402000) == 0);
    need(nla_put_u32(message, NL80211_ATTR_FREQ_RANGE_END, 2482000) == 0);
    need(nla_put_u32(message, NL80211_ATTR_FREQ_RANGE_MAX_BW, 40000) == 0);
    need(nla_put_u32(message, NL80211_ATTR_POWER_RULE_MAX_EIRP, 2000) == 0);
    need(nla_nest_end(message, rule) == 0);
    need(nla_nest_end(message, rules) == 0);
    auto *header = static_cast<genlmsghdr *>(nlmsg_data(nlmsg_hdr(message)));
    const QByteArray attributes(reinterpret_cast<const char *>(genlmsg_attrdata(header, 0)),
                                genlmsg_attrlen(header, 0));
    nlmsg_free(message);
    return attributes;
}

} // namespace CardFixtures
