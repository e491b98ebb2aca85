// The IPv4 forwarding switch (/proc/sys/net/ipv4/ip_forward): on exactly when
// its content, blanks and line feeds around it aside, is the number 1.

#include "FuzzCheck.h"

#include "monitor/StatusProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = Fuzz::bytes(data, size);
    const bool on = ProbeText::forwardingOn(content);

    // The number 1: an optional plus sign, any leading zeros, one digit 1.
    QByteArray number = content.trimmed();
    if (number.startsWith('+'))
        number.remove(0, 1);
    while (number.size() > 1 && number.startsWith('0'))
        number.remove(0, 1);
    Fuzz::require(on == (number == "1"), "on exactly when the switch holds the number 1");
    return 0;
}
