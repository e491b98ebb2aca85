/*
 * Fills a RadioPlan::Radio in steps: first whether hostapd knows 802.11ax, which counts even
 * without a card, then the card, then the rules of the chosen country and of the domain in force.
 * What cannot be found stays an empty optional, and a radio without a card carries no rules. The
 * answer about hostapd is worked out once per process and then reused.
 */
#include "config/RadioFacts.h"

#include "config/Countries.h"
#include "host/StateFile.h"

#include <QStandardPaths>

namespace RadioFacts {

namespace {

// hostapd is a couple of megabytes; a file much larger is not it.
constexpr qint64 maxImageBytes = 64 * 1024 * 1024;

std::optional<RegulatoryDb::Country> rulesOf(const QString &alpha2)
{
    if (alpha2.isEmpty())
        return std::nullopt;
    const RegulatoryDb::Country *country = RegulatoryDb::find(RegulatoryDb::installed(), alpha2);
    if (!country)
        return std::nullopt;
    // Copies the entry, so the Radio keeps no pointer into the database.
    return *country;
}

} // namespace

RadioPlan::Radio gather(const QString &iface, const QString &driver, const QString &country)
{
    RadioPlan::Radio radio;
    radio.hostapdAx = hostapdSupportsAx();
    if (!RadioPlan::drivesRadio(driver))
        return radio;
    radio.card = RadioCard::read(iface);
    if (!radio.card)
        return radio;
    // Needs radio.card set already; without a card it would clear the chosen rules.
    chooseCountry(&radio, country);
    radio.inForceRules = rulesOf(radio.card->regulatoryDomain);
    return radio;
}

void chooseCountry(RadioPlan::Radio *radio, const QString &country)
{
    radio->chosenRules = radio->card ? rulesOf(Countries::normalise(country)) : std::nullopt;
}

bool imageHasAx(const QByteArray &image)
{
    // The key is a NUL-ended string among the parser's others.
    return image.contains(QByteArrayLiteral("he_oper_chwidth\0"));
}

bool hostapdSupportsAx()
{
    static const bool supported = [] {
        QString path = QStandardPaths::findExecutable(QStringLiteral("hostapd"));
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(QStringLiteral("hostapd"), {QStringLiteral("/usr/sbin")});
        QByteArray image;
        if (path.isEmpty() || !StateFile::read(path, maxImageBytes, &image))
            return true;
        return imageHasAx(image);
    }();
    return supported;
}

} // namespace RadioFacts
