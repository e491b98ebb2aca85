// Filling a configuration mask: a text file the user may edit freely, whose
// bracketed placeholders are replaced by the settings' values. The first
// input byte picks the mode and protection, the rest is the mask.

#include "FuzzCheck.h"

#include "config/Masks.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Values as the settings hold them. None, put next to the text around a
    // placeholder, can complete another placeholder's name; only an empty one
    // (the protection "none" has no lines) can, by joining the text on its
    // two sides: "[IP[PROTECT]_TIME]" becomes "[IP_TIME]", which the later
    // lease-time step then fills, as filling works step by step.
    Masks::Values values;
    values.iface = QStringLiteral("wlan0");
    values.driver = QStringLiteral("nl80211");
    values.ssid = QStringLiteral("aeriso-test");
    values.countryCode = QStringLiteral("RU");
    values.channel = QStringLiteral("6");
    values.typeAP = QStringList{QStringLiteral("n"), QStringLiteral("g"), QStringLiteral("b")}.at(data[0] % 3);
    values.protection =
        QStringList{QStringLiteral("WPA3"), QStringLiteral("WPA2"), QStringLiteral("WEP"), QStringLiteral("none")}.at(
            data[0] / 3 % 4);
    values.password = QStringLiteral("passphrase42");
    values.hidden = true;
    values.rangeStart = QStringLiteral("192.168.10.2");
    values.rangeEnd = QStringLiteral("192.168.10.254");
    values.internetIface = QStringLiteral("eth0");
    values.useOpenDns = true;
    values.ipTime = 2;
    values.openDnsDomain = QStringLiteral("example.org");

    const QString mask = QString::fromUtf8(Fuzz::bytes(data + 1, size - 1));
    const QString filled = Masks::fill(mask, values);

    static const QStringList placeholders = {QStringLiteral("[INTERFACE]"),
                                             QStringLiteral("[DRIVER]"),
                                             QStringLiteral("[SSID]"),
                                             QStringLiteral("[COUNTRY_CODE]"),
                                             QStringLiteral("[CHANNEL]"),
                                             QStringLiteral("[TYPE_AP]"),
                                             QStringLiteral("[PROTECT]"),
                                             QStringLiteral("[HIDEAP]"),
                                             QStringLiteral("[RANGE_1]"),
                                             QStringLiteral("[RANGE_2]"),
                                             QStringLiteral("[INTERFACE_INTERNET]"),
                                             QStringLiteral("[OpenDNS]"),
                                             QStringLiteral("[IP_TIME]")};
    // What each placeholder alone becomes; a placeholder is never left as it is.
    QStringList replacements;
    for (const QString &placeholder : placeholders) {
        replacements.append(Masks::fill(placeholder, values));
        Fuzz::require(replacements.last() != placeholder, "every placeholder is replaced");
    }

    // The mask read from left to right: a placeholder becomes its value, any
    // other character stays. Filling a mask is the same as filling each of
    // its placeholders on its own, in place.
    QString expected;
    for (qsizetype at = 0; at < mask.size();) {
        qsizetype which = -1;
        for (qsizetype i = 0; i < placeholders.size() && which < 0; ++i) {
            if (QStringView(mask).mid(at).startsWith(placeholders.at(i)))
                which = i;
        }
        if (which < 0) {
            expected.append(mask.at(at++));
        } else {
            expected.append(replacements.at(which));
            at += placeholders.at(which).size();
        }
    }
    // Where a value is empty, the text around it may join into a placeholder
    // that a later step fills; the left-to-right reading holds otherwise.
    if (!replacements.contains(QString()))
        Fuzz::require(filled == expected, "each placeholder of the mask is replaced by its value, the rest kept");
    else
        Fuzz::require(filled.size() <= mask.size() * 64 + 64, "filling never runs away");
    return 0;
}
