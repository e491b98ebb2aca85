/*
 * Exercises the settings store against real files in temporary folders: the permissions it leaves,
 * how stored text converts, and how it behaves when the path is not a plain file of the user's
 * own. The tests of unsuitable files build the fixture first, start catching warnings, run one or
 * more stores on the same path, and then check that the fixture has not changed. What such a store
 * remembers, and the warnings waiting to be shown, belong to the process and not to one store
 * object. For this reason instances are opened and closed in a deliberate order, and init()
 * empties the waiting warnings before a test runs.
 */
#include "settings/Settings.h"
#include "support/HostilePaths.h"
#include "support/TestLog.h"
#include "support/WarningCatcher.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A user and group no test runs as.

// What a file system entry is, without following links: enough to see that
// nothing about it changed.
struct Snapshot {
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;
    uid_t owner = 0;
    QByteArray linkTarget;

    // Uses lstat, so a link is described itself and not its target, and a FIFO can be examined
    // without being opened.
    static Snapshot of(const QString &path)
    {
        Snapshot snapshot;
        struct stat info = {};
        const QByteArray native = QFile::encodeName(path);
        // A missing entry leaves the fields at zero and empty. Two snapshots of a missing path are
        // therefore equal, while an existing entry differs from them because its mode holds the
        // file type bits.
        if (::lstat(native.constData(), &info) != 0)
            return snapshot;
        snapshot.mode = info.st_mode;
        snapshot.inode = info.st_ino;
        snapshot.size = info.st_size;
        // Nanoseconds since the epoch: 10 s and 5 ns give 10000000005. The cast comes before the
        // multiplication so that the product is computed in 64 bits.
        snapshot.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        snapshot.owner = info.st_uid;
        // readlink adds no terminating zero, so the length it returns marks the end of the target.
        // A failure returns -1, which becomes an empty target.
        if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(native.constData(), target, sizeof target);
            snapshot.linkTarget = QByteArray(target, length > 0 ? int(length) : 0);
        }
        return snapshot;
    }
    // Access time is not compared, so reading a file does not make two snapshots differ. Whether a
    // store read the file has to be seen from the values it returns.
    bool operator==(const Snapshot &other) const
    {
        return mode == other.mode && inode == other.inode && size == other.size && modified == other.modified
            && owner == other.owner && linkTarget == other.linkTarget;
    }
};

// Hidden and System bring in dot files, FIFOs and broken links, so a lock or temporary file left
// beside the settings would show up. Sorting by name makes two listings comparable.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Second part of the refusal warning. It starts with a blank because it is appended to the
// sentence giving the reason, and it names the settings file even where that sentence names the
// folder. The tests compare the whole text, so a change of wording in the program has to be made
// here too.
QString refusalTail(const QString &path)
{
    return QStringLiteral(" The settings are neither read from nor saved to %1: the program runs with its default "
                          "settings, and changes last only until it closes.")
        .arg(path);
}

} // namespace

// Functions under "private slots" are run by Qt Test; those ending in _data supply the rows for
// the function of the same name, and the static helpers above them are not run as tests. Fixtures
// live in QTemporaryDir objects, which remove them when the test function returns.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    // The folder must already exist, because QFile does not create it. A failing QVERIFY marks the
    // test as failed but returns from this helper alone, so the caller goes on. The file is
    // flushed and closed when the function ends.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The marker text keeps a file that cannot be opened apart from one that is empty.
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // A settings file of `size` bytes: a valid INI text padded with comments,
    // so that a store that read it would find SSID=Outside.
    static void writeSettingsOfSize(const QString &path, qint64 size)
    {
        // These two lines take 18 bytes, so size must be at least 18.
        QByteArray content("[AP]\nSSID=Outside\n");
        const QByteArray comment = ";" + QByteArray(98, 'x') + "\n";
        // Each comment line is 100 bytes: a semicolon, 98 letters and a newline. For 1048576
        // bytes, 10485 of them fit after the 18 bytes, which makes 1048518.
        while (content.size() + comment.size() <= size)
            content += comment;
        // Newlines fill what is left, fewer than 100 bytes: 58 for exactly 1 MiB and 59 for one
        // byte more. Empty lines keep the text valid INI.
        content += QByteArray(size - content.size(), '\n');
        writeFile(path, content);
    }

private slots:
    // With a umask of 0 the system removes no permission bits at creation, so modes of 0600 and
    // 0700 can come from the store's own code alone.
    void firstWriteIsOwnerOnly()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        const mode_t oldMask = umask(0); // the most permissive umask a user could have
        {
            SettingsStore store(path);
            // Neither the folder nor the file exists yet; this first write creates both. The modes
            // are checked while the store is still open, since a check made after closing would
            // miss a file that had been wider for a moment.
            store.setValue(Settings::Key::Password, QStringLiteral("secret-pass"));
            // Already before the toolkit writes anything.
            QCOMPARE(TestLog::modeOf(path), 0600);
            QCOMPARE(TestLog::modeOf(home.path() + QStringLiteral("/.Aeriso")), 0700);
        }
        QCOMPARE(TestLog::modeOf(path), 0600);
        {
            // A rewrite replaces the file; the new one keeps the mode.
            SettingsStore store(path);
            store.setValue(Settings::Key::SSID, QStringLiteral("Home"));
        }
        // The umask belongs to the whole process, so it is put back for the tests that follow.
        umask(oldMask);
        QCOMPARE(TestLog::modeOf(path), 0600);
        QCOMPARE(SettingsStore(path).string(Settings::Key::Password), QStringLiteral("secret-pass"));
        QCOMPARE(SettingsStore(path).string(Settings::Key::SSID), QStringLiteral("Home"));
    }

    // The folder is missing at the start, so the three reads can give nothing but the defaults
    // passed in.
    void readingCreatesNothing()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        {
            SettingsStore store(path);
            QCOMPARE(store.string(Settings::Key::Iface, Settings::Default::Iface), QStringLiteral("wlan0"));
            QCOMPARE(store.integer(Settings::Key::IpTime, Settings::Default::IpTime), 2);
            QCOMPARE(store.boolean(Settings::Key::UseOpenDNS, Settings::Default::UseOpenDNS), true);
        }
        // Checked after the store is destroyed, so that a folder created while closing would be
        // noticed as well.
        QVERIFY(!QFile::exists(home.path() + QStringLiteral("/.Aeriso")));
    }

    // As a boolean, "0", "false" in either case and the empty text are false, and other text is
    // true. As an integer, text that is not a number gives 0. The value 9 comes back unchanged:
    // the store does not limit a number to the range its user expects, so the caller has to.
    void conversions_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asInt");
        QTest::newRow("checked box") << QByteArray("2") << true << 2;
        QTest::newRow("unchecked box") << QByteArray("0") << false << 0;
        QTest::newRow("true") << QByteArray("true") << true << 0;
        QTest::newRow("false") << QByteArray("false") << false << 0;
        QTest::newRow("FALSE") << QByteArray("FALSE") << false << 0;
        QTest::newRow("text") << QByteArray("abc") << true << 0;
        QTest::newRow("empty") << QByteArray("") << false << 0;
        QTest::newRow("out of range index") << QByteArray("9") << true << 9;
    }
    void conversions()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, asBool);
        QFETCH(int, asInt);
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        // The same text goes under two keys, so that one row tests both conversions.
        writeFile(path, "[AP]\nShowSSID=" + stored + "\n[DHCP]\nIP_time=" + stored + "\n");
        const SettingsStore store(path);
        // A present value is converted, never replaced by the default.
        QCOMPARE(store.boolean(Settings::Key::ShowSSID, !asBool), asBool);
        // For "abc" this gives 0 and not the default 2, because the key is present.
        QCOMPARE(store.integer(Settings::Key::IpTime, 2), asInt);
    }

    void missingKeysGiveTheSiteDefault()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        writeFile(path, "[AP]\nSSID=Cafe\n");
        const SettingsStore store(path);
        QCOMPARE(store.integer(Settings::Key::IpTime, Settings::Default::IpTime), 2);
        // The options window's is the network's last host, not its broadcast address.
        QCOMPARE(store.string(Settings::Key::IpClient2, Settings::Default::IpClient2Options),
                 QStringLiteral("192.168.112.254"));
        QCOMPARE(store.string(Settings::Key::IpClient2, Settings::Default::IpClient2Mask),
                 QStringLiteral("192.168.112.225"));
        QCOMPARE(store.string(Settings::Key::Version, Settings::Default::VersionAbout), QStringLiteral("1.0"));
        QCOMPARE(store.string(Settings::Key::SSID, Settings::Default::SSID), QStringLiteral("Cafe"));
    }

    void unparsableFileGivesDefaults()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        // The length is given explicitly because the first byte is zero; without it the content
        // would end there and the file would be empty.
        writeFile(path, QByteArray("\x00\x01\xff[[[=\n", 8));
        const SettingsStore store(path);
        QCOMPARE(store.integer(Settings::Key::UpdateTraffic, Settings::Default::UpdateTraffic), 1);
        QCOMPARE(store.string(Settings::Key::RootCommand, Settings::Default::RootCommand), QStringLiteral("gksu "));
    }

    // Each statement opens and closes a store of its own, so the texts must survive saving and not
    // just sit in one object. Trailing blanks, and characters such as the semicolon that mean
    // something in an INI file, would be lost without quoting.
    void textsKeepTheirBlanks()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        SettingsStore(path).setValue(Settings::Key::RootCommand, QStringLiteral("kdesudo "));
        SettingsStore(path).setValue(Settings::Key::SSID, QStringLiteral(" a;b=c # d "));
        QCOMPARE(SettingsStore(path).string(Settings::Key::RootCommand), QStringLiteral("kdesudo "));
        QCOMPARE(SettingsStore(path).string(Settings::Key::SSID), QStringLiteral(" a;b=c # d "));
    }

    // The blocked devices: a list of any length comes back as it was saved,
    // also from a file written by hand; the new access point keys read their
    // defaults when absent.
    void blockedListRoundTrip_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{"02:aa:00:00:00:07"};
        QTest::newRow("three") << QStringList{"02:aa:00:00:00:07", "0a:1b:2c:3d:4e:5f", "ff:ff:ff:ff:ff:fe"};
    }
    void blockedListRoundTrip()
    {
        QFETCH(QStringList, saved);
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        // These three reads come before the first write, while there is no file, and therefore
        // give the defaults.
        QCOMPARE(SettingsStore(path).stringList(Settings::Key::Blocked, Settings::Default::Blocked), QStringList());
        QCOMPARE(SettingsStore(path).boolean(Settings::Key::Isolate, Settings::Default::Isolate), false);
        QCOMPARE(SettingsStore(path).integer(Settings::Key::MaxClients, Settings::Default::MaxClients), 0);
        SettingsStore(path).setValue(Settings::Key::Blocked, saved);
        // An INI file writes a list of one entry like a plain text, so the "one" row checks that
        // it still comes back as a list. The "none" row checks that an empty list does not come
        // back as a list holding one empty text.
        QCOMPARE(SettingsStore(path).stringList(Settings::Key::Blocked), saved);
    }
    void blockedListByHand()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        // The blank after the comma is part of the hand-written form and must not end up in the
        // second address.
        writeFile(path, "[AP]\nBlocked=02:aa:00:00:00:07, 02:aa:00:00:00:08\nIsolate=true\nMaxClients=12\n");
        const SettingsStore store(path);
        QCOMPARE(store.stringList(Settings::Key::Blocked), (QStringList{"02:aa:00:00:00:07", "02:aa:00:00:00:08"}));
        QCOMPARE(store.boolean(Settings::Key::Isolate, false), true);
        QCOMPARE(store.integer(Settings::Key::MaxClients, 0), 12);
    }

    void writesAreSeenByOtherInstancesAndOnDisk()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Aeriso.conf");
        // Opened before the writer exists, so the value it returns below cannot have been loaded
        // when it was created.
        SettingsStore reader(path);
        {
            SettingsStore writer(path);
            writer.setValue(Settings::Key::Language, 3);
            // Read while the writer is still open: a change reaches other instances at once,
            // without waiting for the writer to close. The file itself is examined after that.
            QCOMPARE(reader.integer(Settings::Key::Language, 0), 3);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Language=3"));
    }

    // A separate instance does the clearing, so the keys it removes were saved by an earlier one.
    // SuCommand was stored as false, which is why contains() is asked: the value alone would not
    // tell a stored false from a missing key.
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
        QVERIFY(!store.contains(Settings::Key::SuCommand));
        QVERIFY(!store.contains(Settings::Key::IpTime));
        QCOMPARE(TestLog::modeOf(path), 0600);
    }

    // Qt Test calls this before each test function and each data row. Taking the warnings empties
    // the list, which the refusal tests need because they compare it with exactly one entry.
    void init()
    {
        Settings::takeWarnings(); // what earlier tests left
    }

    // Each fixture is a store the program must neither read nor write: it
    // keeps its values in memory, says so once, and leaves the fixture and
    // whatever it points to exactly as they were.
    void refusedStores_data()
    {
        // "kind" selects the fixture that refusedStores() builds. The %1 in "reason" is filled
        // with the folder's path if "reasonNamesFolder" is true, and with the file's path
        // otherwise.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("reasonNamesFolder");
        QTest::newRow("file links to a file outside")
            << QStringLiteral("file link") << QStringLiteral("%1 is a symbolic link.") << false;
        QTest::newRow("folder links to a folder outside")
            << QStringLiteral("folder link") << QStringLiteral("%1 is a symbolic link.") << true;
        QTest::newRow("file is a FIFO") << QStringLiteral("fifo") << QStringLiteral("%1 is not a regular file.")
                                        << false;
        QTest::newRow("file is a folder")
            << QStringLiteral("file folder") << QStringLiteral("%1 is not a regular file.") << false;
        QTest::newRow("folder is a file")
            << QStringLiteral("folder file") << QStringLiteral("%1 is not a folder.") << true;
        QTest::newRow("someone else's file")
            << QStringLiteral("foreign file") << QStringLiteral("%1 belongs to another user.") << false;
        QTest::newRow("someone else's folder")
            << QStringLiteral("foreign folder") << QStringLiteral("%1 belongs to another user.") << true;
        QTest::newRow("50 MB file") << QStringLiteral("huge") << QStringLiteral("%1 is larger than 1 MiB.") << false;
        QTest::newRow("one byte over 1 MiB")
            << QStringLiteral("just over") << QStringLiteral("%1 is larger than 1 MiB.") << false;
    }
    void refusedStores()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(bool, reasonNamesFolder);
        QTemporaryDir home;
        QTemporaryDir outside;
        const QString folder = home.filePath(QStringLiteral(".Aeriso"));
        const QString path = folder + QStringLiteral("/Aeriso.conf");
        // It has the same name as the settings file, so when the folder is a link, path leads
        // straight to it. A store that followed either link would read SSID=Outside.
        const QString victim = outside.filePath(QStringLiteral("Aeriso.conf"));
        writeFile(victim, "[AP]\nSSID=Outside\n");
        // In these two rows something else takes the folder's place, so the name has to stay free.
        if (kind != QLatin1String("folder link") && kind != QLatin1String("folder file"))
            QVERIFY(QDir().mkdir(folder));
        if (kind == QLatin1String("file link")) {
            QVERIFY(QFile::link(victim, path));
        } else if (kind == QLatin1String("folder link")) {
            QVERIFY(QFile::link(outside.path(), folder));
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(HostilePaths::fifo(path));
        } else if (kind == QLatin1String("file folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("folder file")) {
            writeFile(folder, "[AP]\nSSID=Outside\n");
        } else if (kind == QLatin1String("foreign file")) {
            writeFile(path, "[AP]\nSSID=Outside\n");
            // Changing a file's owner normally needs superuser rights, so without them this row is
            // skipped rather than failed.
            if (!HostilePaths::giveAway(path))
                QSKIP("this process cannot give a file to another user");
        } else if (kind == QLatin1String("foreign folder")) {
            writeFile(path, "[AP]\nSSID=Outside\n");
            if (!HostilePaths::giveAway(folder))
                QSKIP("this process cannot give a file to another user");
        } else if (kind == QLatin1String("huge")) {
            // Sparse: 50 MB that take no room.
            writeFile(path, "[AP]\nSSID=Outside\n");
            QVERIFY(HostilePaths::sparse(path, 50 * 1024 * 1024));
        } else if (kind == QLatin1String("just over")) {
            writeSettingsOfSize(path, 1024 * 1024 + 1);
        }
        // Taken before a store is opened. Creating or removing an entry changes the folder's
        // modification time, so even a temporary file that is gone again can show. If the folder
        // is a link, path resolves through it and the second snapshot covers the file outside.
        const Snapshot folderBefore = Snapshot::of(folder);
        const Snapshot fileBefore = Snapshot::of(path);
        // isDir() follows links, so in the "folder link" row these are the entries of the folder
        // outside.
        const QStringList folderEntries = QFileInfo(folder).isDir() ? entries(folder) : QStringList();
        // For a linked folder the first sentence names the folder, while the rest still names the
        // settings file.
        const QString expected = reason.arg(reasonNamesFolder ? folder : path) + refusalTail(path);

        // Must exist before the first store on this path, because the warning is issued once and
        // would otherwise be missed.
        const WarningCatcher catcher;
        {
            SettingsStore store(path);
            QVERIFY(!store.usesFile());
            // The default and not "Outside", which shows that the content was not used.
            QCOMPARE(store.string(Settings::Key::SSID, Settings::Default::SSID), QStringLiteral("MyWiFI_AP"));
            QVERIFY(!store.contains(Settings::Key::SSID));
            store.setValue(Settings::Key::SSID, QStringLiteral("InMemory"));
            store.setValue(Settings::Key::IpTime, 4);
            store.setValue(Settings::Key::UseOpenDNS, 0);
            // An explicit sync must leave the fixture alone too; the values stay in memory.
            store.sync();
        }
        {
            // Another instance, as the next operation of the program opens one.
            SettingsStore store(path);
            // The first instance is gone, so the value comes from memory that stores on the same
            // path share.
            QCOMPARE(store.string(Settings::Key::SSID), QStringLiteral("InMemory"));
            QCOMPARE(store.integer(Settings::Key::IpTime, 2), 4);
            QCOMPARE(store.boolean(Settings::Key::UseOpenDNS, true), false);
            // Removing a group takes its keys along: IpTime and UseOpenDNS go, while SSID, which
            // is in another group, stays.
            store.remove(QStringLiteral("DHCP"));
            QVERIFY(!store.contains(Settings::Key::IpTime));
            QVERIFY(!store.contains(Settings::Key::UseOpenDNS));
            QCOMPARE(store.string(Settings::Key::SSID), QStringLiteral("InMemory"));
            store.clear();
            QVERIFY(!store.contains(Settings::Key::SSID));
        }
        // Said once, on standard error and for the window.
        QCOMPARE(catcher.caught(), QStringList{expected});
        QCOMPARE(Settings::takeWarnings(), QStringList{expected});
        // Taking the warnings empties the list, so the window cannot show the same one twice.
        QCOMPARE(Settings::takeWarnings(), QStringList());

        QVERIFY(Snapshot::of(folder) == folderBefore);
        QVERIFY(Snapshot::of(path) == fileBefore);
        if (QFileInfo(folder).isDir())
            QCOMPARE(entries(folder), folderEntries);
        QCOMPARE(contentOf(victim), QByteArray("[AP]\nSSID=Outside\n"));
        QCOMPARE(entries(outside.path()), QStringList{QStringLiteral("Aeriso.conf")});
    }

    // The limit is inclusive: 1048576 bytes are accepted without a warning, while the "just over"
    // row of refusedStores() has 1048577 refused.
    void fileOfExactly1MiBIsRead()
    {
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("Aeriso.conf"));
        writeSettingsOfSize(path, 1024 * 1024);
        QCOMPARE(QFileInfo(path).size(), qint64(1024 * 1024));
        const WarningCatcher catcher;
        const SettingsStore store(path);
        QVERIFY(store.usesFile());
        QCOMPARE(store.string(Settings::Key::SSID), QStringLiteral("Outside"));
        QCOMPARE(catcher.caught(), QStringList());
    }

    // A store that was fine when the run began and turns into a link later is
    // refused from then on; the link's target is never written.
    void storeThatTurnsIntoALinkIsRefusedFromThen()
    {
        QTemporaryDir home;
        QTemporaryDir outside;
        const QString path = home.filePath(QStringLiteral("Aeriso.conf"));
        const QString victim = outside.filePath(QStringLiteral("victim"));
        writeFile(victim, "untouched\n");
        // Uses the path while it is still an ordinary file, so the refusal below has to come from
        // a new check and not from the first result.
        SettingsStore(path).setValue(Settings::Key::SSID, QStringLiteral("OnDisk"));
        QCOMPARE(SettingsStore(path).string(Settings::Key::SSID), QStringLiteral("OnDisk"));

        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(victim, path));
        const WarningCatcher catcher;
        {
            SettingsStore store(path);
            QVERIFY(!store.usesFile());
            // The value saved earlier is not carried over into memory: the store starts empty, and
            // the default passed here comes back instead of "OnDisk".
            QCOMPARE(store.string(Settings::Key::SSID, QStringLiteral("default")), QStringLiteral("default"));
            store.setValue(Settings::Key::SSID, QStringLiteral("Changed"));
        }
        // A further instance finds the changed value in memory, and opening it adds no second
        // warning.
        QCOMPARE(SettingsStore(path).string(Settings::Key::SSID), QStringLiteral("Changed"));
        QCOMPARE(catcher.caught().size(), 1);
        QCOMPARE(contentOf(victim), QByteArray("untouched\n"));
        // The link is still a link, so saving did not replace it with a new file either.
        QVERIFY(QFileInfo(path).isSymLink());
    }

    // An instance opened while the file was fine, that links before its
    // first write, writes to memory and not through the link.
    void linkAppearingBeforeTheFirstWrite()
    {
        QTemporaryDir home;
        QTemporaryDir outside;
        const QString path = home.filePath(QStringLiteral("Aeriso.conf"));
        const QString victim = outside.filePath(QStringLiteral("victim"));
        writeFile(victim, "untouched\n");
        writeFile(path, "[AP]\nSSID=Before\n");
        const WarningCatcher catcher;
        {
            SettingsStore store(path);
            QCOMPARE(store.string(Settings::Key::SSID), QStringLiteral("Before"));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link(victim, path));
            // The path is checked again at the moment of writing; relying on the check made at
            // opening would send this value through the link.
            store.setValue(Settings::Key::SSID, QStringLiteral("After"));
            QCOMPARE(store.string(Settings::Key::SSID), QStringLiteral("After"));
        }
        QCOMPARE(catcher.caught().size(), 1);
        QCOMPARE(contentOf(victim), QByteArray("untouched\n"));
    }

    void savingNarrowsAWiderFileAndFolder()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral(".Aeriso"));
        const QString path = folder + QStringLiteral("/Aeriso.conf");
        QVERIFY(QDir().mkdir(folder));
        writeFile(path, "[AP]\nSSID=Cafe\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        // With no umask in effect, the narrower modes expected below must be set by the store.
        const mode_t oldMask = umask(0);
        SettingsStore(path).setValue(Settings::Key::Password, QStringLiteral("secret-pass"));
        umask(oldMask);
        QCOMPARE(TestLog::modeOf(path), 0600);
        QCOMPARE(TestLog::modeOf(folder), 0700);
        // Narrowing and saving must keep what the file already held.
        QCOMPARE(SettingsStore(path).string(Settings::Key::SSID), QStringLiteral("Cafe"));
        QCOMPARE(SettingsStore(path).string(Settings::Key::Password), QStringLiteral("secret-pass"));
    }

    // What the toolkit writes today is what is written: the same bytes.
    void fileFormatIsTheToolkitsIni()
    {
        QTemporaryDir home;
        const QString ours = home.filePath(QStringLiteral("ours.conf"));
        const QString toolkits = home.filePath(QStringLiteral("toolkits.conf"));
        {
            SettingsStore store(ours);
            QSettings reference(toolkits, QSettings::IniFormat);
            // The values cover what the format treats specially: separators and outer blanks, a
            // boolean, numbers, and text with quotes and letters outside ASCII.
            const QList<QPair<QString, QVariant>> values = {
                {Settings::Key::SSID, QStringLiteral(" a;b=c # d, e ")},
                {Settings::Key::SuCommand, false},
                {Settings::Key::IpTime, 4},
                {Settings::Key::ShowSSID, 2},
                {Settings::Key::RootCommand, QStringLiteral("kdesudo ")},
                {Settings::Key::Password, QStringLiteral("пароль\"x\"")},
            };
            for (const auto &[key, value] : values) {
                store.setValue(key, value);
                reference.setValue(key, value);
            }
        }
        // Both objects were destroyed at the end of the block, so both files are fully written by
        // now.
        QCOMPARE(contentOf(ours), contentOf(toolkits));
    }

    // Modes are octal, and -1 means that the entry is not created and that modeOf() is expected to
    // give -1 for it. Permissions are taken away and not added: 0750 becomes 0700 and 0640 becomes
    // 0600, while 0500 and 0400 stay as they are.
    void tightenModes_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderAfter");
        QTest::addColumn<int>("fileAfter");
        QTest::newRow("0755 and 0644") << 0755 << 0644 << 0700 << 0600;
        QTest::newRow("0777 and 0666") << 0777 << 0666 << 0700 << 0600;
        QTest::newRow("0750 and 0640") << 0750 << 0640 << 0700 << 0600;
        QTest::newRow("already private") << 0700 << 0600 << 0700 << 0600;
        QTest::newRow("narrower stays") << 0500 << 0400 << 0500 << 0400;
        QTest::newRow("no file yet") << 0755 << -1 << 0700 << -1;
        QTest::newRow("no folder yet") << -1 << -1 << -1 << -1;
    }
    void tightenModes()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(int, folderAfter);
        QFETCH(int, fileAfter);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral(".Aeriso"));
        const QString path = folder + QStringLiteral("/Aeriso.conf");
        if (folderMode >= 0)
            QVERIFY(QDir().mkdir(folder));
        if (fileMode >= 0) {
            writeFile(path, "[AP]\nPassword=secret-pass\n");
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)) == 0);
        }
        // Set after the file is written, because an ordinary user cannot create a file in a folder
        // of mode 0500.
        if (folderMode >= 0)
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);

        const WarningCatcher catcher;
        // Filled beforehand, so the comparison below shows that success empties the text and does
        // not merely leave it alone.
        QString warning = QStringLiteral("<untouched>");
        QVERIFY(Settings::tightenModes(path, &warning));
        QCOMPARE(warning, QString());
        QCOMPARE(catcher.caught(), QStringList());
        QCOMPARE(TestLog::modeOf(folder), folderAfter);
        QCOMPARE(TestLog::modeOf(path), fileAfter);
        if (fileMode >= 0) {
            // Gives the owner write permission back after the 0500 row; without it an ordinary
            // user could not remove the file, and the temporary folder would remain.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
            QCOMPARE(contentOf(path), QByteArray("[AP]\nPassword=secret-pass\n"));
        }
    }

    // Links are never followed to narrow someone else's file; the store is
    // refused and that is said once, however often it is opened afterwards.
    void tightenModesLeavesLinksAlone_data()
    {
        QTest::addColumn<bool>("folderLinks");
        QTest::newRow("file links outside") << false;
        QTest::newRow("folder links outside") << true;
    }
    void tightenModesLeavesLinksAlone()
    {
        QFETCH(bool, folderLinks);
        QTemporaryDir home;
        QTemporaryDir outside;
        const QString folder = home.filePath(QStringLiteral(".Aeriso"));
        const QString path = folder + QStringLiteral("/Aeriso.conf");
        const QString victim = outside.filePath(QStringLiteral("Aeriso.conf"));
        writeFile(victim, "shared\n");
        // Both outside entries get wide modes explicitly, whatever the umask is, so that narrowing
        // through a link would be visible.
        QVERIFY(::chmod(QFile::encodeName(victim).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(outside.path()).constData(), 0755) == 0);
        if (folderLinks) {
            QVERIFY(QFile::link(outside.path(), folder));
        } else {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            QVERIFY(QFile::link(victim, path));
        }
        const QString expected =
            QStringLiteral("%1 is a symbolic link.").arg(folderLinks ? folder : path) + refusalTail(path);

        const WarningCatcher catcher;
        QString warning;
        // Returns false for a refused store and hands over the same text that is logged and kept
        // for the window.
        QVERIFY(!Settings::tightenModes(path, &warning));
        QCOMPARE(warning, expected);
        QCOMPARE(TestLog::modeOf(victim), 0644);
        QCOMPARE(TestLog::modeOf(outside.path()), 0755);
        if (!folderLinks) // the real folder of ours is narrowed all the same
            QCOMPARE(TestLog::modeOf(folder), 0700);
        // Opens the refused store again and writes to it; the two comparisons that follow still
        // expect a single warning.
        SettingsStore(path).setValue(Settings::Key::SSID, QStringLiteral("x"));
        QCOMPARE(catcher.caught(), QStringList{expected});
        QCOMPARE(Settings::takeWarnings(), QStringList{expected});
        QCOMPARE(contentOf(victim), QByteArray("shared\n"));
    }

    // Workers open stores on their own threads while the GUI thread writes:
    // a refused store's values in memory are shared safely.
    void refusedStoreAcrossThreads()
    {
        QTemporaryDir home;
        QTemporaryDir outside;
        const QString path = home.filePath(QStringLiteral("Aeriso.conf"));
        writeFile(outside.filePath(QStringLiteral("victim")), "untouched\n");
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("victim")), path));
        const WarningCatcher catcher;
        constexpr int threads = 4;
        constexpr int rounds = 300;
        QList<QThread *> workers;
        for (int t = 0; t < threads; ++t) {
            // The path and t are captured by value, because the thread outlives this pass of the
            // loop and t changes.
            workers.append(QThread::create([path, t] {
                for (int i = 0; i < rounds; ++i) {
                    SettingsStore store(path);
                    store.setValue(QStringLiteral("T%1/last").arg(t), i);
                    // Reads the key of the next worker, and the last one reads T0, so reads and
                    // writes overlap between threads. The result is not checked, as it depends on
                    // timing and may still be -1.
                    store.integer(QStringLiteral("T%1/last").arg((t + 1) % threads), -1);
                }
            }));
            workers.last()->start();
        }
        for (QThread *worker : std::as_const(workers)) {
            // The limit of 60 seconds turns a deadlock into a failed test. The thread object
            // belongs to the caller and is deleted once it has finished.
            QVERIFY(worker->wait(60000));
            delete worker;
        }
        const SettingsStore store(path);
        // Each key has a single writer, so its last value must be 299; another number would mean a
        // lost write.
        for (int t = 0; t < threads; ++t)
            QCOMPARE(store.integer(QStringLiteral("T%1/last").arg(t), -1), rounds - 1);
        // One warning, although 1201 stores were opened: 4 times 300 in the workers and one here.
        QCOMPARE(catcher.caught().size(), 1);
        QCOMPARE(contentOf(outside.filePath(QStringLiteral("victim"))), QByteArray("untouched\n"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
