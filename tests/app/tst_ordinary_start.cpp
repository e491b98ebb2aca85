#include "support/SandboxRecord.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The real program started by an ordinary user (nobody, 65534, with a home of
// its own) and by the superuser, inside the sandbox: what it runs on the host
// is read from the record of the sandbox's stand-ins.
class TestOrdinaryStart : public QObject
{
    Q_OBJECT

private:
    static inline const QString base = QStringLiteral("/run/aeriso-ordinary");
    static inline const QString stopHostapd = QStringLiteral("systemctl|stop|hostapd.service");

    QString m_setpriv;

    static QString binary() { return base + QStringLiteral("/bin/aeriso"); }
    static QString home() { return base + QStringLiteral("/home"); }
    static QString pathFolder() { return base + QStringLiteral("/path"); }
    static QString homeStore() { return home() + QStringLiteral("/.Aeriso/Aeriso.conf"); }

    static QStringList recordedCalls()
    {
        QStringList result;
        for (const QStringList &call : SandboxRecord::calls())
            result.append(call.join(QLatin1Char('|')));
        return result;
    }

    // A copy of the program nobody may run, nobody's home (its store holding
    // the given values, when given), and a PATH folder with only the named
    // stand-ins.
    static bool prepare(const QVariant &suCommand, const QString &rootCommand, const QStringList &onPath)
    {
        QDir(base).removeRecursively();
        if (!QDir().mkpath(base + QStringLiteral("/bin")) || !QDir().mkpath(home()) || !QDir().mkpath(pathFolder()))
            return false;
        if (!QFile::copy(QStringLiteral(AERISO_BINARY), binary()))
            return false;
        QFile::setPermissions(binary(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                            | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const QString standIns = QFileInfo(SandboxRecord::path()).absolutePath() + QStringLiteral("/bin/");
        for (const QString &name : onPath) {
            if (!QFile::link(standIns + name, pathFolder() + QLatin1Char('/') + name))
                return false;
        }
        if (suCommand.isValid() || !rootCommand.isNull()) {
            QDir().mkpath(home() + QStringLiteral("/.Aeriso"));
            QSettings store(homeStore(), QSettings::IniFormat);
            if (suCommand.isValid())
                store.setValue(QStringLiteral("Programm/suCommand"), suCommand);
            if (!rootCommand.isNull())
                store.setValue(QStringLiteral("Programm/rootCommand"), rootCommand);
        }
        return QProcess::execute(QStringLiteral("chown"), {"-R", "65534:65534", home()}) == 0;
    }

    static QProcessEnvironment environment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.remove(QStringLiteral("XAUTHORITY"));
        return env;
    }

    // Output goes to `outputFile` when given: a program that outlives the
    // start keeps writing there after the start's pipes are gone.
    void startAsNobody(QProcess &program, const QStringList &arguments, const QString &outputFile = QString())
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("PATH"), pathFolder());
        env.insert(QStringLiteral("AERISO_TEST_PKEXEC_CONTROL"), pkexecControl());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        if (!outputFile.isEmpty())
            program.setStandardOutputFile(outputFile);
        program.start(m_setpriv, QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", binary()} + arguments);
    }

    // The trap plugins in a folder of their own: the platform one right in
    // it (where "-platformpluginpath" points), the generic one under
    // generic/ (where the toolkit looks for "-plugin" on QT_PLUGIN_PATH).
    // Each writes a line into `mark` once a process loads it.
    static bool prepareTrap(const QString &folder)
    {
        QDir(folder).removeRecursively();
        return QDir().mkpath(folder + QStringLiteral("/generic"))
            && QFile::copy(QStringLiteral(AERISO_TEST_TRAP_PLATFORM),
                           folder + QStringLiteral("/libaerisotrapplatform.so"))
            && QFile::copy(QStringLiteral(AERISO_TEST_TRAP), folder + QStringLiteral("/generic/libaerisotrap.so"))
            && QProcess::execute(QStringLiteral("chmod"), {"-R", "a+rX", folder}) == 0;
    }

    static QByteArray readMark(const QString &mark)
    {
        QFile file(mark);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static inline const QString trapFolder = QStringLiteral("/run/aeriso-trap");
    static inline const QString trapMark = QStringLiteral("/run/aeriso-trap-mark");

    static QString pkexecControl() { return base + QStringLiteral("/pkexec"); }

    // The pkexec stand-in on nobody's PATH, installed as pkexec is: owned by
    // root, set-user-id. Its control folder holds the FIFO it waits on.
    static bool preparePkexec()
    {
        const QString target = pathFolder() + QStringLiteral("/pkexec");
        if (!QDir().mkpath(pkexecControl()) || !QFile::copy(QStringLiteral(AERISO_TEST_PKEXEC), target)
            || ::chown(QFile::encodeName(target).constData(), 0, 0) != 0
            || ::chmod(QFile::encodeName(target).constData(), 04755) != 0)
            return false;
        return ::mkfifo(QFile::encodeName(pkexecControl() + QStringLiteral("/answer")).constData(), 0600) == 0;
    }

    // Kills `pid` and waits until it is gone (also after a failure, when
    // QTRY_* would not wait).
    static void killAndWaitGone(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        if (!QTest::qWaitFor([pid] { return statusOf(pid).isEmpty(); }, 20000))
            qWarning("process %d still there 20 s after SIGKILL", int(pid));
    }

    // Writes `word` to the FIFO `path` once something waits for it there:
    // the pkexec stand-in, or the polkit rule that answers the real pkexec.
    static bool answerThrough(const QString &path, const QByteArray &word)
    {
        const QByteArray fifo = QFile::encodeName(path);
        int fd = -1;
        if (!QTest::qWaitFor(
                [&fd, &fifo] { return (fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; },
                20000))
            return false;
        const bool written = ::write(fd, word.constData(), size_t(word.size())) == word.size();
        ::close(fd);
        return written;
    }

    // Writes `word` to the stand-in once it asks.
    static bool answerPkexec(const QByteArray &word)
    {
        return answerThrough(pkexecControl() + QStringLiteral("/answer"), word);
    }

    // The children of `parent` named `name`.
    static QList<pid_t> childrenNamed(pid_t parent, const QString &name)
    {
        QList<pid_t> result;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool number = false;
            const pid_t pid = pid_t(entry.toInt(&number));
            QFile file(QStringLiteral("/proc/%1/status").arg(entry));
            if (!number || !file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray status = file.readAll();
            if (status.contains("\nPPid:\t" + QByteArray::number(parent) + '\n')
                && status.startsWith("Name:\t" + name.toLatin1() + '\n'))
                result.append(pid);
        }
        return result;
    }

    // The stand-in's process id, once it asks; 0 until then.
    static pid_t askingPkexec()
    {
        QFile file(pkexecControl() + QStringLiteral("/asking"));
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().toInt()) : 0;
    }

    // "Name=...|State=...|Uid=..." from /proc/<pid>/status (the state's
    // letter, the real user id); empty once the process has ended.
    static QString statusOf(pid_t pid)
    {
        QFile file(QStringLiteral("/proc/%1/status").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QStringList fields;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray key = line.left(colon);
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (key == "Name")
                fields.append(QStringLiteral("Name=") + QString::fromLatin1(value));
            else if (key == "State")
                fields.append(QStringLiteral("State=") + QString::fromLatin1(value.left(1)));
            else if (key == "Uid")
                fields.append(QStringLiteral("Uid=") + QString::fromLatin1(value.simplified().split(' ').value(0)));
        }
        const QString result = fields.join(QLatin1Char('|'));
        return result.contains(QLatin1String("State=Z")) ? QString() : result;
    }

    static QVariant storedSuCommand()
    {
        return QSettings(homeStore(), QSettings::IniFormat).value(QStringLiteral("Programm/suCommand"));
    }

    static inline const QString polkitFolder = QStringLiteral("/run/aeriso-polkit");
    static inline const QString xDisplay = QStringLiteral(":57");
    std::unique_ptr<QProcess> m_xserver;
    // Null until the set-up below is tried; then why it failed.
    QString m_polkitProblem;

    // Debian's own pkexec and polkitd on the sandbox's private system bus,
    // the program's polkit action installed for the copy nobody starts (so
    // that pkexec hands the display on), and a display of its own (Xvfb) for
    // the elevated window. A rule of polkit's answers for the action with the
    // word the test writes to the FIFO polkitFolder/answer ("allow": yes,
    // "deny": no, "ask": a password is needed); until then polkit holds
    // pkexec's question. The sandbox's stand-in covers /usr/bin/pkexec: the
    // real one is copied from under it, and the stand-in put back. Set up
    // once; the sandbox's /etc, /run and mounts are its own.
    bool prepareRealPkexec(QString *why)
    {
        if (m_xserver)
            return true;
        if (!m_polkitProblem.isNull()) {
            *why = m_polkitProblem;
            return false;
        }
        // Whatever happens, the set-up is not tried twice.
        m_polkitProblem = QStringLiteral("");
        for (const char *program : {"/usr/lib/polkit-1/polkitd", "/usr/bin/pkexec", "/usr/bin/dbus-daemon"}) {
            if (!QFile::exists(QString::fromLatin1(program))) {
                *why = m_polkitProblem = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
                return false;
            }
        }
        const QString action =
            QStringLiteral(AERISO_SOURCE_DIR "/src/resources/polkit/org.aeriso.pkexec.aeriso.policy.in");
        const QString script = QStringLiteral(R"(set -e
folder="$1" program="$2" template="$3" bus="$4"
rm -rf "$folder"
mkdir -p "$folder/actions"
umount /usr/bin/pkexec
cp -p /usr/bin/pkexec "$folder/pkexec"
mount --bind /run/aeriso-sandbox/bin/pkexec /usr/bin/pkexec
cp -p /usr/share/polkit-1/actions/*.policy "$folder/actions/"
sed "s|@AERISO_INSTALLED_PROGRAM@|$program|g" "$template" > "$folder/actions/org.aeriso.pkexec.aeriso.policy"
chmod 0755 "$folder/actions"
chmod 0644 "$folder/actions/"*
mount --bind "$folder/actions" /usr/share/polkit-1/actions
mkfifo -m 0600 "$folder/answer"
chown polkitd "$folder/answer"
cat > /etc/polkit-1/rules.d/10-aeriso-test.rules <<RULE
polkit.addRule(function(action, subject) {
    if (action.id != "org.aeriso.pkexec.aeriso" || subject.user != "nobody")
        return polkit.Result.NOT_HANDLED;
    var word = polkit.spawn(["/bin/cat", "$folder/answer"]).trim();
    if (word == "allow")
        return polkit.Result.YES;
    if (word == "ask")
        return polkit.Result.AUTH_ADMIN;
    return polkit.Result.NO;
});
RULE
chown polkitd /etc/polkit-1/rules.d/10-aeriso-test.rules
"$bus" start
)");
        QProcess setup;
        setup.setProcessChannelMode(QProcess::MergedChannels);
        setup.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"), script, QStringLiteral("bash"), polkitFolder, binary(), action,
                     QStringLiteral(AERISO_SOURCE_DIR "/tools/sandbox/system-bus.sh")});
        if (!setup.waitForFinished(60000) || setup.exitStatus() != QProcess::NormalExit || setup.exitCode() != 0) {
            *why = m_polkitProblem = QString::fromLocal8Bit(setup.readAll());
            return false;
        }
        // Ready once it has written its display number.
        auto xserver = std::make_unique<QProcess>();
        xserver->start(QStringLiteral("Xvfb"),
                       {xDisplay, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset"),
                        QStringLiteral("-displayfd"), QStringLiteral("1")});
        xserver->waitForStarted();
        const QDeadlineTimer deadline(20000);
        while (!xserver->canReadLine() && xserver->state() == QProcess::Running && !deadline.hasExpired())
            xserver->waitForReadyRead(100);
        if (!xserver->canReadLine()) {
            *why = m_polkitProblem =
                QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(xserver->readAllStandardError());
            return false;
        }
        m_xserver = std::move(xserver);
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (m_setpriv.isEmpty()
            || QProcess::execute(m_setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", "true"}) != 0)
            QSKIP("this sandbox cannot switch to an ordinary user");
    }

    void init()
    {
        QDir(QStringLiteral("/root/.Aeriso")).removeRecursively();
        SandboxRecord::reset();
    }

    // An ordinary user's start runs no systemctl at all: the one host command
    // is the elevation.
    void ordinaryStartRunsNoSystemctl_data()
    {
        QTest::addColumn<QString>("rootCommand");
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<QString>("call"); // the program, then the path appended
        QTest::newRow("stored tool") << "gksudo " << QStringList{"systemctl", "gksudo", "pkexec"} << "gksudo";
        QTest::newRow("stored tool gone: pkexec") << "gksu " << QStringList{"systemctl", "pkexec"} << "pkexec";
    }
    void ordinaryStartRunsNoSystemctl()
    {
        QFETCH(QString, rootCommand);
        QFETCH(QStringList, onPath);
        QFETCH(QString, call);
        QVERIFY(prepare(false, rootCommand, onPath));
        QProcess program;
        startAsNobody(program, {});
        QVERIFY(program.waitForFinished(20000));
        const QByteArray output = program.readAll();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, output.constData());

        QCOMPARE(recordedCalls(), QStringList{call + QLatin1Char('|') + binary()});
        // No main window: nothing in the superuser's folder.
        QVERIFY(!QFile::exists(QStringLiteral("/root/.Aeriso")));
    }

    // The superuser's start, by contrast, stops hostapd's service before its
    // window is up; NetworkManager is left running.
    void superuserStartStopsHostapd()
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(AERISO_BINARY), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(recordedCalls().size() >= 1, 20000);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(recordedCalls().mid(0, 1), (QStringList{stopHostapd}));
        QVERIFY(recordedCalls().filter(QStringLiteral("NetworkManager")).isEmpty());
    }

    // Run as the superuser (through pkexec, sudo or from a root shell), the
    // program takes only its own arguments: the toolkit reads options such
    // as -platformpluginpath, -plugin, -platformtheme and -style from the
    // command line and loads code from where they say. Any other argument is
    // refused before an application object exists: a line on standard error
    // in the program's own words, the usage error's status, nothing loaded
    // (not even the toolkit's plugin lookup, which QT_DEBUG_PLUGINS would
    // show), nothing on the host changed. The trap plugins are there to be
    // loaded: without the refusal the first row runs the platform one as
    // root (ordinaryStartTakesToolkitOptions shows the same trap at work).
    void superuserRefusesForeignArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said"); // the whole output

        const QString refused = QStringLiteral(
            "Run as the superuser, aeriso takes only its own arguments: \"%1\" is not one of them, so nothing was "
            "done. The toolkit's options (-platform, -style and the like) are refused too, as they could make it load "
            "someone else's code with the superuser's rights; \"aeriso --help\" lists the program's own.\n");
        const QString unknown = QStringLiteral("Unknown option \"%1\".\n\"aeriso --help\" lists the options.\n");
        const QString platform = QStringLiteral("aerisotrap;offscreen");
        QTest::newRow("-platformpluginpath") << QStringList{"-platformpluginpath", trapFolder, "-platform", platform}
                                             << refused.arg("-platformpluginpath");
        QTest::newRow("-plugin") << QStringList{"-plugin", "aerisotrap"} << refused.arg("-plugin");
        QTest::newRow("-platformtheme") << QStringList{"-platformtheme", "aerisotrap"} << refused.arg("-platformtheme");
        QTest::newRow("-style") << QStringList{"-style", "fusion"} << refused.arg("-style");
        QTest::newRow("-stylesheet") << QStringList{"-stylesheet", trapFolder + "/a.qss"} << refused.arg("-stylesheet");
        QTest::newRow("after -su") << QStringList{"-su", "-style", "fusion"} << refused.arg("-style");
        QTest::newRow("a word before -su") << QStringList{"x", "-su"} << refused.arg("x");
        QTest::newRow("an empty word") << QStringList{""} << refused.arg("");
        // Two dashes are the toolkit's too; a long option is the command
        // line's, whose words are all checked.
        QTest::newRow("--platformpluginpath") << QStringList{"--platformpluginpath", trapFolder, "-platform", platform}
                                              << unknown.arg("--platformpluginpath");
        QTest::newRow("--bogus") << QStringList{"--bogus"} << unknown.arg("--bogus");
        QTest::newRow("beside an action")
            << QStringList{"--status", "-platformpluginpath", trapFolder} << unknown.arg("-platformpluginpath");
        QTest::newRow("two actions and a foreign word")
            << QStringList{"--status", "--activate", "-style", "fusion"}
            << QStringLiteral("Only one of --activate, --deactivate, --status, --share, --disconnect, --block, "
                              "--let-back, --help and --version may be given.\n\"aeriso --help\" lists the options.\n");
    }
    void superuserRefusesForeignArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QVERIFY(prepareTrap(trapFolder));
        QFile::remove(trapMark);
        // No instance lock or record left by another start.
        QDir(QStringLiteral("/run/aeriso")).removeRecursively();
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), trapFolder);
        env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
        env.insert(QStringLiteral("AERISO_TEST_TRAP_MARK"), trapMark);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(AERISO_BINARY), arguments);
        QVERIFY(program.waitForStarted());
        const auto stop = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning)
                killAndWaitGone(pid_t(program.processId()));
        });
        const bool ended = program.waitForFinished(20000);
        const QByteArray output = program.readAll();
        // No code of the trap's ran: taken, "-platformpluginpath" and
        // "-plugin" have the superuser's process load it ("loaded uid=0").
        QCOMPARE(readMark(trapMark), QByteArray());
        QVERIFY2(ended, output.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(output), said);
        QCOMPARE(program.exitCode(), 2);

        QCOMPARE(recordedCalls(), QStringList());
        for (const char *path : {"/root/.Aeriso", "/run/aeriso/instance.lock", "/run/aeriso/undo"})
            QVERIFY2(!QFile::exists(QString::fromLatin1(path)), path);
    }

    // The program's own arguments still work as the superuser, the trap
    // folder on QT_PLUGIN_PATH notwithstanding: the window's start with
    // "-su" (it stops hostapd's service, builds its window and closes on
    // SIGTERM), and the command line's options.
    void superuserTakesItsOwnArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("printed"); // the start of standard output; null: the window
        QTest::newRow("-su: the window") << QStringList{"-su"} << QString();
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: aeriso [OPTION]\n";
        QTest::newRow("-h") << QStringList{"-h"} << "Usage: aeriso [OPTION]\n";
        QTest::newRow("--version") << QStringList{"--version"} << "Aeriso ";
        QTest::newRow("--status --json") << QStringList{"--status", "--json"} << "{";
        QTest::newRow("--json --status") << QStringList{"--json", "--status"} << "{";
    }
    void superuserTakesItsOwnArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, printed);
        QVERIFY(prepareTrap(trapFolder));
        QFile::remove(trapMark);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), trapFolder);
        env.insert(QStringLiteral("AERISO_TEST_TRAP_MARK"), trapMark);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(AERISO_BINARY), arguments);
        QVERIFY(program.waitForStarted());
        const auto stop = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning)
                killAndWaitGone(pid_t(program.processId()));
        });
        if (printed.isNull()) {
            QTRY_VERIFY_WITH_TIMEOUT(recordedCalls().contains(stopHostapd), 20000);
            // Its window built (which writes its folder), still running.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/root/.Aeriso")), 20000);
            QCOMPARE(program.state(), QProcess::Running);
            ::kill(pid_t(program.processId()), SIGTERM);
        }
        QVERIFY(program.waitForFinished(20000));
        const QByteArray output = program.readAllStandardOutput();
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, errors.constData());
        QVERIFY2(!errors.contains("Run as the superuser"), errors.constData());
        if (!printed.isNull())
            QVERIFY2(output.startsWith(printed.toUtf8()), output.constData());
        // The help says so.
        if (printed.startsWith(QLatin1String("Usage:")))
            QVERIFY2(output.endsWith("Run as the superuser, the program takes no other arguments than these options "
                                     "and the window's\n-su: any other, the toolkit's own (-platformpluginpath, "
                                     "-plugin, -style...) included, is refused\nwith exit status 2 before anything "
                                     "is done.\n"),
                     output.constData());
        if (printed == QLatin1String("{")) {
            QJsonParseError error;
            QVERIFY2(QJsonDocument::fromJson(output, &error).isObject(), qPrintable(error.errorString()));
        }
        QCOMPARE(readMark(trapMark), QByteArray());
    }

    // An ordinary user's start, by contrast, runs as that user: the toolkit
    // takes its options as ever, and the trap is loaded, by the ordinary
    // user (which shows that the refusal above is what keeps it out of the
    // superuser's process). The elevated call gets none of them: only the
    // program's path.
    void ordinaryStartTakesToolkitOptions()
    {
        QVERIFY(prepare(false, QStringLiteral("gksudo "), {"systemctl", "gksudo"}));
        const QString folder = base + QStringLiteral("/trap");
        QVERIFY(prepareTrap(folder));
        const QString mark = home() + QStringLiteral("/mark");
        QProcess program;
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("PATH"), pathFolder());
        env.insert(QStringLiteral("AERISO_TEST_TRAP_MARK"), mark);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(m_setpriv, QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", binary(),
                                             "-platformpluginpath", folder, "-platform", "aerisotrap;offscreen"});
        QVERIFY(program.waitForFinished(20000));
        const QByteArray output = program.readAll();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, output.constData());
        QCOMPARE(readMark(mark), QByteArray("loaded uid=65534 euid=65534\n"));
        QCOMPARE(recordedCalls(), QStringList{"gksudo|" + binary()});
    }

    // Refused at the host checks of the start (the question about
    // NetworkManager's dnsmasq answered with a close, then the critical
    // message closed), the superuser's start ends without showing its window:
    // the window's start is not finished and the program ends by itself.
    void refusalAtTheStartEndsTheProgram()
    {
        const QString release = QStringLiteral("/etc/lsb-release");
        const QString config = QStringLiteral("/etc/NetworkManager/NetworkManager.conf");
        // The sandbox's /etc is its own; what it held is put back afterwards
        // for the other tests of this run.
        const auto saved = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt;
        };
        const std::optional<QByteArray> releaseBefore = saved(release);
        const std::optional<QByteArray> configBefore = saved(config);
        const auto restore = qScopeGuard([&] {
            for (const auto &[path, before] : {std::pair(release, releaseBefore), std::pair(config, configBefore)}) {
                QFile::remove(path);
                QFile file(path);
                if (before && file.open(QIODevice::WriteOnly))
                    file.write(*before);
            }
        });
        QFile::remove(release);
        QVERIFY(QDir().mkpath(QStringLiteral("/etc/NetworkManager")));
        QFile releaseFile(release);
        QVERIFY(releaseFile.open(QIODevice::WriteOnly));
        releaseFile.write("DISTRIB_ID=Ubuntu\nDISTRIB_CODENAME=precise\n");
        releaseFile.close();
        QFile configFile(config);
        QVERIFY(configFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        configFile.write("[main]\nplugins=ifupdown,keyfile\ndns=dnsmasq\n");
        configFile.close();

        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(AERISO_BINARY), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(recordedCalls().size() >= 1, 20000);
        // The question comes up right after the stops.
        QVERIFY(!program.waitForFinished(1000));
        // Each signal closes the box that is open, as the user would.
        QElapsedTimer waited;
        waited.start();
        while (!program.waitForFinished(300) && waited.elapsed() < 20000)
            ::kill(pid_t(program.processId()), SIGTERM);
        QCOMPARE(program.state(), QProcess::NotRunning);
        const QByteArray output = program.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(output.contains("Refused at the start checks; ending"), output.constData());
        QVERIFY2(!output.contains("Asked to end before the main window was built"), output.constData());
        // The file was not mended: the user refused.
        QVERIFY(configFile.open(QIODevice::ReadOnly));
        QCOMPARE(configFile.readAll(), QByteArray("[main]\nplugins=ifupdown,keyfile\ndns=dnsmasq\n"));
        QCOMPARE(recordedCalls().mid(0, 1), (QStringList{stopHostapd}));
        QVERIFY(recordedCalls().filter(QStringLiteral("NetworkManager")).isEmpty());
    }

    // With no elevation program at all the start says so in an error box
    // (open until the user closes it, here ended by SIGTERM, which closes it
    // as the user would), starts nothing and ends with a failure status.
    void nothingToStartShowsAnError()
    {
        QVERIFY(prepare(false, QStringLiteral("gksu "), {"systemctl"}));
        QProcess program;
        startAsNobody(program, {});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        const QByteArray line = "No elevation program could be started; tried: gksu, pkexec";
        QElapsedTimer waited;
        waited.start();
        while (!output.contains(line) && waited.elapsed() < 20000 && program.state() == QProcess::Running) {
            program.waitForReadyRead(100);
            output += program.readAll();
        }
        QVERIFY2(output.contains(line), output.constData());
        // The box holds the start until it is answered.
        QVERIFY(!program.waitForFinished(500));
        QCOMPARE(recordedCalls(), QStringList());

        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(recordedCalls(), QStringList());
    }

    // Whether the start stops at the root-method dialog: it waits there,
    // having stored that the dialog is no longer wanted, and elevates nothing
    // when it is ended there; otherwise it elevates at once.
    void dialogHoldsTheStart_data()
    {
        QTest::addColumn<QVariant>("suCommand"); // invalid: no store at all
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("first start, no store") << QVariant() << QStringList() << true;
        QTest::newRow("chosen before") << QVariant(false) << QStringList() << false;
        QTest::newRow("chosen before, -su last") << QVariant(false) << QStringList{"x", "-su"} << true;
        QTest::newRow("chosen before, -su first") << QVariant(false) << QStringList{"-su", "x"} << false;
    }
    void dialogHoldsTheStart()
    {
        QFETCH(QVariant, suCommand);
        QFETCH(QStringList, arguments);
        QFETCH(bool, dialog);
        QVERIFY(prepare(suCommand, suCommand.isValid() ? QStringLiteral("gksudo ") : QString(),
                        {"systemctl", "gksu", "gksudo", "kdesudo", "pkexec"}));
        QProcess program;
        startAsNobody(program, arguments);
        QVERIFY(program.waitForStarted());
        if (!dialog) {
            QVERIFY(program.waitForFinished(20000));
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(recordedCalls(), QStringList{"gksudo|" + binary()});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(storedSuCommand().toString(), QStringLiteral("false"), 20000);
        QVERIFY(!program.waitForFinished(1000));
        QCOMPARE(recordedCalls(), QStringList());

        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(recordedCalls(), QStringList());
    }

    // An ordinary user's start through pkexec (the stand-in, set-user-id
    // root) waits while pkexec asks, and ends once pkexec is authorised: as
    // soon as pkexec has switched to root, before it has even become the
    // program, which is seen by its user id alone, its name still pkexec's.
    // The program then runs as root under pkexec's process id and outlives
    // the start. A dismissed dialog or a refusal ends the start with pkexec's
    // status and a line saying what happened; a request to end ends it at
    // once and leaves pkexec asking.
    void pkexecHoldsTheStart_data()
    {
        QTest::addColumn<QString>("answer"); // "end": the start is sent SIGTERM instead
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("authorised") << "allow" << 0 << QString();
        QTest::newRow("authorised, the program not run yet") << "allow-hold" << 0 << QString();
        QTest::newRow("dialog dismissed")
            << "dismiss" << 126
            << QStringLiteral(
                   "Программа не запущена с правами суперпользователя: окно pkexec для ввода пароля было закрыто.");
        QTest::newRow("not authorised")
            << "deny" << 127
            << QStringLiteral("Программа не запущена с правами суперпользователя: pkexec не получил разрешения "
                              "(неверный пароль, нет права на запуск или нет агента аутентификации polkit).");
        QTest::newRow("asked to end") << "end" << 0 << QString();
    }
    void pkexecHoldsTheStart()
    {
        QFETCH(QString, answer);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        // The stored tool is gone: pkexec is the one started.
        QVERIFY(prepare(false, QStringLiteral("gksu "), {"systemctl"}));
        QVERIFY(preparePkexec());
        QProcess program;
        const QString outputFile = base + QStringLiteral("/output");
        startAsNobody(program, {}, outputFile);
        QVERIFY(program.waitForStarted());
        pid_t pkexec = 0;
        QTRY_VERIFY_WITH_TIMEOUT((pkexec = askingPkexec()) > 0, 20000);
        // Also after a failure, when QTRY_* would not wait.
        const auto stopPkexec = qScopeGuard([pkexec] { killAndWaitGone(pkexec); });
        // Asking, as nobody with root's effective id, a child of the start.
        QCOMPARE(statusOf(pkexec), QStringLiteral("Name=pkexec|State=S|Uid=65534"));
        QCOMPARE(program.state(), QProcess::Running);
        QFile arguments(pkexecControl() + QStringLiteral("/arguments"));
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        QCOMPARE(arguments.readAll(), QFile::encodeName(binary()) + '\0');

        if (answer == QLatin1String("end"))
            ::kill(pid_t(program.processId()), SIGTERM);
        else
            QVERIFY(answerPkexec(answer.toLatin1()));
        QVERIFY(program.waitForFinished(20000));
        QFile outputText(outputFile);
        QVERIFY(outputText.open(QIODevice::ReadOnly));
        const QByteArray output = outputText.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == exitCode, output.constData());
        if (!said.isEmpty())
            QVERIFY2(output.contains(said.toUtf8() + '\n'), output.constData());
        for (const char *text : {"окно pkexec", "pkexec не получил", "pkexec был прерван"}) {
            if (said.isEmpty())
                QVERIFY2(!output.contains(text), output.constData());
        }

        if (answer == QLatin1String("end")) {
            // pkexec is left asking: nothing was elevated.
            QCOMPARE(statusOf(pkexec), QStringLiteral("Name=pkexec|State=S|Uid=65534"));
            QCOMPARE(recordedCalls(), QStringList());
            return;
        }
        if (exitCode != 0) {
            QTRY_VERIFY_WITH_TIMEOUT(statusOf(pkexec).isEmpty(), 20000);
            QCOMPARE(recordedCalls(), QStringList());
            return;
        }
        if (answer == QLatin1String("allow-hold")) {
            // The start ended on the user switch alone: pkexec has not yet
            // become the program.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pkexecControl() + QStringLiteral("/switched")), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(statusOf(pkexec), QStringLiteral("Name=pkexec|State=S|Uid=0"), 20000);
            QVERIFY(answerPkexec("go"));
        }
        // The program, as root, in pkexec's place: it stops hostapd's
        // service as a superuser start does.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(pkexec).section(QLatin1Char('|'), 0, 0), QStringLiteral("Name=aeriso"),
                                  20000);
        QCOMPARE(statusOf(pkexec).section(QLatin1Char('|'), 2), QStringLiteral("Uid=0"));
        QTRY_VERIFY_WITH_TIMEOUT(recordedCalls().contains(stopHostapd), 20000);
        // Asked to end, it closes as the superuser's window does.
        ::kill(pkexec, SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(statusOf(pkexec).isEmpty(), 20000);
    }

    // The same through Debian's real pkexec and polkitd: the start waits
    // while polkit has not answered pkexec, ends with 0 once pkexec is
    // authorised, the program then running as root in pkexec's place with
    // its window on the display; a refusal, or a password that no
    // authentication agent can ask for (no desktop agent, no terminal), ends
    // it with pkexec's 127 and the line that says so.
    void realPkexec_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("pkexecSaid"); // what pkexec itself writes
        QTest::newRow("authorised") << "allow" << 0 << QString();
        QTest::newRow("not authorised") << "deny" << 127 << "Error executing command as another user: Not authorized";
        QTest::newRow("a password, and no agent to ask for it")
            << "ask" << 127 << "Error creating textual authentication agent";
    }
    void realPkexec()
    {
        QFETCH(QString, answer);
        QFETCH(int, exitCode);
        QFETCH(QString, pkexecSaid);
        QVERIFY(prepare(false, QStringLiteral("gksu "), {"systemctl"}));
        QString why;
        if (!prepareRealPkexec(&why))
            QFAIL(qPrintable(QStringLiteral("the real pkexec cannot run here: ") + why));
        QVERIFY(QFile::link(polkitFolder + QStringLiteral("/pkexec"), pathFolder() + QStringLiteral("/pkexec")));

        QProcess program;
        const QString outputFile = base + QStringLiteral("/output");
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("PATH"), pathFolder());
        env.insert(QStringLiteral("DISPLAY"), xDisplay);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setStandardOutputFile(outputFile);
        program.start(m_setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", binary()});
        QVERIFY(program.waitForStarted());
        const pid_t start = pid_t(program.processId());
        QList<pid_t> asking;
        QTRY_COMPARE_WITH_TIMEOUT((asking = childrenNamed(start, QStringLiteral("pkexec"))).size(), 1, 20000);
        const pid_t pkexec = asking.constFirst();
        const auto stopPkexec = qScopeGuard([pkexec] { killAndWaitGone(pkexec); });
        // pkexec waits for polkit, which waits for the answer.
        QVERIFY(answerThrough(polkitFolder + QStringLiteral("/answer"), answer.toLatin1()));
        QCOMPARE(program.state(), QProcess::Running);

        QVERIFY(program.waitForFinished(20000));
        QFile outputText(outputFile);
        QVERIFY(outputText.open(QIODevice::ReadOnly));
        const QByteArray output = outputText.readAll();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == exitCode, output.constData());
        if (exitCode != 0) {
            QVERIFY2(output.contains(pkexecSaid.toUtf8()), output.constData());
            QVERIFY2(output.contains("Программа не запущена с правами суперпользователя: pkexec не получил "
                                     "разрешения (неверный пароль, нет права на запуск или нет агента "
                                     "аутентификации polkit).\n"),
                     output.constData());
            QTRY_VERIFY_WITH_TIMEOUT(statusOf(pkexec).isEmpty(), 20000);
            QCOMPARE(recordedCalls(), QStringList());
            return;
        }
        QVERIFY2(!output.contains("Программа не запущена"), output.constData());
        // The program as root in pkexec's place, its window up on the
        // display: it stops hostapd's service as a superuser start does.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(pkexec).section(QLatin1Char('|'), 0, 0), QStringLiteral("Name=aeriso"),
                                  20000);
        QCOMPARE(statusOf(pkexec).section(QLatin1Char('|'), 2), QStringLiteral("Uid=0"));
        QTRY_VERIFY_WITH_TIMEOUT(recordedCalls().contains(stopHostapd), 20000);
        // Still there, its window built (which writes its folder).
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/root/.Aeriso")), 20000);
        QCOMPARE(statusOf(pkexec).section(QLatin1Char('|'), 0, 0), QStringLiteral("Name=aeriso"));
        ::kill(pkexec, SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(statusOf(pkexec).isEmpty(), 20000);
    }

    void cleanupTestCase()
    {
        if (m_xserver) {
            m_xserver->terminate();
            m_xserver->waitForFinished(10000);
        }
    }
};

QTEST_GUILESS_MAIN(TestOrdinaryStart)
#include "tst_ordinary_start.moc"
