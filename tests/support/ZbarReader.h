#pragma once

// Reads QR codes back from pictures with zbarimg (Debian's zbar-tools), a
// reader written apart from the encoder under test.
//
// zbarimg turns the bytes of a QR code into text by guessing their character
// set (UTF-8, Shift JIS, ISO 8859-1...), and a guess can turn UTF-8 bytes of
// Chinese text into something else. "-Sbinary" switches that off: the code's
// bytes come out exactly as stored, without the line feed zbarimg adds after
// a converted text. "--raw" leaves out the "QR-Code:" prefix. "--nodbus"
// keeps zbarimg from sending what it read to the system bus.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace ZbarReader {

struct Result {
    bool ran = false;  // zbarimg started and ended in time
    int exitCode = -1; // 0: a code was found, 4: none
    QByteArray data;   // the code's bytes
    QByteArray errors;
};

inline Result readFile(const QString &path)
{
    Result result;
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("--nodbus"),
                                           QStringLiteral("-Sbinary"), path});
    if (!zbar.waitForStarted(10000) || !zbar.waitForFinished(30000))
        return result;
    result.ran = zbar.exitStatus() == QProcess::NormalExit;
    result.exitCode = zbar.exitCode();
    result.data = zbar.readAllStandardOutput();
    result.errors = zbar.readAllStandardError();
    return result;
}

// Saves `image` as a PNG in a temporary folder and reads it.
inline Result readImage(const QImage &image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code.png"));
    if (!dir.isValid() || !image.save(path, "PNG"))
        return {};
    return readFile(path);
}

} // namespace ZbarReader
