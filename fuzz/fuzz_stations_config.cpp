// The control socket a hostapd configuration file asks for: the folder of its
// ctrl_interface line joined with the name of its interface line. The file is
// read the way hostapd reads it: "key=value" lines, comments skipped, the last
// assignment before the first "bss=" line counting.

#include "FuzzCheck.h"

#include "monitor/Stations.h"

namespace {

// The values of the main block's ctrl_interface and interface lines, the last
// of each before the first "bss=" line; the folder as ctrl_interface names it,
// plain or as "DIR=<folder> GROUP=<group>".
struct Expected {
    QByteArray folder;
    QByteArray iface;
};

Expected expectedOf(const QByteArray &config)
{
    Expected expected;
    for (const QByteArray &line : config.split('\n')) {
        if (line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key == "bss")
            break;
        if (key == "interface")
            expected.iface = value;
        else if (key == "ctrl_interface")
            expected.folder = value;
    }
    if (expected.folder.startsWith("DIR=")) {
        expected.folder.remove(0, 4);
        const qsizetype group = expected.folder.indexOf(" GROUP=");
        if (group >= 0)
            expected.folder.truncate(group);
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray config = Fuzz::bytes(data, size);
    const QString socket = Stations::controlSocket(config);
    const Expected expected = expectedOf(config);

    if (expected.folder.isEmpty() || expected.iface.isEmpty()) {
        Fuzz::require(socket.isEmpty(), "no socket without both a folder and an interface");
        return 0;
    }
    Fuzz::require(!socket.isEmpty(), "a folder and an interface make a socket");
    Fuzz::require(socket.startsWith(QString::fromUtf8(expected.folder)),
                  "the socket lies in the ctrl_interface folder");
    Fuzz::require(socket.endsWith(QLatin1Char('/') + QString::fromUtf8(expected.iface)),
                  "the socket is named after the interface");
    Fuzz::require(socket == QString::fromUtf8(expected.folder + '/' + expected.iface),
                  "the socket is the folder, \"/\" and the interface");

    // Whatever follows a "bss=" line belongs to another interface.
    Fuzz::require(Stations::controlSocket(config + "\nbss=wlan9\ninterface=wlan9\nctrl_interface=/elsewhere\n")
                      == socket,
                  "lines after a bss= line do not count");
    // Comments are skipped.
    Fuzz::require(Stations::controlSocket(config + "\n#interface=wlan9\n#ctrl_interface=/elsewhere\n") == socket,
                  "comment lines do not count");
    return 0;
}
