#pragma once

// Reads QR codes back from pictures with ZXing, the library most Android
// scanners are built on, and parses each as they do: ZxingWifi.java beside
// this file, run by the Java runtime as a single source file against Debian's
// libzxing-core-java and libzxing-javase-java. One Java start reads all the
// pictures given.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace ZxingReader {

inline const QString classPath = QStringLiteral("/usr/share/java/core.jar:/usr/share/java/javase.jar");
inline const QString program = QStringLiteral(AERISO_SOURCE_DIR "/tests/ZxingWifi.java");

// What ZXing made of one picture.
struct Reading {
    QString kind;                // "wifi", "text" (a code of another kind) or "none" (no code)
    std::optional<QString> ssid; // WifiParsedResult's fields; no password in a code without "P:"
    std::optional<QString> password;
    std::optional<QString> type;
    bool hidden = false;
    QString text; // the code's text for "text", the reason for "none"
};

struct Result {
    bool ran = false;        // java started, ended with status 0 and gave a line for each picture
    QByteArray errors;       // what it wrote on its error output
    QList<Reading> readings; // in the order of the pictures
};

namespace detail {

inline std::optional<QString> field(const QByteArray &word)
{
    if (word == "-")
        return std::nullopt;
    return QString::fromUtf8(QByteArray::fromHex(word.mid(1)));
}

} // namespace detail

inline Result readFiles(const QStringList &paths)
{
    Result result;
    QProcess java;
    java.start(QStringLiteral("java"), QStringList{QStringLiteral("-cp"), classPath, program} + paths);
    if (!java.waitForStarted(10000) || !java.waitForFinished(120000)) {
        java.kill();
        java.waitForFinished(5000);
        result.errors = "java did not start or end in time: " + java.errorString().toUtf8();
        return result;
    }
    result.errors = java.readAllStandardError();
    const QList<QByteArray> lines = java.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.split(' ');
        Reading reading;
        reading.kind = QString::fromLatin1(words.first());
        if (reading.kind == QLatin1String("wifi") && words.size() == 5) {
            reading.ssid = detail::field(words.at(1));
            reading.password = detail::field(words.at(2));
            reading.type = detail::field(words.at(3));
            reading.hidden = words.at(4) == "true";
        } else if (reading.kind == QLatin1String("text") && words.size() == 2) {
            reading.text = detail::field(words.at(1)).value_or(QString());
        } else if (reading.kind == QLatin1String("none") && words.size() == 2) {
            reading.text = QString::fromUtf8(words.at(1));
        } else {
            continue;
        }
        result.readings.append(reading);
    }
    result.ran =
        java.exitStatus() == QProcess::NormalExit && java.exitCode() == 0 && result.readings.size() == paths.size();
    return result;
}

} // namespace ZxingReader
