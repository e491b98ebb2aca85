#include "config/EditorText.h"

#include <QStringDecoder>

namespace EditorText {

NameProblem nameProblem(const QString &name)
{
    if (name.isEmpty())
        return NameProblem::Empty;
    if (name.contains(QLatin1Char('/')))
        return NameProblem::Slash;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return NameProblem::DotOrDotDot;
    return NameProblem::None;
}

int shownMaskIndex(const QStringList &names, const QString &chosen)
{
    if (names.isEmpty())
        return -1;
    const int index = int(names.indexOf(chosen));
    return index >= 0 ? index : 0;
}

Loaded decode(const QByteArray &bytes, qint64 bound)
{
    Loaded loaded;
    QByteArrayView shown(bytes);
    if (bytes.size() > bound) {
        loaded.fidelity = Fidelity::Cut;
        // The first byte left out may continue a sequence that began before
        // it; the cut then moves back to that sequence's first byte.
        qsizetype cut = qsizetype(bound);
        for (qsizetype back = 0; back < 4 && back <= cut; ++back) {
            if ((uchar(bytes.at(cut - back)) & 0xC0) != 0x80) {
                cut -= back;
                break;
            }
        }
        shown = shown.first(cut);
    }
    // A byte order mark stays in the text, so that it is written back too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    loaded.text = decoder(shown);
    if (decoder.hasError() && loaded.fidelity == Fidelity::Whole)
        loaded.fidelity = Fidelity::NotPlainText;
    return loaded;
}

} // namespace EditorText
