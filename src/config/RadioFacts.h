#pragma once

#include "config/RadioPlan.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Gathers what RadioPlan needs from the host: the card behind the access
// point's interface (nl80211), the regulatory rules of the chosen country and
// of the domain in force (the installed database), and whether the
// installed hostapd knows 802.11ax.
namespace RadioFacts {

// For a driver that needs no radio ("wired", "none") no card is asked.
RadioPlan::Radio gather(const QString &iface, const QString &driver, const QString &country);
// What a window asks for the radio behind an interface: gather() on a host,
// a known card where none can be asked.
using Gatherer = std::function<RadioPlan::Radio(const QString &iface, const QString &driver, const QString &country)>;
// Another country for the same card: its rules (nothing when there is no
// card, whose lists need none).
void chooseCountry(RadioPlan::Radio *radio, const QString &country);

// Whether a hostapd program image was built with 802.11ax: its configuration
// parser then knows the key "he_oper_chwidth".
bool imageHasAx(const QByteArray &image);
// imageHasAx() of the installed hostapd (read once); true when it cannot be
// read, so that nothing is hidden on a guess.
bool hostapdSupportsAx();

} // namespace RadioFacts
