#pragma once

// The fixture cards of CardFixtures as the plan and the options window see
// them: parsed by the program's own parser, with the regulatory domain in
// force and the driver's name a host would report for such a card.

#include "config/RadioPlan.h"
#include "host/RadioCard.h"
#include "support/CardFixtures.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace CardRadios {

inline RadioPlan::Radio onCard(const QList<QByteArray> &messages, const QString &driver, const QString &domain,
                               bool hostapdAx = true)
{
    RadioPlan::Radio radio;
    radio.card = RadioCard::parseWiphy(messages);
    radio.card->driver = driver;
    radio.card->regulatoryDomain = domain;
    radio.hostapdAx = hostapdAx;
    return radio;
}

// "n24": CardFixtures::n24() under the world domain (00), driver ath9k_htc;
// "ac": dualBandAc() in GB, driver ath10k_pci; "ax": noIr5Ax() in DE, driver
// iwlwifi; "ax-old-hostapd": "ax" with a hostapd built without 802.11ax. Any
// other name: no card.
inline RadioPlan::Radio named(const QString &name)
{
    if (name == QLatin1String("n24"))
        return onCard(CardFixtures::n24(), QStringLiteral("ath9k_htc"), QStringLiteral("00"));
    if (name == QLatin1String("ac"))
        return onCard(CardFixtures::dualBandAc(), QStringLiteral("ath10k_pci"), QStringLiteral("GB"));
    if (name == QLatin1String("ax"))
        return onCard(CardFixtures::noIr5Ax(), QStringLiteral("iwlwifi"), QStringLiteral("DE"));
    if (name == QLatin1String("ax-old-hostapd"))
        return onCard(CardFixtures::noIr5Ax(), QStringLiteral("iwlwifi"), QStringLiteral("DE"), false);
    return RadioPlan::Radio();
}

} // namespace CardRadios
