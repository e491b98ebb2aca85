#pragma once

#include "host/RadioCard.h"
#include "host/RegulatoryDb.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which band, mode, width and channel the access point may use, and the
// hostapd lines that ask for them. Everything here is a pure function of the
// card's facts (RadioCard), the regulatory rules (RegulatoryDb) and the
// stored settings; nothing reads the host.
namespace RadioPlan {

enum class Band { Ghz24, Ghz5 };

// The stored values of AP/Band: "2.4" and "5".
QString bandValue(Band band);
// The band of stored settings: AP/Band when it names one; else 5 GHz for a
// channel above 14, or for a 5 GHz-only mode ("a", "ac") with no channel
// number, else 2.4 GHz (what the older settings, with channels 1 to 13 and
// modes b, g and n, meant).
Band storedBand(const QString &bandSetting, const QString &channel, const QString &mode);
// The width of stored settings (MHz): AP/Width when it is 20, 40 or 80; else
// 40 for mode "n" (the fixed HT40 lines of the older files), else 20.
int storedWidth(const QString &widthSetting, const QString &mode);
// The channel of stored settings: its number, 0 for automatic selection
// ("0" or "auto" in any case), -1 for a text that is no channel.
int storedChannel(const QString &channel);

// False for the hostapd drivers that need no radio ("wired", "none").
bool drivesRadio(const QString &driver);

// What the plan knows besides the settings.
struct Radio {
    // The card behind the interface; none when the driver needs no radio
    // or the card could not be asked. Without a card every choice falls
    // back to the fixed lists and the lines hostapd takes on any card.
    std::optional<RadioCard::Card> card;
    // The rules of the chosen country and of the domain in force, when the
    // regulatory database has them.
    std::optional<RegulatoryDb::Country> chosenRules;
    std::optional<RegulatoryDb::Country> inForceRules;
    // Whether the installed hostapd was built with 802.11ax.
    bool hostapdAx = true;
};

// What the access point is asked to be.
struct Request {
    Band band = Band::Ghz24;
    QString mode;    // "b", "g", "n", "a", "ac", "ax"
    int width = 20;  // MHz
    int channel = 0; // 0: automatic selection
    QString country; // alpha2, normalised
};

// The channels the access point may use on `band`: for a card, those it may
// start on in the chosen country (not disabled, no "no initiating
// radiation", no radar); without one, 1 to 13 or 36 to 48 and 149 to 165.
QList<int> channels(const Radio &radio, Band band);
// The bands with at least one such channel (both without a card).
QList<Band> bands(const Radio &radio);
// The modes of `band`: b, g, n, ax on 2.4 GHz; a, n, ac, ax on 5 GHz; with a
// card only those its capabilities hold (ax also needs hostapdAx).
QStringList modes(const Radio &radio, Band band);
// The widths (MHz) of `mode` on `channel` (0: any channel of the band).
QList<int> widths(const Radio &radio, Band band, const QString &mode, int channel);
// Whether automatic channel selection works: a card whose driver answers
// survey requests; true without a card (nothing to ask).
bool autoChannel(const Radio &radio);

// The lines that stand for "[TYPE_AP]": with a card, hw_mode and the
// 802.11n/ac/ax lines with the capabilities the card has; without one, the
// older fixed lines for b, g and n on 2.4 GHz, and plain lines otherwise.
QString typeApLines(const Radio &radio, const Request &request);
// What stands for "[COUNTRY_CODE]": the code, followed by the line
// "ieee80211d=1" when a card is known and the code is not empty.
QString countryLines(const Radio &radio, const QString &country);

// The capability flags hostapd takes in ht_capab and vht_capab, from the
// card's capability fields, for one width and band.
QString htCapab(quint16 htCapa, int width, bool plus, Band band);
QString vhtCapab(quint32 vhtCapa, int width);
// The centre channel of the 80 MHz block of a 5 GHz channel, 0 when none.
int centre80(int channel);

// Sentences (translated) for each stored choice the card or the country
// does not allow, each naming what is allowed; empty when all is well or
// no card is known.
QStringList problems(const Radio &radio, const Request &request);

// A band's name as users say it: "2.4 GHz", "5 GHz".
QString bandName(Band band);

class Texts
{
    Q_DECLARE_TR_FUNCTIONS(RadioPlan)
};

} // namespace RadioPlan
