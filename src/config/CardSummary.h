#pragma once

#include "config/RadioPlan.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// What the options window's card panel says about the access point's card,
// in words a user understands: one (heading, text) row each, translated.
class CardSummary
{
    Q_DECLARE_TR_FUNCTIONS(CardSummary)

public:
    using Row = QPair<QString, QString>;

    // The rows for the card behind `iface` driven by `driver`. `countryName`
    // names a country code in the user's language.
    static QList<Row> rows(const RadioPlan::Radio &radio, const QString &iface, const QString &driver,
                           const QString &country, const std::function<QString(const QString &)> &countryName);

    // A list of channel numbers with runs shortened: "1-13", "36-48, 149-165"
    // (consecutive channels of a band are 1 apart on 2.4 GHz, 4 on 5 GHz).
    static QString channelRuns(const QList<int> &channels);

    // The rows as an HTML table for a text view (texts escaped).
    static QString html(const QList<Row> &rows);
};
