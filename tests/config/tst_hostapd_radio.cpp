// The hostapd files made for every band, mode and width a card offers, with
// every protection, hidden or not, judged by the real hostapd: it must parse
// each one with the radio driver (nl80211, whose start fails here only after
// the file was read: the sandbox's wlan0 has no radio) and run each one with
// the driver that needs no radio. Files with one wrong value must be refused,
// so that the judge can say no. Runs only inside the host sandbox.

#include "config/Masks.h"
#include "support/CardRadios.h"
#include "support/HostFixture.h"
#include "support/HostapdJudge.h"
#include "support/SandboxRecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using HostapdJudge::complained;
using HostapdJudge::judge;
using HostapdJudge::Judgement;
using RadioPlan::Band;

namespace {

const QString enabled = QStringLiteral("AP-ENABLED");

// The stored values of an access point on wlan0 in GB, driver nl80211.
Masks::Values valuesFor(const RadioPlan::Radio &radio, Band band, const QString &mode, int width, int channel,
                        const QString &protection, bool hidden = false)
{
    Masks::Values values;
    values.iface = QStringLiteral("wlan0");
    values.driver = QStringLiteral("nl80211");
    values.ssid = QStringLiteral("Radio judge");
    values.countryCode = QStringLiteral("GB");
    values.channel = QString::number(channel);
    values.typeAP = mode;
    values.band = RadioPlan::bandValue(band);
    values.width = QString::number(width);
    values.protection = protection;
    values.password = QStringLiteral("Judge-pass-42");
    values.hidden = hidden;
    values.radio = radio;
    return values;
}

QString writeTemp(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return QString();
    return path;
}

// The file with another driver; without a radio there is no regulatory
// domain to change, so the country lines go too (hostapd would wait for
// the kernel's answer to the new country for ever).
QString withoutRadio(const QString &text)
{
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("country_code=")) || line.startsWith(QLatin1String("ieee80211d=")))
            continue;
        kept.append(line == QLatin1String("driver=nl80211") ? QStringLiteral("driver=none") : line);
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace

Q_DECLARE_METATYPE(RadioPlan::Radio)

class TestHostapdRadio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!SandboxRecord::available())
            QFAIL("this test starts hostapd: it runs only inside tools/aeriso-sandbox");
        QVERIFY(HostFixture::sh(QStringLiteral("ip link set wlan0 up")));
    }

    void everyCombination_data()
    {
        QTest::addColumn<RadioPlan::Radio>("radio");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("protection");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("expectedLine"); // a line the file must hold

        const struct {
            const char *name;
            RadioPlan::Radio radio;
        } cards[] = {
            {"11ac card",
             CardRadios::onCard(CardFixtures::dualBandAc(), QStringLiteral("ath10k_pci"), QStringLiteral("GB"))},
            // Its 5 GHz lines are those it would get where the law allows them.
            {"11ax card", CardRadios::onCard(CardFixtures::noIr5Ax(), QStringLiteral("iwlwifi"), QStringLiteral("GB"))},
            {"no card", RadioPlan::Radio()},
        };
        const char *protections[] = {"WPA3", "WPA3-SAE", "WPA2/WPA3", "None"};
        for (const auto &card : cards) {
            for (Band band : {Band::Ghz24, Band::Ghz5}) {
                const int channel = band == Band::Ghz24 ? 6 : 36;
                for (const QString &mode : RadioPlan::modes(card.radio, band)) {
                    for (int width : RadioPlan::widths(card.radio, band, mode, channel)) {
                        const QString expected = mode == QLatin1String("ax") ? QStringLiteral("ieee80211ax=1")
                                               : mode == QLatin1String("ac") ? QStringLiteral("ieee80211ac=1")
                                               : mode == QLatin1String("n")  ? QStringLiteral("ieee80211n=1")
                                               : mode == QLatin1String("b")
                                                   ? (card.radio.card ? QStringLiteral("hw_mode=b") : QString())
                                               : band == Band::Ghz5 ? QStringLiteral("hw_mode=a")
                                                                    : QStringLiteral("hw_mode=g");
                        for (const char *protection : protections)
                            for (bool hidden : {false, true})
                                QTest::addRow("%s, %s GHz, %s, %d MHz, %s%s", card.name,
                                              band == Band::Ghz24 ? "2.4" : "5", qPrintable(mode), width, protection,
                                              hidden ? ", hidden" : "")
                                    << card.radio << int(band) << mode << width << channel
                                    << QString::fromLatin1(protection) << hidden << expected;
                    }
                }
            }
        }
    }

    void everyCombination()
    {
        QFETCH(RadioPlan::Radio, radio);
        QFETCH(int, band);
        QFETCH(QString, mode);
        QFETCH(int, width);
        QFETCH(int, channel);
        QFETCH(QString, protection);
        QFETCH(bool, hidden);
        QFETCH(QString, expectedLine);

        const QString generated = Masks::fill(Masks::defaultText(Masks::Hostapd),
                                              valuesFor(radio, Band(band), mode, width, channel, protection, hidden));
        if (!expectedLine.isEmpty())
            QVERIFY2(generated.split(QLatin1Char('\n')).contains(expectedLine), qPrintable(generated));
        QCOMPARE(generated.contains(QLatin1String("\nieee80211d=1\n")), radio.card.has_value());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const Judgement parsed = judge(writeTemp(dir, QStringLiteral("radio.conf"), generated), dir.path(), enabled);
        QVERIFY2(parsed.output.contains(QLatin1String("Configuration file: ")), qPrintable(parsed.output));
        QVERIFY2(!complained(parsed.output), qPrintable(generated + QStringLiteral("\n---\n") + parsed.output));
        // It got as far as the radio driver, which the sandbox cannot give it.
        QVERIFY2(parsed.output.contains(QLatin1String("Failed to initialize driver 'nl80211'")),
                 qPrintable(parsed.output));

        const QString plain = withoutRadio(generated);
        const Judgement ran = judge(writeTemp(dir, QStringLiteral("none.conf"), plain), dir.path(), enabled);
        QVERIFY2(!complained(ran.output), qPrintable(plain + QStringLiteral("\n---\n") + ran.output));
        QVERIFY2(ran.reached, qPrintable(plain + QStringLiteral("\n---\n") + ran.output));
    }

    // One wrong value in an otherwise good file: the judge must say no.
    void oneWrongValueIsRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("hw_mode") << "hw_mode=a"
                                 << "hw_mode=q";
        QTest::newRow("passphrase") << "wpa_passphrase=Judge-pass-42"
                                    << "wpa_passphrase=short";
        QTest::newRow("key management") << "wpa_key_mgmt=WPA-PSK"
                                        << "wpa_key_mgmt=WPA-BOGUS";
        QTest::newRow("SSID") << "ssid=Radio judge"
                              << "ssid=";
    }

    void oneWrongValueIsRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QString good =
            Masks::fill(Masks::defaultText(Masks::Hostapd),
                        valuesFor(CardRadios::onCard(CardFixtures::dualBandAc(), QStringLiteral("ath10k_pci"),
                                                     QStringLiteral("GB")),
                                  Band::Ghz5, QStringLiteral("ac"), 80, 36, QStringLiteral("WPA3")));
        QVERIFY2(good.contains(from), qPrintable(good));
        QString bad = good;
        bad.replace(from, to);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const Judgement refused =
            judge(writeTemp(dir, QStringLiteral("bad.conf"), withoutRadio(bad)), dir.path(), enabled);
        QVERIFY2(complained(refused.output), qPrintable(refused.output));
        QVERIFY(!refused.reached);
    }
};

QTEST_GUILESS_MAIN(TestHostapdRadio)
#include "tst_hostapd_radio.moc"
