// A process's status file under /proc as the daemon check reads it: the
// process name on the "Name:" line, and whether it is the daemon's name.
// Input: "<daemon name>\0<status file>", or the file alone for "dnsmasq".

#include "FuzzCheck.h"

#include "host/Daemons.h"
#include "monitor/StatusProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::NameAndText input = Fuzz::nameAndText(Fuzz::bytes(data, size), "dnsmasq");
    const QString daemon = QString::fromUtf8(input.name);

    const QString name = ProbeText::processName(input.text);
    const bool named = ProbeText::isProcessNamed(input.text, daemon);

    // The name line: the first line, cut at the line bound, that starts with
    // "Name:"; the name is the rest after the tabs and blanks that follow.
    QByteArray written;
    bool hasNameLine = false;
    for (const QByteArray &whole : input.text.split('\n')) {
        const QByteArray line = whole.left(Daemons::Kernel::maxProcessStatusLineBytes);
        if (!line.startsWith("Name:"))
            continue;
        hasNameLine = true;
        qsizetype at = 5;
        while (at < line.size() && (line.at(at) == '\t' || line.at(at) == ' '))
            ++at;
        written = line.mid(at);
        break;
    }
    Fuzz::require(hasNameLine || name.isEmpty(), "no name without a name line");
    Fuzz::require(name == QString::fromUtf8(written), "the name is what the name line holds");
    Fuzz::require(!name.contains(QLatin1Char('\n')), "a name holds no line feed");
    Fuzz::require(!name.startsWith(QLatin1Char('\t')) && !name.startsWith(QLatin1Char(' ')),
                  "the tab after the colon is not part of the name");

    // The daemon runs only under its exact name: a process whose name merely
    // contains it ("xdnsmasqx", "hostapd_cli") is another program.
    Fuzz::require(named == (!daemon.isEmpty() && name == daemon), "the daemon is the process of exactly its name");
    return 0;
}
