// A daemon's pid file as the status probe reads it: a process id, perhaps
// with blanks and a line feed around it; anything else is no id.

#include "FuzzCheck.h"

#include "monitor/StatusProbe.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = Fuzz::bytes(data, size);
    const qint32 pid = ProbeText::pidFromFile(content);

    // The id the content writes, by the rule: ASCII blanks around it aside,
    // an optional sign and decimal digits within the 32-bit range.
    const QByteArray trimmed = content.trimmed();
    QByteArray digits = trimmed;
    const bool negative = digits.startsWith('-');
    if (negative || digits.startsWith('+'))
        digits.remove(0, 1);
    std::optional<qint64> written;
    if (Fuzz::allDigits(digits)) {
        while (digits.size() > 1 && digits.startsWith('0'))
            digits.remove(0, 1);
        if (digits.size() <= 11) {
            const qint64 magnitude = digits.toLongLong();
            const qint64 value = negative ? -magnitude : magnitude;
            if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
                written = value;
        }
    }

    if (pid > 0)
        Fuzz::require(written.has_value(), "a process id comes from a decimal number");
    if (pid != 0)
        Fuzz::require(written && *written == pid, "the id is the number written");
    if (written)
        Fuzz::require(pid == *written, "a decimal number in range is taken as the id");
    return 0;
}
