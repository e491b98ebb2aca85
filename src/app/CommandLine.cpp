#include "app/CommandLine.h"

#include "config/ClientIpv6.h"

#include "apcontrol/AccessPoint.h"
#include "app/Elevation.h"
#include "app/Translation.h"
#include "config/HostapdFile.h"
#include "config/Masks.h"
#include "config/SharedNetwork.h"
#include "host/EndSignals.h"
#include "monitor/StatusReport.h"
#include "settings/Settings.h"
#include "settings/Version.h"

#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <unistd.h>

namespace {

struct Option {
    const char *name;
    CommandLine::Action action;
};

const Option actions[] = {
    {"--activate", CommandLine::Action::Activate},
    {"--deactivate", CommandLine::Action::Deactivate},
    {"--status", CommandLine::Action::Status},
    {"--share", CommandLine::Action::Share},
    {"--disconnect", CommandLine::Action::Disconnect},
    {"--block", CommandLine::Action::Block},
    {"--let-back", CommandLine::Action::LetBack},
    {"--help", CommandLine::Action::Help},
    {"-h", CommandLine::Action::Help},
    {"--version", CommandLine::Action::Version},
};

bool takesClient(CommandLine::Action action)
{
    return action == CommandLine::Action::Disconnect || action == CommandLine::Action::Block
        || action == CommandLine::Action::LetBack;
}

const QString jsonOption = QStringLiteral("--json");
const QString showPassphraseOption = QStringLiteral("--show-passphrase");

// Writes to standard output or error at once: a script or a log reading the
// steps sees each as it happens.
void print(FILE *stream, const QString &text)
{
    QTextStream(stream) << text << Qt::flush;
}

void printLine(FILE *stream, const QString &text)
{
    print(stream, text + QLatin1Char('\n'));
}

// An ordinary user's call: the same elevation programs as the window's start
// (the stored command, then pkexec), each given the program's path and then
// this call's options. The first that can be started carries the call; its
// exit status is this call's.
int runElevated(const QStringList &options)
{
    const Elevation::ElevationPlan plan = Elevation::elevationPlan(QCoreApplication::applicationFilePath());
    const QList<Elevation::Attempt> &attempts = plan.attempts;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProcessEnvironment(plan.environment);
    for (const Elevation::Attempt &attempt : attempts) {
        if (attempt.program.isEmpty())
            continue;
        process.start(attempt.program, attempt.arguments + options);
        if (!process.waitForStarted())
            continue;
        process.waitForFinished(-1);
        const bool normalExit = process.exitStatus() == QProcess::NormalExit;
        if (!Elevation::isPkexec(attempt.program))
            return normalExit ? process.exitCode() : CommandLine::Failed;
        // pkexec's own ends (126, 127, a signal) are no status of the
        // program's, which never ends with those: said in the program's
        // words, with the status the help lists.
        const Elevation::PkexecEnd end = Elevation::pkexecEnd(normalExit, process.exitCode());
        if (end == Elevation::PkexecEnd::ProgramEnded)
            return process.exitCode();
        printLine(stderr, Elevation::pkexecEndText(end));
        return CommandLine::NotElevated;
    }
    printLine(stderr, Elevation::failureText(Elevation::triedNames(attempts)));
    return CommandLine::NotElevated;
}

// A sequence's reports, each printed once: the steps on standard output, the
// errors (a report whose log line is of the error type) on standard error as
// they come, and at the end the reason of a failure, unless it was one of
// those already.
int runSequence(AccessPoint::Sequence which)
{
    // Every report is logged first, then shown as a step: the log line just
    // before a step says whether it is an error. Both outlive the access
    // point, whose signals write them.
    QString lastLogLine;
    QStringList printedErrors;
    AccessPoint accessPoint;
    QObject::connect(&accessPoint, &AccessPoint::logLine, &accessPoint,
                     [&lastLogLine](const QString &line) { lastLogLine = line; });
    QObject::connect(&accessPoint, &AccessPoint::step, &accessPoint,
                     [&lastLogLine, &printedErrors](const QString &text) {
                         const QString errorLine =
                             QLatin1Char('|') + text + QLatin1Char('|') + QString::number(int(EventLog::Type::Error));
                         if (lastLogLine.endsWith(errorLine)) {
                             printLine(stderr, text);
                             printedErrors.append(text);
                         } else {
                             printLine(stdout, text);
                         }
                     });
    if (!accessPoint.prepare())
        return CommandLine::Failed;
    AccessPoint::Outcome outcome = AccessPoint::Outcome::Failed;
    QEventLoop loop;
    QObject::connect(&accessPoint, &AccessPoint::finished, &loop, [&outcome, &loop](AccessPoint::Outcome end) {
        outcome = end;
        loop.quit();
    });
    // A deactivation from here puts the whole host back, as the window's
    // close does, under the same lock as its sequence.
    accessPoint.start(which, which == AccessPoint::Sequence::Deactivate ? AccessPoint::Extent::WholeHost
                                                                        : AccessPoint::Extent::Sequence);
    loop.exec();
    if (EndSignals::endRequested())
        printLine(stderr, CommandLine::tr("Asked to end: the sequence was carried out to its end first."));
    switch (outcome) {
    case AccessPoint::Outcome::Done:
    case AccessPoint::Outcome::NothingToDo:
        return CommandLine::Succeeded;
    case AccessPoint::Outcome::RefusedBusy:
    case AccessPoint::Outcome::Failed:
        break;
    }
    QString text = accessPoint.failure();
    if (text.isEmpty()) {
        text = which == AccessPoint::Sequence::Activate ? CommandLine::tr("The access point was not activated.")
                                                        : CommandLine::tr("The access point was not deactivated.");
    }
    if (!printedErrors.contains(text))
        printLine(stderr, text);
    return outcome == AccessPoint::Outcome::RefusedBusy ? CommandLine::Busy : CommandLine::Failed;
}

// The superuser's status reads everything; anyone else's what anyone may
// read, with the rest marked.
int printStatus(bool json, bool superuser)
{
    StatusReport report;
    if (superuser) {
        const SettingsStore store;
        // The interface the running access point uses, which may no longer
        // be the stored one.
        report = StatusReport::gather(AccessPoint::interfaceInUse(),
                                      store.integer(Settings::Key::IpTime, Settings::Default::IpTime),
                                      Masks::readClientRules(store).blocked, ClientIpv6::fromSettings(store));
    } else {
        report = StatusReport::gatherUnprivileged();
    }
    if (json)
        print(stdout, QString::fromUtf8(report.json()));
    else
        print(stdout, report.text());
    return CommandLine::Succeeded;
}

int printShare(bool showPassphrase)
{
    const SharedNetwork shared = SharedNetwork::load();
    if (!shared.ok()) {
        printLine(stderr, shared.problem);
        return CommandLine::Failed;
    }
    // Colours only on a terminal: piped into a file the blocks stay plain.
    print(stdout, WifiQr::terminalText(shared.matrix, ::isatty(STDOUT_FILENO) == 1));
    const WifiQr::Network &network = shared.network;
    printLine(stdout, CommandLine::tr("Network: %1").arg(network.ssid));
    // The payload holds the passphrase in clear text. It is printed unchanged for an open network
    // or when the passphrase was asked for; otherwise it is rebuilt below from a masked copy.
    QString shown = shared.payload;
    if (network.security != WifiQr::Security::Open && !showPassphrase) {
        WifiQr::Network hidden = network;
        hidden.passphrase = QStringLiteral("********");
        // The asterisks are not hex digits, so the copy must no longer be marked as holding a hex
        // key.
        hidden.hexKey = false;
        shown = WifiQr::payload(hidden);
        printLine(stdout, CommandLine::tr("Passphrase: hidden (--show-passphrase shows it)"));
    } else if (network.security != WifiQr::Security::Open) {
        printLine(stdout, CommandLine::tr("Passphrase: %1").arg(network.passphrase));
    }
    printLine(stdout, shown);
    return CommandLine::Succeeded;
}

// The window's actions on a client, with its log lines: each line goes to
// the day's log under the clients' sender and to standard output (done) or
// standard error (not done).
int actOnClient(CommandLine::Action action, const QString &mac)
{
    const AccessPoint::ClientAction which = action == CommandLine::Action::Disconnect
                                              ? AccessPoint::ClientAction::Disconnect
                                          : action == CommandLine::Action::Block ? AccessPoint::ClientAction::Block
                                                                                 : AccessPoint::ClientAction::LetBack;
    const bool done = AccessPoint::actOnClient(which, mac, QString(), [](EventLog::Type type, const QString &message) {
        EventLog::append(EventLog::logRoot, QDate::currentDate(),
                         EventLog::lineNow(QCoreApplication::translate("MainWindow", "Clients"), message, type));
        printLine(type == EventLog::Type::Error ? stderr : stdout, message);
    });
    return done ? CommandLine::Succeeded : CommandLine::Failed;
}

// Holds the handler that run() replaced. It lives at file scope because Qt takes a plain function
// pointer as message handler, which cannot carry captured state.
QtMessageHandler defaultHandler = nullptr;

// The program's own progress notes (qDebug) are for the window's console;
// here standard output carries the steps and standard error the failures,
// and warnings still reach it.
void withoutProgressNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
}

// The language of a call: the superuser's settings choose it; an ordinary
// user's call, which may not read them, follows the system's. A system
// language without a catalogue of its own (the C locale of a server's or a
// script's shell) shows English, not the source texts, some of which are
// Russian.
int callLanguage(bool superuser)
{
    const int language =
        superuser ? SettingsStore(Settings::mainStorePath).integer(Settings::Key::Language, Settings::Default::Language)
                  : 0;
    if (language != 0)
        return language;
    QTranslator probe;
    const bool found =
        probe.load(Translation::catalogueName(0, QLocale::system().name()), QStringLiteral(":/translate/"));
    return found ? 0 : 1;
}

} // namespace

CommandLine::Request CommandLine::parse(const QStringList &arguments)
{
    Request request;
    // The window's start takes any words, as it always has (the root-method
    // dialog looks for a last "-su"); a long option or "-h" asks for the
    // command line, whose options are then all checked.
    const bool commandLine = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &argument) {
        return argument.startsWith(QLatin1String("--")) || argument == QLatin1String("-h");
    });
    if (!commandLine)
        return request;
    const auto wrong = [&request](Problem problem, const QString &word = QString()) {
        request.problem = problem;
        request.word = word;
        return request;
    };
    bool hasAction = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        bool known = false;
        for (const Option &option : actions) {
            if (argument != QLatin1String(option.name))
                continue;
            known = true;
            if (hasAction && request.action != option.action)
                return wrong(Problem::TwoActions);
            hasAction = true;
            request.action = option.action;
            if (takesClient(option.action)) {
                // The client's address follows its option.
                if (index + 1 >= arguments.size())
                    return wrong(Problem::NoClient, argument);
                const QString &value = arguments.at(++index);
                const QString mac = HostapdFile::macAddress(value);
                if (mac.isEmpty())
                    return wrong(Problem::NotAMac, value.left(64));
                if (!request.mac.isEmpty() && request.mac != mac)
                    return wrong(Problem::TwoClients, argument);
                request.mac = mac;
            }
        }
        if (argument == jsonOption) {
            request.json = known = true;
        } else if (argument == showPassphraseOption) {
            request.showPassphrase = known = true;
        }
        if (!known)
            return wrong(Problem::UnknownOption, argument);
    }
    if (!hasAction)
        return wrong(Problem::NoAction);
    if (request.json && request.action != Action::Status)
        return wrong(Problem::JsonWithoutStatus);
    if (request.showPassphrase && request.action != Action::Share)
        return wrong(Problem::PassphraseWithoutShare);
    return request;
}

QString CommandLine::problemText(const Request &request)
{
    switch (request.problem) {
    case Problem::None:
        break;
    case Problem::TwoActions:
        return tr("Only one of --activate, --deactivate, --status, --share, --disconnect, --block, --let-back, "
                  "--help and --version may be given.");
    case Problem::NoClient:
        return tr("%1 needs a client's MAC address.").arg(request.word);
    case Problem::NotAMac:
        return tr("\"%1\" is no MAC address: six pairs of hexadecimal digits joined by \":\" "
                  "(02:aa:00:00:00:01, say).")
            .arg(request.word);
    case Problem::TwoClients:
        return tr("%1 takes one client.").arg(request.word);
    case Problem::UnknownOption:
        return tr("Unknown option \"%1\".").arg(request.word);
    case Problem::NoAction:
        return tr("%1 and %2 go with an action: --status or --share.").arg(jsonOption, showPassphraseOption);
    case Problem::JsonWithoutStatus:
        return tr("%1 goes with --status only.").arg(jsonOption);
    case Problem::PassphraseWithoutShare:
        return tr("%1 goes with --share only.").arg(showPassphraseOption);
    }
    return QString();
}

QString CommandLine::helpText(const QString &programName)
{
    return tr("Usage: %1 [OPTION]\n"
              "Turns a wireless interface into a Wi-Fi access point. Without an option the window opens.\n"
              "\n"
              "  --activate         bring the access point up and leave it running\n"
              "  --deactivate       take the access point down and put the host back as it was\n"
              "  --status [--json]  print the state of the access point's parts, its clients and the\n"
              "                     interface's traffic (--json: as one JSON object)\n"
              "  --share [--show-passphrase]\n"
              "                     print the network's QR code and its Wi-Fi text, the passphrase\n"
              "                     hidden unless --show-passphrase is given\n"
              "  --disconnect MAC   send the client with this MAC address away (it may join again)\n"
              "  --block MAC        block the device: the access point sends it away and refuses it\n"
              "  --let-back MAC     let a blocked device join again\n"
              "  --help             print this help\n"
              "  --version          print the version\n"
              "\n"
              "Run as an ordinary user, --status answers from what anyone may read and marks what it\n"
              "could not; the other actions ask for the superuser's rights first (pkexec).\n"
              "Exit status: 0 done; 1 failed; 2 wrong options; 3 another instance's activation or\n"
              "deactivation did not end in time; 4 the superuser's rights were not obtained.\n")
               .arg(programName)
         + tr("--activate on an access point that is up and --deactivate on one that is down say so,\n"
              "change nothing and end with 0. Status 3 changes nothing either.\n")
         + tr("Run as the superuser, the program takes no other arguments than these options and the window's\n"
              "-su: any other, the toolkit's own (-platformpluginpath, -plugin, -style...) included, is refused\n"
              "with exit status 2 before anything is done.\n");
}

QString CommandLine::usageErrorText(const Request &request, const QString &programName)
{
    return problemText(request) + QLatin1Char('\n') + tr("\"%1 --help\" lists the options.").arg(programName)
         + QLatin1Char('\n');
}

bool CommandLine::refusedForSuperuser(const Request &request, const QStringList &arguments)
{
    if (request.usageError())
        return true;
    if (request.action != Action::Window)
        return false;
    return std::any_of(arguments.cbegin(), arguments.cend(),
                       [](const QString &argument) { return argument != QLatin1String("-su"); });
}

QString CommandLine::superuserRefusal(const Request &request, const QStringList &arguments, const QString &programName)
{
    if (request.usageError())
        return usageErrorText(request, programName);
    if (request.action != Action::Window)
        return QString();
    for (const QString &argument : arguments) {
        if (argument != QLatin1String("-su"))
            return tr("Run as the superuser, %1 takes only its own arguments: \"%2\" is not one of them, so nothing "
                      "was done. The toolkit's options (-platform, -style and the like) are refused too, as they "
                      "could make it load someone else's code with the superuser's rights; \"%1 --help\" lists "
                      "the program's own.")
                       .arg(programName, argument)
                 + QLatin1Char('\n');
    }
    return QString();
}

int CommandLine::refuseForSuperuser(const Request &request, const QStringList &arguments, const char *argv0)
{
    defaultHandler = qInstallMessageHandler(withoutProgressNotes);
    QString programName = argv0 ? QFileInfo(QFile::decodeName(argv0)).fileName() : QString();
    if (programName.isEmpty())
        programName = QStringLiteral("aeriso");
    // The program's name alone: none of the refused words reaches the
    // toolkit.
    int argc = 1;
    QByteArray name = QFile::encodeName(programName);
    char *argv[] = {name.data(), nullptr};
    QCoreApplication application(argc, argv);
    QTranslator translator;
    Translation::installCatalogue(&translator, callLanguage(true));
    print(stderr, superuserRefusal(request, arguments, programName));
    QCoreApplication::removeTranslator(&translator);
    return UsageError;
}

int CommandLine::run(const Request &request, int argc, char **argv)
{
    defaultHandler = qInstallMessageHandler(withoutProgressNotes);
    QCoreApplication application(argc, argv);
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const bool superuser = Elevation::runsAsSuperuser();
    const int language = callLanguage(superuser);
    QTranslator translator;
    Translation::installCatalogue(&translator, language);

    if (request.usageError()) {
        print(stderr, usageErrorText(request, programName));
        return UsageError;
    }
    switch (request.action) {
    case Action::Help:
        print(stdout, helpText(programName));
        return Succeeded;
    case Action::Version:
        printLine(stdout, QStringLiteral("Aeriso ") + programVersion);
        return Succeeded;
    default:
        break;
    }
    if (!superuser) {
        // A question that changes nothing needs no superuser.
        if (request.action == Action::Status)
            return printStatus(request.json, false);
        return runElevated(QCoreApplication::arguments().mid(1));
    }

    Settings::tightenModes();
    switch (request.action) {
    case Action::Activate:
        return runSequence(AccessPoint::Sequence::Activate);
    case Action::Deactivate:
        return runSequence(AccessPoint::Sequence::Deactivate);
    case Action::Status:
        return printStatus(request.json, true);
    case Action::Share:
        return printShare(request.showPassphrase);
    case Action::Disconnect:
    case Action::Block:
    case Action::LetBack:
        return actOnClient(request.action, request.mac);
    default:
        return UsageError;
    }
}
