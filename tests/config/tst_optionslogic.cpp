// The options window's decisions, free of widgets and of the host: item
// matching, the language and lease-time items, the passphrase rules, WEP keys
// and the interface proposals.

#include "config/OptionsLogic.h"
#include "host/Interfaces.h"

#include <QTest>

using Interfaces::Link;

// Checks the pure functions of OptionsLogic and Interfaces::lastInterface against tables of inputs
// and expected results. Qt Test pairs slots by name: the one ending in _data fills a table, and
// the one without the suffix runs once per row, reading the columns back with QFETCH under the
// names and types addColumn gave them. A new case is one more row, while a new column must be
// added to both slots of the pair. The slots share no state, so their order does not matter.
// QList<Link> is declared a meta type because a table column has to be one.
Q_DECLARE_METATYPE(QList<Link>)

class TestOptionsLogic : public QObject
{
    Q_OBJECT

private slots:
    // Pins an exact, case-sensitive comparison that returns a zero-based index, or -1 when nothing
    // matches. Callers have to handle -1 themselves, as the function chooses no fallback item.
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
        // The value is compared as text: "13" neither matches the item "1" it begins with nor
        // counts as a position in the list, so the result is -1.
        QTest::newRow("channel 13 of 1..10")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "13" << -1;
        // The walk goes on after a match and a later one replaces it: "a" stands at 0 and 2, and 2
        // is returned. Returning at the first hit would break this row.
        QTest::newRow("the last of several matches") << QStringList{"a", "b", "a", "c"} << "a" << 2;
        // An empty item ends the search. Here "b" stands at index 2, but the empty item at index 1
        // is met first, so "b" counts as absent.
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

    // Stored numbers 0 to 3 are their own item index. Numbers outside that range, on either side,
    // end at item 2, so a damaged setting still selects something.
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

    // The second column is the number of items in the list, and a stored index is kept while it is
    // from 0 to count - 1. Outside that range item 2 is taken: 9 of 6 gives 2, but 6 of 7 stays 6,
    // because a seventh item makes that index valid.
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

    // The order is part of the contract, since protectionItem answers with a position in this
    // list. Moving an entry would make an index select another protection than the one its text
    // names.
    void protectionValues()
    {
        // The values settings files hold, by item; "WPA3" is WPA and WPA2.
        QCOMPARE(OptionsLogic::protectionValues(), (QStringList{"WPA3", "None", "WPA3-SAE", "WPA2/WPA3"}));
    }

    // The stored text is looked up among the stored values first, then among the shown texts, and
    // item 0 is the answer when neither holds it. Both lookups are exact, so a different letter
    // case or a trailing blank ends at item 0.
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
        // "Нет" is no stored value and no English item text, so the fallback applies. It leads to
        // WPA/WPA2 at index 0, not to the open network at index 1.
        QTest::newRow("translated None, another language shown") << "Нет" << english << 0;
        // The two lookups disagree on purpose: "None" is at index 1 of the values but at index 0
        // of the shown texts. The expected 1 proves that the values are asked first.
        QTest::newRow("a stored value beats a shown text") << "None" << QStringList{"None", "x", "y", "z"} << 1;
    }

    void protectionItem()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        QFETCH(int, item);
        // The values are written out here and not taken from protectionValues(), so a changed
        // order there fails its own test and leaves this one meaningful.
        QCOMPARE(OptionsLogic::protectionItem(QStringList{"WPA3", "None", "WPA3-SAE", "WPA2/WPA3"}, shown, stored),
                 item);
    }

    // The rule is 8 to 16 characters, both ends included. Rows sit directly on and beside the
    // bounds (7, 8, 16, 17), and the non-Latin rows fix what counts as one character: a code
    // point, neither a byte nor a UTF-16 unit.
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
        // Nine such characters are 18 UTF-16 units. A check built on QString::size() would see 18
        // and refuse them, while counting code points gives 9 and accepts.
        QTest::newRow("9 emoji is still 9 characters") << QStringLiteral("😀😀😀😀😀😀😀😀😀") << true;
        // The opposite trap: four characters are 8 UTF-16 units, which a check on QString::size()
        // would accept as long enough.
        QTest::newRow("4 emoji are 4 characters") << QStringLiteral("😀😀😀😀") << false;
    }

    void passphraseFits()
    {
        QFETCH(QString, passphrase);
        QFETCH(bool, fits);
        QCOMPARE(OptionsLogic::passphraseFits(passphrase), fits);
    }

    // Runs the same text through both rules, because they are independent: a passphrase can pass
    // one and fail the other. The byte rule is 8 to 63, both ends included.
    void passphraseBytesFit_data()
    {
        // hostapd's wpa_passphrase bound counts UTF-8 bytes.
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<bool>("fitsCharacters");
        QTest::addColumn<bool>("fitsBytes");
        QTest::newRow("8 ASCII") << "abcdefgh" << true << true;
        QTest::newRow("16 ASCII") << "abcdefghijklmnop" << true << true;
        QTest::newRow("7 ASCII") << "abcdefg" << false << false;
        QTest::newRow("16 Cyrillic letters, 32 bytes") << QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ") << true << true;
        QTest::newRow("16 Chinese characters, 48 bytes")
            << QStringLiteral("网络网络网络网络网络网络网络网络") << true << true;
        // 16 times 4 is 64, one byte over the bound, although 16 characters are still allowed by
        // the other rule.
        QTest::newRow("16 four-byte characters, 64 bytes") << QStringLiteral("𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞") << true << false;
        // 15 times 4 plus 3 for the euro sign is 63, the largest length in bytes that is accepted.
        QTest::newRow("15 four-byte and one three-byte character, 63 bytes")
            << QStringLiteral("𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞€") << true << true;
        QTest::newRow("15 four-byte characters and one ASCII, 61 bytes")
            << QStringLiteral("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀a") << true << true;
        // 21 times 3 is 63 bytes, so the byte rule accepts what the character rule refuses for
        // being longer than 16.
        QTest::newRow("21 three-byte characters, 63 bytes") << QStringLiteral("€€€€€€€€€€€€€€€€€€€€€") << false << true;
        QTest::newRow("21 three-byte characters and one ASCII, 64 bytes")
            << QStringLiteral("€€€€€€€€€€€€€€€€€€€€€a") << false << false;
        // The lower bound counts bytes too: 2 times 4 is 8, enough here, while two characters are
        // far too few for the other rule.
        QTest::newRow("two four-byte characters, 8 bytes") << QStringLiteral("😀😀") << false << true;
        QTest::newRow("empty") << "" << false << false;
    }

    void passphraseBytesFit()
    {
        QFETCH(QString, passphrase);
        QFETCH(bool, fitsCharacters);
        QFETCH(bool, fitsBytes);
        QCOMPARE(OptionsLogic::passphraseFits(passphrase), fitsCharacters);
        QCOMPARE(OptionsLogic::passphraseBytesFit(passphrase), fitsBytes);
    }

    // Works on the stored values, not the shown texts: "WPA3" is what the WPA/WPA2 item stores.
    // The match is exact, so "wpa3" counts as a network without a passphrase.
    void usesPassphrase_data()
    {
        QTest::addColumn<QString>("protection");
        QTest::addColumn<bool>("uses");
        QTest::newRow("WPA/WPA2") << "WPA3" << true;
        QTest::newRow("WPA3-SAE") << "WPA3-SAE" << true;
        QTest::newRow("WPA2/WPA3") << "WPA2/WPA3" << true;
        QTest::newRow("None") << "None" << false;
        QTest::newRow("WEP has a key of its own") << "WEP" << false;
        QTest::newRow("anything else is open") << "wpa3" << false;
        QTest::newRow("empty") << "" << false;
    }

    void usesPassphrase()
    {
        QFETCH(QString, protection);
        QFETCH(bool, uses);
        QCOMPARE(OptionsLogic::usesPassphrase(protection), uses);
    }

    // A key fits as plain text of 5, 13 or 16 characters, or as 10, 26 or 32 hex digits. Quotes
    // around 5 or 13 characters are taken off before counting, so "abcde" in quotes fits although
    // it is 7 characters long as written. Line feeds, tabs and Cyrillic letters are refused even
    // at a fitting length.
    void wepKeyFits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("fits");
        QTest::newRow("5 characters") << "abcde" << true;
        QTest::newRow("13 characters") << "Abc-def 12#45" << true;
        QTest::newRow("16 characters") << "abcdefghijklmno!" << true;
        QTest::newRow("10 hex digits") << "0123456789" << true;
        QTest::newRow("26 hex digits, both letter cases") << "0123456789abcdefABCDEF0123" << true;
        QTest::newRow("32 hex digits") << "0123456789abcdef0123456789ABCDEF" << true;
        QTest::newRow("5 characters in quotes") << "\"abcde\"" << true;
        QTest::newRow("13 characters in quotes") << "\"abcdefghijklm\"" << true;
        QTest::newRow("4 characters") << "abcd" << false;
        QTest::newRow("6 characters") << "abcdef" << false;
        QTest::newRow("11 characters") << "abcdefghijk" << false;
        QTest::newRow("17 characters") << "abcdefghijklmnopq" << false;
        QTest::newRow("25 hex digits") << "0123456789abcdef012345678" << false;
        QTest::newRow("27 hex digits") << "0123456789abcdef0123456789a" << false;
        // The length alone would fit, but 26 is a length for hex digits only and "g" is none. The
        // ten-character row below fails for the same reason.
        QTest::newRow("26 characters, one not hex") << "0123456789abcdef012345678g" << false;
        QTest::newRow("10 characters, not hex") << "abcdefghij" << false;
        QTest::newRow("64 hex digits") << QString(64, QLatin1Char('a')) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("5 Cyrillic letters (10 bytes)") << QStringLiteral("ключи") << false;
        QTest::newRow("13 characters with a line feed") << "abcdef\nghijkl" << false;
        QTest::newRow("13 characters with a tab") << "abcdef\tghijkl" << false;
        QTest::newRow("6 characters in quotes") << "\"abcdef\"" << false;
        QTest::newRow("a lone quote pair") << "\"\"" << false;
    }

    void wepKeyFits()
    {
        QFETCH(QString, key);
        QFETCH(bool, fits);
        QCOMPARE(OptionsLogic::wepKeyFits(key), fits);
    }

    // Finds the position of the text a user sees, after trimming blanks at its ends. The
    // comparison is otherwise exact and bound to the language of the list, and -1 means that the
    // text names none of the six known lease times.
    void leaseTimeIndex_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("index");
        const QStringList russian{"10 минут", "30 минут", "1 час", "2 часа", "6 часов", "12 часов"};
        const QStringList english{"10 minutes", "30 minutes", "1 hour", "2 hours", "6 hours", "12 hours"};
        QTest::newRow("first") << russian << "10 минут" << 0;
        QTest::newRow("one hour") << russian << "1 час" << 2;
        QTest::newRow("last") << russian << "12 часов" << 5;
        QTest::newRow("English six hours") << english << "6 hours" << 4;
        QTest::newRow("typed, none of them") << russian << "3 часа" << -1;
        QTest::newRow("another language's text") << russian << "1 hour" << -1;
        QTest::newRow("blanks around count as none") << english << " 2 hours  " << 3;
        QTest::newRow("letter case counts") << english << "1 Hour" << -1;
        QTest::newRow("dnsmasq's own form is no item") << english << "1h" << -1;
        QTest::newRow("empty") << english << "" << -1;
        // The text does stand in the list, at index 6, yet the answer is -1: the search covers the
        // first six items, so text that was added by typing gains no meaning from being listed.
        QTest::newRow("a typed seventh item does not count") << (english + QStringList{"3 days"}) << "3 days" << -1;
        QTest::newRow("an empty seventh item does not count") << (english + QStringList{""}) << "" << -1;
    }

    void leaseTimeIndex()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, shown);
        QFETCH(int, index);
        QCOMPARE(OptionsLogic::leaseTimeIndex(items, shown), index);
    }

    // Link is filled by position: the name, whether it is the loopback, whether it is wireless. A
    // row gives one list of links and the expected name for both kinds, with an empty string where
    // no link of that kind exists. The loopback is not wireless either, but it must not be
    // proposed as the wired link.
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
        // wlan1 comes before wlan0 here, so the result wlan0 shows that the position in the list
        // decides and not the number in the name.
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

    // A detected link wins over the stored one and is appended and selected even when listed
    // already. Without one, the stored name is selected where it stands, or appended if missing.
    // With neither, the list stays as it is and item 0 is selected.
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
        // The function changes the list through the pointer and returns the row to select. Both
        // are checked, since the returned row makes sense only for the changed list: 4 would lie
        // outside these four items.
        QStringList list{"wlan0", "wlan1", "atk0", "atk1"};
        QCOMPARE(OptionsLogic::proposeInterface(&list, detected, stored), selected);
        QCOMPARE(list, items);
    }

    // An emptied field, or one holding blanks, must not overwrite the stored interface name, so
    // the stored one is returned in its place.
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

// No widget is created, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestOptionsLogic)
#include "tst_optionslogic.moc"
