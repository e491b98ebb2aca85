// The kernel's multicast table (/proc/net/dev_mcast) as the interface check
// reads it: is the interface's name a blank-separated word of a line?
// Input: "<interface>\0<table>", or the table alone for "wlan0".

#include "FuzzCheck.h"

#include "host/Daemons.h"
#include "monitor/StatusProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::NameAndText input = Fuzz::nameAndText(Fuzz::bytes(data, size), "wlan0");
    const QString name = QString::fromUtf8(input.name);

    const bool listed = ProbeText::listsInterface(input.text, name);

    // Stated without splitting lines into words: in some line (cut at the
    // kernel line bound) an occurrence of the name has the line's start or a
    // blank before it and the line's end or a blank after it. Runs of blanks
    // make empty words, so an empty name is listed once there is any line.
    const QByteArray wanted = name.toUtf8();
    bool standsAlone = false;
    if (!wanted.contains(' ') && !wanted.contains('\n')) {
        QList<QByteArray> lines = input.text.split('\n');
        if (input.text.endsWith('\n') || input.text.isEmpty())
            lines.removeLast(); // a final line feed ends the last line, it starts none
        for (const QByteArray &whole : std::as_const(lines)) {
            const QByteArray line = whole.left(Daemons::Kernel::maxStateLineBytes);
            const auto boundary = [&](qsizetype at) { return at < 0 || at >= line.size() || line.at(at) == ' '; };
            for (qsizetype at = line.indexOf(wanted); at >= 0 && !standsAlone && at <= line.size();
                 at = line.indexOf(wanted, at + 1))
                standsAlone = boundary(at - 1) && boundary(at + wanted.size());
            if (standsAlone)
                break;
        }
    }
    Fuzz::require(listed == standsAlone, "listed exactly when the name stands alone between blanks");
    return 0;
}
