// Splitting a state file's content into bounded lines. The first two input
// bytes give the line bound (0 to 65535, low byte first), the rest is the
// content.

#include "FuzzCheck.h"

#include "host/StateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const qsizetype bound = qsizetype(data[0]) | qsizetype(data[1]) << 8;
    const QByteArray content = Fuzz::bytes(data + 2, size - 2);

    const QList<QByteArray> lines = StateFile::splitLines(content, bound);

    // The content's lines, each a run of bytes up to a line feed or the end;
    // a line feed at the very end starts no further line.
    QList<QByteArray> whole;
    QByteArray current;
    for (qsizetype at = 0; at < content.size(); ++at) {
        if (content.at(at) == '\n') {
            whole.append(current);
            current.clear();
        } else {
            current.append(content.at(at));
        }
    }
    if (!content.isEmpty() && !content.endsWith('\n'))
        whole.append(current);

    Fuzz::require(lines.size() == whole.size(), "one line for each line of the content");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        Fuzz::require(line.size() <= bound, "no line is longer than the bound");
        Fuzz::require(!line.contains('\n'), "no line holds a line feed");
        Fuzz::require(whole.at(i).startsWith(line), "a line is the start of the content's line");
        Fuzz::require(line.size() == qMin(whole.at(i).size(), bound), "a line is cut only at the bound");
    }
    return 0;
}
