// The rules the settings are held to before anything is stored or started,
// each with the host's facts given: no host is looked at.

#include "settings/Settings.h"
#include "settings/SettingsCheck.h"

#include <QTest>

// Registered so that the type can be a column of a data table, where QTest keeps values by meta
// type. The macro has to stand at global scope with the full type name, and before the first use
// in addColumn or QFETCH. QList<Fault>, a column in check_data(), becomes usable through the same
// registration.
Q_DECLARE_METATYPE(SettingsCheck::Fault)
Q_DECLARE_METATYPE(SettingsCheck::Scope)

namespace {

using Fault = SettingsCheck::Fault;
using Scope = SettingsCheck::Scope;

// Values that pass every rule together with facts(), as the row "fine" in check_data() asserts.
// The other tests change a field or two in a fresh copy, so the fault they get comes from that
// change. An edit here therefore shifts the meaning of the rows in check_data(), and several of
// their texts quote these addresses.
SettingsCheck::Values goodValues()
{
    SettingsCheck::Values values;
    values.ssid = QStringLiteral("MyWiFI_AP");
    values.country = QStringLiteral("RU");
    values.iface = QStringLiteral("wlan0");
    values.internetIface = QStringLiteral("eth0");
    values.address = QStringLiteral("192.168.112.1");
    values.mask = QStringLiteral("255.255.255.0");
    // With the netmask above, the range holds .2 to .254: the network's own .0, the access point's
    // .1 and the broadcast .255 are left out.
    values.rangeStart = QStringLiteral("192.168.112.2");
    values.rangeEnd = QStringLiteral("192.168.112.254");
    values.ipv6 = true;
    // Has 64 bits of prefix and no bits set after them. The rows with /48 and with ::1/64 each
    // break one of these two properties.
    values.ipv6Prefix = QStringLiteral("fd3c:29a0:5d60::/64");
    return values;
}

// Stands in for the host, so results don't depend on the machine running the tests. The parameter
// changes nothing but the database flag; the country list stays the same, so a country's fault
// stays the same too and just its wording can differ.
SettingsCheck::HostFacts facts(bool database = true)
{
    SettingsCheck::HostFacts facts;
    // The names wlan7, wlan9, wlan and ppp0 used in the rows count as missing because they are not
    // in this list. Adding one of them here would turn its row around or empty it of sense.
    facts.interfaces = {QStringLiteral("lo"), QStringLiteral("wlan0"), QStringLiteral("eth0")};
    facts.countries = {QStringLiteral("DE"), QStringLiteral("RU"), QStringLiteral("US")};
    facts.regulatoryDatabase = database;
    return facts;
}

// Keeps order and number of the problems, so comparing the result with a list of faults also
// checks in which order they are reported and that nothing extra is there. Key and text are
// dropped and have to be compared separately.
QList<Fault> faults(const QList<SettingsCheck::Problem> &problems)
{
    QList<Fault> list;
    for (const auto &problem : problems)
        list.append(problem.fault);
    return list;
}

} // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data is not a test itself: it
// fills the table for the slot of the same name, which then runs once for each row. Renaming one
// of a pair without the other breaks the link.
class TestSettingsCheck : public QObject
{
    Q_OBJECT

private slots:
    void ssid_data()
    {
        // Columns come before the first row, and each row streams its values in the columns' order
        // and with exactly their types; QTest checks this while running, not the compiler.
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("empty") << QString() << Fault::SsidEmpty;
        QTest::newRow("one byte") << QStringLiteral("a") << Fault::None;
        // The name is taken as it stands, without trimming. A country of blanks, by contrast,
        // counts as missing.
        QTest::newRow("a blank is a name") << QStringLiteral(" ") << Fault::None;
        QTest::newRow("32 bytes") << QString(32, QLatin1Char('x')) << Fault::None;
        QTest::newRow("33 bytes") << QString(33, QLatin1Char('x')) << Fault::SsidTooLong;
        // Bytes, not characters: 16 Cyrillic letters take 32, 17 take 34.
        QTest::newRow("16 Cyrillic letters") << QString(16, QChar(0x0416)) << Fault::None;
        QTest::newRow("17 Cyrillic letters") << QString(17, QChar(0x0416)) << Fault::SsidTooLong;
        // Each of these characters takes 3 bytes in UTF-8: 11 * 3 = 33, one too many.
        QTest::newRow("11 Chinese characters") << QString(11, QChar(0x7f51)) << Fault::SsidTooLong;
        // An emoji takes 4 bytes in UTF-8, and 8 * 4 = 32 just fits. It is built from bytes and
        // repeated, since one QChar holds 16 bits and this character needs two of them.
        QTest::newRow("8 emoji") << QString::fromUtf8("\xf0\x9f\x93\xb6").repeated(8) << Fault::None;
        // 9 * 4 = 36 bytes, although the string's size() is 18: a limit on size() would let it
        // through.
        QTest::newRow("9 emoji") << QString::fromUtf8("\xf0\x9f\x93\xb6").repeated(9) << Fault::SsidTooLong;
    }
    void ssid()
    {
        // QFETCH looks the column up by the variable's name, so the name must be spelled as in
        // addColumn.
        QFETCH(QString, ssid);
        QFETCH(Fault, fault);
        QCOMPARE(SettingsCheck::ssidFault(ssid), fault);
    }

    void country_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("known") << QStringLiteral("DE") << Fault::None;
        // A code of the wrong length has no fault of its own: it is unknown like one that is
        // merely not listed.
        QTest::newRow("one letter") << QStringLiteral("R") << Fault::CountryUnknown;
        QTest::newRow("empty") << QString() << Fault::CountryMissing;
        // Blanks alone are the same as nothing entered, so the user is told that the code is
        // missing and not that it is unknown.
        QTest::newRow("blanks") << QStringLiteral("  ") << Fault::CountryMissing;
        QTest::newRow("not in the database") << QStringLiteral("ZZ") << Fault::CountryUnknown;
        // "00" stands for the world regulatory domain and for no country. It is refused because
        // the list given by facts() does not have it.
        QTest::newRow("world domain") << QStringLiteral("00") << Fault::CountryUnknown;
        // The comparison respects case and the code is not raised to capitals: "de" fails although
        // "DE" is listed.
        QTest::newRow("lower case") << QStringLiteral("de") << Fault::CountryUnknown;
    }
    void country()
    {
        QFETCH(QString, country);
        QFETCH(Fault, fault);
        QCOMPARE(SettingsCheck::countryFault(country, facts().countries), fault);
    }

    // Two separate rules share the rows, hence two expected faults. The first looks for the access
    // point's interface in the host's list; the second gets just the two names and compares them,
    // so it cannot tell whether the uplink exists.
    void interfaces_data()
    {
        QTest::addColumn<QString>("iface");
        QTest::addColumn<QString>("internetIface");
        QTest::addColumn<Fault>("ifaceFault");
        QTest::addColumn<Fault>("uplinkFault");
        QTest::newRow("both fine") << QStringLiteral("wlan0") << QStringLiteral("eth0") << Fault::None << Fault::None;
        // The blame goes to the uplink alone: wlan0 exists, so as the access point's interface it
        // is fine.
        QTest::newRow("uplink is the access point")
            << QStringLiteral("wlan0") << QStringLiteral("wlan0") << Fault::None << Fault::UplinkIsAccessPoint;
        QTest::newRow("missing interface")
            << QStringLiteral("wlan7") << QStringLiteral("eth0") << Fault::InterfaceMissing << Fault::None;
        // A missing uplink lets the access point work without Internet: a
        // warning of the pre-flight check, not a rule.
        QTest::newRow("missing uplink") << QStringLiteral("wlan0") << QStringLiteral("ppp0") << Fault::None
                                        << Fault::None;
        // Interface names on Linux are case-sensitive, so these are two different interfaces.
        // WLAN0 is not in the host's list either, which the uplink rule does not look at.
        QTest::newRow("names differ in case")
            << QStringLiteral("wlan0") << QStringLiteral("WLAN0") << Fault::None << Fault::None;
        // The whole name has to match. A search for the text inside the listed names would find
        // "wlan" in "wlan0" and miss the fault.
        QTest::newRow("a name's start is another interface")
            << QStringLiteral("wlan") << QStringLiteral("eth0") << Fault::InterfaceMissing << Fault::None;
    }
    void interfaces()
    {
        QFETCH(QString, iface);
        QFETCH(QString, internetIface);
        QFETCH(Fault, ifaceFault);
        QFETCH(Fault, uplinkFault);
        QCOMPARE(SettingsCheck::interfaceFault(iface, facts().interfaces), ifaceFault);
        QCOMPARE(SettingsCheck::uplinkFault(iface, internetIface), uplinkFault);
    }

    // The verdict carries one fault and the settings key of the field to blame, also when more
    // than one field is wrong. Without a fault the key is empty.
    void range_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("key");
        const QString server = QStringLiteral("192.168.112.1");
        const QString mask24 = QStringLiteral("255.255.255.0");
        const QString none;
        QTest::newRow("default") << server << mask24 << QStringLiteral("192.168.112.2")
                                 << QStringLiteral("192.168.112.254") << Fault::None << none;
        // Both ends belong to the range, so equal ends give a range of one address. The range is
        // reversed only when the first is greater than the last.
        QTest::newRow("one address") << server << mask24 << QStringLiteral("192.168.112.9")
                                     << QStringLiteral("192.168.112.9") << Fault::None << none;
        QTest::newRow("past 255 and outside")
            << server << mask24 << QStringLiteral("192.168.112.300") << QStringLiteral("10.0.0.1")
            << Fault::RangeNotAddress << Settings::Key::IpClient1;
        QTest::newRow("last outside") << server << mask24 << QStringLiteral("192.168.112.2")
                                      << QStringLiteral("10.0.0.1") << Fault::RangeOutsideNetwork
                                      << Settings::Key::IpClient2;
        QTest::newRow("first outside") << server << mask24 << QStringLiteral("192.168.113.2")
                                       << QStringLiteral("192.168.112.9") << Fault::RangeOutsideNetwork
                                       << Settings::Key::IpClient1;
        QTest::newRow("broadcast") << server << mask24 << QStringLiteral("192.168.112.2")
                                   << QStringLiteral("192.168.112.255") << Fault::RangeBroadcastAddress
                                   << Settings::Key::IpClient2;
        // The counterpart at the lower end: .0 has the host bits all zero and names the network
        // itself.
        QTest::newRow("network") << server << mask24 << QStringLiteral("192.168.112.0")
                                 << QStringLiteral("192.168.112.20") << Fault::RangeNetworkAddress
                                 << Settings::Key::IpClient1;
        // Both addresses are fine by themselves; the fault is in their order, and the first one's
        // field is blamed for it.
        QTest::newRow("reversed") << server << mask24 << QStringLiteral("192.168.112.20")
                                  << QStringLiteral("192.168.112.3") << Fault::RangeReversed
                                  << Settings::Key::IpClient1;
        // Numbers, not texts: ".9" comes before ".10".
        QTest::newRow("compared as numbers") << server << mask24 << QStringLiteral("192.168.112.9")
                                             << QStringLiteral("192.168.112.10") << Fault::None << none;
        // As an address field with its input mask gives them.
        QTest::newRow("field left empty")
            << server << mask24 << QStringLiteral("...") << QStringLiteral("192.168.112.10") << Fault::RangeNotAddress
            << Settings::Key::IpClient1;
        // The last part is missing after the final dot. It is not read as 0, which would make it
        // the network's address and give another fault.
        QTest::newRow("field half filled")
            << server << mask24 << QStringLiteral("192.168.112.2") << QStringLiteral("192.168.112.")
            << Fault::RangeNotAddress << Settings::Key::IpClient2;
        // The rule itself does not tidy the text. typedAddress() is what turns such input into the
        // plain form, so it has to be applied before the range is checked if typed zeros are to be
        // accepted.
        QTest::newRow("leading zeros, which the tools refuse")
            << server << mask24 << QStringLiteral("192.168.112.002") << QStringLiteral("192.168.112.10")
            << Fault::RangeNotAddress << Settings::Key::IpClient1;
        // The trailing blank is not trimmed away, unlike those around an IPv6 network.
        QTest::newRow("a blank") << server << mask24 << QStringLiteral("192.168.112.2 ")
                                 << QStringLiteral("192.168.112.10") << Fault::RangeNotAddress
                                 << Settings::Key::IpClient1;
        // A wider network: .255 and .0 of its inner blocks are hosts.
        QTest::newRow("/16") << QStringLiteral("10.20.30.1") << QStringLiteral("255.255.0.0")
                             << QStringLiteral("10.20.0.255") << QStringLiteral("10.20.255.254") << Fault::None << none;
        QTest::newRow("/16 broadcast") << QStringLiteral("10.20.30.1") << QStringLiteral("255.255.0.0")
                                       << QStringLiteral("10.20.0.2") << QStringLiteral("10.20.255.255")
                                       << Fault::RangeBroadcastAddress << Settings::Key::IpClient2;
        // A narrower one: .127 ends 192.168.112.0/25.
        QTest::newRow("/25 broadcast") << server << QStringLiteral("255.255.255.128") << QStringLiteral("192.168.112.2")
                                       << QStringLiteral("192.168.112.127") << Fault::RangeBroadcastAddress
                                       << Settings::Key::IpClient2;
        QTest::newRow("/25 outside") << server << QStringLiteral("255.255.255.128") << QStringLiteral("192.168.112.2")
                                     << QStringLiteral("192.168.112.200") << Fault::RangeOutsideNetwork
                                     << Settings::Key::IpClient2;
        // The range can't be judged without a network, so an address or netmask that can't be read
        // is reported under its own key, not as a fault of the range.
        QTest::newRow("access point address not one")
            << QStringLiteral("192.168.112.") << mask24 << QStringLiteral("192.168.112.2")
            << QStringLiteral("192.168.112.9") << Fault::AddressInvalid << Settings::Key::IpServer;
        // It reads as an address but not as a netmask: its bits are 8 ones, 8 zeros, 8 ones and 8
        // zeros, and a netmask must have its ones in one run from the left.
        QTest::newRow("netmask with a gap")
            << server << QStringLiteral("255.0.255.0") << QStringLiteral("192.168.112.2")
            << QStringLiteral("192.168.112.9") << Fault::MaskInvalid << Settings::Key::Mask;
        QTest::newRow("netmask not an address")
            << server << QStringLiteral("255.255.255.") << QStringLiteral("192.168.112.2")
            << QStringLiteral("192.168.112.9") << Fault::MaskInvalid << Settings::Key::Mask;
    }
    void range()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(Fault, fault);
        QFETCH(QString, key);
        const SettingsCheck::RangeVerdict verdict = SettingsCheck::rangeFault(address, mask, first, last);
        QCOMPARE(verdict.fault, fault);
        QCOMPARE(verdict.key, key);
    }

    void typedAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("as the tools read it") << QStringLiteral("192.168.112.2") << QStringLiteral("192.168.112.2");
        // The parts are read as decimal: 010 becomes 10, not 8 as it would in octal notation.
        QTest::newRow("leading zeros") << QStringLiteral("192.168.010.002") << QStringLiteral("192.168.10.2");
        // Of a part made of zeros one digit must remain, or the address would end up as three
        // dots.
        QTest::newRow("zeros") << QStringLiteral("000.000.000.000") << QStringLiteral("0.0.0.0");
        // What isn't an address comes back unchanged instead of being corrected to something near
        // it. The range rule then still finds the fault, and its message can quote what was typed.
        QTest::newRow("past 255 stays") << QStringLiteral("192.168.112.300") << QStringLiteral("192.168.112.300");
        QTest::newRow("empty field stays") << QStringLiteral("...") << QStringLiteral("...");
        QTest::newRow("half filled stays") << QStringLiteral("10.0.0.") << QStringLiteral("10.0.0.");
        // Qt's conversion of text to a number accepts a leading plus, which would turn this into
        // 10.0.1.2. The sign has to be refused before the parts are converted.
        QTest::newRow("a sign stays") << QStringLiteral("10.0.+1.2") << QStringLiteral("10.0.+1.2");
    }
    void typedAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(SettingsCheck::typedAddress(typed), stored);
    }

    // Earlier versions stored the broadcast address as the range's end (by
    // default); the address below it serves the same clients.
    void rangeEndBelowBroadcast_data()
    {
        // The rows below stream plain literals; QTest stores a char literal as a QString, so they
        // fit these columns.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("below");
        QTest::newRow("earlier default") << "192.168.112.1"
                                         << "255.255.255.0"
                                         << "192.168.112.255"
                                         << "192.168.112.254";
        QTest::newRow("a /16") << "10.20.0.1"
                               << "255.255.0.0"
                               << "10.20.255.255"
                               << "10.20.255.254";
        QTest::newRow("a /25, upper half") << "10.0.0.129"
                                           << "255.255.255.128"
                                           << "10.0.0.255"
                                           << "10.0.0.254";
        QTest::newRow("a /25, lower half") << "10.0.0.1"
                                           << "255.255.255.128"
                                           << "10.0.0.127"
                                           << "10.0.0.126";
        // An empty result means that there is nothing to replace, not that the range has no end.
        // 225 differs from 255 in one digit and is an ordinary host.
        QTest::newRow("a host address stays") << "192.168.112.1"
                                              << "255.255.255.0"
                                              << "192.168.112.225"
                                              << "";
        QTest::newRow("another network's broadcast") << "192.168.112.1"
                                                     << "255.255.255.0"
                                                     << "192.168.113.255"
                                                     << "";
        QTest::newRow("a /31 has no host below") << "10.0.0.0"
                                                 << "255.255.255.254"
                                                 << "10.0.0.1"
                                                 << "";
        QTest::newRow("no address") << "192.168.112.1"
                                    << "255.255.255.0"
                                    << "192.168.112.300"
                                    << "";
        // Without a valid netmask no broadcast address can be worked out, so even an end in .255
        // is left as it is.
        QTest::newRow("no netmask") << "192.168.112.1"
                                    << "255.0.255.0"
                                    << "192.168.112.255"
                                    << "";
    }
    void rangeEndBelowBroadcast()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, last);
        QFETCH(QString, below);
        QCOMPARE(SettingsCheck::rangeEndBelowBroadcast(address, mask, last), below);
    }

    // Which rules each tab's Save applies, and what the problems say.
    void check_data()
    {
        // A row names one field to change in the good values and the new value for it. The last
        // columns are the key and a piece of the text expected of the first problem; with no fault
        // expected they are not looked at.
        QTest::addColumn<Scope>("scope");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<Fault>>("expected");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("words");
        // An empty field name matches no branch in check(), so the good values are tested
        // unchanged and against the full scope.
        QTest::newRow("fine") << Scope::Everything << QString() << QString() << QList<Fault>() << QString()
                              << QString();
        QTest::newRow("33-byte SSID") << Scope::AccessPointTab << QStringLiteral("ssid")
                                      << QString(33, QLatin1Char('s')) << QList<Fault>{Fault::SsidTooLong}
                                      << Settings::Key::SSID
                                      << QStringLiteral(
                                             "The network name (SSID) takes 33 bytes: it must take 1 to 32.");
        // An SSID left empty is a fault on its own tab, but must not keep the DHCP tab from being
        // saved, since the user could not correct it there.
        QTest::newRow("SSID not the DHCP tab's")
            << Scope::DhcpTab << QStringLiteral("ssid") << QString() << QList<Fault>() << QString() << QString();
        QTest::newRow("country R") << Scope::Everything << QStringLiteral("country") << QStringLiteral("R")
                                   << QList<Fault>{Fault::CountryUnknown} << Settings::Key::CountryCode
                                   << QStringLiteral("The country code \"R\" is not one the wireless regulatory "
                                                     "database knows.");
        QTest::newRow("range from the DHCP tab")
            << Scope::DhcpTab << QStringLiteral("rangeEnd") << QStringLiteral("10.0.0.1")
            << QList<Fault>{Fault::RangeOutsideNetwork} << Settings::Key::IpClient2
            << QStringLiteral("The address 10.0.0.1 of the IP range for clients is outside the access point's "
                              "network 192.168.112.0/24 (its address 192.168.112.1 with the netmask 255.255.255.0).");
        // A new address moves the network away from the range.
        QTest::newRow("address from the access point tab")
            << Scope::AccessPointTab << QStringLiteral("address") << QStringLiteral("10.1.0.1")
            << QList<Fault>{Fault::RangeOutsideNetwork} << Settings::Key::IpClient1
            << QStringLiteral("The address 192.168.112.2 of the IP range for clients is outside the access point's "
                              "network 10.1.0.0/24");
        QTest::newRow("broadcast") << Scope::DhcpTab << QStringLiteral("rangeEnd") << QStringLiteral("192.168.112.255")
                                   << QList<Fault>{Fault::RangeBroadcastAddress} << Settings::Key::IpClient2
                                   << QStringLiteral("192.168.112.255 of the IP range for clients is the broadcast "
                                                     "address of the network 192.168.112.0/24");
        QTest::newRow("uplink from the DHCP tab")
            << Scope::DhcpTab << QStringLiteral("internetIface") << QStringLiteral("wlan0")
            << QList<Fault>{Fault::UplinkIsAccessPoint} << Settings::Key::InternetIface
            << QStringLiteral("The interface to access the Internet, wlan0, is the access point's own interface");
        // The changed field is the access point's interface, yet the key is the uplink's: the rule
        // compares both and blames the uplink whichever of them was changed. Both tabs apply it,
        // because either can make the two names equal.
        QTest::newRow("uplink from the access point tab")
            << Scope::AccessPointTab << QStringLiteral("iface") << QStringLiteral("eth0")
            << QList<Fault>{Fault::UplinkIsAccessPoint} << Settings::Key::InternetIface << QStringLiteral("eth0");
        QTest::newRow("missing interface") << Scope::Everything << QStringLiteral("iface") << QStringLiteral("wlan9")
                                           << QList<Fault>{Fault::InterfaceMissing} << Settings::Key::Iface
                                           << QStringLiteral("The WiFi device for AP, wlan9, does not exist");
        // The blank is trimmed first, so the network counts as empty and not as invalid.
        QTest::newRow("IPv6 network empty") << Scope::DhcpTab << QStringLiteral("ipv6Prefix") << QStringLiteral(" ")
                                            << QList<Fault>{Fault::Ipv6PrefixEmpty} << Settings::Key::Ipv6Prefix
                                            << QStringLiteral("IPv6 for clients is on, but its network is empty");
        // The address is the good one, and no bits are set after the prefix; the length of 48
        // instead of 64 is what makes it invalid.
        QTest::newRow("IPv6 network of 48 bits")
            << Scope::DhcpTab << QStringLiteral("ipv6Prefix") << QStringLiteral("fd3c:29a0:5d60::/48")
            << QList<Fault>{Fault::Ipv6PrefixInvalid} << Settings::Key::Ipv6Prefix
            << QStringLiteral("\"fd3c:29a0:5d60::/48\" is not an IPv6 network the access point can give its clients");
        // The 1 stands after the first 64 bits and names a host in the network, not the network.
        // The row shows too that the access point tab applies the IPv6 rule.
        QTest::newRow("IPv6 network with host bits, from the access point tab")
            << Scope::AccessPointTab << QStringLiteral("ipv6Prefix") << QStringLiteral("fd3c:29a0:5d60::1/64")
            << QList<Fault>{Fault::Ipv6PrefixInvalid} << Settings::Key::Ipv6Prefix
            << QStringLiteral("fd3c:29a0:5d60::1/64");
        // Its length is right and no host bits are set, so the reason left is the kind of address,
        // and the text has to name it.
        QTest::newRow("IPv6 link-local network")
            << Scope::Everything << QStringLiteral("ipv6Prefix") << QStringLiteral("fe80::/64")
            << QList<Fault>{Fault::Ipv6PrefixInvalid} << Settings::Key::Ipv6Prefix << QStringLiteral("link-local");
        // After trimming, this is the same network as in goodValues(): letter case and written-out
        // zeros make no difference to an IPv6 address.
        QTest::newRow("IPv6 network typed in capitals and long")
            << Scope::DhcpTab << QStringLiteral("ipv6Prefix") << QStringLiteral(" FD3C:29A0:5D60:0:0:0:0:0/64")
            << QList<Fault>() << QString() << QString();
        // Off, the network is not looked at.
        QTest::newRow("IPv6 off, network empty")
            << Scope::DhcpTab << QStringLiteral("ipv6Off") << QString() << QList<Fault>() << QString() << QString();
        // The new name still differs from eth0, so the uplink rule, which this tab does apply, has
        // nothing to report either.
        QTest::newRow("missing interface not the DHCP tab's")
            << Scope::DhcpTab << QStringLiteral("iface") << QStringLiteral("wlan9") << QList<Fault>() << QString()
            << QString();
    }
    void check()
    {
        QFETCH(Scope, scope);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QList<Fault>, expected);
        QFETCH(QString, key);
        QFETCH(QString, words);
        // Built anew for each row, so a change made for one row can't reach the next.
        SettingsCheck::Values values = goodValues();
        // A row with a new field name needs a branch here. A name that matches none leaves the
        // good values as they are, and a row expecting no faults would pass without having tested
        // its value.
        if (field == QLatin1String("ssid"))
            values.ssid = value;
        else if (field == QLatin1String("country"))
            values.country = value;
        else if (field == QLatin1String("rangeEnd"))
            values.rangeEnd = value;
        else if (field == QLatin1String("address"))
            values.address = value;
        else if (field == QLatin1String("internetIface"))
            values.internetIface = value;
        else if (field == QLatin1String("iface"))
            values.iface = value;
        else if (field == QLatin1String("ipv6Prefix"))
            values.ipv6Prefix = value;
        // Not the name of a single value: it switches IPv6 off and sets the network as well, so
        // that an empty network is seen to be no fault while IPv6 is off.
        if (field == QLatin1String("ipv6Off")) {
            values.ipv6 = false;
            values.ipv6Prefix = value;
        }
        const QList<SettingsCheck::Problem> problems = SettingsCheck::check(values, facts(), scope);
        QCOMPARE(faults(problems), expected);
        // first() needs a list that isn't empty. The comparison above has already ended the test
        // if the lists differ, so a fault expected here is also present in problems.
        if (!expected.isEmpty()) {
            QCOMPARE(problems.first().key, key);
            // The text needs only to contain the words, so a row may give just the part that
            // matters to it. On a failure the whole text is printed.
            QVERIFY2(problems.first().text.contains(words), qPrintable(problems.first().text));
        }
    }

    // Without a regulatory database the codes offered are QLocale's: a code
    // outside them is no country's, one inside is taken.
    void countryWithoutDatabase()
    {
        SettingsCheck::Values values = goodValues();
        values.country = QStringLiteral("QQ");
        // facts(false) clears the flag but hands over the same three codes, so QQ is refused for
        // not being among them. The scope is left to check()'s default.
        const QList<SettingsCheck::Problem> problems = SettingsCheck::check(values, facts(false));
        QCOMPARE(faults(problems), QList<Fault>{Fault::CountryUnknown});
        // The fault is the same as with a database; the text is what differs, as it must not
        // mention a database that isn't there. It is compared whole, unlike in check().
        QCOMPARE(problems.first().text,
                 QStringLiteral("The country code \"QQ\" is no country's two-letter code. Choose "
                                "a country from the list."));
    }

    // Every rule broken at once: each is named, in the order of the fields.
    void everythingBroken()
    {
        // Starts from empty values instead of the good ones: the SSID and the country are never
        // set, which gives the first two faults.
        SettingsCheck::Values values;
        // eth0 exists in facts(), so the interface itself is no fault; using it for both roles
        // breaks the uplink rule.
        values.iface = QStringLiteral("eth0");
        values.internetIface = QStringLiteral("eth0");
        values.address = QStringLiteral("192.168.112.1");
        values.mask = QStringLiteral("255.255.255.0");
        // Both ends are wrong, yet the range adds one fault to the list, as rangeFault() stops at
        // one verdict.
        values.rangeStart = QStringLiteral("192.168.112.300");
        values.rangeEnd = QStringLiteral("10.0.0.1");
        values.ipv6 = true;
        // ff02:: is a multicast address. The length is a correct 64, so the kind of address is
        // what is refused.
        values.ipv6Prefix = QStringLiteral("ff02::/64");
        // The expected list is in parentheses because the preprocessor doesn't see braces as
        // grouping: without them its commas would split it into further arguments of QCOMPARE.
        QCOMPARE(faults(SettingsCheck::check(values, facts())),
                 (QList<Fault>{Fault::SsidEmpty, Fault::CountryMissing, Fault::RangeNotAddress,
                               Fault::UplinkIsAccessPoint, Fault::Ipv6PrefixInvalid}));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included after
// the class because Q_OBJECT stands in a source file: the generated code needs the class
// definition above it.
QTEST_GUILESS_MAIN(TestSettingsCheck)
#include "tst_settingscheck.moc"
