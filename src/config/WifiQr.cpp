#include "config/WifiQr.h"

#include "config/HostapdFile.h"

#include <qrencode.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>

namespace WifiQr {

namespace {

// hostapd's own limit on the length of a network name, in bytes.
constexpr int maxSsidBytes = 32;

// The value of hostapd's `ssid2=` key: a "quoted" text, P"text" with
// printf-style escapes, or the name's bytes as hex digits. Returns false for
// anything else.
bool parseSsid2(const QByteArray &value, QByteArray *ssid)
{
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
        *ssid = value.mid(1, value.size() - 2);
        return true;
    }
    if (value.size() >= 3 && value.startsWith("P\"") && value.endsWith('"')) {
        // hostapd's escapes: \\ \" \n \r \t \e, \x with one or two hex
        // digits, and one to three octal digits. A backslash before anything
        // else, or at the end, is dropped; so is a "\x" without a hex digit.
        const QByteArray body = value.mid(2, value.size() - 3);
        const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
        const auto hexValue = [](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        QByteArray out;
        for (qsizetype i = 0; i < body.size(); ++i) {
            const char c = body.at(i);
            if (c != '\\') {
                out.append(c);
                continue;
            }
            if (++i >= body.size())
                break;
            const char next = body.at(i);
            switch (next) {
            case '\\':
                out.append('\\');
                break;
            case '"':
                out.append('"');
                break;
            case 'n':
                out.append('\n');
                break;
            case 'r':
                out.append('\r');
                break;
            case 't':
                out.append('\t');
                break;
            case 'e':
                out.append('\033');
                break;
            case 'x': {
                int v = 0, digits = 0;
                while (digits < 2 && i + 1 < body.size() && hexValue(body.at(i + 1)) >= 0) {
                    v = v * 16 + hexValue(body.at(++i));
                    ++digits;
                }
                if (digits > 0)
                    out.append(static_cast<char>(v));
                break;
            }
            default:
                if (isOctal(next)) {
                    int v = next - '0';
                    for (int n = 0; n < 2 && i + 1 < body.size() && isOctal(body.at(i + 1)); ++n)
                        v = v * 8 + (body.at(++i) - '0');
                    out.append(static_cast<char>(v & 0xff));
                } else {
                    // Read again as an ordinary character.
                    --i;
                }
            }
        }
        *ssid = out;
        return true;
    }
    if (value.isEmpty() || value.size() % 2 != 0)
        return false;
    for (const char c : value) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    *ssid = QByteArray::fromHex(value);
    return true;
}

// hostapd's peer address after "|mac=": six pairs of hex digits joined by ":".
bool isMacAddress(QByteArrayView text)
{
    if (text.size() < 17)
        return false;
    for (int i = 0; i < 17; ++i) {
        const char c = text.at(i);
        if (i % 3 == 2 ? c != ':' : !std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// One `sae_password` line as hostapd reads it:
// <password>[|mac=<peer>][|vlanid=<id>][|pk=<key>][|id=<identifier>].
struct SaePassword {
    QByteArray password;
    bool anyStation = true;  // no peer address, or the wildcard one
    bool identified = false; // bound to a password identifier
};

// hostapd ends the password at "|mac=" when there is one; otherwise at the
// first of "|vlanid=", "|pk=" and "|id=" it looks for, in that order, that the
// line holds. The options after a peer address are looked for behind it.
// Nothing when hostapd refuses the line (a bad peer address).
std::optional<SaePassword> parseSaePassword(const QByteArray &value)
{
    SaePassword entry;
    qsizetype end = -1;
    qsizetype optionsFrom = 0;
    const qsizetype mac = value.indexOf("|mac=");
    if (mac >= 0) {
        const QByteArrayView address = QByteArrayView(value).sliced(mac + 5);
        if (!isMacAddress(address))
            return std::nullopt;
        end = mac;
        entry.anyStation = address.first(17).compare("ff:ff:ff:ff:ff:ff", Qt::CaseInsensitive) == 0;
        optionsFrom = mac + 5 + 17;
    }
    for (const char *option : {"|vlanid=", "|pk=", "|id="}) {
        const qsizetype at = value.indexOf(option, optionsFrom);
        if (at < 0)
            continue;
        if (end < 0)
            end = at;
        if (std::strcmp(option, "|id=") == 0)
            entry.identified = true;
    }
    entry.password = end >= 0 ? value.left(end) : value;
    return entry;
}

// Whether hostapd's `wpa_key_mgmt` list lets a station in by SAE only, with
// no pre-shared key.
bool saeOnly(const QByteArray &keyManagement)
{
    bool sae = false;
    for (const QByteArray &item : keyManagement.simplified().split(' ')) {
        if (item == "SAE" || item == "FT-SAE" || item == "SAE-EXT-KEY" || item == "FT-SAE-EXT-KEY")
            sae = true;
        else if (item == "WPA-PSK" || item == "FT-PSK" || item == "WPA-PSK-SHA256")
            return false;
    }
    return sae;
}

// ZXing's Android client passes a value on as it stands, not as text, when
// it is all hex digits (of one of `hexLengths`, or of any length when none
// are given) or already stands in double quotes.
bool takenForHexOrQuoted(const QString &value, std::initializer_list<int> hexLengths)
{
    if (value.isEmpty())
        return false;
    if (value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"'))
        return true;
    for (const QChar c : value) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return hexLengths.size() == 0
        || std::find(hexLengths.begin(), hexLengths.end(), int(value.size())) != hexLengths.end();
}

// A value of the Wi-Fi text: escaped, and in double quotes when `quoted`.
QString field(const QString &value, bool quoted)
{
    return quoted ? QLatin1Char('"') + escape(value) + QLatin1Char('"') : escape(value);
}

// A WEP key as hostapd takes it: "quoted" text, or hex digits left as they are
// (read by a phone as hex).
QString wepKey(const QByteArray &value)
{
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        return QString::fromUtf8(value.mid(1, value.size() - 2));
    return QString::fromUtf8(value);
}

} // namespace

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char(':')
            || c == QLatin1Char('"'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

QString payload(Security security, const QString &ssid, const QString &passphrase, bool hidden, bool hexKey)
{
    QString type;
    switch (security) {
    case Security::Wpa:
        type = QStringLiteral("WPA");
        break;
    case Security::Wep:
        type = QStringLiteral("WEP");
        break;
    case Security::Open:
        type = QStringLiteral("nopass");
        break;
    }
    QString text = QStringLiteral("WIFI:T:") + type + QStringLiteral(";S:") + field(ssid, takenForHexOrQuoted(ssid, {}))
                 + QLatin1Char(';');
    if (security != Security::Open) {
        const bool quoted = !hexKey
                         && (security == Security::Wpa ? takenForHexOrQuoted(passphrase, {64})
                                                       : takenForHexOrQuoted(passphrase, {10, 26, 58}));
        text += QStringLiteral("P:") + field(passphrase, quoted) + QLatin1Char(';');
    }
    if (hidden)
        text += QStringLiteral("H:true;");
    text += QLatin1Char(';');
    return text;
}

bool fromHostapdConfig(const QByteArray &config, Network *network)
{
    // Read as hostapd reads it (HostapdFile); a later line overrides an
    // earlier one.
    QByteArray ssid;
    bool haveSsid = false;
    int wpa = 0;
    QByteArray keyManagement = "WPA-PSK"; // hostapd's default
    QByteArray passphrase, psk;
    bool havePassphrase = false, havePsk = false;
    QList<SaePassword> saePasswords;
    QByteArray wepKeys[4];
    bool haveWepKey[4] = {false, false, false, false};
    int wepDefault = 0;
    bool hidden = false;

    HostapdFile::forEachSetting(config, [&](QByteArrayView key, const QByteArray &value) {
        if (key == "bss")
            return false; // the next network's lines
        if (key == "ssid") {
            if (!value.isEmpty() && value.size() <= maxSsidBytes) {
                ssid = value;
                haveSsid = true;
            }
        } else if (key == "ssid2") {
            QByteArray parsed;
            if (parseSsid2(value, &parsed) && !parsed.isEmpty() && parsed.size() <= maxSsidBytes) {
                ssid = parsed;
                haveSsid = true;
            }
        } else if (key == "wpa") {
            wpa = value.trimmed().toInt();
        } else if (key == "wpa_key_mgmt") {
            keyManagement = value;
        } else if (key == "wpa_passphrase") {
            // hostapd keeps one of the two, the later one.
            passphrase = value;
            havePassphrase = true;
            havePsk = false;
        } else if (key == "wpa_psk") {
            psk = value;
            havePsk = true;
            havePassphrase = false;
        } else if (key == "sae_password") {
            if (const std::optional<SaePassword> entry = parseSaePassword(value))
                saePasswords.append(*entry);
        } else if (key.startsWith("wep_key") && key.size() == 8 && key.at(7) >= '0' && key.at(7) <= '3') {
            const int index = key.at(7) - '0';
            wepKeys[index] = value;
            haveWepKey[index] = !value.isEmpty();
        } else if (key == "wep_default_key") {
            const int index = value.trimmed().toInt();
            if (index >= 0 && index <= 3)
                wepDefault = index;
        } else if (key == "ignore_broadcast_ssid") {
            const int mode = value.trimmed().toInt();
            hidden = mode == 1 || mode == 2;
        }
        return true;
    });
    if (!haveSsid)
        return false;

    // The SAE password a phone scanning the code can use: hostapd takes the
    // last entry open to any station without an identifier. Without one, the
    // last entry at all is still the password the file gives.
    std::optional<QByteArray> saePassword;
    for (const SaePassword &entry : std::as_const(saePasswords)) {
        if (entry.anyStation && !entry.identified)
            saePassword = entry.password;
    }
    const bool saePasswordForAll = saePassword.has_value();
    if (!saePassword && !saePasswords.isEmpty())
        saePassword = saePasswords.constLast().password;

    Network result;
    result.ssid = QString::fromUtf8(ssid);
    result.hidden = hidden;
    if (wpa != 0 && (havePassphrase || saePassword || havePsk)) {
        result.security = Security::Wpa;
        // A network that takes SAE only uses its sae_password where one is
        // open to every station, else the PSK passphrase. A WPA2/WPA3 one
        // takes the PSK passphrase on both. A raw 64-digit PSK is what a
        // phone reads as such when no passphrase is known.
        if (saePassword && ((saePasswordForAll && saeOnly(keyManagement)) || (!havePassphrase && !havePsk))) {
            result.passphrase = QString::fromUtf8(*saePassword);
        } else if (havePassphrase) {
            result.passphrase = QString::fromUtf8(passphrase);
        } else {
            result.passphrase = QString::fromUtf8(psk);
            result.hexKey = true;
        }
    } else if (haveWepKey[wepDefault]) {
        result.security = Security::Wep;
        const QByteArray &key = wepKeys[wepDefault];
        result.hexKey = !(key.size() >= 2 && key.startsWith('"') && key.endsWith('"'));
        result.passphrase = wepKey(key);
    } else {
        result.security = Security::Open;
    }
    *network = result;
    return true;
}

Matrix encode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return {};
    Matrix matrix;
    matrix.size = code->width;
    const int count = code->width * code->width;
    matrix.modules.resize(count);
    // The lowest bit of each byte tells a dark module; the others are the
    // encoder's own bookkeeping.
    for (int i = 0; i < count; ++i)
        matrix.modules[i] = (code->data[i] & 1) != 0;
    return matrix;
}

QImage render(const Matrix &matrix, int scale)
{
    if (matrix.isNull())
        return {};
    scale = qMax(1, scale);
    const int side = (matrix.size + 2 * quietZone) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < matrix.size; ++y) {
        for (int x = 0; x < matrix.size; ++x) {
            if (!matrix.dark(x, y))
                continue;
            for (int py = 0; py < scale; ++py) {
                uchar *row = image.scanLine((y + quietZone) * scale + py);
                std::fill_n(row + (x + quietZone) * scale, scale, uchar(0));
            }
        }
    }
    return image;
}

QString terminalText(const Matrix &matrix, bool colours)
{
    if (matrix.isNull())
        return {};
    const int side = matrix.size + 2 * quietZone;
    const auto dark = [&matrix](int x, int y) {
        x -= quietZone;
        y -= quietZone;
        return x >= 0 && y >= 0 && x < matrix.size && y < matrix.size && matrix.dark(x, y);
    };
    const QString blackOnWhite = QStringLiteral("\x1b[30;107m");
    const QString plain = QStringLiteral("\x1b[0m");
    QString text;
    text.reserve((side / 2 + 1) * (side + 16));
    for (int y = 0; y < side; y += 2) {
        if (colours)
            text += blackOnWhite;
        for (int x = 0; x < side; ++x) {
            const bool upper = dark(x, y);
            const bool lower = dark(x, y + 1);
            if (upper && lower)
                text += QChar(0x2588);
            else if (upper)
                text += QChar(0x2580);
            else if (lower)
                text += QChar(0x2584);
            else
                text += QLatin1Char(' ');
        }
        if (colours)
            text += plain;
        text += QLatin1Char('\n');
    }
    return text;
}

int fittingScale(const Matrix &matrix, int side)
{
    if (matrix.isNull())
        return 1;
    return qMax(1, side / (matrix.size + 2 * quietZone));
}

} // namespace WifiQr
