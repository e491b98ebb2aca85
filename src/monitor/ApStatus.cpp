/*
 * Takes a fresh snapshot of the parts the access point depends on and words the missing ones as a
 * single log sentence.
 */
#include "monitor/ApStatus.h"

#include "host/Daemons.h"
#include "monitor/StatusProbe.h"

#include <QStringList>

ApParts probeAccessPoint(const QString &iface)
{
    StatusProbe interfaceProbe;
    interfaceProbe.kind = StatusProbe::ProbeInterface;
    interfaceProbe.name = iface;

    StatusProbe dnsmasqProbe = StatusProbe::forDaemon(Daemons::Dnsmasq::name);
    StatusProbe hostapdProbe = StatusProbe::forDaemon(Daemons::Hostapd::name);

    StatusProbe forwardingProbe;
    forwardingProbe.kind = StatusProbe::ProbeForwarding;

    // No && chain here: a part that is down must not keep the later ones from being probed, or
    // offlineReason would report them wrongly.
    ApParts parts;
    parts.interfaceUp = interfaceProbe.check();
    parts.dnsmasqRunning = dnsmasqProbe.check();
    parts.hostapdRunning = hostapdProbe.check();
    parts.forwardingOn = forwardingProbe.check();
    return parts;
}

QString offlineReason(const ApParts &parts, const ReasonTexts &texts)
{
    QStringList phrases;
    if (!parts.interfaceUp)
        phrases.append(texts.interface);
    if (!parts.dnsmasqRunning)
        phrases.append(texts.dnsmasq);
    if (!parts.hostapdRunning)
        phrases.append(texts.hostapd);
    if (!parts.forwardingOn)
        phrases.append(texts.forwarding);
    // With dnsmasq and hostapd down this gives "AP offline because DNSMASQ offline and Hostapd
    // offline."; with nothing missing, opening and closing stand alone.
    return texts.opening + phrases.join(texts.joiner) + texts.closing;
}
