#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

// The network as a QR code in the common Wi-Fi form that phones and tablets
// scan to join: "WIFI:T:<WPA|WEP|nopass>;S:<ssid>;P:<passphrase>;H:true;;".
// Pure text and matrix work: no widgets, no files.
namespace WifiQr {

enum class Security { Wpa, Wep, Open };

// What a device needs to join the network.
struct Network {
    QString ssid;
    QString passphrase; // empty for an open network
    Security security = Security::Open;
    bool hidden = false;
    // The passphrase is the key itself in hex digits (a wpa_psk, or a WEP key
    // not in quotes), which a phone must read as hex.
    bool hexKey = false;
};

// `text` with "\", ";", ",", ":" and '"' each preceded by a backslash.
QString escape(const QString &text);

// The Wi-Fi text for the network. "P:" is left out for an open network and
// "H:true" is written only for a hidden one. Each value is escaped. Scanners
// built on ZXing hand a value on to the phone as hex digits when it is all
// hex digits (a name of any length, a WPA key of 64 digits, a WEP key of 10,
// 26 or 58) and as already quoted when it starts and ends with '"'. Such a
// name, and such a passphrase unless `hexKey` says it is meant as hex, is
// written in double quotes (`S:"CAFE1234"`), which they read as the text
// inside them.
QString payload(Security security, const QString &ssid, const QString &passphrase, bool hidden, bool hexKey = false);
inline QString payload(const Network &network)
{
    return payload(network.security, network.ssid, network.passphrase, network.hidden, network.hexKey);
}

// The first network hostapd's configuration file describes: the lines before
// the first `bss=` line (the others describe further networks on the same
// card). As hostapd does, a key given twice takes its last value, and
// wpa_passphrase and wpa_psk replace each other. Of the `sae_password` lines
// the last one any station may use (no peer address but the wildcard, no
// password identifier) gives the password a network using SAE only needs;
// the password ends where hostapd ends it, at "|mac=", else "|vlanid=",
// "|pk=" or "|id=". Returns false when the file names no network (no usable
// ssid= or ssid2= line).
bool fromHostapdConfig(const QByteArray &config, Network *network);

// A QR code: `size` x `size` modules, row after row, true for a dark module.
struct Matrix {
    int size = 0;
    QVector<bool> modules;
    bool isNull() const { return size == 0; }
    bool dark(int x, int y) const { return modules.at(y * size + x); }
};

// The QR code of `text` (its UTF-8 bytes, error correction level M, the
// smallest version that holds them). Null when the text does not fit in a
// QR code or the encoder fails.
Matrix encode(const QString &text);

// Modules of light margin every reader expects around the code.
inline constexpr int quietZone = 4;

// The code drawn at `scale` pixels a module (at least 1) with the quiet zone
// around it: black modules on white, every module a whole square of pixels.
QImage render(const Matrix &matrix, int scale);

// The code for a terminal, two rows of modules to a line of text with the
// quiet zone around it: "█" both dark, "▀" the upper one, "▄" the lower one,
// a blank neither. With `colours`, each line is wrapped in the escape
// sequences for black on white, so that the code shows dark on light on any
// terminal (a dark terminal would otherwise show it inverted, which many
// readers refuse); without, the blocks are meant to be printed dark on light.
// Every line ends with a line feed; empty for a null matrix.
QString terminalText(const Matrix &matrix, bool colours);

// The largest whole number of pixels a module that lets the code and its
// quiet zone fit in a square of `side` pixels; at least 1.
int fittingScale(const Matrix &matrix, int side);

} // namespace WifiQr
