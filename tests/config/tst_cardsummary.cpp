// What the options window's card panel says about the three fixture cards,
// a driver that needs no radio and an interface no card answers for: every
// row written out as the user reads it.

#include "config/CardSummary.h"
#include "support/CardRadios.h"

#include <QTest>

// The data table stores its cells by meta type, so addColumn and QFETCH can only carry a
// RadioPlan::Radio once it is declared here. The macro has to stay outside the unnamed namespace
// and ahead of the first use.
Q_DECLARE_METATYPE(RadioPlan::Radio)

namespace {

// Handed to CardSummary::rows() as its country lookup, which keeps the expected texts independent
// of a real country list. A code not foreseen here comes back marked, "FR" as "?FR", and so stands
// out in a failed comparison.
QString countryName(const QString &code)
{
    if (code == QLatin1String("GB"))
        return QStringLiteral("United Kingdom");
    if (code == QLatin1String("DE"))
        return QStringLiteral("Germany");
    return QStringLiteral("?") + code;
}

// Flattens the rows to one "label: text" line each, so that a single comparison covers labels,
// texts, their order and their number. No newline follows the last row, and the expected texts
// must not end in one either.
QString rowsText(const QList<CardSummary::Row> &rows)
{
    QStringList lines;
    for (const auto &row : rows)
        lines.append(row.first + QStringLiteral(": ") + row.second);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name ending in
// _data, so renaming one of a pair means renaming both.
class tst_CardSummary : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void channelRuns_data();
    void channelRuns();
    void htmlEscapes();
};

void tst_CardSummary::rows_data()
{
    // Each row below streams its values in the order of these columns, while rows() fetches them
    // by name; both have to follow a change here.
    QTest::addColumn<RadioPlan::Radio>("radio");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("expected");

    // Shared by the first two rows. Neither text carries a newline of its own, so the rows add one
    // on each side where they join them in.
    const QString oneChannel = QStringLiteral(
        "Access point and connection at once: Yes, on one channel: the access point must use the channel of the "
        "network the card is connected to.");
    const QString noSurvey =
        QStringLiteral("Automatic channel: not possible: the driver does not report how busy each channel is.");

    // The card's band runs to channel 14 but the access point line stops at 11: what the card has
    // and where it may start a network are separate lists. The chosen country, GB, names the
    // second list even though the domain in force is still 00.
    QTest::newRow("2.4 GHz 802.11n under the world domain")
        << CardRadios::named(QStringLiteral("n24")) << "nl80211"
        << "GB"
        << QStringLiteral("Card: phy1, driver ath9k_htc\n"
                          "Bands: 2.4 GHz (channels 1-14)\n"
                          "Access point on 2.4 GHz: modes b (20 MHz), g (20 MHz), n (20/40 MHz); channels 1-11 in "
                          "United Kingdom\n")
               + noSurvey + QLatin1Char('\n') + oneChannel
               + QStringLiteral("\nRegulatory domain in force: world (00): the strictest rules, until a country is "
                                "set");
    // Channels 52-64 and 100-140 appear under the bands but are missing from the access point's 5
    // GHz list, which splits it into 36-48 and 149-165.
    QTest::newRow("dual-band 802.11ac in GB")
        << CardRadios::named(QStringLiteral("ac")) << "nl80211"
        << "GB"
        << QStringLiteral("Card: phy0, driver ath10k_pci\n"
                          "Bands: 2.4 GHz (channels 1-13), 5 GHz (channels 36-64, 100-140, 149-165)\n"
                          "Access point on 2.4 GHz: modes b (20 MHz), g (20 MHz), n (20/40 MHz); channels 1-13 in "
                          "United Kingdom\n"
                          "Access point on 5 GHz: modes a (20 MHz), n (20/40 MHz), ac (20/40/80 MHz); channels "
                          "36-48, 149-165 in United Kingdom\n")
               + noSurvey + QLatin1Char('\n') + oneChannel
               + QStringLiteral("\nRegulatory domain in force: United Kingdom (GB)");

    // The flag is set before the row is streamed, because the table keeps the value it is given at
    // that moment. It is what the "Automatic channel: possible" line depends on.
    RadioPlan::Radio surveying = CardRadios::named(QStringLiteral("ax"));
    surveying.card->surveys = true;
    // With no usable 5 GHz channel the modes give way to a reason, while 2.4 GHz keeps its normal
    // line: each band is judged by itself.
    QTest::newRow("self-managed 802.11ax, 5 GHz all no-IR, surveys")
        << surveying << "nl80211"
        << "DE"
        << QStringLiteral(
               "Card: phy2, driver iwlwifi\n"
               "Bands: 2.4 GHz (channels 1-13), 5 GHz (channels 36-64, 100-144, 149-165)\n"
               "Access point on 2.4 GHz: modes b (20 MHz), g (20 MHz), n (20/40 MHz), ax (20/40 MHz); channels "
               "1-13 in Germany\n"
               "Access point on 5 GHz: not possible in Germany: the card may not start a network on any channel "
               "of this band there (no initiating radiation, or radar detection needed).\n"
               "Automatic channel: possible: the driver reports how busy each channel is.\n"
               "Access point and connection at once: Yes, on up to 2 different channels.\n"
               "Regulatory domain in force: Germany (DE) - set by the card itself, which may ignore the country "
               "chosen here");

    // Without the access point type, one refusal replaces the lines per band and the automatic
    // channel line goes too. An empty driver shortens the card line to "phy1", and an empty domain
    // reads as unknown.
    RadioPlan::Radio stationOnly = CardRadios::named(QStringLiteral("n24"));
    stationOnly.card->interfaceTypes.remove(NL80211_IFTYPE_AP);
    stationOnly.card->combinations.clear();
    stationOnly.card->driver.clear();
    stationOnly.card->regulatoryDomain.clear();
    QTest::newRow("no access point type, nothing known of driver and domain")
        << stationOnly << "nl80211"
        << "GB"
        << QStringLiteral("Card: phy1\n"
                          "Bands: 2.4 GHz (channels 1-14)\n"
                          "Access point: This card cannot be an access point.\n"
                          "Access point and connection at once: No: while it is an access point, this card cannot "
                          "also be connected to another network.\n"
                          "Regulatory domain in force: unknown");

    // A default-made Radio has no card, and the answer shrinks to one row. The "wlan0" in it is
    // the interface name that rows() passes in.
    QTest::newRow("no card answers") << RadioPlan::Radio() << "nl80211"
                                     << "GB"
                                     << QStringLiteral("Card: No wireless card answers for the interface \"wlan0\". "
                                                       "Choose the wireless interface on the access point tab.");
    // The radio here does have a card, so this row proves that the driver is looked at first.
    QTest::newRow("driver without radio")
        << CardRadios::named(QStringLiteral("ac")) << "wired"
        << "GB" << QStringLiteral("Card: The driver \"wired\" uses no radio: there is no card to ask.");
}

void tst_CardSummary::rows()
{
    QFETCH(RadioPlan::Radio, radio);
    QFETCH(QString, driver);
    QFETCH(QString, country);
    QFETCH(QString, expected);
    QCOMPARE(rowsText(CardSummary::rows(radio, QStringLiteral("wlan0"), driver, country, countryName)), expected);
}

// Channels join into a run only from three upwards, and at a step of 1 or 4 in these rows.
void tst_CardSummary::channelRuns_data()
{
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QList<int>() << "";
    QTest::newRow("one") << QList<int>{6} << "6";
    QTest::newRow("two in a row stay apart") << QList<int>{1, 2} << "1, 2";
    QTest::newRow("three in a row") << QList<int>{1, 2, 3} << "1-3";
    // 1, 3 and 5 are evenly spaced by 2 and still stay apart; 5 then opens the run 5, 6, 7, 8.
    QTest::newRow("gaps") << QList<int>{1, 3, 5, 6, 7, 8} << "1, 3, 5-8";
    QTest::newRow("5 GHz steps of 4") << QList<int>{36, 40, 44, 48, 149, 153, 157, 161, 165} << "36-48, 149-165";
    // 36 and 40 are a step of 4 apart, but 52 is 12 further on, so the pair is too short to become
    // a run.
    QTest::newRow("5 GHz pair") << QList<int>{36, 40, 52} << "36, 40, 52";
    // The step may change within one list: 11-13 goes by 1, the jump from 13 to 36 ends it, and
    // 36-44 goes by 4.
    QTest::newRow("both bands") << QList<int>{11, 12, 13, 36, 40, 44} << "11-13, 36-44";
}

void tst_CardSummary::channelRuns()
{
    QFETCH(QList<int>, channels);
    QFETCH(QString, text);
    QCOMPARE(CardSummary::channelRuns(channels), text);
}

// Label and text are both escaped, each with characters that HTML would otherwise read as markup.
// The second row shows that table rows follow one another with nothing in between.
void tst_CardSummary::htmlEscapes()
{
    const QList<CardSummary::Row> rows = {{QStringLiteral("A<b>"), QStringLiteral("\"x\" & y")},
                                          {QStringLiteral("Two"), QStringLiteral("2")}};
    QCOMPARE(CardSummary::html(rows),
             QStringLiteral("<table cellspacing=\"4\"><tr><td valign=\"top\"><b>A&lt;b&gt;</b></td>"
                            "<td>&quot;x&quot; &amp; y</td></tr><tr><td valign=\"top\"><b>Two</b></td><td>2</td>"
                            "</tr></table>"));
}

// Creates no application object, so nothing called from these tests may rely on one. The moc
// include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_CardSummary)
#include "tst_cardsummary.moc"
