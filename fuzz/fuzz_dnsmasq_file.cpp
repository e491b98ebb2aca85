// dnsmasq's configuration file as the program reads it: the file a user may
// have edited by hand (/etc/dnsmasq.conf, for the pre-flight check's bind
// mode) and the filled dnsmasq mask that the generator completes with the
// lines it lacks.

#include "FuzzCheck.h"

#include "config/DnsmasqFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const QList<DnsmasqFile::Option> options = DnsmasqFile::options(text);
    for (const DnsmasqFile::Option &option : options) {
        Fuzz::require(!option.name.contains(QLatin1Char('\n')) && !option.value.contains(QLatin1Char('\n')),
                      "an option stays within its line");
        Fuzz::require(option.name == option.name.trimmed() && option.value == option.value.trimmed(),
                      "blanks around names and values are dropped");
    }
    const DnsmasqFile::Binding binding = DnsmasqFile::binding(text);

    const QStringList missing = DnsmasqFile::missingLines(text);
    const QString completed = DnsmasqFile::complete(text);
    Fuzz::require(completed.startsWith(text), "the text's own lines are never changed");
    Fuzz::require(missing.isEmpty() == (completed == text), "something is added exactly when something is missing");
    Fuzz::require(!text.isEmpty() || completed.isEmpty(), "an empty text stays empty");
    if (text.isEmpty())
        return 0;
    Fuzz::require(DnsmasqFile::missingLines(completed).isEmpty(), "a completed text lacks nothing");
    Fuzz::require(DnsmasqFile::complete(completed) == completed, "completing twice adds nothing more");
    const DnsmasqFile::Binding after = DnsmasqFile::binding(completed);
    Fuzz::require(after.mode != DnsmasqFile::BindMode::Wildcard, "a completed file binds its interfaces");
    if (binding.mode == DnsmasqFile::BindMode::Wildcard)
        Fuzz::require(after.mode == DnsmasqFile::BindMode::Dynamic && after.loopbackExcluded,
                      "the added bind lines take out the loopback interface");
    else
        Fuzz::require(after.mode == binding.mode && after.loopbackExcluded == binding.loopbackExcluded,
                      "a text's own bind options are kept");
    // What was added: the text's options, then one per added line.
    const QList<DnsmasqFile::Option> completedOptions = DnsmasqFile::options(completed);
    Fuzz::require(completedOptions.size() == options.size() + missing.size(), "every added line is an option");

    // With IPv6 for clients on: the same lines and the IPv6 ones after them.
    const QString iface = QStringLiteral("wlan0");
    const QStringList ipv6 = DnsmasqFile::missingIpv6Lines(text, iface);
    Fuzz::require(DnsmasqFile::missingLines(text, iface) == missing + ipv6, "the IPv6 lines come after the others");
    const QString withIpv6 = DnsmasqFile::complete(text, iface);
    Fuzz::require(withIpv6.startsWith(text), "the text's own lines are never changed");
    Fuzz::require(DnsmasqFile::missingLines(withIpv6, iface).isEmpty(), "a completed text lacks no IPv6 line");
    for (const QString &line : ipv6)
        Fuzz::require(DnsmasqFile::isIpv6Line(line), "an IPv6 line is known as one");
    return 0;
}
