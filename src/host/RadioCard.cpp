#include "host/RadioCard.h"

#include "host/Wireless.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <linux/nl80211.h>
#include <net/if.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/netlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <vector>

namespace RadioCard {

namespace {

// An attribute stream copied into memory aligned for netlink's headers: libnl
// reads them in place, and a QByteArray promises no alignment.
class AlignedStream
{
public:
    explicit AlignedStream(const QByteArray &bytes)
        : m_words((size_t(bytes.size()) + sizeof(quint32) - 1) / sizeof(quint32))
        , m_size(int(std::min<qsizetype>(bytes.size(), INT_MAX)))
    {
        if (!bytes.isEmpty())
            std::memcpy(m_words.data(), bytes.constData(), size_t(m_size));
    }
    nlattr *head() { return reinterpret_cast<nlattr *>(m_words.data()); }
    int size() const { return m_size; }

private:
    std::vector<quint32> m_words;
    int m_size;
};

// Payload readers that skip attributes of the wrong size instead of reading
// past them.
template <typename T>
std::optional<T> valueOf(const nlattr *attribute)
{
    if (!attribute || nla_len(attribute) != int(sizeof(T)))
        return std::nullopt;
    T value = 0;
    std::memcpy(&value, nla_data(attribute), sizeof value);
    return value;
}

std::optional<quint32> u32Of(const nlattr *attribute)
{
    return valueOf<quint32>(attribute);
}

std::optional<quint16> u16Of(const nlattr *attribute)
{
    return valueOf<quint16>(attribute);
}

QByteArray bytesOf(const nlattr *attribute)
{
    if (!attribute || nla_len(attribute) <= 0)
        return QByteArray();
    return QByteArray(static_cast<const char *>(nla_data(attribute)), nla_len(attribute));
}

// A string attribute up to its terminating NUL (or its end when it has none).
QByteArray stringOf(const nlattr *attribute)
{
    const QByteArray bytes = bytesOf(attribute);
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// The types of a nested list of flag attributes (interface types).
QSet<int> flagTypesOf(nlattr *nest)
{
    QSet<int> types;
    if (!nest)
        return types;
    nlattr *flag = nullptr;
    int remaining = 0;
    nla_for_each_nested(flag, nest, remaining) types.insert(nla_type(flag));
    return types;
}

Band bandOf(int number)
{
    switch (number) {
    case NL80211_BAND_2GHZ:
        return Band::Ghz2;
    case NL80211_BAND_5GHZ:
        return Band::Ghz5;
    case NL80211_BAND_60GHZ:
        return Band::Ghz60;
    case NL80211_BAND_6GHZ:
        return Band::Ghz6;
    default:
        return Band::Other;
    }
}

void readChannels(nlattr *frequencies, BandInfo *band)
{
    nlattr *entry = nullptr;
    int remaining = 0;
    nla_for_each_nested(entry, frequencies, remaining)
    {
        nlattr *attributes[NL80211_FREQUENCY_ATTR_MAX + 1];
        if (nla_parse_nested(attributes, NL80211_FREQUENCY_ATTR_MAX, entry, nullptr) < 0)
            continue;
        const std::optional<quint32> frequency = u32Of(attributes[NL80211_FREQUENCY_ATTR_FREQ]);
        if (!frequency || *frequency == 0)
            continue;
        const bool known = std::any_of(band->channels.cbegin(), band->channels.cend(),
                                       [&](const Channel &channel) { return channel.frequency == *frequency; });
        if (known)
            continue;
        Channel channel;
        channel.frequency = *frequency;
        channel.number = channelOf(*frequency);
        channel.disabled = attributes[NL80211_FREQUENCY_ATTR_DISABLED] != nullptr;
        channel.noIR = attributes[NL80211_FREQUENCY_ATTR_NO_IR] != nullptr;
        channel.radar = attributes[NL80211_FREQUENCY_ATTR_RADAR] != nullptr;
        channel.noHt40Minus = attributes[NL80211_FREQUENCY_ATTR_NO_HT40_MINUS] != nullptr;
        channel.noHt40Plus = attributes[NL80211_FREQUENCY_ATTR_NO_HT40_PLUS] != nullptr;
        channel.no80MHz = attributes[NL80211_FREQUENCY_ATTR_NO_80MHZ] != nullptr;
        channel.no160MHz = attributes[NL80211_FREQUENCY_ATTR_NO_160MHZ] != nullptr;
        if (const std::optional<quint32> power = u32Of(attributes[NL80211_FREQUENCY_ATTR_MAX_TX_POWER]))
            channel.maxPowerMbm = int(std::min<quint32>(*power, INT_MAX));
        band->channels.append(channel);
    }
}

void readInterfaceTypeData(nlattr *list, BandInfo *band)
{
    nlattr *entry = nullptr;
    int remaining = 0;
    nla_for_each_nested(entry, list, remaining)
    {
        nlattr *attributes[NL80211_BAND_IFTYPE_ATTR_MAX + 1];
        if (nla_parse_nested(attributes, NL80211_BAND_IFTYPE_ATTR_MAX, entry, nullptr) < 0)
            continue;
        if (!flagTypesOf(attributes[NL80211_BAND_IFTYPE_ATTR_IFTYPES]).contains(NL80211_IFTYPE_AP))
            continue;
        // The kernel gives the HE fields together, only for HE capable cards.
        const QByteArray phy = bytesOf(attributes[NL80211_BAND_IFTYPE_ATTR_HE_CAP_PHY]);
        if (phy.isEmpty())
            continue;
        band->heAp = true;
        band->hePhyAp = phy;
    }
}

void readBand(nlattr *nest, BandInfo *band)
{
    nlattr *attributes[NL80211_BAND_ATTR_MAX + 1];
    if (nla_parse_nested(attributes, NL80211_BAND_ATTR_MAX, nest, nullptr) < 0)
        return;
    if (nlattr *frequencies = attributes[NL80211_BAND_ATTR_FREQS])
        readChannels(frequencies, band);
    if (const std::optional<quint16> ht = u16Of(attributes[NL80211_BAND_ATTR_HT_CAPA])) {
        band->ht = true;
        band->htCapa = *ht;
    }
    if (const std::optional<quint32> vht = u32Of(attributes[NL80211_BAND_ATTR_VHT_CAPA])) {
        band->vht = true;
        band->vhtCapa = *vht;
    }
    if (nlattr *data = attributes[NL80211_BAND_ATTR_IFTYPE_DATA])
        readInterfaceTypeData(data, band);
}

Combination::Limit limitOf(nlattr *nest)
{
    Combination::Limit limit;
    nlattr *attributes[NUM_NL80211_IFACE_LIMIT];
    if (nla_parse_nested(attributes, MAX_NL80211_IFACE_LIMIT, nest, nullptr) < 0)
        return limit;
    if (const std::optional<quint32> max = u32Of(attributes[NL80211_IFACE_LIMIT_MAX]))
        limit.max = int(std::min<quint32>(*max, INT_MAX));
    limit.types = flagTypesOf(attributes[NL80211_IFACE_LIMIT_TYPES]);
    return limit;
}

QList<Combination> combinationsOf(nlattr *list)
{
    QList<Combination> combinations;
    nlattr *entry = nullptr;
    int remaining = 0;
    nla_for_each_nested(entry, list, remaining)
    {
        nlattr *attributes[NUM_NL80211_IFACE_COMB];
        if (nla_parse_nested(attributes, MAX_NL80211_IFACE_COMB, entry, nullptr) < 0)
            continue;
        Combination combination;
        if (nlattr *limits = attributes[NL80211_IFACE_COMB_LIMITS]) {
            nlattr *limit = nullptr;
            int left = 0;
            nla_for_each_nested(limit, limits, left) combination.limits.append(limitOf(limit));
        }
        if (const std::optional<quint32> maxnum = u32Of(attributes[NL80211_IFACE_COMB_MAXNUM]))
            combination.maxInterfaces = int(std::min<quint32>(*maxnum, INT_MAX));
        if (const std::optional<quint32> channels = u32Of(attributes[NL80211_IFACE_COMB_NUM_CHANNELS]))
            combination.channels = int(std::min<quint32>(*channels, INT_MAX));
        combinations.append(combination);
    }
    return combinations;
}

// Whether a combination lets an access point and a station run at once:
// one limit allows two interfaces of both types, or one limit allows an
// access point and another a station.
bool allowsApWithStation(const Combination &combination)
{
    if (combination.maxInterfaces < 2)
        return false;
    const QList<Combination::Limit> &limits = combination.limits;
    for (qsizetype i = 0; i < limits.size(); ++i) {
        const Combination::Limit &ap = limits.at(i);
        if (ap.max < 1 || !ap.types.contains(NL80211_IFTYPE_AP))
            continue;
        if (ap.max >= 2 && ap.types.contains(NL80211_IFTYPE_STATION))
            return true;
        for (qsizetype j = 0; j < limits.size(); ++j) {
            const Combination::Limit &station = limits.at(j);
            if (j != i && station.max >= 1 && station.types.contains(NL80211_IFTYPE_STATION))
                return true;
        }
    }
    return false;
}

} // namespace

const BandInfo *Card::band(Band which) const
{
    for (const BandInfo &info : bands) {
        if (info.band == which)
            return &info;
    }
    return nullptr;
}

bool Card::canBeAccessPoint() const
{
    return interfaceTypes.contains(NL80211_IFTYPE_AP);
}

bool Card::apWithStation() const
{
    return apWithStationChannels() > 0;
}

int Card::apWithStationChannels() const
{
    int channels = 0;
    for (const Combination &combination : combinations) {
        if (allowsApWithStation(combination))
            channels = std::max(channels, std::max(combination.channels, 1));
    }
    return channels;
}

int channelOf(quint32 frequency)
{
    if (frequency >= 2412 && frequency <= 2472 && (frequency - 2407) % 5 == 0)
        return int(frequency - 2407) / 5;
    if (frequency == 2484)
        return 14;
    if (frequency > 5000 && frequency < 5900 && (frequency - 5000) % 5 == 0)
        return int(frequency - 5000) / 5;
    if (frequency >= 5955 && frequency <= 7115 && (frequency - 5950) % 5 == 0)
        return int(frequency - 5950) / 5;
    return 0;
}

Card parseWiphy(const QList<QByteArray> &messages)
{
    Card card;
    QMap<int, BandInfo> bands; // by band number
    bool haveWiphy = false;
    for (const QByteArray &message : messages) {
        AlignedStream stream(message);
        nlattr *attributes[NL80211_ATTR_MAX + 1];
        if (nla_parse(attributes, NL80211_ATTR_MAX, stream.head(), stream.size(), nullptr) < 0)
            continue;
        // One answer is about one card: a message about another is not merged.
        if (const std::optional<quint32> wiphy = u32Of(attributes[NL80211_ATTR_WIPHY])) {
            if (!haveWiphy) {
                haveWiphy = true;
                card.wiphy = int(std::min<quint32>(*wiphy, INT_MAX));
            } else if (int(std::min<quint32>(*wiphy, INT_MAX)) != card.wiphy) {
                continue;
            }
        }
        if (attributes[NL80211_ATTR_WIPHY_NAME] && card.phyName.isEmpty())
            card.phyName = QString::fromUtf8(stringOf(attributes[NL80211_ATTR_WIPHY_NAME]));
        if (attributes[NL80211_ATTR_WIPHY_SELF_MANAGED_REG])
            card.selfManagedRegulatory = true;
        if (nlattr *types = attributes[NL80211_ATTR_SUPPORTED_IFTYPES])
            card.interfaceTypes.unite(flagTypesOf(types));
        if (nlattr *combinations = attributes[NL80211_ATTR_INTERFACE_COMBINATIONS])
            card.combinations.append(combinationsOf(combinations));
        if (nlattr *list = attributes[NL80211_ATTR_WIPHY_BANDS]) {
            nlattr *band = nullptr;
            int remaining = 0;
            nla_for_each_nested(band, list, remaining)
            {
                const int number = nla_type(band);
                auto found = bands.find(number);
                if (found == bands.end()) {
                    found = bands.insert(number, BandInfo());
                    found->band = bandOf(number);
                }
                readBand(band, &found.value());
            }
        }
    }
    card.bands = bands.values(); // QMap keeps its keys in ascending order
    return card;
}

QString parseRegulatoryDomain(const QByteArray &attributes)
{
    AlignedStream stream(attributes);
    nlattr *parsed[NL80211_ATTR_MAX + 1];
    if (nla_parse(parsed, NL80211_ATTR_MAX, stream.head(), stream.size(), nullptr) < 0)
        return QString();
    const QByteArray payload = bytesOf(parsed[NL80211_ATTR_REG_ALPHA2]);
    if (payload.size() < 2 || payload.size() > 3 || (payload.size() == 3 && payload.at(2) != '\0'))
        return QString();
    for (const char c : payload.left(2)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return QString();
    }
    return QString::fromLatin1(payload.left(2));
}

namespace {

// One nl80211 exchange on a socket whose every receive gives up after a
// second: the attribute streams of the answer's messages, and the error the
// kernel gave instead, if any.
struct Exchange {
    QList<QByteArray> messages;
    int error = 0;         // a negative errno from the kernel, or a negative libnl code
    bool finished = false; // the dump's end, the acknowledgement or an error came
    quint32 sequence = 0;  // the request's: anything else on the socket is stale
};

int onSequence(nl_msg *message, void *argument)
{
    return nlmsg_hdr(message)->nlmsg_seq == static_cast<Exchange *>(argument)->sequence ? NL_OK : NL_SKIP;
}

int onMessage(nl_msg *message, void *argument)
{
    auto *exchange = static_cast<Exchange *>(argument);
    nlmsghdr *header = nlmsg_hdr(message);
    if (!genlmsg_valid_hdr(header, 0))
        return NL_SKIP;
    genlmsghdr *generic = genlmsg_hdr(header);
    const int length = genlmsg_attrlen(generic, 0);
    exchange->messages.append(
        length > 0 ? QByteArray(reinterpret_cast<const char *>(genlmsg_attrdata(generic, 0)), length) : QByteArray());
    return NL_SKIP;
}

// The end of a dump carries the dump's own error, if it failed after it
// started (a driver that does not support the request, say); libnl does
// not look at it.
int onFinish(nl_msg *message, void *argument)
{
    auto *exchange = static_cast<Exchange *>(argument);
    nlmsghdr *header = nlmsg_hdr(message);
    if (header->nlmsg_len >= NLMSG_HDRLEN + sizeof(int)) {
        int error = 0;
        std::memcpy(&error, nlmsg_data(header), sizeof error);
        if (error < 0)
            exchange->error = error;
    }
    exchange->finished = true;
    return NL_STOP;
}

int onAcknowledgement(nl_msg *, void *argument)
{
    static_cast<Exchange *>(argument)->finished = true;
    return NL_STOP;
}

int onError(sockaddr_nl *, nlmsgerr *error, void *argument)
{
    auto *exchange = static_cast<Exchange *>(argument);
    exchange->error = error->error < 0 ? error->error : -EPROTO;
    exchange->finished = true;
    return NL_STOP;
}

class Nl80211
{
public:
    Nl80211()
        : m_socket(nl_socket_alloc())
    {
        if (!m_socket || genl_connect(m_socket) < 0)
            return;
        // A kernel that does not answer must not hold the program up.
        timeval timeout{1, 0};
        if (setsockopt(nl_socket_get_fd(m_socket), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) < 0)
            return;
        m_family = genl_ctrl_resolve(m_socket, "nl80211");
    }
    ~Nl80211() { nl_socket_free(m_socket); }
    Nl80211(const Nl80211 &) = delete;
    Nl80211 &operator=(const Nl80211 &) = delete;

    // False without nl80211 (no wireless support in the kernel).
    bool ready() const { return m_socket && m_family >= 0; }

    // Sends `command` with the u32 attribute `key` and gathers the answer:
    // a dump's messages up to its end, or a request's answer up to its
    // acknowledgement.
    Exchange ask(quint8 command, bool dump, int key, quint32 value)
    {
        Exchange exchange;
        exchange.error = -NLE_FAILURE;
        nl_msg *message = nlmsg_alloc();
        nl_cb *callbacks = nl_cb_alloc(NL_CB_DEFAULT);
        do {
            if (!message || !callbacks)
                break;
            if (!genlmsg_put(message, NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, dump ? NLM_F_DUMP : 0, command, 0)
                || nla_put_u32(message, key, value) < 0)
                break;
            // The card in several messages, as many as its description
            // needs; a kernel without split dumps ignores the flag.
            if (command == NL80211_CMD_GET_WIPHY && nla_put_flag(message, NL80211_ATTR_SPLIT_WIPHY_DUMP) < 0)
                break;
            nl_cb_set(callbacks, NL_CB_SEQ_CHECK, NL_CB_CUSTOM, onSequence, &exchange);
            nl_cb_set(callbacks, NL_CB_VALID, NL_CB_CUSTOM, onMessage, &exchange);
            nl_cb_set(callbacks, NL_CB_FINISH, NL_CB_CUSTOM, onFinish, &exchange);
            nl_cb_set(callbacks, NL_CB_ACK, NL_CB_CUSTOM, onAcknowledgement, &exchange);
            nl_cb_err(callbacks, NL_CB_CUSTOM, onError, &exchange);
            if (nl_send_auto(m_socket, message) < 0)
                break;
            exchange.sequence = nlmsg_hdr(message)->nlmsg_seq;
            exchange.error = 0;
            // Each receive waits a second at most; the whole exchange a
            // little more, however the kernel's messages come.
            const QDeadlineTimer deadline(answerMilliseconds);
            while (!exchange.finished) {
                const int received = nl_recvmsgs(m_socket, callbacks);
                if (received < 0 && !exchange.finished) {
                    exchange.error = received;
                    break;
                }
                if (deadline.hasExpired()) {
                    if (!exchange.finished)
                        exchange.error = -NLE_AGAIN;
                    break;
                }
            }
        } while (false);
        nl_cb_put(callbacks);
        nlmsg_free(message);
        return exchange;
    }

private:
    static constexpr int answerMilliseconds = 1500;
    nl_sock *m_socket;
    int m_family = -1;
};

QString driverOf(const QString &iface)
{
    const QString folder = Wireless::interfaceFolder(iface);
    if (folder.isEmpty())
        return QString();
    const QString target = QFileInfo(folder + QStringLiteral("/device/driver")).symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

} // namespace

std::optional<Card> read(const QString &iface)
{
    if (!Wireless::plausibleInterfaceName(iface))
        return std::nullopt;
    const unsigned int index = if_nametoindex(iface.toUtf8().constData());
    if (index == 0)
        return std::nullopt;
    Nl80211 nl80211;
    if (!nl80211.ready())
        return std::nullopt;

    // The interface's own card: the wiphy dump below is filtered by the
    // interface only when it is a wireless one, and dumps every card otherwise.
    const Exchange interface = nl80211.ask(NL80211_CMD_GET_INTERFACE, false, NL80211_ATTR_IFINDEX, index);
    if (interface.error < 0 || interface.messages.isEmpty())
        return std::nullopt;
    std::optional<quint32> wiphy;
    {
        AlignedStream stream(interface.messages.constFirst());
        nlattr *attributes[NL80211_ATTR_MAX + 1];
        if (nla_parse(attributes, NL80211_ATTR_MAX, stream.head(), stream.size(), nullptr) >= 0)
            wiphy = u32Of(attributes[NL80211_ATTR_WIPHY]);
    }
    if (!wiphy)
        return std::nullopt;

    const Exchange description = nl80211.ask(NL80211_CMD_GET_WIPHY, true, NL80211_ATTR_IFINDEX, index);
    if (description.error < 0 || description.messages.isEmpty())
        return std::nullopt;
    Card card = parseWiphy(description.messages);
    if (card.wiphy < 0 || quint32(card.wiphy) != *wiphy)
        return std::nullopt;

    // A card with its own regulatory domain answers with it; any other with
    // the one in force for the whole system.
    const Exchange regulatory = nl80211.ask(NL80211_CMD_GET_REG, false, NL80211_ATTR_WIPHY, *wiphy);
    if (regulatory.error == 0 && !regulatory.messages.isEmpty())
        card.regulatoryDomain = parseRegulatoryDomain(regulatory.messages.constFirst());

    // An empty survey is an answer too; a driver without surveys refuses.
    const Exchange survey = nl80211.ask(NL80211_CMD_GET_SURVEY, true, NL80211_ATTR_IFINDEX, index);
    card.surveys = survey.error == 0;

    card.driver = driverOf(iface);
    return card;
}

} // namespace RadioCard
