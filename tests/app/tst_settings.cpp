/*
 * Runs the settings store against real files and checks the mode they get, how stored text turns
 * into a string, number or bool, and when the caller's fallback is given instead. Tests that touch
 * the disk make their own temporary folder, so none sees another's settings. Several write through
 * one store and read through a fresh one on the same path, so the values must outlive the instance
 * that set them.
 */
#include "../TestLog.h"
#include "app/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Must return void, because QVERIFY leaves by a plain return. A failed open is recorded as a
    // failure, but the calling test runs on. The file is closed, and so flushed, on return, before
    // a store reads it.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void firstWriteIsOwnerOnly()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        // With mask 0 the mode asked for reaches the disk unchanged: a plain 0666 would stay 0666,
        // where the common mask 022 would hide part of it as 0644. So 0600 below can only come
        // from the store.
        const mode_t oldMask = umask(0); // the most permissive umask a user could have
        {
            SettingsStore store(path);
            store.setValue(Settings::Key::Password, QStringLiteral("secret-pass"));
            // Already before the toolkit writes anything.
            QCOMPARE(TestLog::modeOf(path), 0600);
            QCOMPARE(TestLog::modeOf(home.path() + QStringLiteral("/.Aeriso")), 0700);
        }
        // The store has been destroyed by now, so this also covers whatever it wrote on its way
        // out.
        QCOMPARE(TestLog::modeOf(path), 0600);
        {
            // A rewrite replaces the file; the new one keeps the mode.
            SettingsStore store(path);
            store.setValue(Settings::Key::SSID, QStringLiteral("Home"));
        }
        // The mask belongs to the whole process, so it is put back for the tests that follow.
        umask(oldMask);
        QCOMPARE(TestLog::modeOf(path), 0600);
        // The second store set only the SSID; the password must have survived its rewrite.
        QCOMPARE(SettingsStore(path).string(Settings::Key::Password), QStringLiteral("secret-pass"));
        QCOMPARE(SettingsStore(path).string(Settings::Key::SSID), QStringLiteral("Home"));
    }

    void readingCreatesNothing()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        {
            SettingsStore store(path);
            // Each getter takes the fallback from its caller and returns it for an absent key,
            // without storing it.
            QCOMPARE(store.string(Settings::Key::Iface, Settings::Default::Iface), QStringLiteral("wlan0"));
            QCOMPARE(store.integer(Settings::Key::IpTime, Settings::Default::IpTime), 2);
            QCOMPARE(store.boolean(Settings::Key::UseOpenDNS, Settings::Default::UseOpenDNS), true);
        }
        QVERIFY(!QFile::exists(home.path() + QStringLiteral("/.Aeriso")));
    }

    // One stored text per row, read both ways. As a bool, only "0", an empty text and "false" in
    // either case are false; as an int, text that is no number gives 0, so "true" is true and 0.
    void conversions_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asInt");
        // 2 is the value of Qt::Checked, so a saved check state reads as true.
        QTest::newRow("checked box") << QByteArray("2") << true << 2;
        QTest::newRow("unchecked box") << QByteArray("0") << false << 0;
        QTest::newRow("true") << QByteArray("true") << true << 0;
        QTest::newRow("false") << QByteArray("false") << false << 0;
        QTest::newRow("FALSE") << QByteArray("FALSE") << false << 0;
        QTest::newRow("text") << QByteArray("abc") << true << 0;
        // The line becomes "ShowSSID=": the key is present, so its empty value is converted and
        // the fallback is not used.
        QTest::newRow("empty") << QByteArray("") << false << 0;
        // The store does no range check: 9 comes back as 9.
        QTest::newRow("out of range index") << QByteArray("9") << true << 9;
    }
    // The bool's fallback is the opposite of the expected result, so a row fails if the fallback
    // is returned. For the int, "abc" must give 0, not the fallback 2.
    void conversions()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, asBool);
        QFETCH(int, asInt);
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        writeFile(path, "[AP]\nShowSSID=" + stored + "\n[DHCP]\nIP_time=" + stored + "\n");
        const SettingsStore store(path);
        // A present value is converted, never replaced by the default.
        QCOMPARE(store.boolean(Settings::Key::ShowSSID, !asBool), asBool);
        QCOMPARE(store.integer(Settings::Key::IpTime, 2), asInt);
    }

    void missingKeysGiveTheSiteDefault()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        writeFile(path, "[AP]\nSSID=Cafe\n");
        const SettingsStore store(path);
        QCOMPARE(store.integer(Settings::Key::IpTime, Settings::Default::IpTime), 2);
        // The fallback belongs to the call, not to the key: the same absent key gives a different
        // address for each of the two constants.
        QCOMPARE(store.string(Settings::Key::IpClient2, Settings::Default::IpClient2Options),
                 QStringLiteral("192.168.112.255"));
        QCOMPARE(store.string(Settings::Key::IpClient2, Settings::Default::IpClient2Mask),
                 QStringLiteral("192.168.112.225"));
        QCOMPARE(store.string(Settings::Key::Version, Settings::Default::VersionAbout), QStringLiteral("1.0"));
        QCOMPARE(store.string(Settings::Key::SSID, Settings::Default::SSID), QStringLiteral("Cafe"));
    }

    void unparsableFileGivesDefaults()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        // The length is passed because the first byte is zero; without it the array would end
        // there and the file would be empty.
        writeFile(path, QByteArray("\x00\x01\xff[[[=\n", 8));
        const SettingsStore store(path);
        QCOMPARE(store.integer(Settings::Key::UpdateTraffic, Settings::Default::UpdateTraffic), 1);
        QCOMPARE(store.string(Settings::Key::RootCommand, Settings::Default::RootCommand), QStringLiteral("gksu "));
    }

    void textsKeepTheirBlanks()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        // Each temporary store is gone at the end of its statement, so the write, the second write
        // and the reads all use separate instances.
        SettingsStore(path).setValue(Settings::Key::RootCommand, QStringLiteral("kdesudo "));
        SettingsStore(path).setValue(Settings::Key::SSID, QStringLiteral(" a;b=c # d "));
        QCOMPARE(SettingsStore(path).string(Settings::Key::RootCommand), QStringLiteral("kdesudo "));
        QCOMPARE(SettingsStore(path).string(Settings::Key::SSID), QStringLiteral(" a;b=c # d "));
    }

    void writesAreSeenByOtherInstancesAndOnDisk()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        // Made before the writer and before the file exists, yet it must see the new value while
        // the writer is still alive.
        SettingsStore reader(path);
        {
            SettingsStore writer(path);
            writer.setValue(Settings::Key::Language, 3);
            QCOMPARE(reader.integer(Settings::Key::Language, 0), 3);
        }
        // Read as raw bytes, past the store, to show that the value has reached the disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Language=3"));
    }

    void clearRemovesEveryKey()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        {
            SettingsStore store(path);
            store.setValue(Settings::Key::SSID, QStringLiteral("MyWiFi_AP"));
            store.setValue(Settings::Key::SuCommand, false);
            store.setValue(Settings::Key::IpTime, 4);
        }
        {
            SettingsStore store(path);
            store.clear();
        }
        const SettingsStore store(path);
        QVERIFY(!store.contains(Settings::Key::SSID));
        // This key was stored as false, so only contains() can tell a removed key from one that is
        // still there.
        QVERIFY(!store.contains(Settings::Key::SuCommand));
        QVERIFY(!store.contains(Settings::Key::IpTime));
        QCOMPARE(TestLog::modeOf(path), 0600);
    }

    void defaultPassphraseFitsTheField()
    {
        const QString pass = Settings::Default::password();
        // Both ends count: 8 and 16 characters pass, 7 and 17 fail, and the actual length is
        // printed.
        QVERIFY2(pass.size() >= 8 && pass.size() <= 16, qPrintable(QString::number(pass.size())));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
