/*
 * Examines and rewrites the text of host configuration files, and does the bounded reading and
 * command running that goes with it. The text functions take bytes and return an answer or new
 * bytes; writing the result back is left to the caller. They all work on the pieces from
 * linesWithBreaks, whose line feeds make whole-line comparisons possible. The status from
 * readHostFile goes into askAboutDnsmasq together with the content.
 */
#include "monitor/HostAdjust.h"

#include "host/Command.h"
#include "host/Daemons.h"
#include "host/StateFile.h"

namespace HostAdjust {

namespace {

QByteArray withLineFeed(const QString &text)
{
    return text.toUtf8() + '\n';
}

} // namespace

QList<QByteArray> linesWithBreaks(const QByteArray &content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = content.size();
    while (start < size) {
        const qsizetype feed = content.indexOf('\n', start);
        // The feed belongs to the line before it: "a\nb" gives "a\n" and "b", "a\n" gives one line
        // and empty content none. Joined again, the pieces are the input byte for byte, which the
        // rewriting functions rely on.
        const qsizetype end = feed < 0 ? size : feed + 1;
        lines.append(content.mid(start, end - start));
        start = end;
    }
    return lines;
}

bool isAffectedRelease(const QByteArray &lsbRelease)
{
    const QByteArray key = Daemons::Release::codenameKey.toUtf8();
    const QByteArray ending = withLineFeed(Daemons::Release::affectedCodename);
    for (const QByteArray &line : linesWithBreaks(lsbRelease)) {
        // Only the two ends are compared, so whatever stands between key and codename is accepted.
        // A last line without its line feed does not match.
        if (line.startsWith(key) && line.endsWith(ending))
            return true;
    }
    return false;
}

bool hasDnsmasqLine(const QByteArray &config)
{
    const QByteArray on = Daemons::NetworkManager::dnsmasqLine.toUtf8();
    for (const QByteArray &line : linesWithBreaks(config)) {
        if (line.startsWith(on))
            return true;
    }
    return false;
}

QByteArray withDnsmasqOff(const QByteArray &config)
{
    const QByteArray on = Daemons::NetworkManager::dnsmasqLine.toUtf8();
    const QByteArray off = Daemons::NetworkManager::dnsmasqLineOff.toUtf8();
    QByteArray result;
    // A little spare room for the inserted "#"; more insertions merely make the array grow.
    result.reserve(config.size() + 16);
    for (QByteArray line : linesWithBreaks(config)) {
        // Each occurrence once, left to right: the "#" put in front is not
        // looked at again.
        if (line.startsWith(on))
            line.replace(on, off);
        // Lines already switched off start with "#" and pass through as they are, so a second run
        // changes nothing.
        result += line;
    }
    return result;
}

bool namesHostapdConfig(const QByteArray &script)
{
    const QByteArray wanted = withLineFeed(Daemons::Hostapd::initScriptConfLine);
    for (const QByteArray &line : linesWithBreaks(script)) {
        // The wanted text ends in a line feed and a line has just one, at its end, so this prefix
        // test amounts to equality.
        if (line.startsWith(wanted))
            return true;
    }
    return false;
}

QByteArray withHostapdConfigFilled(const QByteArray &script)
{
    const QByteArray empty = withLineFeed(Daemons::Hostapd::initScriptEmptyConfLine);
    const QByteArray filled = withLineFeed(Daemons::Hostapd::initScriptConfLine);
    QByteArray result;
    result.reserve(script.size() + filled.size());
    // The line feed in `empty` keeps a line that already has a value from matching:
    // "DAEMON_CONF=/other" stays as it is.
    for (const QByteArray &line : linesWithBreaks(script))
        result += line.startsWith(empty) ? filled : line;
    return result;
}

Read readHostFile(const QString &path, QByteArray *content)
{
    // One byte past the bound tells an overlong file from one of exactly the
    // bound's length.
    switch (StateFile::readFile(path, maxFileBytes + 1, content)) {
    case StateFile::Status::Ok:
        break;
    case StateFile::Status::Missing:
        return Read::CannotOpen;
    case StateFile::Status::NotRegular:
        return Read::NotRegular;
    case StateFile::Status::ReadError:
        return Read::ReadError;
    }
    // 1048576 bytes pass, 1048577 do not. The content is cleared so that a caller cannot mistake
    // the truncated text for the whole file and write it back.
    if (content->size() > maxFileBytes) {
        content->clear();
        return Read::TooLarge;
    }
    return Read::Ok;
}

bool askAboutDnsmasq(Read status, const QByteArray &config)
{
    switch (status) {
    case Read::Ok:
        return hasDnsmasqLine(config);
    case Read::CannotOpen:
    case Read::ReadError:
        return true;
    case Read::NotRegular:
    case Read::TooLarge:
        return false;
    }
    // Reached only by a value outside the enum; the cases above return for each named status.
    return false;
}

void runCollecting(const QString &commandLine, QByteArray *collected, qsizetype room)
{
    if (!collected) {
        HostCommand::runLine(commandLine);
        return;
    }
    // The pipe is closed once the room is full: a command that goes on
    // writing gets a broken pipe and ends, instead of holding up the start.
    const qsizetype left = qMax<qsizetype>(room - collected->size(), 0);
    // With a room of 100 bytes and 90 already collected, 10 more are taken; a full array gives 0,
    // not a negative bound. The command still runs then.
    QByteArray output;
    HostCommand::runLine(commandLine, &output, left);
    collected->append(output.left(left));
}

} // namespace HostAdjust
