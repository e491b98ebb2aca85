// The options window's decisions, free of widgets and of the host: item
// matching, the language and lease-time items, the passphrase rule and the
// interface proposals.

#include "config/OptionsLogic.h"
#include "host/Interfaces.h"

#include <QTest>

using Interfaces::Link;

Q_DECLARE_METATYPE(QList<Link>)

class TestOptionsLogic : public QObject
{
    Q_OBJECT

private slots:
    void matchingItem_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        const QStringList drivers{"nl80211", "hostap", "wired", "madwifi", "test", "none", "bsd"};
        QTest::newRow("first") << drivers << "nl80211" << 0;
        QTest::newRow("last") << drivers << "bsd" << 6;
        QTest::newRow("absent") << drivers << "madwifi-ng" << -1;
        QTest::newRow("letter case counts") << drivers << "NL80211" << -1;
        QTest::newRow("empty value matches nothing") << drivers << "" << -1;
        QTest::newRow("channel 13 of 1..10")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "13" << -1;
        QTest::newRow("the last of several matches") << QStringList{"a", "b", "a", "c"} << "a" << 2;
        QTest::newRow("the walk stops at an empty item") << QStringList{"a", "", "b"} << "b" << -1;
        QTest::newRow("empty list") << QStringList{} << "a" << -1;
    }

    void matchingItem()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, value);
        QFETCH(int, expected);
        QCOMPARE(OptionsLogic::matchingItem(items, value), expected);
    }

    void languageItem_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("item");
        QTest::newRow("automatic") << 0 << 0;
        QTest::newRow("English") << 1 << 1;
        QTest::newRow("Chinese") << 2 << 2;
        QTest::newRow("Russian") << 3 << 3;
        QTest::newRow("5 means Chinese") << 5 << 2;
        QTest::newRow("-1 means Chinese") << -1 << 2;
    }

    void languageItem()
    {
        QFETCH(int, stored);
        QFETCH(int, item);
        QCOMPARE(OptionsLogic::languageItem(stored), item);
    }

    void leaseTimeItem_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("item");
        QTest::newRow("10 minutes") << 0 << 6 << 0;
        QTest::newRow("12 hours") << 5 << 6 << 5;
        QTest::newRow("beyond the list") << 9 << 6 << 2;
        QTest::newRow("negative") << -3 << 6 << 2;
        QTest::newRow("a typed seventh item") << 6 << 7 << 6;
    }

    void leaseTimeItem()
    {
        QFETCH(int, stored);
        QFETCH(int, count);
        QFETCH(int, item);
        QCOMPARE(OptionsLogic::leaseTimeItem(stored, count), item);
    }

    void protectionValues()
    {
        // The values settings files hold, by item; "WPA3" is WPA and WPA2.
        QCOMPARE(OptionsLogic::protectionValues(), (QStringList{"WPA3", "None", "WPA3-SAE", "WPA2/WPA3"}));
    }

    void protectionItem_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("item");
        const QStringList english{"WPA/WPA2", "None", "WPA3-SAE", "WPA2/WPA3"};
        const QStringList russian{"WPA/WPA2", "Нет", "WPA3-SAE", "WPA2/WPA3"};
        QTest::newRow("WPA3 is the WPA/WPA2 item") << "WPA3" << english << 0;
        QTest::newRow("None") << "None" << english << 1;
        QTest::newRow("WPA3-SAE") << "WPA3-SAE" << english << 2;
        QTest::newRow("WPA2/WPA3") << "WPA2/WPA3" << english << 3;
        QTest::newRow("WEP matches nothing: first item") << "WEP" << english << 0;
        QTest::newRow("empty: first item") << "" << english << 0;
        QTest::newRow("letter case counts") << "wpa3-sae" << english << 0;
        QTest::newRow("a trailing blank counts") << "WPA2/WPA3 " << english << 0;
        // Files written while the list stored what it showed.
        QTest::newRow("translated None of an older file") << "Нет" << russian << 1;
        QTest::newRow("translated None, another language shown") << "Нет" << english << 0;
        QTest::newRow("a stored value beats a shown text") << "None" << QStringList{"None", "x", "y", "z"} << 1;
    }

    void protectionItem()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        QFETCH(int, item);
        QCOMPARE(OptionsLogic::protectionItem(QStringList{"WPA3", "None", "WPA3-SAE", "WPA2/WPA3"}, shown, stored),
                 item);
    }

    void passphraseFits_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<bool>("fits");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("3") << "abc" << false;
        QTest::newRow("7") << "abcdefg" << false;
        QTest::newRow("8") << "abcdefgh" << true;
        QTest::newRow("16") << "abcdefghijklmnop" << true;
        QTest::newRow("17") << "abcdefghijklmnopq" << false;
        QTest::newRow("8 Cyrillic letters (16 bytes)") << QStringLiteral("пароль12") << true;
        QTest::newRow("16 Cyrillic letters") << QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ") << true;
        QTest::newRow("17 Cyrillic letters") << QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ") << false;
        // Eight characters beyond the 16-bit range: sixteen UTF-16 units.
        QTest::newRow("8 emoji") << QStringLiteral("😀😀😀😀😀😀😀😀") << true;
        QTest::newRow("9 emoji is still 9 characters") << QStringLiteral("😀😀😀😀😀😀😀😀😀") << true;
        QTest::newRow("4 emoji are 4 characters") << QStringLiteral("😀😀😀😀") << false;
    }

    void passphraseFits()
    {
        QFETCH(QString, passphrase);
        QFETCH(bool, fits);
        QCOMPARE(OptionsLogic::passphraseFits(passphrase), fits);
    }

    void lastInterface_data()
    {
        QTest::addColumn<QList<Link>>("links");
        QTest::addColumn<QString>("wireless");
        QTest::addColumn<QString>("wired");
        const Link lo{"lo", true, false};
        const Link eth0{"eth0", false, false};
        const Link eth1{"eth1", false, false};
        const Link wlan0{"wlan0", false, true};
        const Link wlan1{"wlan1", false, true};
        QTest::newRow("nothing") << QList<Link>{} << ""
                                 << "";
        QTest::newRow("loopback only") << QList<Link>{lo} << ""
                                       << "";
        QTest::newRow("one of each") << QList<Link>{lo, eth0, wlan0} << "wlan0"
                                     << "eth0";
        QTest::newRow("two wired: the later one") << QList<Link>{lo, eth0, eth1, wlan0} << "wlan0"
                                                  << "eth1";
        QTest::newRow("two wireless: the later one") << QList<Link>{wlan1, lo, wlan0, eth0} << "wlan0"
                                                     << "eth0";
        QTest::newRow("no wireless") << QList<Link>{lo, eth0} << ""
                                     << "eth0";
    }

    void lastInterface()
    {
        QFETCH(QList<Link>, links);
        QFETCH(QString, wireless);
        QFETCH(QString, wired);
        QCOMPARE(Interfaces::lastInterface(links, true), wireless);
        QCOMPARE(Interfaces::lastInterface(links, false), wired);
    }

    void proposeInterface_data()
    {
        QTest::addColumn<QString>("detected");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        const QStringList base{"wlan0", "wlan1", "atk0", "atk1"};
        QTest::newRow("detected, already listed: appended again")
            << "wlan0"
            << "wlan1" << QStringList{"wlan0", "wlan1", "atk0", "atk1", "wlan0"} << 4;
        QTest::newRow("detected, new") << "wlp3s0"
                                       << "wlan0" << QStringList{"wlan0", "wlan1", "atk0", "atk1", "wlp3s0"} << 4;
        QTest::newRow("none detected, stored listed") << ""
                                                      << "wlan1" << base << 1;
        QTest::newRow("none detected, stored not listed")
            << ""
            << "wlx00c0ca" << QStringList{"wlan0", "wlan1", "atk0", "atk1", "wlx00c0ca"} << 4;
        QTest::newRow("none detected, nothing stored") << ""
                                                       << "" << base << 0;
    }

    void proposeInterface()
    {
        QFETCH(QString, detected);
        QFETCH(QString, stored);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QStringList list{"wlan0", "wlan1", "atk0", "atk1"};
        QCOMPARE(OptionsLogic::proposeInterface(&list, detected, stored), selected);
        QCOMPARE(list, items);
    }

    void interfaceToStore_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shown") << "wlan1"
                               << "wlan0"
                               << "wlan1";
        QTest::newRow("nothing shown") << ""
                                       << "wlan0"
                                       << "wlan0";
        QTest::newRow("blanks only") << "   "
                                     << "eth0"
                                     << "eth0";
    }

    void interfaceToStore()
    {
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(OptionsLogic::interfaceToStore(shown, stored), expected);
    }
};

QTEST_GUILESS_MAIN(TestOptionsLogic)
#include "tst_optionslogic.moc"
