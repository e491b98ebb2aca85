#include "config/WifiQr.h"

#include "config/HostapdFile.h"

#include <qrencode.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace WifiQr {

namespace {

// hostapd's own limit on the length of a network name, in bytes.
constexpr int maxSsidBytes = 32;

// The value of hostapd's `ssid2=` key: a "quoted" text, P"text" with C-style
// escapes, or the name's bytes as hex digits. Returns false for anything else.
bool parseSsid2(const QByteArray &value, QByteArray *ssid)
{
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
        *ssid = value.mid(1, value.size() - 2);
        return true;
    }
    if (value.size() >= 3 && value.startsWith("P\"") && value.endsWith('"')) {
        const QByteArray body = value.mid(2, value.size() - 3);
        QByteArray out;
        for (qsizetype i = 0; i < body.size(); ++i) {
            const char c = body.at(i);
            if (c != '\\' || i + 1 >= body.size()) {
                out.append(c);
                continue;
            }
            const char next = body.at(++i);
            switch (next) {
            case 'n': out.append('\n'); break;
            case 'r': out.append('\r'); break;
            case 't': out.append('\t'); break;
            case 'e': out.append('\033'); break;
            case 'x': {
                // One or two hex digits.
                QByteArray digits;
                while (digits.size() < 2 && i + 1 < body.size()
                       && std::isxdigit(static_cast<unsigned char>(body.at(i + 1))))
                    digits.append(body.at(++i));
                if (digits.isEmpty())
                    return false;
                out.append(static_cast<char>(digits.toInt(nullptr, 16)));
                break;
            }
            default:
                if (next >= '0' && next <= '7') {
                    // One to three octal digits.
                    int v = next - '0';
                    for (int n = 0; n < 2 && i + 1 < body.size() && body.at(i + 1) >= '0' && body.at(i + 1) <= '7'; ++n)
                        v = v * 8 + (body.at(++i) - '0');
                    out.append(static_cast<char>(v & 0xff));
                } else {
                    // "\\", "\"" and any other escaped character stand for themselves.
                    out.append(next);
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

// A WEP key as hostapd takes it: "quoted" text, or hex digits left as they are
// (a phone reads a WEP key of 10, 26 or 32 hex digits as hex).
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

QString payload(Security security, const QString &ssid, const QString &passphrase, bool hidden)
{
    QString type;
    switch (security) {
    case Security::Wpa: type = QStringLiteral("WPA"); break;
    case Security::Wep: type = QStringLiteral("WEP"); break;
    case Security::Open: type = QStringLiteral("nopass"); break;
    }
    QString text = QStringLiteral("WIFI:T:") + type + QStringLiteral(";S:") + escape(ssid) + QLatin1Char(';');
    if (security != Security::Open)
        text += QStringLiteral("P:") + escape(passphrase) + QLatin1Char(';');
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
    QByteArray passphrase, saePassword, psk;
    bool havePassphrase = false, haveSaePassword = false, havePsk = false;
    QByteArray wepKeys[4];
    bool haveWepKey[4] = {false, false, false, false};
    int wepDefault = 0;
    bool hidden = false;

    HostapdFile::forEachSetting(config, [&](QByteArrayView key, const QByteArray &value) {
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
        } else if (key == "wpa_passphrase") {
            passphrase = value;
            havePassphrase = true;
        } else if (key == "sae_password") {
            // hostapd allows options after "|" (|mac=, |id=, |vlanid=, |pk=).
            saePassword = value.left(value.indexOf('|') >= 0 ? value.indexOf('|') : value.size());
            haveSaePassword = true;
        } else if (key == "wpa_psk") {
            psk = value;
            havePsk = true;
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

    Network result;
    result.ssid = QString::fromUtf8(ssid);
    result.hidden = hidden;
    if (wpa != 0 && (havePassphrase || haveSaePassword || havePsk)) {
        result.security = Security::Wpa;
        // A WPA2/WPA3 network takes the PSK passphrase on both; an SAE-only
        // one may give its password only as sae_password. A raw 64-digit PSK
        // is what a phone reads as such when no passphrase is known.
        result.passphrase = QString::fromUtf8(havePassphrase ? passphrase : haveSaePassword ? saePassword : psk);
    } else if (haveWepKey[wepDefault]) {
        result.security = Security::Wep;
        result.passphrase = wepKey(wepKeys[wepDefault]);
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

int fittingScale(const Matrix &matrix, int side)
{
    if (matrix.isNull())
        return 1;
    return qMax(1, side / (matrix.size + 2 * quietZone));
}

} // namespace WifiQr
