#include "app/StartUp.h"

#include "app/Settings.h"
#include "app/SignalCloser.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QLocale>
#include <QProcess>
#include <QTranslator>

#include <future>
#include <memory>

namespace StartUp {

QString catalogueName(int language, const QString &localeName)
{
    switch (language) {
    case 0:
        return QStringLiteral("app_") + localeName;
    case 1:
        return QStringLiteral("app_en");
    case 3:
        return QStringLiteral("app_ru");
    default:
        return QStringLiteral("app_zh");
    }
}

int countLines(const QByteArray &output)
{
    if (output.isEmpty())
        return 0;
    int lines = output.count('\n');
    if (!output.endsWith('\n'))
        ++lines;
    return lines;
}

bool runsAsSuperuser()
{
    QByteArray output;
    if (HostCommand::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), SuperuserTestLine}, &output) < 0)
        return false;
    return countLines(output) >= 1;
}

bool clearStaleHomeStore(SettingsStore &homeStore)
{
    if (homeStore.string(Settings::Key::SSID, Settings::Default::SSIDStartUp) != StaleSSID)
        return false;
    homeStore.clear();
    return true;
}

ElevationCall elevationCall(const QString &rootCommand, const QString &programPath)
{
    QStringList words = HostCommand::splitWords(rootCommand);
    ElevationCall call;
    if (!words.isEmpty())
        call.program = words.takeFirst();
    call.arguments = words;
    call.arguments.append(programPath);
    return call;
}

namespace {

void stopCompetingServices()
{
    HostCommand::runLine(Daemons::StopNetworkManagerAtStart);
    HostCommand::runLine(Daemons::SystemctlStopHostapd);
}

int runAsSuperuser(QApplication &app, std::unique_ptr<SettingsStore> homeStore)
{
    qDebug().noquote() << "ROOT: ok. Begin ... ";
    // From here on a request to end waits for the window and closes it, so
    // the close steps always run.
    SignalCloser::catchSignals();
    auto mainStore = std::make_unique<SettingsStore>(Settings::mainStorePath);

    const int language = mainStore->integer(Settings::Key::Language, Settings::Default::Language);
    auto translator = std::make_unique<QTranslator>();
    // The translator's own lookup: "<name>.qm", then "<name>", then the name
    // cut back at its last "_" or "." (so app_ru_RU finds app_ru.qm).
    if (!translator->load(catalogueName(language, QLocale::system().name()), QStringLiteral(":/translate/")))
        qDebug().noquote() << "No catalogue for language" << language << "- showing source texts";
    QCoreApplication::installTranslator(translator.get());

    mainStore->setValue(Settings::Key::SuCommand, false);

    auto window = std::make_unique<MainWindow>();
    window->show();
    SignalCloser::install(window.get());

    mainStore.reset();
    homeStore.reset();

    const int result = app.exec();

    window.reset();
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
    return result;
}

int runAsOrdinaryUser(const QString &programPath, std::unique_ptr<SettingsStore> homeStore)
{
    qDebug().noquote() << "USER: get ROOT ... ";
    const QString rootCommand = homeStore->string(Settings::Key::RootCommand, Settings::Default::RootCommand);
    homeStore.reset();

    qDebug().noquote() << "Get root with" << QStringLiteral("\"%1\".").arg(rootCommand);
    qDebug().noquote() << rootCommand + programPath;

    const ElevationCall call = elevationCall(rootCommand, programPath);
    // Deliberately never deleted: destroying a QProcess kills its child, and
    // the elevated instance must outlive this one. Its output goes straight to
    // ours, so nothing breaks when this process ends first.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(call.program, call.arguments);
    if (process->waitForStarted())
        process->waitForFinished(ElevationWaitMs);
    if (process->error() != QProcess::UnknownError)
        qDebug().noquote() << process->errorString();
    return 0;
}

} // namespace

int run(int argc, char **argv)
{
    // The superuser test and the two service stops touch nothing the program
    // reads before it needs their results, so they run, in their order, on a
    // thread of their own while the toolkit is being set up; both roads begin
    // only once they are done.
    auto hostSteps = std::async(std::launch::async, [] {
        const bool superuser = runsAsSuperuser();
        stopCompetingServices();
        return superuser;
    });

    QApplication app(argc, argv);
    auto homeStore = std::make_unique<SettingsStore>(Settings::homeStorePath());

    const QString programPath = QCoreApplication::applicationFilePath();

    clearStaleHomeStore(*homeStore);

    // While those commands run, have the toolkit read the system's font set
    // (its slowest first step, which every window needs).
    QFontMetrics(QApplication::font()).height();

    const bool superuser = hostSteps.get();

    if (superuser)
        return runAsSuperuser(app, std::move(homeStore));
    return runAsOrdinaryUser(programPath, std::move(homeStore));
}

} // namespace StartUp
