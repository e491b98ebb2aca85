/*
 * Tells whether one part of the access point is up, from files the kernel and the daemons keep. A
 * negative `kind` means a daemon: check() takes its process id from the pid file if none is set,
 * and checkPid() confirms the process by name. The other kinds read a kernel state file and judge
 * its text with the ProbeText helpers. `status` starts as false, so an unreadable file counts as
 * down.
 */
#include "mainwindow/StatusProbe.h"

#include "host/Daemons.h"
#include "host/StateFile.h"

#include <QFile>
#include <QRegularExpression>

namespace ProbeText {

qint32 pidFromFile(const QByteArray &content)
{
    bool ok = false;
    const qint32 value = content.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

bool listsInterface(const QString &devMcast, const QString &name)
{
    const QStringList lines = devMcast.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Padding yields empty parts, which do no harm; comparing whole parts keeps "wlan1" from
        // matching "wlan10".
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.contains(name))
            return true;
    }
    return false;
}

bool forwardingOn(const QByteArray &content)
{
    bool ok = false;
    return content.trimmed().toInt(&ok, 10) == 1 && ok;
}

} // namespace ProbeText

bool StatusProbe::check()
{
    status = false;
    if (kind < 0) {
        // A process id already set is used without reading the pid file. Unparsable content gives
        // 0, so the next check reads the file again.
        if (pid < 1) {
            if (name.isEmpty())
                return false;
            QFile pidFile(name == Daemons::Hostapd::name ? Daemons::Hostapd::pidFile : Daemons::Dnsmasq::pidFile);
            if (!pidFile.open(QIODevice::ReadOnly)) {
                pid = -1;
                return false;
            }
            pid = ProbeText::pidFromFile(pidFile.readAll());
        }
        if (pid > 0)
            checkPid();
        return status;
    }

    QByteArray content;
    switch (kind) {
    case ProbeInterface:
        if (StateFile::read(Daemons::Kernel::devMcast, Daemons::Kernel::maxStateFileChars, &content))
            status = ProbeText::listsInterface(QString::fromUtf8(content), name);
        break;
    case ProbeForwarding:
        if (StateFile::read(Daemons::Kernel::ipForward, Daemons::Kernel::maxStateFileChars, &content))
            status = ProbeText::forwardingOn(content);
        break;
    default:
        break;
    }
    return status;
}

void StatusProbe::checkPid()
{
    status = false;
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The first line is the name line ("Name:\t<command name>").
    const QRegularExpression daemonName(name);
    static const QRegularExpression nameLine(QStringLiteral("Name"));
    for (;;) {
        const QString line = QString::fromUtf8(file.readLine(1024));
        if (line.isEmpty())
            break;
        // A process id left in an old pid file may now belong to another program, so its existence
        // alone proves nothing. `name` is used as an unanchored pattern.
        if (daemonName.match(line).hasMatch())
            status = true;
        if (nameLine.match(line).hasMatch())
            break;
    }
}
