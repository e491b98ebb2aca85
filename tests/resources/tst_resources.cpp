/*
 * Checks what the program bundles and what its About window makes of it: pictures, pages and
 * translations in Qt resources, the choice of page and logo, and the finished window. The
 * catalogue tests look at the same texts from several sides: the XML source against the compiled
 * .qm, the source tree against lupdate's updated copies, and each translation against its source
 * text. readCatalogue turns a .ts file into a keyed map for the comparisons that must tell entries
 * apart. Most tests need nothing but the resources; the lupdate comparison also needs the source
 * tree and the tool, and the window test clears and rewrites the stored settings.
 */
#include "gui/AboutWindow.h"
#include "settings/Settings.h"
#include "support/HostilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTranslator>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// One message of a translation source: its translation and the state lupdate
// gave it ("unfinished", "vanished", "obsolete" or empty for a finished one).
struct Message {
    // Taken from the last name element read before the message; a .ts file gives the name once and
    // then lists the messages that belong to it.
    QString context;
    QString source;
    QString translation;
    QString type;
};

// The messages of a .ts file, keyed by context, source and disambiguation
// comment, in file order; `error` tells why the file could not be read.
QMap<QString, Message> readCatalogue(const QString &path, QStringList *order, QString *error)
{
    // A QMap iterates by sorted key, so the file's own order is lost in it; a caller that needs
    // that order passes `order`, and one that does not passes null.
    QMap<QString, Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QLatin1String(": ") + file.errorString();
        // An unreadable file gives an empty map, so the caller has to look at `error` to tell it
        // from a catalogue without messages.
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    QString comment;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // The unit separator keeps the three parts from running together: without it, context
            // "ab" with source "c" would give the same key as "a" with "bc". The key is built at
            // the end of the message because the comment element comes after the source.
            const QString key = message.context + QChar(0x1f) + message.source + QChar(0x1f) + comment;
            if (messages.contains(key))
                *error += QStringLiteral("duplicate message %1: %2\n").arg(message.context, message.source);
            // A repeated key replaces the entry before it, while `order` gets the key twice. The
            // duplicate is noted in `error`, so a caller that checks that text stops before it
            // uses such a map.
            messages.insert(key, message);
            if (order)
                order->append(key);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Each message starts blank apart from its context. Without this and the cleared
            // comment, a message lacking a translation or a comment would inherit the one of the
            // message before it and get a wrong text or key.
            message = Message{context, QString(), QString(), QString()};
            comment.clear();
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural forms sit in child elements of the translation. IncludeChildElements joins
            // their text, where the default mode would raise a parse error at the first child.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // On broken XML the messages read up to the fault are still returned, so a map with entries in
    // it does not mean that the file was read to its end; `error` does.
    if (xml.hasError())
        *error += path + QLatin1String(": ") + xml.errorString();
    return messages;
}

// lupdate of the Qt the program is built with: the one CMake found, else the
// one beside this Qt's tools, else Debian's path, else one on PATH.
QString findLupdate()
{
    // The order is the preference: the first candidate that passes the check below wins.
    // findExecutable gives an empty string for a name that is not on PATH, so the list may hold
    // empty entries.
    QStringList candidates = {QStringLiteral(AERISO_LUPDATE),
                              QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QLatin1String("/lupdate"),
                              QLibraryInfo::path(QLibraryInfo::BinariesPath) + QLatin1String("/lupdate"),
                              QStringLiteral("/usr/lib/qt6/bin/lupdate")};
    for (const char *name : {"lupdate6", "lupdate-qt6", "lupdate"})
        candidates.append(QStandardPaths::findExecutable(QLatin1String(name)));
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        // Empty entries and paths that do not exist on this machine are passed over here, as is a
        // folder, which can carry the executable bit too.
        if (!candidate.isEmpty() && info.isFile() && info.isExecutable())
            return candidate;
    }
    // An empty result means that no candidate could be run; cataloguesMatchSourceTree then fails
    // rather than skips.
    return QString();
}

// Fixed when the test is compiled, so the source tree must still be at that path when the test
// runs.
const QString sourceDir = QStringLiteral(AERISO_SOURCE_DIR);

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it runs first and makes the rows, and the slot of the same name without the ending is then
// called once for each row, fetching the columns by name. A failed check returns from the slot and
// ends that row, while the other rows still run.
class TestResources : public QObject
{
    Q_OBJECT

private:
    // A resource that cannot be opened gives an empty text, not an error. The callers notice it by
    // their own checks: an empty document is an XML error, and an empty page lacks its opening
    // comment.
    static QString readResource(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void bundleHoldsEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        // A default QSize is invalid (-1 by -1) and marks the rows that are no pictures, for which
        // the test looks at existence alone.
        QTest::addColumn<QSize>("pictureSize");
        const QStringList icons = {"application-exit",   "applications-system", "configure",     "dialog-close",
                                   "dialog-information", "dialog-ok-apply",     "document-edit", "network-connect",
                                   "system-run",         "system-shutdown"};
        for (const QString &icon : icons)
            QTest::newRow(qPrintable(icon)) << QStringLiteral(":/pic/icons/%1.png").arg(icon) << QSize(48, 48);
        QTest::newRow("logo") << ":/pic/WiFi_logo.png" << QSize(256, 256);
        QTest::newRow("small logo") << ":/pic/WiFi_logo_litle.png" << QSize(64, 64);
        for (const char *page : {"about_en_EN", "about_ru_RU", "about_zh_CN"})
            QTest::newRow(page) << QStringLiteral(":/about/%1.html").arg(QLatin1String(page)) << QSize();
        for (const char *name : {"app_en", "app_ru", "app_zh"}) {
            QTest::newRow(name) << QStringLiteral(":/translate/%1.qm").arg(QLatin1String(name)) << QSize();
            QTest::addRow("%s source", name) << QStringLiteral(":/translate/%1.ts").arg(QLatin1String(name)) << QSize();
        }
    }
    void bundleHoldsEveryPath()
    {
        QFETCH(QString, path);
        QFETCH(QSize, pictureSize);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // QImage gives an empty size for data it cannot decode, so the comparison also catches a
        // damaged picture.
        if (pictureSize.isValid())
            QCOMPARE(QImage(path).size(), pictureSize);
        // The .ts sources must be stored compressed in the bundle; an entry that is there but
        // uncompressed fails.
        if (path.endsWith(QLatin1String(".ts")))
            QVERIFY(QResource(path).compressionAlgorithm() != QResource::NoCompression);
    }

    // Every message of every catalogue carries a finished translation, so no
    // text falls back to its source wording in any language.
    void catalogueIsComplete_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << "app_en";
        QTest::newRow("Russian") << "app_ru";
        QTest::newRow("Chinese") << "app_zh";
    }
    void catalogueIsComplete()
    {
        QFETCH(QString, name);
        QXmlStreamReader xml(readResource(QStringLiteral(":/translate/%1.ts").arg(name)));
        QTranslator translator;
        // QTranslator adds the .qm ending itself, so "app_ru" is looked up as app_ru.qm, the
        // compiled partner of the .ts file read above. The translator is asked directly and never
        // installed in the application.
        QVERIFY(translator.load(name, QStringLiteral(":/translate/")));
        QString context, source;
        int messages = 0;
        QStringList problems;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                // Read without IncludeChildElements, so a translation with child elements, such as
                // plural forms, raises a parse error and fails the hasError check after the loop.
                const QString text = xml.readElementText();
                ++messages;
                // A state of any kind counts as not finished, even when a text is there. For a
                // finished entry the compiled catalogue must give the same text; translate returns
                // an empty string for an entry it does not hold, which differs from the text here
                // since that is known not to be empty.
                if (!type.isEmpty() || text.isEmpty())
                    problems.append(context + QLatin1String(": ") + source);
                else if (translator.translate(context.toUtf8().constData(), source.toUtf8().constData()) != text)
                    problems.append(QStringLiteral("not compiled: ") + context + QLatin1String(": ") + source);
            }
        }
        // A parse error also ends the loop, so without this check a catalogue cut off halfway
        // would pass on the messages before the break.
        QVERIFY(!xml.hasError());
        // A file with no messages at all leaves `problems` empty and would otherwise pass.
        QVERIFY(messages > 0);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The catalogues hold exactly the texts the code and the forms ask for.
    // lupdate, run over the source tree on copies of the catalogues, adds a
    // text that has no entry yet (marked unfinished) and marks an entry whose
    // text is gone (vanished or obsolete); both are faults here.
    void cataloguesMatchSourceTree()
    {
        const QString lupdate = findLupdate();
        QVERIFY2(!lupdate.isEmpty(), "lupdate of Qt 6 not found");
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString translateDir = sourceDir + QLatin1String("/src/resources/translate/");
        const QStringList names = {QStringLiteral("app_en.ts"), QStringLiteral("app_ru.ts"),
                                   QStringLiteral("app_zh.ts")};
        QStringList copies;
        for (const QString &name : names) {
            const QString copy = temp.filePath(name);
            QVERIFY2(QFile::copy(translateDir + name, copy), qPrintable(name));
            // QFile::copy carries the permissions over, so copies from a read-only source tree
            // would be read-only too, and lupdate could not update them.
            QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            copies.append(copy);
        }
        // Every folder of the sources, so a new folder with texts is covered too.
        const QDir src(sourceDir + QLatin1String("/src"));
        // No source locations are written into the copies; the comparison below uses the key and
        // the state of an entry, not its place in the code.
        QStringList arguments = {QStringLiteral("-locations"), QStringLiteral("none")};
        // The folder names are relative to src, so they depend on the working directory set below.
        // The copies are absolute paths in the temporary folder, which leaves the committed
        // catalogues untouched.
        arguments += src.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        arguments.append(QStringLiteral("-ts"));
        arguments += copies;
        QProcess process;
        process.setWorkingDirectory(src.path());
        // With both channels merged, the failure message below holds what lupdate wrote to its
        // error output as well.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(lupdate, arguments);
        // Up to five minutes, where the default is 30 seconds. The call also returns false when
        // the program could not be started, and errorString then tells why.
        QVERIFY2(process.waitForFinished(300000), qPrintable(process.errorString()));
        const QString output = QString::fromUtf8(process.readAll());
        // The exit code means something only after a normal exit, so both are checked. The
        // catalogues are not compared after a failed run, whose copies may be incomplete.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(output));

        // Collected over all three catalogues, so one run shows every difference instead of
        // stopping at the first.
        QStringList problems;
        for (const QString &name : names) {
            QString error;
            const QMap<QString, Message> committed = readCatalogue(translateDir + name, nullptr, &error);
            const QMap<QString, Message> updated = readCatalogue(temp.filePath(name), nullptr, &error);
            // Checked before comparing, because a catalogue read in part would show up as a long
            // list of false differences. Duplicate messages in either file end the test here too.
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(!committed.isEmpty());
            // Walks the updated copy. A key unknown to the committed file is a text new to the
            // catalogue; a known key with a state is one that lupdate marked, or that was
            // committed unfinished in the first place.
            for (auto it = updated.cbegin(); it != updated.cend(); ++it) {
                const QString where =
                    name + QLatin1String(" ") + it->context + QLatin1String(": \"") + it->source + QLatin1Char('"');
                if (!committed.contains(it.key()))
                    problems.append(QStringLiteral("no entry for ") + where);
                else if (!it->type.isEmpty())
                    problems.append(it->type + QLatin1String(" ") + where);
            }
            // The other direction: an entry that lupdate removed altogether has no state to report
            // and is not met by the loop above, which sees just what the copy still holds.
            for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
                if (!updated.contains(it.key()))
                    problems.append(QStringLiteral("dropped by lupdate ") + name + QLatin1String(" ") + it->context
                                    + QLatin1String(": \"") + it->source + QLatin1Char('"'));
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Each translation keeps what the code fills in or the widget renders:
    // the %1-style arguments, the markup and the line breaks of its source.
    // The English and Russian wordings of three messages join their lines
    // into one; the Chinese one follows them.
    void translationKeepsMarkers_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        for (const char *name : {"app_en", "app_ru", "app_zh"}) {
            QStringList order;
            QString error;
            const QMap<QString, Message> messages =
                readCatalogue(QStringLiteral(":/translate/%1.ts").arg(QLatin1String(name)), &order, &error);
            // In a _data slot a failed check ends the making of rows, so a broken catalogue is
            // reported as such and does not merely lead to fewer rows.
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(!order.isEmpty());
            // Goes by `order` and not by the map, so the rows follow the file, and a failing one
            // is easy to find there.
            for (const QString &key : std::as_const(order)) {
                const Message &m = messages[key];
                // The source text is cut to 60 characters in the row name alone; the columns carry
                // it in full.
                QTest::addRow("%s %s: %s", name, qPrintable(m.context), qPrintable(m.source.left(60)))
                    << m.context << m.source << m.translation;
            }
        }
    }
    void translationKeepsMarkers()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, translation);
        // Gives all matches in sorted order, repeats included. A translation may therefore move
        // its markers but not lose, add or double one: "%1 of %2" and "%2: %1" both give %1 and
        // %2, while "%1 of %1" does not match them.
        const auto markers = [](const QRegularExpression &pattern, const QString &text) {
            QStringList found;
            for (auto it = pattern.globalMatch(text); it.hasNext();)
                found.append(it.next().captured());
            found.sort();
            return found;
        };
        // Matches numbered arguments, the count %n and the forms with L, which ask for the
        // locale's digits. The L is part of the match, so %L1 in place of %1 counts as a
        // difference.
        static const QRegularExpression argument(QStringLiteral("%L?(\\d+|n)"));
        // Takes a tag with all its attributes, so a changed link or colour within a tag counts as
        // a difference, not just a missing tag.
        static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
        QCOMPARE(markers(argument, translation), markers(argument, source));
        QCOMPARE(markers(markup, translation), markers(markup, source));
        // Each entry is the context, a line break and the source, the form looked up below. The
        // context is part of it so that the same source under another context keeps the normal
        // rule.
        const QStringList joinedLines = {
            QStringLiteral("ActivateAP\nAP is running!\n"),
            QStringLiteral("ActivateAP\nAP is NOT running!\n"),
            QStringLiteral("MainWindow\n1. Внимание! Похоже, что DNSMASQ уже используется в вашей системе, как "
                           "локальный DNS. \nДля корректной работы программы необходимо отключить локальный DNS. "
                           "\nПеред тем, как продолжить, пожалуйста, закройте все соединения с Интернет. "
                           "\nПродолжить?"),
        };
        // The listed messages must have no line break in any of the three languages. The last of
        // them has three in its source and must have none in its translation. For the others the
        // number of breaks must agree, wherever they stand.
        if (joinedLines.contains(context + QLatin1Char('\n') + source))
            QCOMPARE(translation.count(QLatin1Char('\n')), 0);
        else
            QCOMPARE(translation.count(QLatin1Char('\n')), source.count(QLatin1Char('\n')));
    }

    void wording_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        // The source ends in a blank and the translations do not. The version follows the prefix
        // directly, so this decides how the label reads in aboutWindow.
        QTest::newRow("ru version prefix") << "app_ru"
                                           << "AboutWindow"
                                           << "Version of programm: "
                                           << "Версия:";
        QTest::newRow("en version prefix") << "app_en"
                                           << "AboutWindow"
                                           << "Version of programm: "
                                           << "Version:";
        // Some source texts are Russian, so the English interface needs its catalogue as well;
        // without it this title would show up in Russian.
        QTest::newRow("en About title") << "app_en"
                                        << "AboutWindow"
                                        << "О программе"
                                        << "About programm";
        QTest::newRow("ru loaded") << "app_ru"
                                   << "MainWindow"
                                   << "Programm loaded and ready"
                                   << "Программа запущена и готова к работе";
        QTest::newRow("ru closed") << "app_ru"
                                   << "MainWindow"
                                   << "Programm closed"
                                   << "Программа завершила работу";
        // This row and the next are a crossed pair: each text is translated into the other's
        // source wording. That looks like a mix-up but is the expected result, and the marker
        // checks would not notice if the two were evened out.
        QTest::newRow("ru menu") << "app_ru"
                                 << "MainWindow"
                                 << "Настройка"
                                 << "Настройки";
        QTest::newRow("ru action") << "app_ru"
                                   << "MainWindow"
                                   << "Настройки"
                                   << "Настройка";
        QTest::newRow("zh closed") << "app_zh"
                                   << "MainWindow"
                                   << "Programm closed"
                                   << "程序已关闭";
    }
    void wording()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, text);
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        // The source texts include Cyrillic, so context and source are passed as UTF-8, which is
        // what QTranslator looks them up by.
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), text);
    }

    void aboutPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sentence");
        // The order matters: the test takes the first entry as the start of the details and the
        // last as the heading that must come after them. The entries are pieces of raw HTML, some
        // cut off before the value, so the licence and the addresses themselves are not compared.
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("en") << ":/about/about_en_EN.html"
                            << "This <b>free software</b> which will help you to create easily program access "
                               "point of WiFi, using Hostapd and DNSMASQ."
                            << QStringList{"Licence: <b>", "Author: <b>The Aeriso developers</b>",
                                           "Contact: <a href=", "Web page: <a href=", "<h2>Thanks:</h2>"};
        QTest::newRow("ru") << ":/about/about_ru_RU.html"
                            << "Это <b>свободное програмное обеспечение</b>, которое поможет вам легко создать "
                               "програмную точку доступа WiFi, используя Hostapd и DNSMASQ."
                            << QStringList{"Лицензия: <b>", "Автор: <b>Разработчики Aeriso</b>",
                                           "Связь: <a href=", "Веб-страница: <a href=", "<h2>Благодарности:</h2>"};
        QTest::newRow("zh") << ":/about/about_zh_CN.html"
                            << "这是一款<b>自由软件</b>，可以帮助您借助 Hostapd 和 DNSMASQ 轻松创建软件 WiFi 接入点。"
                            << QStringList{"许可证：<b>", "作者：<b>Aeriso 开发者</b>",
                                           "联系方式：<a href=", "项目主页：<a href=", "<h2>致谢：</h2>"};
    }
    void aboutPages()
    {
        QFETCH(QString, path);
        QFETCH(QString, sentence);
        QFETCH(QStringList, lines);
        const QString page = readResource(path);
        // trimmed allows for blank lines ahead of the comment, which must otherwise be the first
        // thing in the page.
        QVERIFY(page.trimmed().startsWith(QStringLiteral("<!-- Страница About -->")));
        QVERIFY(page.contains(QStringLiteral("<title>About Aeriso</title>")));
        QVERIFY(page.contains(QStringLiteral("charset=utf-8"), Qt::CaseInsensitive));
        QVERIFY(page.contains(QStringLiteral("<h1>Aeriso</h1>")));
        QVERIFY(page.contains(QStringLiteral("src=\"/usr/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png\"")));
        QVERIFY(page.contains(sentence));
        for (const QString &line : lines)
            QVERIFY2(page.contains(line), qPrintable(line));
        // The heading comes after the lines, the logo before the paragraph.
        QVERIFY(page.indexOf(QStringLiteral("<img")) < page.indexOf(sentence));
        // Both texts were found by the loop above, so neither position is -1 here.
        QVERIFY(page.indexOf(lines.first()) < page.indexOf(lines.last()));
        QVERIFY(page.contains(QStringLiteral("align=\"right\"")));
    }

    void aboutPageChoice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("page");
        const QString en = QStringLiteral(":/about/about_en_EN.html");
        const QString ru = QStringLiteral(":/about/about_ru_RU.html");
        const QString zh = QStringLiteral(":/about/about_zh_CN.html");
        // Language 0 follows the locale and falls back to English for one without a page. With any
        // other value the locale has no say: 1 is English, 3 is Russian, and the rest, 2 as well
        // as 7 and -1, is Chinese.
        QTest::newRow("auto ru_RU") << 0 << "ru_RU" << ru;
        QTest::newRow("auto zh_CN") << 0 << "zh_CN" << zh;
        QTest::newRow("auto en_US falls back") << 0 << "en_US" << en;
        QTest::newRow("auto C falls back") << 0 << "C" << en;
        QTest::newRow("English under ru_RU") << 1 << "ru_RU" << en;
        QTest::newRow("stored 2 is Chinese") << 2 << "ru_RU" << zh;
        QTest::newRow("Russian under en_US") << 3 << "en_US" << ru;
        QTest::newRow("other values are Chinese") << 7 << "C" << zh;
        QTest::newRow("negative is Chinese") << -1 << "C" << zh;
    }
    void aboutPageChoice()
    {
        QFETCH(int, language);
        QFETCH(QString, locale);
        QFETCH(QString, page);
        // The locale is passed in, so the result does not depend on the language of the machine
        // that runs the test.
        QCOMPARE(AboutWindow::pagePath(language, locale), page);
    }

    // The logo the pages show: the system icon folder first, then the
    // icon folder of the prefix the program runs from, else the bundled copy.
    // Anything but a readable picture in the prefix's place is passed over.
    void logoFile_data()
    {
        // `installed` names what is put in the icon's place, and `used` tells whether that icon
        // should be chosen on a machine without the system one.
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("used");
        QTest::newRow("installed under the prefix") << "picture" << true;
        QTest::newRow("link to a picture") << "link" << true;
        QTest::newRow("not installed") << "none" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("folder in its place") << "folder" << false;
        QTest::newRow("FIFO in its place") << "fifo" << false;
        QTest::newRow("not a picture") << "text" << false;
        QTest::newRow("empty file") << "empty" << false;
    }
    void logoFile()
    {
        QFETCH(QString, installed);
        QFETCH(bool, used);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        // The same layout as an installed program: bin and share side by side under one prefix.
        // logoFile is given the bin folder and has to find the icon from there.
        const QString apps = prefix.path() + QLatin1String("/share/icons/hicolor/scalable/apps");
        const QString icon = apps + QLatin1String("/WiFi_logo_litle.png");
        QVERIFY(QDir().mkpath(prefix.path() + QLatin1String("/bin")));
        QVERIFY(QDir().mkpath(apps));
        const QString picture = prefix.filePath(QStringLiteral("logo.png"));
        QVERIFY(QFile::copy(QStringLiteral(":/pic/WiFi_logo_litle.png"), picture));
        if (installed == QLatin1String("picture")) {
            QVERIFY(QFile::copy(picture, icon));
        } else if (installed == QLatin1String("link")) {
            // The expected result is the path of the link itself, not of the picture it points to.
            QVERIFY(QFile::link(picture, icon));
        } else if (installed == QLatin1String("dangling")) {
            QVERIFY(QFile::link(prefix.filePath(QStringLiteral("gone.png")), icon));
        } else if (installed == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(icon));
        } else if (installed == QLatin1String("fifo")) {
            // Opening a FIFO for reading normally waits for a writer, and there is none here; a
            // choice that simply tried to open the icon would hang instead of moving on.
            QVERIFY(HostilePaths::fifo(icon, 0644));
        } else if (installed == QLatin1String("text") || installed == QLatin1String("empty")) {
            // The row "empty" opens the file and writes nothing, which leaves it with zero bytes.
            // The file is closed at the end of this block, so the text is on disk before logoFile
            // looks at it.
            QFile file(icon);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (installed == QLatin1String("text"))
                file.write("not a picture\n");
        }
        const QString chosen = AboutWindow::logoFile(prefix.path() + QLatin1String("/bin"));
        // The system's icon comes before the prefix, so where it is installed each row expects
        // that path and the `used` column has no effect.
        if (QFile::exists(QStringLiteral("/usr/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png")))
            QCOMPARE(chosen, QStringLiteral("/usr/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png"));
        else
            QCOMPARE(chosen, used ? icon : QStringLiteral(":/pic/WiFi_logo_litle.png"));
        // Whichever file was chosen, it must load as a picture of the logo's size.
        QCOMPARE(QImage(chosen).size(), QSize(64, 64));
    }

    void aboutWindow_data()
    {
        QTest::addColumn<QString>("catalogue");
        // An invalid QVariant means that no version is written at all, which is not the same as an
        // empty one; the label then shows 1.0.
        QTest::addColumn<QVariant>("storedVersion");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("pageText");
        // Without a catalogue the label keeps the source wording, including the blank after the
        // colon that the Russian translation lacks.
        QTest::newRow("no version stored") << QString() << QVariant() << 1 << "Version of programm: 1.0"
                                           << "free software";
        QTest::newRow("stamped version") << QString() << QVariant("1.1.1") << 1 << "Version of programm: 1.1.1"
                                         << "free software";
        QTest::newRow("Russian prefix has no blank") << "app_ru" << QVariant("1.1.1") << 3 << "Версия:1.1.1"
                                                     << "свободное програмное обеспечение";
        QTest::newRow("Chinese") << "app_zh" << QVariant("1.1.1") << 2 << "版本：1.1.1"
                                 << "自由软件";
    }
    void aboutWindow()
    {
        QFETCH(QString, catalogue);
        QFETCH(QVariant, storedVersion);
        QFETCH(int, language);
        QFETCH(QString, label);
        QFETCH(QString, pageText);
        // Removes the whole settings folder with its contents, so no version or language from an
        // earlier row or run reaches the window.
        QDir(Settings::programFolder).removeRecursively();
        {
            // The block ends the life of this store before the window is built.
            SettingsStore store;
            store.setValue(Settings::Key::Language, language);
            if (storedVersion.isValid())
                store.setValue(Settings::Key::Version, storedVersion);
        }
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            // The stored language and the installed catalogue are set separately: the first
            // decides which page is shown, the second the wording of the label. Each row has to
            // keep the two in step.
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            QCoreApplication::installTranslator(&translator);
        }
        // The translator must be installed by now, since the label is put together while the
        // window is built. It is taken out right afterwards; in the rows without a catalogue there
        // is nothing to take out.
        AboutWindow about;
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(about.objectName(), QStringLiteral("AboutWindow"));
        QCOMPARE(about.minimumSize(), QSize(570, 500));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("version"))->text(), label);
        auto *view = about.findChild<QTextBrowser *>(QStringLiteral("AboutView"));
        QVERIFY(view->toPlainText().contains(pageText));
        QCOMPARE(view->documentTitle(), QStringLiteral("About Aeriso"));
        // With both settings off the view follows no link by itself; a click merely sends its
        // anchorClicked signal.
        QVERIFY(!view->openLinks());
        QVERIFY(!view->openExternalLinks());
        // The page names the system's icon file; the view shows a logo even
        // where that file is not installed.
        QVERIFY(view->toHtml().contains(
            QStringLiteral("src=\"/usr/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png\"")));
        const QVariant logo = view->document()->resource(
            QTextDocument::ImageResource,
            QUrl(QStringLiteral("/usr/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png")));
        QCOMPARE(logo.value<QImage>().size(), QSize(64, 64));
    }
};

// QTEST_MAIN creates a QApplication when Qt Widgets is in use, and aboutWindow needs one to build
// its window; the guiless variant would not do.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
