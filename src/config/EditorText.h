#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The editor's decisions that need no widget and no file: which mask a list
// shows, whether a typed name can name a mask, and whether a file's bytes
// survive a trip through the text area unchanged.
namespace EditorText {

// The editor loads a file whole up to this many bytes (1 MiB). A longer file is
// shown only in part, and the editor then refuses to write it back.
inline constexpr qint64 maxFileBytes = 1024 * 1024;

// Why a typed text cannot name a mask file inside a mask folder.
enum class NameProblem {
    None,        // a plain file name
    Empty,       // nothing typed
    Slash,       // contains "/", so it would leave the folder
    DotOrDotDot, // "." or "..": the folder itself or its parent
};
NameProblem nameProblem(const QString &name);

// The position of the mask a list of mask names shows: the chosen mask's when
// it is listed, otherwise the first (0); -1 for an empty list.
int shownMaskIndex(const QStringList &names, const QString &chosen);

// How faithfully a file's bytes are shown.
enum class Fidelity {
    Whole,        // every byte, as UTF-8 text
    Cut,          // longer than the bound: only the first part is shown
    NotPlainText, // bytes or characters the text area cannot give back as read
};
struct Loaded {
    QString text;
    Fidelity fidelity = Fidelity::Whole;
};
// Decodes what a bounded read returned: `bytes` holds at most `bound` + 1
// bytes, and more than `bound` means the file goes on. A cut never splits a
// UTF-8 sequence.
Loaded decode(const QByteArray &bytes, qint64 bound = maxFileBytes);

} // namespace EditorText
