#include "app/Settings.h"
#include "resources/AboutWindow.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QResource>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>
#include <QXmlStreamReader>

class TestResources : public QObject
{
    Q_OBJECT

private:
    static QString readResource(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void bundleHoldsEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("pictureSize");
        const QStringList icons = {"application-exit", "applications-system", "configure", "dialog-close",
                                   "dialog-information", "dialog-ok-apply", "document-edit", "network-connect",
                                   "system-run", "system-shutdown"};
        for (const QString &icon : icons)
            QTest::newRow(qPrintable(icon)) << QStringLiteral(":/pic/icons/%1.png").arg(icon) << QSize(48, 48);
        QTest::newRow("logo") << ":/pic/WiFi_logo.png" << QSize(256, 256);
        QTest::newRow("small logo") << ":/pic/WiFi_logo_litle.png" << QSize(64, 64);
        for (const char *page : {"about_en_EN", "about_ru_RU", "about_zh_CN"})
            QTest::newRow(page) << QStringLiteral(":/about/%1.html").arg(QLatin1String(page)) << QSize();
        for (const char *name : {"app_en", "app_ru", "app_zh"}) {
            QTest::newRow(name) << QStringLiteral(":/translate/%1.qm").arg(QLatin1String(name)) << QSize();
            QTest::addRow("%s source", name) << QStringLiteral(":/translate/%1.ts").arg(QLatin1String(name))
                                             << QSize();
        }
    }
    void bundleHoldsEveryPath()
    {
        QFETCH(QString, path);
        QFETCH(QSize, pictureSize);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        if (pictureSize.isValid())
            QCOMPARE(QImage(path).size(), pictureSize);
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
                const QString text = xml.readElementText();
                ++messages;
                if (!type.isEmpty() || text.isEmpty())
                    problems.append(context + QLatin1String(": ") + source);
                else if (translator.translate(context.toUtf8().constData(), source.toUtf8().constData()) != text)
                    problems.append(QStringLiteral("not compiled: ") + context + QLatin1String(": ") + source);
            }
        }
        QVERIFY(!xml.hasError());
        QVERIFY(messages > 0);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void wording_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("ru version prefix") << "app_ru" << "AboutWindow" << "Version of programm: " << "Версия:";
        QTest::newRow("en version prefix") << "app_en" << "AboutWindow" << "Version of programm: " << "Version:";
        QTest::newRow("en About title") << "app_en" << "AboutWindow" << "О программе" << "About programm";
        QTest::newRow("ru loaded") << "app_ru" << "MainWindow" << "Programm loaded and ready"
                                   << "Программа запущена и готова к работе";
        QTest::newRow("ru closed") << "app_ru" << "MainWindow" << "Programm closed" << "Программа завершила работу";
        QTest::newRow("ru menu") << "app_ru" << "MainWindow" << "Настройка" << "Настройки";
        QTest::newRow("ru action") << "app_ru" << "MainWindow" << "Настройки" << "Настройка";
        QTest::newRow("zh closed") << "app_zh" << "MainWindow" << "Programm closed" << "程序已关闭";
    }
    void wording()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, text);
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), text);
    }

    void aboutPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("en") << ":/about/about_en_EN.html"
                            << "This <b>free software</b> which will help you to create easily program access "
                               "point of WiFi, using Hostapd and DNSMASQ.";
        QTest::newRow("ru") << ":/about/about_ru_RU.html"
                            << "Это <b>свободное програмное обеспечение</b>, которое поможет вам легко создать "
                               "програмную точку доступа WiFi, используя Hostapd и DNSMASQ.";
        QTest::newRow("zh") << ":/about/about_zh_CN.html" << "<b>自由软件</b>";
    }
    void aboutPages()
    {
        QFETCH(QString, path);
        QFETCH(QString, sentence);
        const QString page = readResource(path);
        QVERIFY(page.trimmed().startsWith(QStringLiteral("<!-- Страница About -->")));
        QVERIFY(page.contains(QStringLiteral("<title>About Aeriso</title>")));
        QVERIFY(page.contains(QStringLiteral("charset=utf-8"), Qt::CaseInsensitive));
        QVERIFY(page.contains(QStringLiteral("<h1>Aeriso</h1>")));
        QVERIFY(page.contains(QStringLiteral("src=\"/usr/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png\"")));
        QVERIFY(page.contains(sentence));
        QVERIFY(page.contains(QStringLiteral("<h2>")));
    }

    void aboutPageChoice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("page");
        const QString en = QStringLiteral(":/about/about_en_EN.html");
        const QString ru = QStringLiteral(":/about/about_ru_RU.html");
        const QString zh = QStringLiteral(":/about/about_zh_CN.html");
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
        QCOMPARE(AboutWindow::pagePath(language, locale), page);
    }

    void aboutWindow_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QVariant>("storedVersion");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("pageText");
        QTest::newRow("no version stored") << QString() << QVariant() << 1 << "Version of programm: 1.0"
                                           << "free software";
        QTest::newRow("stamped version") << QString() << QVariant("1.1.1") << 1 << "Version of programm: 1.1.1"
                                         << "free software";
        QTest::newRow("Russian prefix has no blank") << "app_ru" << QVariant("1.1.1") << 3 << "Версия:1.1.1"
                                                     << "свободное програмное обеспечение";
        QTest::newRow("Chinese") << "app_zh" << QVariant("1.1.1") << 2 << "版本：1.1.1" << "自由软件";
    }
    void aboutWindow()
    {
        QFETCH(QString, catalogue);
        QFETCH(QVariant, storedVersion);
        QFETCH(int, language);
        QFETCH(QString, label);
        QFETCH(QString, pageText);
        QDir(Settings::programFolder).removeRecursively();
        {
            SettingsStore store;
            store.setValue(Settings::Key::Language, language);
            if (storedVersion.isValid())
                store.setValue(Settings::Key::Version, storedVersion);
        }
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            QCoreApplication::installTranslator(&translator);
        }
        AboutWindow about;
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(about.objectName(), QStringLiteral("AboutWindow"));
        QCOMPARE(about.minimumSize(), QSize(570, 500));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("version"))->text(), label);
        auto *view = about.findChild<QTextBrowser *>(QStringLiteral("AboutView"));
        QVERIFY(view->toPlainText().contains(pageText));
        QCOMPARE(view->documentTitle(), QStringLiteral("About Aeriso"));
        QVERIFY(!view->openLinks());
        QVERIFY(!view->openExternalLinks());
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
