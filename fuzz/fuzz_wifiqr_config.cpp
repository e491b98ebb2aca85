// A hostapd configuration file read for the first network it describes, and
// the Wi-Fi text a phone scans to join it: "WIFI:T:<type>;S:<ssid>;P:<key>;H:true;;"
// where "\", ";", ",", ":" and '"' in a value are escaped with a backslash, and
// a value that ZXing-based scanners would take for hex digits or for a quoted
// text stands in double quotes. The input is also taken as a text to escape
// on its own.

#include "FuzzCheck.h"

#include "config/WifiQr.h"

#include <initializer_list>
#include <optional>

namespace {

bool isSpecial(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char(':')
        || c == QLatin1Char('"');
}

// The value an escaped text stands for: a backslash takes the next character
// literally. Nothing when a special character stands unescaped, or a
// backslash ends the text.
std::optional<QString> unescape(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            if (++i >= text.size())
                return std::nullopt;
            out.append(text.at(i));
        } else if (isSpecial(c)) {
            return std::nullopt;
        } else {
            out.append(c);
        }
    }
    return out;
}

// The fields of a Wi-Fi text after "WIFI:", each "<letter>:<escaped value>"
// ended by an unescaped ";", the whole ended by one more ";". Nothing when the
// text has another shape.
std::optional<QList<QString>> fieldsOf(const QString &payload)
{
    if (!payload.startsWith(QLatin1String("WIFI:")))
        return std::nullopt;
    QList<QString> fields;
    QString field;
    for (qsizetype i = 5; i < payload.size(); ++i) {
        const QChar c = payload.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= payload.size())
                return std::nullopt;
            field.append(c);
            field.append(payload.at(++i));
        } else if (c == QLatin1Char(';')) {
            if (field.isEmpty())
                return i + 1 == payload.size() ? std::optional(fields) : std::nullopt;
            fields.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    return std::nullopt;
}

struct Value {
    QString text;
    bool quoted = false;
};

// The value of a field named `name` ("S" for "S:..."), un-escaped, and
// whether it stood in double quotes.
std::optional<Value> valueOf(const QString &field, QLatin1String name)
{
    if (!field.startsWith(name) || field.size() <= name.size() || field.at(name.size()) != QLatin1Char(':'))
        return std::nullopt;
    QStringView rest = QStringView(field).mid(name.size() + 1);
    bool quoted = false;
    if (rest.startsWith(QLatin1Char('"'))) {
        if (rest.size() < 2 || !rest.endsWith(QLatin1Char('"')))
            return std::nullopt;
        rest = rest.mid(1, rest.size() - 2);
        quoted = true;
    }
    const std::optional<QString> text = unescape(rest);
    if (!text)
        return std::nullopt;
    return Value{*text, quoted};
}

bool allHexDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

// What ZXing's Android client hands on as it stands rather than as text.
bool takenAsItStands(const QString &text, std::initializer_list<int> hexLengths)
{
    if (!text.isEmpty() && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"'))
        return true;
    if (!allHexDigits(text))
        return false;
    if (hexLengths.size() == 0)
        return true;
    for (const int length : hexLengths) {
        if (text.size() == length)
            return true;
    }
    return false;
}

// The lines before the first "bss=" line: the first network's.
QByteArray firstNetwork(const QByteArray &config)
{
    qsizetype start = 0;
    while (start <= config.size()) {
        if (QByteArrayView(config).sliced(start).startsWith("bss="))
            return config.left(start);
        const qsizetype end = config.indexOf('\n', start);
        if (end < 0)
            break;
        start = end + 1;
    }
    return config;
}

void checkEscape(const QString &text)
{
    const QString escaped = WifiQr::escape(text);
    const std::optional<QString> back = unescape(escaped);
    Fuzz::require(back.has_value(), "an escaped text has no bare special character");
    Fuzz::require(*back == text, "un-escaping an escaped text gives it back");
    qsizetype specials = 0;
    for (const QChar c : text)
        specials += isSpecial(c) ? 1 : 0;
    Fuzz::require(escaped.size() == text.size() + specials, "only the special characters are escaped");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray config = Fuzz::bytes(data, size);
    checkEscape(QString::fromUtf8(config));

    WifiQr::Network network;
    const bool found = WifiQr::fromHostapdConfig(config, &network);

    // Nothing from a "bss=" line on (the next network) counts.
    const QByteArray first = firstNetwork(config);
    if (first.size() < config.size()) {
        WifiQr::Network alone;
        const bool foundAlone = WifiQr::fromHostapdConfig(first, &alone);
        Fuzz::require(found == foundAlone, "the lines of a second network name none");
        if (found) {
            Fuzz::require(alone.ssid == network.ssid && alone.passphrase == network.passphrase
                              && alone.security == network.security && alone.hidden == network.hidden
                              && alone.hexKey == network.hexKey,
                          "the lines of a second network change nothing");
        }
    }

    // A network needs a line that names one.
    bool namesNetwork = false;
    bool hasSsid2 = false;
    QByteArray lastSsid;
    bool hasSsid = false;
    for (const QByteArray &line : first.split('\n')) {
        if (line.startsWith("ssid=")) {
            namesNetwork = true;
            hasSsid = true;
            lastSsid = line.mid(5);
        } else if (line.startsWith("ssid2=")) {
            namesNetwork = true;
            hasSsid2 = true;
        }
    }
    if (!found) {
        Fuzz::require(!hasSsid || hasSsid2 || lastSsid.isEmpty() || lastSsid.size() > 32,
                      "a last ssid= line of 1 to 32 bytes names a network");
        return 0;
    }
    Fuzz::require(namesNetwork, "a network comes from an ssid= or ssid2= line");
    if (hasSsid && !hasSsid2 && !lastSsid.isEmpty() && lastSsid.size() <= 32)
        Fuzz::require(network.ssid == QString::fromUtf8(lastSsid), "the last ssid= line names the network");

    // A network name is 1 to 32 bytes.
    Fuzz::require(!network.ssid.isEmpty(), "a network has a name");
    Fuzz::require(network.ssid.size() <= 32, "a network name is at most 32 bytes");
    if (!network.ssid.contains(QChar::ReplacementCharacter))
        Fuzz::require(network.ssid.toUtf8().size() <= 32, "a network name is at most 32 UTF-8 bytes");
    if (network.security == WifiQr::Security::Open)
        Fuzz::require(network.passphrase.isEmpty(), "an open network has no passphrase");
    checkEscape(network.ssid);
    checkEscape(network.passphrase);

    // The Wi-Fi text gives back every part of the network.
    const QString payload = WifiQr::payload(network);
    Fuzz::require(payload.startsWith(QLatin1String("WIFI:T:")), "the Wi-Fi text starts with \"WIFI:T:\"");
    Fuzz::require(payload.endsWith(QLatin1String(";;")), "the Wi-Fi text ends with \";;\"");
    const std::optional<QList<QString>> fields = fieldsOf(payload);
    Fuzz::require(fields.has_value(), "the Wi-Fi text is fields ended by \";\", then \";\"");

    QList<QString> rest = *fields;
    Fuzz::require(!rest.isEmpty(), "the Wi-Fi text has a type");
    const std::optional<Value> type = valueOf(rest.takeFirst(), QLatin1String("T"));
    const char *expectedType = network.security == WifiQr::Security::Wpa ? "WPA"
                             : network.security == WifiQr::Security::Wep ? "WEP"
                                                                         : "nopass";
    Fuzz::require(type && !type->quoted && type->text == QLatin1String(expectedType),
                  "the type field names the security");

    Fuzz::require(!rest.isEmpty(), "the Wi-Fi text has a network name");
    const std::optional<Value> ssid = valueOf(rest.takeFirst(), QLatin1String("S"));
    Fuzz::require(ssid.has_value(), "the second field is the escaped network name");
    Fuzz::require(ssid->text == network.ssid, "un-escaping the name field gives the network name");
    Fuzz::require(ssid->quoted == takenAsItStands(network.ssid, {}),
                  "a name of hex digits or in quotes, and only such a name, stands in quotes");

    if (network.security != WifiQr::Security::Open) {
        Fuzz::require(!rest.isEmpty(), "a protected network's Wi-Fi text has a key");
        const std::optional<Value> key = valueOf(rest.takeFirst(), QLatin1String("P"));
        Fuzz::require(key.has_value(), "the third field is the escaped key");
        Fuzz::require(key->text == network.passphrase, "un-escaping the key field gives the passphrase");
        const bool asItStands = network.security == WifiQr::Security::Wpa
                                  ? takenAsItStands(network.passphrase, {64})
                                  : takenAsItStands(network.passphrase, {10, 26, 58});
        Fuzz::require(key->quoted == (!network.hexKey && asItStands),
                      "a passphrase a scanner would not take as text, and only such one, stands in quotes");
    }
    if (network.hidden) {
        Fuzz::require(!rest.isEmpty() && rest.takeFirst() == QLatin1String("H:true"),
                      "a hidden network's Wi-Fi text says \"H:true\"");
    }
    Fuzz::require(rest.isEmpty(), "the Wi-Fi text has no other field");
    return 0;
}
