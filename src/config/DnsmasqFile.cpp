#include "config/DnsmasqFile.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <arpa/inet.h>

namespace DnsmasqFile {

namespace {

const QString bindInterfaces = QStringLiteral("bind-interfaces");
const QString bindDynamic = QStringLiteral("bind-dynamic");
const QString exceptInterface = QStringLiteral("except-interface");
const QString exceptLoopback = QStringLiteral("except-interface=lo");
const QString noPing = QStringLiteral("no-ping");
const QString rapidCommit = QStringLiteral("dhcp-rapid-commit");
const QString enableRa = QStringLiteral("enable-ra");
const QString ipv6RangeStart = QStringLiteral("dhcp-range=::,constructor:");

// White space as dnsmasq's reader knows it (the C locale's, without the line feed).
bool blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\v')
        || c == QLatin1Char('\f');
}

// One line without its comment, quotes taken away and white space made plain
// blanks, then trimmed: what dnsmasq parses as an option.
QString optionText(QStringView line)
{
    QString out;
    out.reserve(line.size());
    // True at the start, so that a "#" in first place opens a comment. "a #b" gives "a", while
    // "a#b" stays whole because no white space precedes the "#".
    bool white = true;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // A quote does not count as white space, so a "#" right after a closing quote is kept
            // as text.
            white = false;
            continue;
        }
        // Within quotes, blanks and "#" are copied as they are. A quote left open lasts to the end
        // of its line at most, as each line is read with fresh flags.
        if (quoted) {
            out.append(c);
            continue;
        }
        if (blank(c)) {
            out.append(QLatin1Char(' '));
            white = true;
            continue;
        }
        if (white && c == QLatin1Char('#'))
            break;
        white = false;
        out.append(c);
    }
    return out.trimmed();
}

// An interface name of an except-interface list that takes in "lo": the name
// itself, or a pattern whose "*" stands for the rest of the name.
bool namesLoopback(const QString &entry)
{
    const QString name = entry.trimmed();
    if (name == QLatin1String("lo"))
        return true;
    // Only the part before the "*" is compared: "l*" leaves "l" and "*" leaves nothing, and "lo"
    // starts with both; "wl*" leaves "wl" and does not match.
    const qsizetype star = name.indexOf(QLatin1Char('*'));
    return star >= 0 && QStringLiteral("lo").startsWith(name.left(star));
}

// A dhcp-range value for IPv6: one of its fields an IPv6 address or a
// "constructor:" template (tags, "set:" and "tag:" fields, come first).
bool ipv6Range(const QString &value)
{
    for (const QString &field : value.split(QLatin1Char(','))) {
        const QString item = field.trimmed();
        if (item.startsWith(QLatin1String("constructor:")))
            return true;
        if (item.startsWith(QLatin1String("tag:")) || item.startsWith(QLatin1String("set:")))
            continue;
        unsigned char bytes[16];
        const QByteArray text = item.toLatin1();
        if (item.contains(QLatin1Char(':')) && ::inet_pton(AF_INET6, text.constData(), bytes) == 1)
            return true;
    }
    return false;
}

} // namespace

QString firstInterface(const QString &text)
{
    for (const Option &option : options(text)) {
        if (option.name == QLatin1String("interface"))
            return option.value.section(QLatin1Char(','), 0, 0).trimmed();
    }
    return QString();
}

std::optional<qint64> leaseSeconds(const QString &text)
{
    for (const Option &option : options(text)) {
        if (option.name != QLatin1String("dhcp-range"))
            continue;
        const QString last = option.value.section(QLatin1Char(','), -1).trimmed().toLower();
        if (last == QLatin1String("infinite"))
            return std::nullopt;
        static const QRegularExpression leaseTime(QStringLiteral("^([0-9]{1,9})([smhdw]?)$"));
        const QRegularExpressionMatch match = leaseTime.match(last);
        if (!match.hasMatch())
            return qint64(3600);
        const qint64 count = match.captured(1).toLongLong();
        switch (match.captured(2).isEmpty() ? 's' : match.captured(2).at(0).toLatin1()) {
        case 'm':
            return count * 60;
        case 'h':
            return count * 3600;
        case 'd':
            return count * 86400;
        case 'w':
            return count * 604800;
        default:
            return count;
        }
    }
    return std::nullopt;
}

QList<Option> options(const QString &text)
{
    QList<Option> found;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QString option = optionText(line);
        if (option.isEmpty())
            continue;
        // Only the first "=" separates: "a=b=c" has the name "a" and the value "b=c".
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        if (equals < 0)
            found.append({option, QString()});
        else
            found.append({option.left(equals).trimmed(), option.mid(equals + 1).trimmed()});
    }
    return found;
}

bool hasOption(const QString &text, const QString &name)
{
    for (const Option &option : options(text)) {
        if (option.name == name)
            return true;
    }
    return false;
}

Binding binding(const QString &text)
{
    Binding result;
    bool interfaces = false;
    bool dynamic = false;
    for (const Option &option : options(text)) {
        if (option.name == bindInterfaces) {
            interfaces = true;
        } else if (option.name == bindDynamic) {
            dynamic = true;
        } else if (option.name == exceptInterface) {
            // A value may list several names and the option may occur on several lines. One match
            // anywhere is enough, so earlier results are carried along.
            for (const QString &entry : option.value.split(QLatin1Char(',')))
                result.loopbackExcluded = result.loopbackExcluded || namesLoopback(entry);
        }
    }
    // dnsmasq refuses a file with both; either binds the interfaces' addresses.
    result.mode = dynamic ? BindMode::Dynamic : interfaces ? BindMode::Interfaces : BindMode::Wildcard;
    return result;
}

QStringList missingIpv6Lines(const QString &text, const QString &ipv6Iface)
{
    QStringList lines;
    if (text.isEmpty() || ipv6Iface.isEmpty())
        return lines;
    bool range = false;
    for (const Option &option : options(text)) {
        if (option.name == QLatin1String("dhcp-range"))
            range = range || ipv6Range(option.value);
    }
    if (!hasOption(text, enableRa))
        lines.append(enableRa);
    if (!range)
        lines.append(ipv6RangeStart + ipv6Iface + QStringLiteral(",ra-stateless,64"));
    return lines;
}

bool isIpv6Line(const QString &line)
{
    return line == enableRa || line.startsWith(ipv6RangeStart);
}

QStringList missingLines(const QString &text, const QString &ipv6Iface)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const Binding bound = binding(text);
    if (bound.mode == BindMode::Wildcard) {
        lines.append(bindDynamic);
        if (!bound.loopbackExcluded)
            lines.append(exceptLoopback);
    }
    if (!hasOption(text, noPing))
        lines.append(noPing);
    if (!hasOption(text, rapidCommit))
        lines.append(rapidCommit);
    lines += missingIpv6Lines(text, ipv6Iface);
    return lines;
}

QString addedComment(const QStringList &added)
{
    QStringList reasons;
    if (added.contains(bindDynamic))
        reasons.append(QStringLiteral("listen on the access point's interface only, leaving port 53 elsewhere to a "
                                      "local resolver such as systemd-resolved"));
    if (added.contains(noPing))
        reasons.append(QStringLiteral("offer addresses without a 3 s ping check"));
    if (added.contains(rapidCommit))
        reasons.append(QStringLiteral("give clients that ask for rapid commit their address at once"));
    if (added.contains(enableRa))
        reasons.append(QStringLiteral("announce the access point's IPv6 network and its DNS server in router "
                                      "advertisements"));
    if (std::any_of(added.begin(), added.end(), [](const QString &line) { return line.startsWith(ipv6RangeStart); }))
        reasons.append(QStringLiteral("give IPv6 clients addresses in the prefix of the interface's own address "
                                      "(SLAAC) and answer stateless DHCPv6"));
    return QStringLiteral("# Added by Aeriso: ") + reasons.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString complete(const QString &text, const QString &ipv6Iface)
{
    const QStringList missing = missingLines(text, ipv6Iface);
    if (missing.isEmpty())
        return text;
    QString out = text;
    if (!out.endsWith(QLatin1Char('\n')))
        out.append(QLatin1Char('\n'));
    out.append(addedComment(missing) + QLatin1Char('\n'));
    for (const QString &line : missing)
        out.append(line + QLatin1Char('\n'));
    return out;
}

} // namespace DnsmasqFile
