/*
 * Turns what a wireless card reports into translated (heading, text) rows and renders such rows as
 * an HTML table. rows() goes from the basic question to the details: when the driver uses no
 * radio, or no card answers, it returns a single row at once, so the code after these two checks
 * can rely on a card being there. Channel lists from the card and from RadioPlan both pass through
 * channelRuns(), so they read alike. The texts stay plain until html() escapes them, and nothing
 * is kept between calls.
 */
#include "config/CardSummary.h"

namespace {

QString joined(const QStringList &parts)
{
    return parts.join(QStringLiteral(", "));
}

QString widthsText(const QList<int> &widths)
{
    QStringList parts;
    for (int width : widths)
        parts.append(QString::number(width));
    return parts.join(QStringLiteral("/")) + QStringLiteral(" MHz");
}

} // namespace

// Walks the list once, with `i` at the start of a run and `j` at its end so far. Only neighbours
// are compared, so the list has to be ascending for runs to form. An empty list gives an empty
// string.
QString CardSummary::channelRuns(const QList<int> &channels)
{
    QStringList runs;
    qsizetype i = 0;
    while (i < channels.size()) {
        const int first = channels.at(i);
        // The run's first channel sets the step for the whole run. In 36, 40, 44, 48, 149 the step
        // is 4 and the run ends at 48, as 149 is not 52: the result is "36-48, 149".
        const int step = first <= 14 ? 1 : 4;
        qsizetype j = i;
        while (j + 1 < channels.size() && channels.at(j + 1) == channels.at(j) + step)
            ++j;
        // A range takes at least three channels: 1, 2, 3, 6 gives "1-3, 6", while a pair such as
        // 1, 2 is written out as "1, 2".
        if (j - i >= 2)
            runs.append(QStringLiteral("%1-%2").arg(first).arg(channels.at(j)));
        else
            for (qsizetype k = i; k <= j; ++k)
                runs.append(QString::number(channels.at(k)));
        i = j + 1;
    }
    return joined(runs);
}

QList<CardSummary::Row> CardSummary::rows(const RadioPlan::Radio &radio, const QString &iface, const QString &driver,
                                          const QString &country,
                                          const std::function<QString(const QString &)> &countryName)
{
    QList<Row> rows;
    // Checked before the card: the advice to choose another interface makes sense only for a
    // driver that uses a radio.
    if (!RadioPlan::drivesRadio(driver)) {
        rows.append({tr("Card"), tr("The driver \"%1\" uses no radio: there is no card to ask.").arg(driver)});
        return rows;
    }
    if (!radio.card) {
        rows.append({tr("Card"), tr("No wireless card answers for the interface \"%1\". Choose the wireless interface "
                                    "on the access point tab.")
                                     .arg(iface)});
        return rows;
    }
    const RadioCard::Card &card = *radio.card;
    // Without a driver name the phy name stands alone, so that the text does not end in an empty
    // "driver".
    rows.append(
        {tr("Card"), card.driver.isEmpty() ? card.phyName : tr("%1, driver %2").arg(card.phyName, card.driver)});

    QStringList bandTexts;
    for (const RadioCard::BandInfo &info : card.bands) {
        QList<int> numbers;
        for (const RadioCard::Channel &channel : info.channels) {
            if (channel.number > 0)
                numbers.append(channel.number);
        }
        QString name;
        switch (info.band) {
        case RadioCard::Band::Ghz2:
            name = tr("2.4 GHz");
            break;
        case RadioCard::Band::Ghz5:
            name = tr("5 GHz");
            break;
        case RadioCard::Band::Ghz6:
            name = tr("6 GHz");
            break;
        case RadioCard::Band::Ghz60:
            name = tr("60 GHz");
            break;
        case RadioCard::Band::Other:
            // This continues the loop over the bands, not just the switch, so such a band is left
            // out of the row instead of appearing without a name.
            continue;
        }
        bandTexts.append(tr("%1 (channels %2)").arg(name, channelRuns(numbers)));
    }
    rows.append({tr("Bands"), joined(bandTexts)});

    if (!card.canBeAccessPoint()) {
        rows.append({tr("Access point"), tr("This card cannot be an access point.")});
    } else {
        for (RadioPlan::Band band : {RadioPlan::Band::Ghz24, RadioPlan::Band::Ghz5}) {
            const QStringList modes = RadioPlan::modes(radio, band);
            // A band without modes gets no row at all. A band with modes but no usable channel,
            // tested next, still gets one, so that the user learns why it cannot be used.
            if (modes.isEmpty())
                continue;
            const QString heading = tr("Access point on %1").arg(RadioPlan::bandName(band));
            const QList<int> channels = RadioPlan::channels(radio, band);
            if (channels.isEmpty()) {
                rows.append({heading, tr("not possible in %1: the card may not start a network on any channel of "
                                         "this band there (no initiating radiation, or radar detection needed).")
                                          .arg(countryName(country))});
                continue;
            }
            QStringList modeTexts;
            for (const QString &mode : modes)
                modeTexts.append(tr("%1 (%2)").arg(mode, widthsText(RadioPlan::widths(radio, band, mode, 0))));
            rows.append({heading, tr("modes %1; channels %2 in %3")
                                      .arg(joined(modeTexts), channelRuns(channels), countryName(country))});
        }
        rows.append({tr("Automatic channel"),
                     card.surveys ? tr("possible: the driver reports how busy each channel is.")
                                  : tr("not possible: the driver does not report how busy each channel is.")});
    }

    const int channels = card.apWithStationChannels();
    QString both;
    // The number of channels matters only when the card can do both at once, so this is asked
    // first. A count of 0 is worded like a count of 1.
    if (!card.apWithStation())
        both = tr("No: while it is an access point, this card cannot also be connected to another network.");
    else if (channels <= 1)
        both = tr("Yes, on one channel: the access point must use the channel of the network the card is "
                  "connected to.");
    else
        both = tr("Yes, on up to %1 different channels.").arg(channels);
    rows.append({tr("Access point and connection at once"), both});

    QString domain;
    if (card.regulatoryDomain.isEmpty())
        domain = tr("unknown");
    else if (card.regulatoryDomain == QLatin1String("00"))
        domain = tr("world (00): the strictest rules, until a country is set");
    else
        domain = tr("%1 (%2)").arg(countryName(card.regulatoryDomain), card.regulatoryDomain);
    // Added to whichever text was chosen above, so it can follow "unknown" as well.
    if (card.selfManagedRegulatory)
        domain += QLatin1Char(' ') + tr("- set by the card itself, which may ignore the country chosen here");
    rows.append({tr("Regulatory domain in force"), domain});
    return rows;
}

QString CardSummary::html(const QList<Row> &rows)
{
    QString text = QStringLiteral("<table cellspacing=\"4\">");
    // Both cells go into one arg() call, which fills the places in a single pass: a "%2" inside a
    // heading is not mistaken for a place to fill.
    for (const Row &row : rows)
        text += QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(row.first.toHtmlEscaped(), row.second.toHtmlEscaped());
    return text + QStringLiteral("</table>");
}
