#include "support/BoxWatcher.h"
#include "support/HostFixture.h"
#include "support/HostilePaths.h"
#include "support/SandboxRecord.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"
#include "support/Watchdog.h"

#include "gui/MainWindow.h"
#include "monitor/HostAdjust.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes the enum known to the meta-type system, so that it can be the type of a test data column;
// readHostFile_data() has one.
Q_DECLARE_METATYPE(HostAdjust::Read)

namespace {

const QString lsbRelease = QStringLiteral("/etc/lsb-release");
const QString nmFolder = QStringLiteral("/etc/NetworkManager");
const QString nmConfig = QStringLiteral("/etc/NetworkManager/NetworkManager.conf");
const QString initFolder = QStringLiteral("/etc/init.d");
const QString hostapdScript = QStringLiteral("/etc/init.d/hostapd");
const QString scratch = QStringLiteral("/run/aeriso-hostchecks");
// What the test's stand-ins for the service scripts and chmod were called
// with, one line per call, in order.
const QString calls = QStringLiteral("/run/aeriso-hostchecks-calls.log");

// The codename line is followed by another line and so ends with a line break. That matters:
// noQuestion_data() has a row where the same line ends the file without a break, and there no
// question is expected.
const QByteArray preciseRelease = "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=12.04\nDISTRIB_CODENAME=precise\n"
                                  "DISTRIB_DESCRIPTION=\"Ubuntu 12.04.5 LTS\"\n";
// One active dns=dnsmasq line between other settings, so that a comparison of the whole file also
// shows damage to the lines around it.
const QByteArray nmWithDnsmasq = "[main]\nplugins=ifupdown,keyfile\ndns=dnsmasq\n\n[ifupdown]\nmanaged=false\n";

// Head and tail stand around the DAEMON_CONF line. scriptEmpty and scriptNamed differ in that line
// alone, so comparing a mended script with scriptNamed proves that the rest was copied unchanged.
const QByteArray scriptHead = "#!/bin/sh\n### BEGIN INIT INFO\n# Provides: hostapd\n### END INIT INFO\n"
                              "DAEMON_SBIN=/usr/sbin/hostapd\nDAEMON_DEFS=/etc/default/hostapd\n";
const QByteArray scriptTail = "DAEMON_OPTS=\nPIDFILE=/run/hostapd.pid\n[ -x \"$DAEMON_SBIN\" ] || exit 0\n";
const QByteArray scriptNamed = scriptHead + "DAEMON_CONF=/etc/hostapd/hostapd.conf\n" + scriptTail;
const QByteArray scriptEmpty = scriptHead + "DAEMON_CONF=\n" + scriptTail;

const QString questionText = QStringLiteral("DNSMAQS уже используется");
const QString questionInformative =
    QStringLiteral("1. Внимание! Похоже, что DNSMASQ уже используется в вашей системе, как локальный DNS. \n"
                   "Для корректной работы программы необходимо отключить локальный DNS. \n"
                   "Перед тем, как продолжить, пожалуйста, закройте все соединения с Интернет. \nПродолжить?");

// The log ends with a line break; skipping empty parts drops the empty piece after it, and makes
// an emptied log an empty list instead of a list with one empty string.
QStringList recordedCalls()
{
    return QString::fromUtf8(TestFiles::contentOf(calls)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Uses lstat, so a symbolic link is described itself and not its target. When the call fails
// st_mode is 0, which no existing file has, because the type bits are part of it; equal zero modes
// before and after a start therefore mean that the path was missing both times.
struct stat statOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// Drops the file type bits and keeps the permission, set-id and sticky bits, so the result
// compares directly with an octal mode such as 0755.
int modeOf(const QString &path)
{
    return int(statOf(path).st_mode & 07777);
}

QString ownerOf(const QString &path)
{
    const struct stat info = statOf(path);
    return QStringLiteral("%1:%2").arg(info.st_uid).arg(info.st_gid);
}

// Reports whether a file was opened since the watch began (inotify IN_OPEN):
// reading it in any way opens it first.
class OpenWatch final
{
public:
    // The path must exist, since inotify cannot watch a missing one, and the fixture must be
    // finished before the watch begins, or writing it would count as an open. IN_NONBLOCK keeps
    // opened() from waiting when nothing has happened.
    explicit OpenWatch(const QString &path)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        m_valid = m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }
    // Closing the inotify descriptor also drops its watch.
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would share the descriptor, and both destructors would close it.
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool valid() const { return m_valid; }
    // With no event queued the non-blocking read fails at once, which gives false. Reading takes
    // events off the queue, so a second call tells only of what came after the first; the tests
    // ask once per watch.
    bool opened() const
    {
        char events[4096];
        return ::read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd;
    bool m_valid = false;
};

// What can stand at a path. The data functions pass these values as int, since this enum is not
// declared as a meta-type, and the tests cast them back.
enum class Kind { Missing, Regular, Fifo, Folder, TooLarge, LinkToZero, LinkToRegular };

// Puts `kind` at `path`; `content` is the regular file's (or, for TooLarge,
// its first bytes).
bool place(const QString &path, Kind kind, const QByteArray &content = QByteArray())
{
    // Clears whatever an earlier row left, be it a folder, FIFO or link; rm takes a link away
    // without touching its target. The path stands in single quotes in the shell command, so it
    // must not contain one itself.
    if (!HostFixture::sh(QStringLiteral("rm -rf '%1'").arg(path)))
        return false;
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Kind::Missing:
        return true;
    case Kind::Regular:
        return HostFixture::writeFile(path, content);
    case Kind::Fifo:
        return HostilePaths::fifo(path, 0644);
    case Kind::Folder:
        return QDir().mkpath(path);
    case Kind::TooLarge:
        // The size passes the bound by the content's length plus one: "dns=dnsmasq\n" gives 12 +
        // maxFileBytes + 1 bytes. The telling line comes first, so a reader that cut the file at
        // the bound instead of refusing it would still find the line and fail the test.
        return HostFixture::writeFile(path, content + QByteArray(HostAdjust::maxFileBytes, '#') + "\n");
    case Kind::LinkToZero:
        return ::symlink("/dev/zero", native.constData()) == 0;
    // The target lies in the scratch folder and not beside the link, so it does not turn up when a
    // test lists the link's own folder.
    case Kind::LinkToRegular: {
        const QString target = scratch + QStringLiteral("/link-target");
        return HostFixture::writeFile(target, content) && QFile::link(target, path);
    }
    }
    return false;
}

} // namespace

// The host adjustments of the main window's start, on fixture files in the
// sandbox's own /etc, with the window built as start-up builds it.
class TestHostChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        const QString realChmod = QStandardPaths::findExecutable(QStringLiteral("chmod"));
        QVERIFY(!realChmod.isEmpty());
        QVERIFY(QDir().mkpath(scratch + QStringLiteral("/bin")));
        QVERIFY(QDir().mkpath(initFolder));
        // Stand-ins that record their call, with what they see of the host
        // at that moment: the service scripts count NetworkManager's active
        // dnsmasq lines, chmod gives its target's mode and owner before it
        // changes them (so the mode the rewrite left is seen), then works.
        const QString service = QStringLiteral("#!/bin/sh\n"
                                               "n=$(grep -c '^dns=dnsmasq' %1 2>/dev/null)\n"
                                               "echo \"$0 $* (dns=dnsmasq lines: ${n:-none})\" >> %2\n")
                                    .arg(nmConfig, calls);
        // Both names get the same script; $0 in the logged line tells them apart. grep -c prints 0
        // when no line matches but nothing when the file is missing, and the script shows that
        // second case as "none".
        for (const QString &name : {QStringLiteral("dnsmasq"), QStringLiteral("network-manager")}) {
            const QString path = initFolder + QLatin1Char('/') + name;
            QVERIFY(HostFixture::writeFile(path, service.toUtf8()));
            QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner));
        }
        const QString chmod = scratch + QStringLiteral("/bin/chmod");
        // The empty loop over the arguments leaves the last one, the file, in "target", whatever
        // options come before it. Mode and owner are logged first, then exec hands the same
        // arguments to the real chmod by its full path, so the change still takes place and its
        // status is the caller's.
        QVERIFY(HostFixture::writeFile(chmod, QStringLiteral(
                                                  "#!/bin/sh\n"
                                                  "for target; do :; done\n"
                                                  "echo \"chmod $* (was $(stat -c '%a %u:%g' \"$target\"))\" >> %1\n"
                                                  "exec %2 \"$@\"\n")
                                                  .arg(calls, realChmod)
                                                  .toUtf8()));
        QVERIFY(::chmod(QFile::encodeName(chmod).constData(), 0755) == 0);
        qputenv("PATH", QFile::encodeName(scratch + QStringLiteral("/bin:")) + qgetenv("PATH"));
    }

    void init()
    {
        // Cleared first, so that the FirstLoad value set next goes into a fresh start and is not
        // removed with the old contents.
        QDir(Settings::programFolder).removeRecursively();
        // Not the very first start, which writes the daemons' files as well.
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
        SandboxRecord::reset();
        QVERIFY(HostFixture::writeFile(calls, QByteArray()));
        // From here on the host is laid out so that a start has nothing to do: no release file, no
        // NetworkManager folder and a hostapd script that already names its configuration. A test
        // then changes just the files it is about.
        QVERIFY(place(lsbRelease, Kind::Missing));
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf '%1'").arg(nmFolder)));
        QVERIFY(place(hostapdScript, Kind::Regular, scriptNamed));
        QVERIFY(::chmod(QFile::encodeName(hostapdScript).constData(), 0755) == 0);
    }

    void readHostFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<HostAdjust::Read>("status");
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("regular") << int(Kind::Regular) << QByteArray("a\nb") << HostAdjust::Read::Ok
                                 << QByteArray("a\nb");
        QTest::newRow("empty") << int(Kind::Regular) << QByteArray() << HostAdjust::Read::Ok << QByteArray();
        // The bound is inclusive: maxFileBytes bytes are read whole, one byte more is refused, and
        // the caller gets no bytes at all instead of a shortened text.
        const QByteArray full(HostAdjust::maxFileBytes, 'x');
        QTest::newRow("exactly the bound") << int(Kind::Regular) << full << HostAdjust::Read::Ok << full;
        QTest::newRow("one byte past the bound")
            << int(Kind::Regular) << full + 'x' << HostAdjust::Read::TooLarge << QByteArray();
        QTest::newRow("missing") << int(Kind::Missing) << QByteArray() << HostAdjust::Read::CannotOpen << QByteArray();
        // A plain blocking open of a FIFO for reading waits until a writer comes, so this row
        // would hang with a reader that does not guard against it.
        QTest::newRow("FIFO without a writer")
            << int(Kind::Fifo) << QByteArray() << HostAdjust::Read::NotRegular << QByteArray();
        QTest::newRow("folder") << int(Kind::Folder) << QByteArray() << HostAdjust::Read::NotRegular << QByteArray();
        // The two link rows belong together: a link is followed and judged by its target, so a
        // device behind it is refused while a regular file is read.
        QTest::newRow("link to /dev/zero")
            << int(Kind::LinkToZero) << QByteArray() << HostAdjust::Read::NotRegular << QByteArray();
        QTest::newRow("link to a regular file")
            << int(Kind::LinkToRegular) << QByteArray("x=1\n") << HostAdjust::Read::Ok << QByteArray("x=1\n");
    }
    void readHostFile()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, content);
        QFETCH(HostAdjust::Read, status);
        QFETCH(QByteArray, read);
        const QString path = scratch + QStringLiteral("/file");
        QVERIFY(place(path, Kind(kind), content));
        // Starts out filled, so the rows that expect empty bytes prove that readHostFile() clears
        // the buffer on failure too, and does not merely leave it alone.
        QByteArray got = "left over";
        const Watchdog watchdog("reading a host file");
        QCOMPARE(HostAdjust::readHostFile(path, &got), status);
        QCOMPARE(got, read);
    }

    // On the affected release with NetworkManager's own dnsmasq the user is
    // asked; OK switches that dnsmasq off in the configuration, in place
    // and keeping the file's owner, and restarts NetworkManager.
    void dnsmasqQuestionAccepted()
    {
        QVERIFY(place(lsbRelease, Kind::Regular, preciseRelease));
        QVERIFY(QDir().mkpath(nmFolder));
        QVERIFY(place(nmConfig, Kind::Regular, nmWithDnsmasq));
        // An owner and a mode unlike those of a file newly made by the test, so a replacement that
        // forgot to copy either one is noticed.
        QVERIFY(HostilePaths::giveAway(nmConfig, 1234, 5678));
        QCOMPARE(::chmod(QFile::encodeName(nmConfig).constData(), 0640), 0);
        // Begun after the fixture is complete, so the writing, chown and chmod above cannot be
        // taken for the window's own reading.
        const OpenWatch watch(nmConfig);
        QVERIFY(watch.valid());

        // Must be in place before the window is built: the question comes up inside the
        // constructor, which does not return until it is answered.
        BoxWatcher boxes({QMessageBox::Ok});
        auto window = std::make_unique<ProgramWindow>();
        QVERIFY(!window->refusedToRun());
        QVERIFY(watch.opened());

        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes.seen[0].text, questionText);
        QCOMPARE(boxes.seen[0].informative, questionInformative);
        QCOMPARE(boxes.seen[0].buttons, (QStringList{"OK", "Cancel"}));
        // Cancel as default means that pressing Enter without reading changes nothing on the host.
        QCOMPARE(boxes.seen[0].defaultButton, QStringLiteral("Cancel"));

        // The line is commented out and not deleted: a single "#" is added and all other bytes
        // stay.
        QCOMPARE(TestFiles::contentOf(nmConfig),
                 QByteArray("[main]\nplugins=ifupdown,keyfile\n#dns=dnsmasq\n\n[ifupdown]\nmanaged=false\n"));
        // The counts in the calls below prove the order of steps: dnsmasq is stopped while its
        // line is still active (1), and NetworkManager restarts after the line has been commented
        // out (0), since a restart before the rewrite would bring dnsmasq back.
        QCOMPARE(ownerOf(nmConfig), QStringLiteral("1234:5678"));
        // The rewrite kept the mode (0640); the chmod line that follows it sets 0755.
        QCOMPARE(recordedCalls(), (QStringList{"/etc/init.d/dnsmasq stop (dns=dnsmasq lines: 1)",
                                               "chmod 755 /etc/NetworkManager/NetworkManager.conf (was 640 1234:5678)",
                                               "/etc/init.d/network-manager restart (dns=dnsmasq lines: 0)"}));
        QCOMPARE(modeOf(nmConfig), 0755);
        // Replaced in place: nothing beside it, no ".new" file left.
        QCOMPARE(QDir(nmFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"NetworkManager.conf"});
        QCOMPARE(TestLog::todaysLinesWithoutTime().mid(0, 2),
                 (QStringList{"Programm|DNS is disable succesfully|1", "Aeriso|Programm loaded and ready|0"}));
        // Checked while the window still lives, because closing it may run commands of its own.
        QVERIFY(SandboxRecord::lines().isEmpty());
        // Destroyed before the log is emptied, so that nothing its closing does is counted for the
        // second start.
        window.reset();

        // Switched off, the next start has nothing to ask.
        QVERIFY(HostFixture::writeFile(calls, QByteArray()));
        BoxWatcher later;
        // The release file still says precise, so it is the commented-out line alone that keeps
        // the question away this time.
        ProgramWindow again;
        QVERIFY(!again.refusedToRun());
        QCOMPARE(later.seen.size(), 0);
        QCOMPARE(recordedCalls(), QStringList());
    }

    // Any answer but OK: the critical message, and the program may not run.
    // Nothing is changed and the rest of the start is not done, hostapd's
    // script (which would need an edit) included. The question comes back
    // at the next start.
    void dnsmasqQuestionRefused_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("Cancel") << QMessageBox::Cancel;
        // No such button: the box is closed without one.
        QTest::newRow("closed") << QMessageBox::Close;
    }
    void dnsmasqQuestionRefused()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QVERIFY(place(lsbRelease, Kind::Regular, preciseRelease));
        QVERIFY(QDir().mkpath(nmFolder));
        QVERIFY(place(nmConfig, Kind::Regular, nmWithDnsmasq));
        // Not 0755, so a chmod 755 run in spite of the refusal would show in the mode check below.
        QCOMPARE(::chmod(QFile::encodeName(nmConfig).constData(), 0640), 0);
        QVERIFY(place(hostapdScript, Kind::Regular, scriptEmpty));

        // The host files are laid once, outside the loop; between rounds just the program's own
        // settings and the sandbox's record are reset. The second start therefore meets the same
        // host and shows that the refusal was not remembered.
        for (int start = 1; start <= 2; ++start) {
            // The first answer goes to the question, the second to the critical message that
            // follows a refusal.
            BoxWatcher boxes({answer, QMessageBox::Ok});
            {
                // Log and command checks stand inside the block, before the window's closing can
                // add entries. The host files are checked after it, so that a change made on
                // closing would be caught too.
                ProgramWindow window;
                QVERIFY(window.refusedToRun());
                QCOMPARE(boxes.seen.size(), 2);
                QCOMPARE(boxes.seen[0].text, questionText);
                QCOMPARE(boxes.seen[1].icon, QMessageBox::Critical);
                QCOMPARE(boxes.seen[1].text, QStringLiteral("Работа программы невозможна"));
                QCOMPARE(boxes.seen[1].informative,
                         QStringLiteral("2. Для работы программе нужно иметь полный доступ к DNSMASQ."));
                QCOMPARE(boxes.seen[1].buttons, QStringList{"OK"});
                // Nothing of the rest of the start: no log line, no command.
                QCOMPARE(TestLog::todaysLines(), QStringList());
                QCOMPARE(recordedCalls(), QStringList());
                QCOMPARE(SandboxRecord::lines(), QStringList());
            }
            QCOMPARE(TestFiles::contentOf(nmConfig), nmWithDnsmasq);
            QCOMPARE(modeOf(nmConfig), 0640);
            QCOMPARE(TestFiles::contentOf(hostapdScript), scriptEmpty);
            // What the window's close did is not this check's business.
            QDir(Settings::programFolder).removeRecursively();
            SettingsStore().setValue(Settings::Key::FirstLoad, false);
            SandboxRecord::reset();
        }
    }

    // Without the affected release NetworkManager's file is not even opened,
    // though it holds the line; on the affected release a file without an
    // active line, or one that is no configuration file at all, raises no
    // question. In no case does anything change.
    void noQuestion_data()
    {
        QTest::addColumn<int>("releaseKind");
        QTest::addColumn<QByteArray>("release");
        QTest::addColumn<int>("configKind");
        QTest::addColumn<QByteArray>("config");
        // Whether the start is expected to open NetworkManager's file: false where the release
        // does not match, true where it does and the file exists. For a missing file the value
        // goes unused, as there is nothing to watch.
        QTest::addColumn<bool>("configRead");
        const int regular = int(Kind::Regular);
        QTest::newRow("trusty") << regular << QByteArray("DISTRIB_ID=Ubuntu\nDISTRIB_CODENAME=trusty\n") << regular
                                << nmWithDnsmasq << false;
        // The codename counts only as a complete line with its line break, so the same words at
        // the very end of the file do not match.
        QTest::newRow("precise at the end without a break")
            << regular << QByteArray("DISTRIB_ID=Ubuntu\nDISTRIB_CODENAME=precise") << regular << nmWithDnsmasq
            << false;
        QTest::newRow("no lsb-release") << int(Kind::Missing) << QByteArray() << regular << nmWithDnsmasq << false;
        QTest::newRow("lsb-release a FIFO") << int(Kind::Fifo) << QByteArray() << regular << nmWithDnsmasq << false;
        QTest::newRow("lsb-release a folder") << int(Kind::Folder) << QByteArray() << regular << nmWithDnsmasq << false;
        QTest::newRow("lsb-release a link to /dev/zero")
            << int(Kind::LinkToZero) << QByteArray() << regular << nmWithDnsmasq << false;
        // The matching line is within the first bytes, yet the file is refused as a whole and the
        // release counts as not affected.
        QTest::newRow("lsb-release too long")
            << int(Kind::TooLarge) << QByteArray("DISTRIB_CODENAME=precise\n") << regular << nmWithDnsmasq << false;
        QTest::newRow("only #dns=dnsmasq")
            << regular << preciseRelease << regular << QByteArray("[main]\nplugins=ifupdown\n#dns=dnsmasq\n") << true;
        // The setting is recognised only at the very start of a line; one leading blank is enough
        // to make it no match.
        QTest::newRow("indented dns=dnsmasq")
            << regular << preciseRelease << regular << QByteArray("[main]\n dns=dnsmasq\n") << true;
        QTest::newRow("no NetworkManager.conf")
            << regular << preciseRelease << int(Kind::Missing) << QByteArray() << false;
        // Expected to be opened and only then found to be no regular file, hence true here
        // although nothing can be read from it.
        QTest::newRow("NetworkManager.conf a FIFO")
            << regular << preciseRelease << int(Kind::Fifo) << QByteArray() << true;
        QTest::newRow("NetworkManager.conf too long")
            << regular << preciseRelease << int(Kind::TooLarge) << QByteArray("dns=dnsmasq\n") << true;
    }
    void noQuestion()
    {
        QFETCH(int, releaseKind);
        QFETCH(QByteArray, release);
        QFETCH(int, configKind);
        QFETCH(QByteArray, config);
        QFETCH(bool, configRead);
        QVERIFY(place(lsbRelease, Kind(releaseKind), release));
        QVERIFY(QDir().mkpath(nmFolder));
        QVERIFY(place(nmConfig, Kind(configKind), config));
        // Taken before the start so that inode, mode and size can be compared afterwards. The
        // inode gives away a replacement even if the new file has the same bytes. For a missing
        // file the fields are zero on both sides.
        const struct stat before = statOf(nmConfig);
        std::unique_ptr<OpenWatch> watch;
        // A missing file cannot be watched, so for that row the pointer stays null and the check
        // on opening is left out.
        if (Kind(configKind) != Kind::Missing) {
            watch = std::make_unique<OpenWatch>(nmConfig);
            QVERIFY(watch->valid());
        }

        BoxWatcher boxes;
        {
            // Some rows put a FIFO or a link to /dev/zero in the way, where an unguarded read
            // would block or never end.
            const Watchdog watchdog("the window's start checks");
            ProgramWindow window;
            QVERIFY(!window.refusedToRun());
        }
        QCOMPARE(boxes.seen.size(), 0);
        // Must come before the content comparison at the end, which opens the same file itself and
        // would be counted.
        if (watch)
            QCOMPARE(watch->opened(), configRead);
        QCOMPARE(recordedCalls(), QStringList());
        QCOMPARE(TestLog::todaysLinesWithoutTime().value(0), QStringLiteral("Aeriso|Programm loaded and ready|0"));
        const struct stat after = statOf(nmConfig);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_size, before.st_size);
        // Reading the other kinds back is no use here: a FIFO would block and a missing file has
        // no content. For them the comparison of inode, mode and size has to do.
        if (Kind(configKind) == Kind::Regular)
            QCOMPARE(TestFiles::contentOf(nmConfig), config);
    }

    // An empty DAEMON_CONF= is filled in once, the script replaced in place
    // with its owner and mode; the next start leaves it alone.
    void hostapdScriptMendedOnce()
    {
        QVERIFY(place(hostapdScript, Kind::Regular, scriptEmpty));
        QVERIFY(HostilePaths::giveAway(hostapdScript, 1234, 5678));
        QCOMPARE(::chmod(QFile::encodeName(hostapdScript).constData(), 0750), 0);
        // Hidden entries are included, so a temporary file left behind by the replacement would
        // show up in the later comparison.
        const QStringList folderBefore =
            QDir(initFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

        BoxWatcher boxes;
        {
            ProgramWindow window;
        }
        QCOMPARE(boxes.seen.size(), 0);
        QCOMPARE(TestFiles::contentOf(hostapdScript), scriptNamed);
        QCOMPARE(ownerOf(hostapdScript), QStringLiteral("1234:5678"));
        // The first call still sees 750, the mode kept by the rewrite; the second sees 755, set by
        // the first, so its +x has nothing left to add.
        QCOMPARE(recordedCalls(), (QStringList{"chmod 755 /etc/init.d/hostapd (was 750 1234:5678)",
                                               "chmod +x /etc/init.d/hostapd (was 755 1234:5678)"}));
        QCOMPARE(modeOf(hostapdScript), 0755);
        QCOMPARE(QDir(initFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 folderBefore);
        QCOMPARE(TestLog::todaysLinesWithoutTime().mid(0, 2),
                 (QStringList{"Programm|Hostapd Startup Script will be edited.|1",
                              "Aeriso|Programm loaded and ready|0"}));

        // The content alone could not show a second rewrite, since it would write the same bytes;
        // a replaced file would have another inode.
        const ino_t mended = statOf(hostapdScript).st_ino;
        QVERIFY(HostFixture::writeFile(calls, QByteArray()));
        // The program's log is not emptied between the two starts, so its length now is the index
        // of the next start's first line.
        const int linesBefore = TestLog::todaysLines().size();
        {
            ProgramWindow window;
        }
        QCOMPARE(recordedCalls(), QStringList());
        QCOMPARE(statOf(hostapdScript).st_ino, mended);
        QCOMPARE(TestFiles::contentOf(hostapdScript), scriptNamed);
        QCOMPARE(TestLog::todaysLinesWithoutTime().value(linesBefore),
                 QStringLiteral("Aeriso|Programm loaded and ready|0"));
    }

    // A script without the line in the exact form needs an edit at every
    // start; when no line is there to change, it is written back as it was
    // and the edit is reported all the same.
    void hostapdScriptWithoutLineRewrittenEachStart_data()
    {
        QTest::addColumn<QByteArray>("script");
        // Only an empty assignment is filled in. A line naming another file is kept, so the script
        // never reaches the exact form and is taken up again at the next start.
        QTest::newRow("another value") << scriptHead + "DAEMON_CONF=/etc/hostapd/other.conf\n" + scriptTail;
        // The right value, but without the line break that belongs to the form looked for, so it
        // is not recognised as done.
        QTest::newRow("named at the end without a break") << scriptHead + "DAEMON_CONF=/etc/hostapd/hostapd.conf";
        QTest::newRow("no assignment") << scriptHead + scriptTail;
    }
    void hostapdScriptWithoutLineRewrittenEachStart()
    {
        QFETCH(QByteArray, script);
        QVERIFY(place(hostapdScript, Kind::Regular, script));
        QCOMPARE(::chmod(QFile::encodeName(hostapdScript).constData(), 0700), 0);
        for (int start = 1; start <= 2; ++start) {
            // Calls are emptied and log lines counted anew in each round, so the second start is
            // judged by what it does itself.
            QVERIFY(HostFixture::writeFile(calls, QByteArray()));
            const int linesBefore = TestLog::todaysLines().size();
            {
                ProgramWindow window;
            }
            QCOMPARE(TestFiles::contentOf(hostapdScript), script);
            QCOMPARE(TestLog::todaysLinesWithoutTime().value(linesBefore),
                     QStringLiteral("Programm|Hostapd Startup Script will be edited.|1"));
            // Only the first string holds the %1 marker. It becomes 700 at the first start, the
            // mode set above, and 755 at the second, because the first start's chmod stays in
            // effect.
            QCOMPARE(recordedCalls(), (QStringList{"chmod 755 /etc/init.d/hostapd (was %1 0:0)",
                                                   "chmod +x /etc/init.d/hostapd (was 755 0:0)"})
                                          .replaceInStrings(QStringLiteral("%1"), start == 1 ? QStringLiteral("700")
                                                                                             : QStringLiteral("755")));
        }
    }

    // A script that cannot be read (missing, a FIFO, a folder, far too long
    // for a start-up script) is reported at every start, in the log and in
    // a warning box, and left as it is.
    void hostapdScriptUnreadable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("missing") << int(Kind::Missing);
        QTest::newRow("FIFO") << int(Kind::Fifo);
        QTest::newRow("folder") << int(Kind::Folder);
        QTest::newRow("too long") << int(Kind::TooLarge);
        QTest::newRow("link to /dev/zero") << int(Kind::LinkToZero);
    }
    void hostapdScriptUnreadable()
    {
        QFETCH(int, kind);
        // The content matters for the too long file alone; place() ignores it for the other kinds
        // here. There the empty assignment stands at the front, so a reader that took just the
        // beginning would find something to mend.
        QVERIFY(place(hostapdScript, Kind(kind), "DAEMON_CONF=\n"));
        // Describes the link itself in the row with /dev/zero, so a link swapped for a regular
        // file would be noticed.
        const struct stat before = statOf(hostapdScript);
        for (int start = 1; start <= 2; ++start) {
            const int linesBefore = TestLog::todaysLines().size();
            // A new watcher for each start, so that its list holds the boxes of this start and
            // must have exactly one.
            BoxWatcher boxes;
            {
                const Watchdog watchdog("the window's start checks");
                ProgramWindow window;
                // Unlike the refused dnsmasq question, an unreadable script is no reason to stop:
                // the window is still usable, and the log goes on to the ready line.
                QVERIFY(!window.refusedToRun());
            }
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
            QCOMPARE(boxes.seen[0].text, QStringLiteral("Error edit Hostapd file."));
            QCOMPARE(boxes.seen[0].informative, QString());
            QCOMPARE(boxes.seen[0].buttons, QStringList{"OK"});
            QCOMPARE(TestLog::todaysLinesWithoutTime().mid(linesBefore, 2),
                     (QStringList{"Programm|Error edit Hostapd file.|2", "Aeriso|Programm loaded and ready|0"}));
            QCOMPARE(recordedCalls(), QStringList());
            const struct stat after = statOf(hostapdScript);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_size, before.st_size);
        }
    }

    // A script that is a symbolic link is read through the link, but never
    // replaced through it: the failed replacement is logged, without a box.
    void hostapdScriptLinkNotReplaced()
    {
        QVERIFY(place(hostapdScript, Kind::LinkToRegular, "DAEMON_CONF=\n"));
        // Remembered to show later that the link still points to the same place.
        const QString target = QFile::symLinkTarget(hostapdScript);
        BoxWatcher boxes;
        {
            ProgramWindow window;
        }
        QCOMPARE(boxes.seen.size(), 0);
        QCOMPARE(TestLog::todaysLinesWithoutTime().value(0), QStringLiteral("Programm|Error edit Hostapd file.|2"));
        // No chmod either: it follows links, so it would change the target's mode although the
        // replacement had failed.
        QCOMPARE(recordedCalls(), QStringList());
        QVERIFY(QFileInfo(hostapdScript).isSymLink());
        QCOMPARE(QFile::symLinkTarget(hostapdScript), target);
        QCOMPARE(TestFiles::contentOf(target), QByteArray("DAEMON_CONF=\n"));
        // The pattern has a wildcard on both sides, so a leftover such as "hostapd.new" or a
        // hidden file with the name inside it would be listed too.
        QCOMPARE(
            QDir(initFolder).entryList({QStringLiteral("*hostapd*")}, QDir::AllEntries | QDir::Hidden | QDir::System),
            QStringList{"hostapd"});
    }

    // The window's command runner keeps no more of a command's output than
    // the room it is given, also from a command that never stops writing.
    void consoleKeepsAtMostItsRoom_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("before");
        // The largest size of the whole buffer, counting what it already holds, and not the number
        // of bytes that may be added.
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("short output") << "echo hello there" << QByteArray() << qint64(8192)
                                      << QByteArray("hello there\n");
        QTest::newRow("appended") << "echo b" << QByteArray("a\n") << qint64(8192) << QByteArray("a\nb\n");
        // 100 bytes of room take exactly 50 times the two bytes "y\n".
        QTest::newRow("endless output") << "yes" << QByteArray() << qint64(100) << QByteArray("y\n").repeated(50);
        // "abc" uses 3 of the 10 bytes, so 7 more fit: three full "y\n" and a single "y". The
        // output is cut at the byte, not at the end of a line.
        QTest::newRow("endless output after some")
            << "yes" << QByteArray("abc") << qint64(10) << QByteArray("abcy\ny\ny\ny");
        QTest::newRow("no room left") << "yes" << QByteArray("full") << qint64(4) << QByteArray("full");
        // A command that does not start leaves the bytes already collected as they were.
        QTest::newRow("cannot be started")
            << "/nonexistent/command x" << QByteArray("kept") << qint64(100) << QByteArray("kept");
    }
    void consoleKeepsAtMostItsRoom()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, before);
        QFETCH(qint64, room);
        QFETCH(QByteArray, after);
        ProgramWindow window;
        QByteArray collected = before;
        const Watchdog watchdog("console");
        // The runner is called by its name, and the argument types must match its signature, or
        // invokeMethod() returns false and the test fails here. The direct connection runs it
        // within this call, so the buffer is complete when the call returns.
        QVERIFY(QMetaObject::invokeMethod(&window, "console", Qt::DirectConnection, Q_ARG(QString, command),
                                          Q_ARG(QByteArray *, &collected), Q_ARG(qint64, room)));
        QCOMPARE(collected, after);
    }

    // Without a buffer the command still runs to its end.
    void consoleRunsWithoutBuffer()
    {
        ProgramWindow window;
        const QString marker = scratch + QStringLiteral("/touched");
        // The scratch folder is not cleared by init(), and a marker left from before would make
        // the test pass without the command having run.
        QFile::remove(marker);
        QVERIFY(QMetaObject::invokeMethod(&window, "console", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("touch ") + marker)));
        // Asked right after the call without any waiting, so it holds only if the runner returns
        // after the command has done its work.
        QVERIFY(QFile::exists(marker));
    }
};

// Supplies main() with the application object that the windows and message boxes need. The include
// after it brings in the meta-object code, necessary because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestHostChecks)
#include "tst_hostchecks.moc"
