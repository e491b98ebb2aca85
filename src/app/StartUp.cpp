#include "app/StartUp.h"

#include "apcontrol/AccessPoint.h"
#include "apcontrol/HostChanges.h"
#include "app/CommandLine.h"
#include "app/Elevation.h"
#include "app/SignalCloser.h"
#include "app/SingleInstance.h"
#include "gui/GetRoot.h"
#include "gui/MainWindow.h"
#include "gui/StartMessages.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/EndSignals.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>

namespace StartUp {

bool clearStaleHomeStore(SettingsStore &homeStore)
{
    if (homeStore.string(Settings::Key::SSID, Settings::Default::SSIDStartUp) != StaleSSID)
        return false;
    homeStore.clear();
    return true;
}

namespace {

// Start-up's first steps on the host, on a thread of their own that starts
// before the application object is built: the superuser test; for the
// superuser the instance lock; the home-relative store's stale name cleared;
// and, for the superuser who holds the lock, hostapd's service stopped (it
// would compete with the access point's own hostapd for the card) unless an
// access point's run is on the undo record, in that order. NetworkManager
// keeps running: the access point takes only its own interface from it, for
// the time it runs. Building the application object
// touches neither the host nor the log, so both still see the steps in the
// program's order while the toolkit is being set up in parallel.
//
// An ordinary user stops nothing: systemctl could only fail there or raise a
// password prompt of its own before the elevation prompt, and the superuser
// instance that the ordinary user's start brings up stops it anyway. A
// superuser start while another instance holds the lock changes nothing at
// all, its settings included: they are the running instance's.
//
// A request to end (SIGTERM, SIGINT, SIGHUP) is looked at before each step;
// the steps not yet begun are left out.
class HostSteps final
{
public:
    // `instanceLock` is taken on this thread and must outlive the object.
    explicit HostSteps(QLockFile *instanceLock)
        : m_instanceLock(instanceLock)
        , m_thread([this] { work(); })
    {
    }
    ~HostSteps() { finish(); }

    HostSteps(const HostSteps &) = delete;
    HostSteps &operator=(const HostSteps &) = delete;

    // The superuser test's answer; the home store has been cleared by then,
    // and the instance lock claimed.
    bool superuser()
    {
        if (!m_superuserKnown) {
            m_superuser = m_answer.get();
            m_superuserKnown = true;
        }
        return m_superuser;
    }

    // What became of the instance lock; valid once superuser() has answered.
    SingleInstance::Claim claim() const { return m_claim; }
    // Why the lock could not be used, for Claim::Unavailable.
    const QString &claimProblem() const { return m_claimProblem; }

    // Waits until the steps have ended.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void work()
    {
        const bool superuser = runsAsSuperuser();
        // Taken before the first step that changes anything.
        if (superuser && !EndSignals::endRequested())
            m_claim = SingleInstance::claim(*m_instanceLock, &m_claimProblem);
        const bool anotherRuns = m_claim == SingleInstance::Claim::HeldByAnother;
        if (!EndSignals::endRequested() && !anotherRuns) {
            SettingsStore homeStore(Settings::homeStorePath());
            clearStaleHomeStore(homeStore);
            // Released here: the cleared file is on disk before the main
            // store (the same file for a superuser whose home is /root) is
            // opened.
        }
        m_promise.set_value(superuser);
        if (!superuser || anotherRuns)
            return;

        if (EndSignals::endRequested())
            return;
        // An access point that is up (brought up from the command line or
        // the boot unit, or left by a run that ended without its close
        // steps) keeps its hostapd: the window shows it and can take it
        // down.
        if (HostChanges::pendingChanges() > 0)
            return;
        HostCommand::runLine(Daemons::SystemctlStopHostapd);
    }

    QLockFile *m_instanceLock;
    SingleInstance::Claim m_claim = SingleInstance::Claim::NotTried;
    QString m_claimProblem;
    std::promise<bool> m_promise;
    std::future<bool> m_answer = m_promise.get_future();
    bool m_superuser = false;
    bool m_superuserKnown = false;
    // Last: it starts running work() as soon as it is built.
    std::thread m_thread;
};

// The end of a run whose main window was never built: logs nothing (there was
// no window to log "Programm closed") and ends with status 0. hostapd's
// service stays stopped, as the window's close steps would leave it.
int endBeforeWindow()
{
    qDebug().noquote() << "Asked to end before the main window was built";
    return 0;
}

// A superuser start while another instance holds the lock: nothing on the
// host is touched. The running instance is asked to bring its window to the
// front; when it does not answer, the user is told that the program runs
// already (on standard error, and in a message box).
int runBesideRunningInstance(HostSteps &hostSteps)
{
    hostSteps.finish();
    qDebug().noquote() << "Another instance runs; asking it to bring its window to the front";
    // The running instance's language, read only.
    const int language =
        SettingsStore(Settings::mainStorePath).integer(Settings::Key::Language, Settings::Default::Language);
    QTranslator translator;
    installCatalogue(&translator, language);

    int result = 0;
    if (!SingleInstance::askToRaise()) {
        const QString text = SingleInstance::alreadyRunningText();
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        std::fflush(stderr);
        if (!EndSignals::endRequested()) {
            // A signal rejects the box.
            SignalCloser::watchForEnd();
            StartMessages::alreadyRunning(text);
        }
        result = AlreadyRunningExitCode;
    }
    QCoreApplication::removeTranslator(&translator);
    return result;
}

int runAsSuperuser(QApplication &app, HostSteps &hostSteps)
{
    qDebug().noquote() << "ROOT: ok. Begin ... ";

    if (hostSteps.claim() == SingleInstance::Claim::HeldByAnother)
        return runBesideRunningInstance(hostSteps);
    // Second starts are answered from here on; one that comes before the
    // window is shown brings it to the front as soon as it is.
    SingleInstance::Listener listener;
    QString listenProblem;
    if (hostSteps.claim() == SingleInstance::Claim::Taken && !listener.listen(&listenProblem))
        Settings::warnOnce(QStringLiteral("instance socket"), [listenProblem] {
            return QCoreApplication::translate("SingleInstance", "A second start of the program cannot reach this "
                                                                 "one: %1")
                .arg(listenProblem);
        });
    if (hostSteps.claim() == SingleInstance::Claim::Unavailable) {
        const QString problem = hostSteps.claimProblem();
        Settings::warnOnce(QStringLiteral("instance lock"), [problem] {
            return QCoreApplication::translate("SingleInstance", "The program cannot make sure that only one "
                                                                 "instance of it runs: %1")
                .arg(problem);
        });
    }

    // The settings file holds the passphrase: an existing settings folder or
    // file wider than 0700/0600 is narrowed before anything reads it. What
    // cannot be narrowed is reported (on standard error, and by the window).
    Settings::tightenModes();

    auto mainStore = std::make_unique<SettingsStore>(Settings::mainStorePath);

    const int language = mainStore->integer(Settings::Key::Language, Settings::Default::Language);
    auto translator = std::make_unique<QTranslator>();
    installCatalogue(translator.get(), language);

    // The window's constructor checks the access point's state at once: it
    // must see the host after the stop. So the window is built only when
    // it has ended; until then it overlaps everything above.
    hostSteps.finish();
    if (EndSignals::endRequested()) {
        QCoreApplication::removeTranslator(translator.get());
        return endBeforeWindow();
    }

    // Written only when it changes: a later start leaves the file alone.
    if (mainStore->boolean(Settings::Key::SuCommand, Settings::Default::SuCommand))
        mainStore->setValue(Settings::Key::SuCommand, false);

    // From here a request to end closes the window, after which the close
    // steps (which start NetworkManager again and log "Programm closed")
    // always run.
    SignalCloser::watchForEnd();
    // The one owner of the access point's life-cycle in this process; the
    // window is a view of it.
    AccessPoint accessPoint;
    mainStore.reset();
    accessPoint.prepare();
    auto window = std::make_unique<MainWindow>(accessPoint);
    if (window->refusedToRun()) {
        // The user refused at the host checks what the program needs: the
        // window is never shown, and the close steps run.
        qDebug().noquote() << "Refused at the start checks; ending";
        window.reset();
        accessPoint.shutDown();
        QCoreApplication::removeTranslator(translator.get());
        return 0;
    }
    window->show();
    SignalCloser::install(window.get());
    QObject::connect(&listener, &SingleInstance::Listener::raised, window.get(), [window = window.get()] {
        window->LogSystemAppend(EventLog::lineNow(
            QCoreApplication::translate("MainWindow", "Aeriso"),
            QCoreApplication::translate("SingleInstance",
                                        "The program was started again while it runs; this window was brought to "
                                        "the front instead."),
            EventLog::Type::Info));
    });
    // A window hidden in the tray is shown by a second start.
    listener.setWindow(window.get(), [window = window.get()] { return window->hiddenInTray(); });

    const int result = app.exec();

    window.reset();
    // Under the sequences' lock: an activation or deactivation of another
    // instance (the command line) is waited for, not cut through.
    accessPoint.shutDown();
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
    return result;
}

} // namespace

int run(int argc, char **argv)
{
    // Before the first host command, and before any other thread exists (the
    // threads inherit the unblocked signal mask).
    EndSignals::catchSignals();
    // The toolkit takes the first thread that uses its objects for the main
    // thread; make sure that is this one, not the host steps' thread, which
    // opens a settings store before the application object exists.
    QThread::currentThread();

    // The command line's actions need no window and no display: they never
    // build the widgets' application object, and leave the instance lock to
    // the window.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine::Request request = CommandLine::parse(arguments);
    // Whoever started the superuser's process (pkexec, sudo, a root shell, a
    // unit) chose its arguments, and the toolkit would read its own options
    // among them (a folder to load plugins from, a style, a theme): only the
    // program's own are taken. Refused before the toolkit has seen any of
    // them and before anything on the host is touched.
    if (runsAsSuperuser() && CommandLine::refusedForSuperuser(request, arguments))
        return CommandLine::refuseForSuperuser(request, arguments, argc > 0 ? argv[0] : nullptr);
    if (request.action != CommandLine::Action::Window || request.usageError())
        return CommandLine::run(request, argc, argv);

    // Released (its file removed) when run() returns, after the window's
    // close steps; a crashed holder's file is stale for the next start.
    QLockFile instanceLock(SingleInstance::lockFile);
    HostSteps hostSteps(&instanceLock);

    QApplication app(argc, argv);
    const QString programPath = QCoreApplication::applicationFilePath();

    // While the host steps run, have the toolkit read the system's font set
    // (its slowest first step, which every window needs).
    QFontMetrics(QApplication::font()).height();

    const bool superuser = hostSteps.superuser();
    if (EndSignals::endRequested()) {
        hostSteps.finish();
        return endBeforeWindow();
    }
    if (superuser)
        return runAsSuperuser(app, hostSteps);

    // Nothing was stopped in this road; the thread has ended or is about to.
    hostSteps.finish();
    if (EndSignals::endRequested())
        return endBeforeWindow();
    return runAsOrdinaryUser(programPath, QCoreApplication::arguments().mid(1));
}

int runAsOrdinaryUser(const QString &programPath, const QStringList &arguments, int elevationWaitMs)
{
    qDebug().noquote() << "USER: get ROOT ... ";
    // From here a signal rejects the dialog or the error box, and the start
    // ends without elevating.
    SignalCloser::watchForEnd();

    const bool suCommand =
        SettingsStore(Settings::homeStorePath()).boolean(Settings::Key::SuCommand, Settings::Default::SuCommand);
    if (Elevation::rootDialogWanted(suCommand, arguments)) {
        // Written first, so that the dialog does not come back on the next
        // start however it is closed.
        SettingsStore(Settings::homeStorePath()).setValue(Settings::Key::SuCommand, false);
        // No catalogue is installed in this road: the dialog shows its
        // source texts.
        GetRoot dialog;
        dialog.exec();
    }
    if (EndSignals::endRequested())
        return 0;

    // Read after the dialog: a command it has just stored is seen here.
    const ElevationPlan plan = elevationPlan(programPath);
    qDebug().noquote() << "Get root with" << QStringLiteral("\"%1\".").arg(plan.rootCommand);
    qDebug().noquote() << plan.rootCommand + programPath;
    const QList<Elevation::Attempt> &attempts = plan.attempts;
    const QProcessEnvironment &environment = plan.environment;

    // Deliberately never deleted: destroying a QProcess kills its child, and
    // the elevated instance must outlive this one. Its output goes straight to
    // ours, so nothing breaks when this process ends first. A new one for
    // each call: one started before may still run. The list itself is never
    // destroyed either, so that they stay reachable to the end.
    static auto *processes = new QList<QProcess *>;
    auto *process = new QProcess;
    processes->append(process);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessEnvironment(environment);
    bool started = false;
    bool viaPkexec = false;
    for (const Elevation::Attempt &attempt : attempts) {
        if (attempt.program.isEmpty()) {
            qDebug().noquote() << attempt.name << "is not installed";
            continue;
        }
        process->start(attempt.program, attempt.arguments);
        started = process->waitForStarted();
        if (started) {
            viaPkexec = Elevation::isPkexec(attempt.program);
            break;
        }
        qDebug().noquote() << attempt.name + QStringLiteral(":") << process->errorString();
    }

    if (!started) {
        const QString tried = Elevation::triedNames(attempts);
        qDebug().noquote() << "No elevation program could be started; tried:" << tried;
        if (!EndSignals::endRequested())
            StartMessages::noElevation(Elevation::failureTitle(), Elevation::failureText(tried));
        return NoElevationExitCode;
    }

    // pkexec asks polkit about this process, its parent, as long as the
    // password dialog is up: it is waited for with no time limit, until it has
    // become the program (or has ended). Any other elevation command is
    // waited for at most elevationWaitMs. A request to end ends either wait at
    // once. The elevated instance owns the services from then on, so nothing
    // is undone.
    bool programRuns = false;
    bool seenAsking = false;
    const auto look = [&] {
        if (EndSignals::endRequested())
            return true;
        const qint64 pid = process->processId();
        if (viaPkexec && pid > 0) {
            // A few hundred bytes of short lines; the fields looked at come
            // first.
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            const QByteArray text = status.open(QIODevice::ReadOnly) ? status.read(65536) : QByteArray();
            const Elevation::PkexecState state = Elevation::pkexecState(text, ::getuid(), seenAsking);
            seenAsking = seenAsking || state == Elevation::PkexecState::Asking;
            programRuns = state == Elevation::PkexecState::ProgramRuns;
        }
        return programRuns || process->state() == QProcess::NotRunning;
    };
    if (!look()) {
        QEventLoop wait;
        QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
        if (!viaPkexec)
            QTimer::singleShot(elevationWaitMs, &wait, &QEventLoop::quit);
        // The signal's byte may already have been taken by the dialogs'
        // watcher: the flag is looked at as well.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wait, [&wait, &look] {
            if (look())
                wait.quit();
        });
        poll.start(50);
        wait.exec();
    }
    if (process->error() != QProcess::UnknownError)
        qDebug().noquote() << process->errorString();
    if (!viaPkexec || programRuns || EndSignals::endRequested() || process->state() != QProcess::NotRunning)
        return 0;

    const Elevation::PkexecEnd end =
        Elevation::pkexecEnd(process->exitStatus() == QProcess::NormalExit, process->exitCode());
    if (process->exitStatus() == QProcess::NormalExit)
        qDebug().noquote() << "pkexec ended with status" << process->exitCode();
    else
        qDebug().noquote() << "pkexec was killed";
    const QString text = Elevation::pkexecEndText(end);
    if (!text.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        std::fflush(stderr);
    }
    return Elevation::pkexecEndExitCode(end);
}

} // namespace StartUp
