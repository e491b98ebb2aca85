#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The two host adjustments the main window makes at every start: switching
// off the dnsmasq that NetworkManager runs as its local resolver on one old
// Ubuntu release, and naming the generated configuration file in hostapd's
// start-up script. The line rules are plain functions of the file's bytes;
// comparisons are byte for byte and a line keeps its line feed, so a last line
// without one never equals a line that has it.
namespace HostAdjust {

// The host files these checks read (/etc/lsb-release, NetworkManager's
// configuration, hostapd's start-up script) are a few kilobytes. Anything
// longer than this is not such a file and is neither examined nor rewritten.
inline constexpr qint64 maxFileBytes = 1024 * 1024;

// Splits `content` into its lines, each with its line feed; a last line
// without one is a line too.
QList<QByteArray> linesWithBreaks(const QByteArray &content);

// /etc/lsb-release names the affected release: a line starts with
// "DISTRIB_CODENAME" and ends with "precise" and its line feed.
bool isAffectedRelease(const QByteArray &lsbRelease);

// NetworkManager's configuration has a line that starts with "dns=dnsmasq".
bool hasDnsmasqLine(const QByteArray &config);

// The configuration with every "dns=dnsmasq" turned into "#dns=dnsmasq" in the
// lines that start with it; every other byte as it was.
QByteArray withDnsmasqOff(const QByteArray &config);

// hostapd's start-up script has the line
// "DAEMON_CONF=/etc/hostapd/hostapd.conf" with its line feed.
bool namesHostapdConfig(const QByteArray &script);

// The script with each empty "DAEMON_CONF=" line (line feed included) given
// the value "/etc/hostapd/hostapd.conf"; every other byte as it was.
QByteArray withHostapdConfigFilled(const QByteArray &script);

// What reading one of the host files gave.
enum class Read {
    Ok,
    CannotOpen, // missing, or it could not be opened
    NotRegular, // a FIFO, socket, device or folder: refused unread
    TooLarge,   // longer than maxFileBytes: not examined
    ReadError,  // the read itself failed
};

// Reads the whole of the file at `path` (links followed) into `content` when
// it is a regular file of at most maxFileBytes; never waits on a FIFO and never
// reads more than one byte past the bound. `content` is empty unless Ok.
Read readHostFile(const QString &path, QByteArray *content);

// Whether NetworkManager's existing configuration, read with `status`, needs
// the user's permission to switch its dnsmasq off: when it holds the line,
// and when it could not be opened or read (it may hold it). A FIFO, device or
// overlong file is nothing NetworkManager keeps its settings in, and nothing
// this program could rewrite: no question.
bool askAboutDnsmasq(Read status, const QByteArray &config);

// Runs a constant command line to its end, its exit status ignored, and
// appends what it prints to `collected` until that holds `room` bytes. Then
// its output is closed: a command that goes on writing gets a broken pipe.
// Without `collected` the output goes nowhere (and is never waited on).
// Nothing is appended when the command cannot be started.
void runCollecting(const QString &commandLine, QByteArray *collected, qsizetype room);

} // namespace HostAdjust
