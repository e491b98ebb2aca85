#include "support/SandboxRecord.h"

#include "host/RadioCard.h"

#include <QFileInfo>
#include <QTest>

// Asking the kernel about the card behind an interface that has none: the
// sandbox has loopback, a veth pair named like a wireless interface
// ("wlan0") and an uplink veth, and no wireless card at all.
class TestRadioCardHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox"); }

    void noCard_data()
    {
        QTest::addColumn<QString>("iface");
        QTest::newRow("veth named wlan0") << QStringLiteral("wlan0");
        QTest::newRow("uplink veth") << QStringLiteral("eth0");
        QTest::newRow("loopback") << QStringLiteral("lo");
        QTest::newRow("missing") << QStringLiteral("nosuch0");
        QTest::newRow("empty name") << QString();
        QTest::newRow("path") << QStringLiteral("../wlan0");
        QTest::newRow("too long") << QStringLiteral("wlan0wlan0wlan0wlan0");
    }
    void noCard()
    {
        QFETCH(QString, iface);
        const std::optional<RadioCard::Card> card = RadioCard::read(iface);
        QVERIFY2(!card.has_value(), qPrintable(card ? card->phyName : QString()));
    }

    // The interfaces the check above relies on are there.
    void interfacesPresent()
    {
        for (const char *name : {"wlan0", "eth0", "lo"})
            QVERIFY2(QFileInfo::exists(QStringLiteral("/sys/class/net/") + QLatin1String(name)), name);
    }
};

QTEST_GUILESS_MAIN(TestRadioCardHost)
#include "tst_radiocard_host.moc"
