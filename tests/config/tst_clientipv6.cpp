/*
 * Checks how an IPv6 prefix is made from a number, brought to one spelling or refused, and turned
 * into a gateway address. Refusal is an empty string throughout, and the gateway functions and the
 * settings reader pass it on as empty results. The random prefixes are run through the normaliser
 * as well, so generator and normaliser must agree on the spelling. The last test takes the whole
 * path, from a settings file on disk through SettingsStore to a network that is on or off.
 */
#include "config/ClientIpv6.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The access point's IPv6 network: unique local prefixes, what a typed
// prefix may be, and the gateway's address. Expected texts are written out
// by hand in RFC 5952's compressed form.
class TestClientIpv6 : public QObject
{
    Q_OBJECT

private slots:
    void ulaPrefix_data()
    {
        QTest::addColumn<quint64>("globalId");
        QTest::addColumn<QString>("prefix");
        // The 40 bits follow the byte fd: 3c completes the first group to fd3c, then come 29a0 and
        // 5d60. The subnet group is zero and disappears into the "::".
        QTest::newRow("example") << quint64(0x3c29a05d60) << "fd3c:29a0:5d60::/64";
        QTest::newRow("zero id") << quint64(0) << "fd00::/64";
        QTest::newRow("all ones") << quint64(0xffffffffff) << "fdff:ffff:ffff::/64";
        // The groups are fd00, 0, 1 and five zeros. "::" goes to the longest run of zeros, so the
        // single zero group in front has to be written out.
        QTest::newRow("leading zero groups") << quint64(0x0000000001) << "fd00:0:1::/64";
        // The top 24 bits, abcd00, are dropped, which leaves the same id as in the first row.
        QTest::newRow("bits above 40 ignored") << quint64(0xabcd003c29a05d60) << "fd3c:29a0:5d60::/64";
    }
    void ulaPrefix()
    {
        QFETCH(quint64, globalId);
        QFETCH(QString, prefix);
        QCOMPARE(ClientIpv6::ulaPrefix(globalId), prefix);
    }

    // Random prefixes are unique local /64s and differ from call to call.
    void randomPrefixes()
    {
        QSet<QString> seen;
        for (int n = 0; n < 64; ++n) {
            const QString prefix = ClientIpv6::randomUlaPrefix();
            QVERIFY2(prefix.startsWith(QLatin1String("fd")), qPrintable(prefix));
            // A prefix that comes back unchanged is both accepted and already in its final
            // spelling; a refused one would come back empty and fail here.
            QCOMPARE(ClientIpv6::normalisedPrefix(prefix), prefix);
            seen.insert(prefix);
        }
        // Allows one repeat among the 64 draws, so a chance collision does not fail the test,
        // while a generator stuck on one value does.
        QVERIFY(seen.size() >= 63);
    }

    void normalisedPrefix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("already") << "fd3c:29a0:5d60::/64"
                                 << "fd3c:29a0:5d60::/64";
        // Upper case and padded zeros are only spelling, so they are folded into the short
        // lower-case form.
        QTest::newRow("long form") << "FD3C:29A0:5D60:0000:0000:0000:0000:0000/64"
                                   << "fd3c:29a0:5d60::/64";
        // Blanks around the whole text are dropped, but one inside the length, as in a later row,
        // is refused.
        QTest::newRow("blanks") << "  fd3c:29a0:5d60::/64 "
                                << "fd3c:29a0:5d60::/64";
        // The fourth group still lies within the first 64 bits, so it belongs to the prefix and is
        // kept.
        QTest::newRow("subnet id") << "fd3c:29a0:5d60:7::/64"
                                   << "fd3c:29a0:5d60:7::/64";
        // Prefixes outside the unique local range are accepted too.
        QTest::newRow("global") << "2001:db8:1:2::/64"
                                << "2001:db8:1:2::/64";
        QTest::newRow("no length") << "fd3c:29a0:5d60::"
                                   << "";
        QTest::newRow("/48") << "fd3c:29a0:5d60::/48"
                             << "";
        QTest::newRow("/128") << "fd3c:29a0:5d60::1/128"
                              << "";
        // The length is right, but the final 1 lies beyond bit 64, so this is an address within
        // the network and not its prefix.
        QTest::newRow("host bits") << "fd3c:29a0:5d60::1/64"
                                   << "";
        QTest::newRow("link-local") << "fe80::/64"
                                    << "";
        // Link-local is fe80::/10, which reaches up to febf; a check for the text "fe80" alone
        // would let this one through.
        QTest::newRow("link-local upper") << "febf:1::/64"
                                          << "";
        QTest::newRow("multicast") << "ff02::/64"
                                   << "";
        QTest::newRow("unspecified") << "::/64"
                                     << "";
        QTest::newRow("ipv4 mapped") << "::ffff:192.168.0.0/64"
                                     << "";
        QTest::newRow("ipv4") << "192.168.112.0/64"
                              << "";
        QTest::newRow("zone") << "fd3c::%wlan0/64"
                              << "";
        QTest::newRow("length with blank") << "fd3c:29a0:5d60::/ 64"
                                           << "";
        // As a number 064 equals 64, yet it is refused: the length has to be spelled exactly.
        QTest::newRow("length 064") << "fd3c:29a0:5d60::/064"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        // A valid start is not enough, the whole text has to be a prefix.
        QTest::newRow("garbage") << "fd3c:29a0:5d60::/64; rm -rf /"
                                 << "";
    }
    void normalisedPrefix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, normalised);
        QCOMPARE(ClientIpv6::normalisedPrefix(typed), normalised);
    }

    void gateway_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("withLength");
        QTest::newRow("ula") << "fd3c:29a0:5d60::/64"
                             << "fd3c:29a0:5d60::1"
                             << "fd3c:29a0:5d60::1/64";
        QTest::newRow("subnet id") << "2001:db8:1:2::/64"
                                   << "2001:db8:1:2::1"
                                   << "2001:db8:1:2::1/64";
        // The gateway is derived from the prefix in any accepted spelling and comes out
        // compressed: the long form of fd00:: gives fd00::1.
        QTest::newRow("long form") << "fd00:0:0:0:0:0:0:0/64"
                                   << "fd00::1"
                                   << "fd00::1/64";
        QTest::newRow("not a /64") << "fd00::/48"
                                   << ""
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void gateway()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, gateway);
        QFETCH(QString, withLength);
        QCOMPARE(ClientIpv6::gateway(prefix), gateway);
        QCOMPARE(ClientIpv6::gatewayWithLength(prefix), withLength);
    }

    // What a settings file asks for: on only with the switch on and a usable
    // prefix; files from before IPv6 (no key) are off.
    void fromSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("gateway");
        QTest::newRow("on") << QByteArray("[DHCP]\nIPv6=true\nIPv6_prefix=fd3c:29a0:5d60::/64\n")
                            << "fd3c:29a0:5d60::/64"
                            << "fd3c:29a0:5d60::1";
        // The network carries the normalised prefix, not the text from the file.
        QTest::newRow("on, long form") << QByteArray("[DHCP]\nIPv6=true\nIPv6_prefix=FD3C:29A0:5D60:0:0:0:0:0/64\n")
                                       << "fd3c:29a0:5d60::/64"
                                       << "fd3c:29a0:5d60::1";
        QTest::newRow("off") << QByteArray("[DHCP]\nIPv6=false\nIPv6_prefix=fd3c:29a0:5d60::/64\n") << ""
                             << "";
        QTest::newRow("file from before") << QByteArray("[DHCP]\nIP_time=2\n") << ""
                                          << "";
        // A missing switch counts as off, even beside a usable prefix.
        QTest::newRow("prefix only") << QByteArray("[DHCP]\nIPv6_prefix=fd3c:29a0:5d60::/64\n") << ""
                                     << "";
        QTest::newRow("on, no prefix") << QByteArray("[DHCP]\nIPv6=true\n") << ""
                                       << "";
        // A link-local prefix is refused by the normaliser, and that turns the network off
        // although the switch is on.
        QTest::newRow("on, bad prefix") << QByteArray("[DHCP]\nIPv6=true\nIPv6_prefix=fe80::/64\n") << ""
                                        << "";
    }
    void fromSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, prefix);
        QFETCH(QString, gateway);
        // Each data row gets a fresh directory, removed with its contents when the test function
        // returns.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir().mkdir(home.path() + QStringLiteral("/.Aeriso"),
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The file must exist before its permissions can be set, hence after open(); doing it
        // before the write means the content is never readable by others.
        QVERIFY(out.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        out.write(file);
        // Closing flushes the buffered bytes. SettingsStore opens the path by itself and could
        // otherwise find an empty file.
        out.close();
        const ClientIpv6::Network network = ClientIpv6::fromSettings(SettingsStore(path));
        QCOMPARE(network.prefix, prefix);
        QCOMPARE(network.gateway, gateway);
        // Ties the switch to the result: on() has to be true exactly when a prefix came out.
        QCOMPARE(network.on(), !prefix.isEmpty());
    }
};

// Runs the tests with a QCoreApplication and without the GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestClientIpv6)
#include "tst_clientipv6.moc"
