#include "app/Settings.h"
#include "app/StartUp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void catalogueChoice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("closedText");
        const QString en = QStringLiteral(":/translate/app_en.qm");
        const QString ru = QStringLiteral(":/translate/app_ru.qm");
        const QString zh = QStringLiteral(":/translate/app_zh.qm");
        const QString enClosed = QStringLiteral("Programm closed");
        const QString ruClosed = QStringLiteral("Программа завершила работу");
        const QString zhClosed = QStringLiteral("程序已关闭");
        QTest::newRow("auto, ru_RU finds app_ru") << 0 << "ru_RU" << "app_ru_RU" << ru << ruClosed;
        QTest::newRow("auto, en_US finds app_en") << 0 << "en_US" << "app_en_US" << en << enClosed;
        QTest::newRow("auto, zh_CN finds app_zh") << 0 << "zh_CN" << "app_zh_CN" << zh << zhClosed;
        QTest::newRow("auto, C locale finds none") << 0 << "C" << "app_C" << QString() << QString();
        QTest::newRow("auto, de_DE finds none") << 0 << "de_DE" << "app_de_DE" << QString() << QString();
        QTest::newRow("English whatever the locale") << 1 << "ru_RU" << "app_en" << en << enClosed;
        QTest::newRow("stored 2 keeps meaning Chinese") << 2 << "ru_RU" << "app_zh" << zh << zhClosed;
        QTest::newRow("Russian") << 3 << "en_US" << "app_ru" << ru << ruClosed;
        QTest::newRow("5 is Chinese") << 5 << "C" << "app_zh" << zh << zhClosed;
        QTest::newRow("-1 is Chinese") << -1 << "C" << "app_zh" << zh << zhClosed;
    }
    void catalogueChoice()
    {
        QFETCH(int, language);
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, loaded);
        QFETCH(QString, closedText);
        QCOMPARE(StartUp::catalogueName(language, locale), name);

        QTranslator translator;
        QCOMPARE(translator.load(name, QStringLiteral(":/translate/")), !loaded.isEmpty());
        QCOMPARE(translator.filePath(), loaded);
        if (!loaded.isEmpty())
            QCOMPARE(translator.translate("MainWindow", "Programm closed"), closedText);
    }

    void countLines_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("lines");
        QTest::newRow("nothing") << QByteArray() << 0;
        QTest::newRow("root") << QByteArray("uid=0(root) gid=0(root) groups=0(root)\n") << 1;
        QTest::newRow("no final line feed") << QByteArray("uid=0(root)") << 1;
        QTest::newRow("two lines") << QByteArray("a\nb\n") << 2;
    }
    void countLines()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, lines);
        QCOMPARE(StartUp::countLines(output), lines);
    }

    // The superuser test runs the real shell line against a stand-in `id`.
    void superuserTest_data()
    {
        QTest::addColumn<QByteArray>("idScript");
        QTest::addColumn<bool>("superuser");
        QTest::newRow("root") << QByteArray("echo 'uid=0(root) gid=0(root) groups=0(root)'") << true;
        QTest::newRow("effective root only") << QByteArray("echo 'uid=1000(ann) gid=1000(ann) euid=0(root)'") << true;
        QTest::newRow("ordinary user") << QByteArray("echo 'uid=1000(ann) gid=1000(ann) groups=1000(ann),27(sudo)'")
                                       << false;
        QTest::newRow("id fails") << QByteArray("echo 'id: cannot find name' >&2; exit 1") << false;
    }
    void superuserTest()
    {
        QFETCH(QByteArray, idScript);
        QFETCH(bool, superuser);
        QTemporaryDir bin;
        QFile id(bin.path() + QStringLiteral("/id"));
        QVERIFY(id.open(QIODevice::WriteOnly));
        id.write("#!/bin/sh\n" + idScript + "\n");
        id.close();
        QVERIFY(id.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const bool result = StartUp::runsAsSuperuser();
        qputenv("PATH", path);
        QCOMPARE(result, superuser);
    }

    void elevationCall_data()
    {
        QTest::addColumn<QString>("rootCommand");
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("default") << "gksu " << "/usr/bin/aeriso" << "gksu" << QStringList{"/usr/bin/aeriso"};
        QTest::newRow("path with blanks stays one argument")
            << "kdesudo " << "/opt/my apps/aeriso" << "kdesudo" << QStringList{"/opt/my apps/aeriso"};
        QTest::newRow("shell characters stay in the path")
            << "gksudo " << "/tmp/a;b $(x) 'c'/aeriso" << "gksudo" << QStringList{"/tmp/a;b $(x) 'c'/aeriso"};
        QTest::newRow("command with its own option")
            << "pkexec  --disable-internal-agent " << "/usr/bin/aeriso" << "pkexec"
            << QStringList{"--disable-internal-agent", "/usr/bin/aeriso"};
        QTest::newRow("no trailing blank") << "gksu" << "/usr/bin/aeriso" << "gksu" << QStringList{"/usr/bin/aeriso"};
    }
    void elevationCall()
    {
        QFETCH(QString, rootCommand);
        QFETCH(QString, programPath);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const StartUp::ElevationCall call = StartUp::elevationCall(rootCommand, programPath);
        QCOMPARE(call.program, program);
        QCOMPARE(call.arguments, arguments);
    }

    void staleHomeStore_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("stale name") << "MyWiFi_AP" << true;
        QTest::newRow("capital I is today's default") << "MyWiFI_AP" << false;
        QTest::newRow("lower case") << "mywifi_ap" << false;
        QTest::newRow("trailing blank") << "MyWiFi_AP " << false;
        QTest::newRow("own name") << "Cafe" << false;
    }
    void staleHomeStore()
    {
        QFETCH(QString, ssid);
        QFETCH(bool, cleared);
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        {
            SettingsStore store(path);
            store.setValue(Settings::Key::SSID, ssid);
            store.setValue(Settings::Key::RootCommand, QStringLiteral("kdesudo "));
            store.setValue(Settings::Key::FirstLoad, false);
        }
        {
            SettingsStore store(path);
            QCOMPARE(StartUp::clearStaleHomeStore(store), cleared);
        }
        const SettingsStore store(path);
        QCOMPARE(store.contains(Settings::Key::SSID), !cleared);
        QCOMPARE(store.contains(Settings::Key::RootCommand), !cleared);
        QCOMPARE(store.contains(Settings::Key::FirstLoad), !cleared);
    }

    void emptyStoreIsLeftAlone()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        SettingsStore store(path);
        QVERIFY(!StartUp::clearStaleHomeStore(store));
        store.sync();
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
