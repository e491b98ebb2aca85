// The settings store and the log on their real paths under /root, with
// hostile files in their places. Runs inside the host sandbox only.
#include "support/HostFixture.h"
#include "support/HostilePaths.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Fixed paths, because the probe opens its store and its log without being given a path. Tests
// prepare and inspect these places from outside the probe's process.
const QString programFolder = QStringLiteral("/root/.Aeriso");
const QString storePath = QStringLiteral("/root/.Aeriso/Aeriso.conf");
const QString logRoot = QStringLiteral("/root/.Aeriso/logs");
// Starts with a blank, as it follows directly on the reason from the data row. The result is
// compared as a whole line, so the wording must match exactly.
const QString refusedTail =
    QStringLiteral(" The settings are neither read from nor saved to /root/.Aeriso/Aeriso.conf: "
                   "the program runs with its default settings, and changes last only until "
                   "it closes.");

// finished is true only for a normal exit with code 0. A crash, a timeout and the code 2 that the
// probe returns for an unknown command all leave it false.
struct Probe {
    bool finished = false;
    QStringList out;
    QStringList err;
};

// One run of the probe: a fresh process, as a fresh start of the program.
Probe probe(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps the system's error texts in English, so that "No space left on device" can be compared
    // literally.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SETTINGS_PROBE), arguments);
    Probe result;
    // The exit status is looked at only if the process ended within 30 seconds; before that it
    // would mean nothing.
    result.finished =
        process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.finished)
        process.kill();
    // The final newline would otherwise add an empty entry to the list. A line such as "warning="
    // is kept, because it is not empty itself.
    result.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.err = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

// A mode of 0 marks a path that could not be examined. No file type test accepts it, so
// isCharDevice() answers false for a missing path.
struct stat lstatOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// Whether /dev is the sandbox's own: the last mount on /dev is a tmpfs. A
// settings file is pointed at a device only then.
bool devIsPrivate()
{
    const QStringList mounts =
        QString::fromUtf8(TestFiles::contentOf(QStringLiteral("/proc/self/mountinfo"))).split(QLatin1Char('\n'));
    QString devType;
    // There is no early exit, because a later mount on the same place covers the earlier one and
    // the last match must win.
    for (const QString &mount : mounts) {
        const QStringList fields = mount.split(QLatin1Char(' '));
        // The number of optional fields before the dash varies, so the file system type is found
        // relative to the dash. In "30 25 0:26 / /dev rw shared:2 - tmpfs tmpfs rw" the mount
        // point is field 4, the dash field 7 and the type field 8.
        const qsizetype dash = fields.indexOf(QStringLiteral("-"));
        if (fields.size() > 4 && fields[4] == QLatin1String("/dev") && dash > 0 && dash + 1 < fields.size())
            devType = fields[dash + 1];
    }
    return devType == QLatin1String("tmpfs");
}

bool isCharDevice(const QString &path, unsigned major, unsigned minor)
{
    const struct stat info = lstatOf(path);
    return S_ISCHR(info.st_mode) && ::major(info.st_rdev) == major && ::minor(info.st_rdev) == minor;
}

// The month has two digits but the day has no leading zero: the fifth of March ends in "03.5", the
// fifteenth in "03.15".
QString todaysLogFile()
{
    return logRoot + QLatin1Char('/') + QDate::currentDate().toString(QStringLiteral("yyyy.MM.d"))
         + QStringLiteral("/log.txt");
}

} // namespace

class TestSettingsHost : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Unmounting comes first, since rm cannot remove a folder that is still a mount point. The
        // semicolon lets rm run even when nothing was mounted, and rm -f does not mind missing
        // paths.
        QVERIFY(HostFixture::sh(QStringLiteral("umount -q /root/.Aeriso/logs 2>/dev/null; rm -rf /root/.Aeriso "
                                               "/etc/aeriso-outside /var/lib/aeriso-outside")));
    }
    // The same wipe after each test, so the last one leaves no mount, link or outside file behind.
    void cleanup() { init(); }

    void refusedStores_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file links to a file in /etc")
            << QStringLiteral("file link") << QStringLiteral("/root/.Aeriso/Aeriso.conf is a symbolic link.");
        QTest::newRow("folder links to a folder in /var")
            << QStringLiteral("folder link") << QStringLiteral("/root/.Aeriso is a symbolic link.");
        // The expected reason is the link and not the device: the path is judged before anything
        // is read. Reading /dev/zero to its end would never finish.
        QTest::newRow("file links to /dev/zero")
            << QStringLiteral("zero") << QStringLiteral("/root/.Aeriso/Aeriso.conf is a symbolic link.");
        QTest::newRow("file is a FIFO") << QStringLiteral("fifo")
                                        << QStringLiteral("/root/.Aeriso/Aeriso.conf is not a regular file.");
        QTest::newRow("50 MB file") << QStringLiteral("huge")
                                    << QStringLiteral("/root/.Aeriso/Aeriso.conf is larger than 1 MiB.");
    }
    void refusedStores()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString outsideFile = QStringLiteral("/etc/aeriso-outside");
        const QString outsideFolder = QStringLiteral("/var/lib/aeriso-outside");
        QVERIFY(HostFixture::writeFile(outsideFile, "[AP]\nSSID=Outside\n"));
        QVERIFY(QDir().mkpath(outsideFolder));
        QVERIFY(HostFixture::writeFile(outsideFolder + QStringLiteral("/Aeriso.conf"), "[AP]\nSSID=Outside\n"));
        if (kind == QLatin1String("folder link")) {
            QVERIFY(QFile::link(outsideFolder, programFolder));
        } else {
            QVERIFY(QDir().mkdir(programFolder));
            if (kind == QLatin1String("file link")) {
                QVERIFY(QFile::link(outsideFile, storePath));
            } else if (kind == QLatin1String("zero")) {
                // Checked before the link is made, because the probe could damage the host's own
                // device if it wrote through the link.
                QVERIFY2(devIsPrivate(), "/dev is the host's: no settings file is pointed at a device there");
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), storePath));
            } else if (kind == QLatin1String("fifo")) {
                QVERIFY(HostilePaths::fifo(storePath));
            } else if (kind == QLatin1String("huge")) {
                QVERIFY(HostFixture::writeFile(storePath, "[AP]\nSSID=Outside\n"));
                QVERIFY(HostilePaths::sparse(storePath, 50 * 1024 * 1024));
            }
        }
        // With a linked folder this path leads through the link, so the values describe the file
        // outside.
        const struct stat before = lstatOf(storePath);

        const Probe run = probe({QStringLiteral("store")});
        QVERIFY2(run.finished, qPrintable(run.err.join(QLatin1Char('\n'))));
        const QString expected = reason + refusedTail;
        // The probe first reads the default, reports that no file is in use, and sets a value. Its
        // second store finds that value in memory, and the pending warning is printed last.
        QCOMPARE(run.out, (QStringList{QStringLiteral("read=MyWiFI_AP"), QStringLiteral("usesFile=0"),
                                       QStringLiteral("after=InMemory"), QStringLiteral("shown=") + expected}));
        // Said once on standard error.
        QCOMPARE(run.err.filter(QStringLiteral("The settings are neither read")), QStringList{expected});

        const struct stat after = lstatOf(storePath);
        QCOMPARE(after.st_mode, before.st_mode);
        // An unchanged inode rules out that the entry was replaced by a new one of the same type
        // and size.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(TestFiles::contentOf(outsideFile), QByteArray("[AP]\nSSID=Outside\n"));
        QCOMPARE(TestFiles::contentOf(outsideFolder + QStringLiteral("/Aeriso.conf")),
                 QByteArray("[AP]\nSSID=Outside\n"));
        QCOMPARE(QDir(outsideFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Aeriso.conf")});
        // The probe may write to /dev, where a save by renaming could put an ordinary file in the
        // device's place. The check runs for all rows, whichever fixture was used.
        QVERIFY(isCharDevice(QStringLiteral("/dev/zero"), 1, 5));
    }

    void tightenModesOnTheProgramFolder()
    {
        QVERIFY(QDir().mkdir(programFolder));
        QVERIFY(HostFixture::writeFile(storePath, "[AP]\nPassword=secret-pass\n"));
        QVERIFY(::chmod(QFile::encodeName(storePath).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(programFolder).constData(), 0755) == 0);

        const Probe run = probe({QStringLiteral("tighten")});
        QVERIFY(run.finished);
        // An exact comparison: a "shown=" line would mean that a warning was still pending after a
        // successful run.
        QCOMPARE(run.out, (QStringList{QStringLiteral("tightened=1"), QStringLiteral("warning=")}));
        QCOMPARE(run.err, QStringList());
        QCOMPARE(TestLog::modeOf(programFolder), 0700);
        QCOMPARE(TestLog::modeOf(storePath), 0600);
        QCOMPARE(TestFiles::contentOf(storePath), QByteArray("[AP]\nPassword=secret-pass\n"));
    }

    // A real full disk: a small file system of its own on the log root.
    void logOnAFullDisk()
    {
        QVERIFY(QDir().mkpath(logRoot));
        // mkpath() also created this parent folder, with a mode that depends on the umask.
        QVERIFY(::chmod(QFile::encodeName(programFolder).constData(), 0700) == 0);
        // The small size lets the disk fill at once, and mounting it on the log root keeps the
        // shortage away from everything else.
        if (!HostFixture::sh(QStringLiteral("mount -t tmpfs -o size=16k,mode=0700 aeriso-test /root/.Aeriso/logs")))
            QSKIP("no tmpfs can be mounted here");
        const QString file = todaysLogFile();
        const QString filler = logRoot + QStringLiteral("/filler");
        // Created while there is still room, so that the probe fails on writing the log and not on
        // making its folder.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // Fill it up to the last byte.
        QVERIFY(!HostFixture::sh(QStringLiteral("cat /dev/zero > '%1' 2>/dev/null").arg(filler)));

        const Probe run = probe({QStringLiteral("log"), QStringLiteral("first"), QStringLiteral("second")});
        QVERIFY(run.finished);
        const QString expected =
            QStringLiteral("The event log could not be written to %1: No space left on device.").arg(file);
        // Both appends report failure, but the two share a process and so the warning appears
        // once.
        QCOMPARE(run.out, (QStringList{QStringLiteral("first=0"), QStringLiteral("second=0"),
                                       QStringLiteral("shown=") + expected}));
        QCOMPARE(run.err, QStringList{expected});

        // Room again: the log goes on.
        QVERIFY(QFile::remove(filler));
        const Probe later = probe({QStringLiteral("log"), QStringLiteral("third")});
        QCOMPARE(later.out, QStringList{QStringLiteral("third=1")});
        // Only the new text is there, so the failed appends left no partial line behind.
        QCOMPARE(TestFiles::contentOf(file), QByteArray("third\n"));
    }

    void logFileLinkedToDevFull()
    {
        QVERIFY2(devIsPrivate(), "/dev is the host's: no log file is pointed at a device there");
        const QString file = todaysLogFile();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // Writing to /dev/full fails with "No space left on device". The message expected below
        // names the link instead, which shows that the log was refused before a write was tried.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), file));

        const Probe run = probe({QStringLiteral("log"), QStringLiteral("lost")});
        QVERIFY(run.finished);
        const QString expected = file + QStringLiteral(" is a symbolic link. Events are not written to the log.");
        QCOMPARE(run.out, (QStringList{QStringLiteral("lost=0"), QStringLiteral("shown=") + expected}));
        QCOMPARE(run.err, QStringList{expected});
        // The link must still be there: replacing it with a regular file would also have kept the
        // device intact.
        QVERIFY(QFileInfo(file).isSymLink());
        QVERIFY(isCharDevice(QStringLiteral("/dev/full"), 1, 7));
    }
};

QTEST_GUILESS_MAIN(TestSettingsHost)
#include "tst_settings_host.moc"
