#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

// What a wireless card tells through nl80211 about itself: its bands and
// channels under the regulatory domain in force, its HT, VHT and HE
// capabilities, the interface types it supports and the combinations of
// interfaces it allows at once, and the regulatory domain in force. Read once,
// when asked, from the kernel (read()); the parsers are pure functions over
// the attributes of nl80211's messages, so that tests can build those
// messages with libnl as the kernel lays them out.
namespace RadioCard {

enum class Band {
    Ghz2 = 0, // NL80211_BAND_2GHZ
    Ghz5 = 1, // NL80211_BAND_5GHZ
    Ghz60 = 2,
    Ghz6 = 3,
    Other = 99,
};

struct Channel {
    quint32 frequency = 0; // MHz
    int number = 0;        // the IEEE channel number, 0 when the frequency has none we know
    bool disabled = false;
    bool noIR = false;  // no initiating radiation: no access point may start here
    bool radar = false; // radar detection (DFS) required
    bool noHt40Minus = false;
    bool noHt40Plus = false;
    bool no80MHz = false;
    bool no160MHz = false;
    int maxPowerMbm = 0; // 100 * dBm, 0 when not given
};

struct BandInfo {
    Band band = Band::Other;
    QList<Channel> channels; // in the kernel's order (ascending frequency)
    bool ht = false;         // NL80211_BAND_ATTR_HT_CAPA present
    quint16 htCapa = 0;      // the HT capabilities info field
    bool vht = false;        // NL80211_BAND_ATTR_VHT_CAPA present
    quint32 vhtCapa = 0;     // the VHT capabilities info field
    bool heAp = false;       // HE capabilities given for the access point interface type
    QByteArray hePhyAp;      // NL80211_BAND_IFTYPE_ATTR_HE_CAP_PHY of that entry (11 bytes)
};

// One of the card's interface combinations: at most `maxInterfaces` at once,
// on at most `channels` different channels, each limit allowing at most `max`
// interfaces of its types.
struct Combination {
    struct Limit {
        int max = 0;
        QSet<int> types; // NL80211_IFTYPE_*
    };
    QList<Limit> limits;
    int maxInterfaces = 0;
    int channels = 0;
};

struct Card {
    int wiphy = -1;  // NL80211_ATTR_WIPHY
    QString phyName; // NL80211_ATTR_WIPHY_NAME, "phy0"
    QString driver;  // the kernel driver's name (sysfs), empty when unknown
    QList<BandInfo> bands;
    QSet<int> interfaceTypes; // NL80211_ATTR_SUPPORTED_IFTYPES
    QList<Combination> combinations;
    bool selfManagedRegulatory = false; // NL80211_ATTR_WIPHY_SELF_MANAGED_REG
    QString regulatoryDomain;           // alpha2 in force for this card ("00" world), empty when unknown
    bool surveys = false;               // the driver answers survey requests (hostapd's channel selection)

    const BandInfo *band(Band which) const;
    bool canBeAccessPoint() const;
    // True when a combination allows an access point and a station at once.
    bool apWithStation() const;
    // The channels such a combination allows at once (1 when they must share
    // one), 0 when there is none.
    int apWithStationChannels() const;
};

// The channel number of a frequency (MHz) in a band; 0 when there is none.
int channelOf(quint32 frequency);

// Merges the attributes of the messages of one NL80211_CMD_GET_WIPHY answer
// (a split dump sends one card in several messages) into a card. Each element
// is the attribute stream of one message: what follows its generic netlink
// header. Malformed attributes are skipped; a stream cut short is read up to
// the damage.
Card parseWiphy(const QList<QByteArray> &messages);

// The alpha2 of an NL80211_CMD_GET_REG answer (its attribute stream), empty
// when it holds none.
QString parseRegulatoryDomain(const QByteArray &attributes);

// Asks the kernel about the card behind interface `iface`: the card itself,
// the regulatory domain in force and whether the driver answers survey
// requests. Empty when the interface is not there, not wireless, or nl80211
// does not answer within about a second.
std::optional<Card> read(const QString &iface);

} // namespace RadioCard
