#include "monitor/StatusProbe.h"

#include "host/Daemons.h"
#include "host/StateFile.h"
#include "host/Wireless.h"

#include <QStringList>

namespace ProbeText {

qint32 pidFromFile(const QByteArray &content)
{
    // The toolkit's number reading stops at a NUL byte and still reports
    // success, so "812\0x" would read as 812: such content is no number.
    if (content.contains('\0'))
        return 0;
    bool ok = false;
    const qint32 value = content.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

bool listsInterface(const QByteArray &devMcast, const QString &name)
{
    const QByteArray wanted = name.toUtf8();
    const QList<QByteArray> lines = StateFile::splitLines(devMcast, Daemons::Kernel::maxStateLineBytes);
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.contains(wanted))
            return true;
    }
    return false;
}

bool forwardingOn(const QByteArray &content)
{
    if (content.contains('\0'))
        return false;
    bool ok = false;
    return content.trimmed().toInt(&ok, 10) == 1 && ok;
}

QString processName(const QByteArray &status)
{
    const QList<QByteArray> lines = StateFile::splitLines(status, Daemons::Kernel::maxProcessStatusLineBytes);
    for (const QByteArray &line : lines) {
        if (line.startsWith("Name:")) {
            QByteArray value = line.mid(5);
            while (value.startsWith('\t') || value.startsWith(' '))
                value.remove(0, 1);
            return QString::fromUtf8(value);
        }
    }
    return QString();
}

bool isProcessNamed(const QByteArray &status, const QString &name)
{
    return !name.isEmpty() && processName(status) == name;
}

} // namespace ProbeText

bool StatusProbe::check()
{
    status = false;
    if (kind < 0) {
        if (pid < 1) {
            if (name.isEmpty())
                return false;
            const bool hostapd = name == Daemons::Hostapd::name;
            const QString &pidFile = hostapd ? Daemons::Hostapd::pidFile : Daemons::Dnsmasq::pidFile;
            const qint64 bound = hostapd ? Daemons::Hostapd::maxPidFileBytes : Daemons::Dnsmasq::maxPidFileBytes;
            // A pid file that is no regular file (a FIFO, a link to a device)
            // counts as one that does not open: it is never read.
            QByteArray content;
            if (!StateFile::read(pidFile, bound, &content)) {
                pid = -1;
                return false;
            }
            pid = ProbeText::pidFromFile(content);
        }
        if (pid > 0)
            checkPid();
        return status;
    }

    QByteArray content;
    switch (kind) {
    case ProbeInterface:
        // The multicast table lists an interface from its creation on, up or
        // down; the up flag tells which.
        if (StateFile::read(Daemons::Kernel::devMcast, Daemons::Kernel::maxStateFileChars, &content))
            status = ProbeText::listsInterface(content, name) && Wireless::interfaceUp(name);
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
    QByteArray content;
    if (!StateFile::read(QStringLiteral("/proc/%1/status").arg(pid), Daemons::Kernel::maxProcessStatusBytes, &content))
        return;
    status = ProbeText::isProcessNamed(content, name);
}
